#pragma once
// FPlatformWindow: the game's window through SDL2, with an OpenGL 3.3 core context made
// current on it (functions resolved through libepoxy). The window is resizable; the context
// swaps with vsync when the driver allows it. Mouse capture hides the cursor and turns mouse
// motion into relative motion, as a first-person view needs.
#include "Core/CoreMinimal.h"

#include <memory>

struct SDL_Window;

struct FWindowSettings
{
    FString Title = "Duskward";
    int32 Width = 1280;
    int32 Height = 720;
    bool bFullscreen = false;
    /// A window that is never shown (tests and scripted screenshots draw into it all the same).
    bool bHidden = false;
    /// Swap with the display's refresh; when the driver refuses, the window says so and swaps freely.
    bool bVsync = true;
};

class FPlatformWindow
{
public:
    /// Starts SDL's video (and game controller and event) subsystems, opens the window and
    /// its OpenGL 3.3 core context. Null with the reason when either cannot be had.
    static std::unique_ptr<FPlatformWindow> Create(const FWindowSettings& Settings, FString& OutError);
    ~FPlatformWindow();
    FPlatformWindow(const FPlatformWindow&) = delete;
    FPlatformWindow& operator=(const FPlatformWindow&) = delete;

    SDL_Window* GetSdlWindow() const { return Window; }
    void* GetGlContext() const { return Context; }
    /// The drawable size in pixels (it follows resizes).
    void GetDrawableSize(int32& OutWidth, int32& OutHeight) const;
    /// Why vsync is off, or empty when the context swaps with the display.
    const FString& GetVsyncProblem() const { return VsyncProblem; }
    /// "OpenGL 4.5 (Core Profile) Mesa 22.3.6, llvmpipe": what the context runs on.
    FString DescribeContext() const;

    /// Captures the mouse (hidden, relative motion) or lets it go.
    void SetMouseCaptured(bool bCaptured);
    bool IsMouseCaptured() const { return bMouseCaptured; }
    void SetFullscreen(bool bFullscreen);
    /// Shows the frame drawn into the default framebuffer.
    void Present();

private:
    FPlatformWindow() = default;
    SDL_Window* Window = nullptr;
    void* Context = nullptr;
    FString VsyncProblem;
    bool bMouseCaptured = false;
};
