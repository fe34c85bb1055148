#pragma once
// FImGuiLayer: Dear ImGui on the window, through its SDL2 and OpenGL 3 backends: the text
// and widgets of the overlays and menus. One per window; frames are begun and drawn by the
// window's loop, everything between is ordinary ImGui calls.
#include "Core/CoreMinimal.h"

union SDL_Event;
class FPlatformWindow;

class FImGuiLayer
{
public:
    explicit FImGuiLayer(FPlatformWindow& InWindow);
    ~FImGuiLayer();
    FImGuiLayer(const FImGuiLayer&) = delete;
    FImGuiLayer& operator=(const FImGuiLayer&) = delete;

    /// Passes an event to ImGui.
    void HandleEvent(const SDL_Event& Event);
    /// Whether ImGui is using the mouse (a menu under the cursor), so the game should not.
    bool WantsMouse() const;
    void BeginFrame();
    /// Draws what was built since BeginFrame over the current framebuffer.
    void EndFrame();

private:
    FPlatformWindow& Window;
};
