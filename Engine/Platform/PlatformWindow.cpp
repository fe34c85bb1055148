/*
 * Brings up SDL video, a window and an OpenGL context, each step needing the one before, and tears
 * them down in reverse. Create returns null with a reason at the first of these that fails; a
 * refused vsync is only noted in VsyncProblem and the window is still returned. The context is
 * then current on the creating thread, which DescribeContext and Present count on.
 */
#include "Platform/PlatformWindow.h"
#include "Platform/QuietStandardError.h"

#include <SDL.h>
#include <epoxy/gl.h>

std::unique_ptr<FPlatformWindow> FPlatformWindow::Create(const FWindowSettings& Settings, FString& OutError)
{
    // Ctrl+C and termination are the program's to handle (it writes what it recorded first).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    bool bStarted = false;
    {
        // The block ends the silence right after SDL_Init, so later messages reach standard error
        // again.
        FQuietStandardError Quiet;
        bStarted = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    if (!bStarted)
    {
        OutError = FString("no display: ") + SDL_GetError();
        return nullptr;
    }
    // From here on an early return destroys Result, and the destructor releases whatever was
    // already made.
    std::unique_ptr<FPlatformWindow> Result(new FPlatformWindow);
    // SDL uses these attributes when it creates the window and the context, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 Flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    Flags |= Settings.bHidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (Settings.bFullscreen) Flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    Result->Window = SDL_CreateWindow(Settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Settings.Width,
                                      Settings.Height, Flags);
    if (!Result->Window)
    {
        OutError = FString("the window could not be opened: ") + SDL_GetError();
        return nullptr;
    }
    Result->Context = SDL_GL_CreateContext(Result->Window);
    if (!Result->Context)
    {
        OutError = FString("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(Result->Window, Result->Context);
    // epoxy reports ten times the major version plus the minor, 3.3 as 33 and 4.5 as 45, and needs
    // a current context to ask. The second test turns away OpenGL ES.
    if (epoxy_gl_version() < 33 || !epoxy_is_desktop_gl())
    {
        OutError = "no OpenGL 3.3 core context: the driver offers " + Result->DescribeContext();
        return nullptr;
    }
    if (!Settings.bVsync) SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(1) != 0) Result->VsyncProblem = FString("no vsync: ") + SDL_GetError();
    return Result;
}

FPlatformWindow::~FPlatformWindow()
{
    if (Context) SDL_GL_DeleteContext(Context);
    if (Window) SDL_DestroyWindow(Window);
    // This shuts down every SDL subsystem, so other users of SDL have to be finished by now.
    SDL_Quit();
}

void FPlatformWindow::GetDrawableSize(int32& OutWidth, int32& OutHeight) const
{
    int Width = 0, Height = 0;
    SDL_GL_GetDrawableSize(Window, &Width, &Height);
    OutWidth = Width;
    OutHeight = Height;
}

FString FPlatformWindow::DescribeContext() const
{
    const auto Text = [](GLenum Name) {
        const GLubyte* Value = glGetString(Name);
        return Value ? FString(reinterpret_cast<const char*>(Value)) : FString("unknown");
    };
    return "OpenGL " + Text(GL_VERSION) + ", " + Text(GL_RENDERER);
}

void FPlatformWindow::SetMouseCaptured(bool bCaptured)
{
    if (bCaptured == bMouseCaptured) return;
    bMouseCaptured = bCaptured;
    SDL_SetRelativeMouseMode(bCaptured ? SDL_TRUE : SDL_FALSE);
}

void FPlatformWindow::SetFullscreen(bool bFullscreen)
{
    SDL_SetWindowFullscreen(Window, bFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void FPlatformWindow::Present() { SDL_GL_SwapWindow(Window); }
