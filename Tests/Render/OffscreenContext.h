#pragma once
// FOffscreenContext: an OpenGL 3.3 core context of a test's own, with no window and no
// display: EGL on Mesa's surfaceless platform (its software rasteriser), drawing into a
// framebuffer object of the given size that stays bound for the renderer to draw into.
#include "Core/CoreMinimal.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

class FOffscreenContext
{
public:
    FOffscreenContext(int32 InWidth, int32 InHeight);
    ~FOffscreenContext();
    FOffscreenContext(const FOffscreenContext&) = delete;
    FOffscreenContext& operator=(const FOffscreenContext&) = delete;

    /// Whether the context is current and its framebuffer bound; otherwise GetError says why.
    bool IsReady() const { return Error.empty(); }
    const FString& GetError() const { return Error; }
    int32 GetWidth() const { return Width; }
    int32 GetHeight() const { return Height; }

private:
    int32 Width;
    int32 Height;
    FString Error;
    EGLDisplay Display = EGL_NO_DISPLAY;
    EGLContext Context = EGL_NO_CONTEXT;
    GLuint Framebuffer = 0;
    GLuint Colour = 0;
    GLuint Depth = 0;
};
