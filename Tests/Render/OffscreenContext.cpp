/*
 * Brings up EGL without a window, makes a core context current and binds a framebuffer object made
 * of two renderbuffers for later drawing. A failing step leaves a message in Error, and the
 * handles set so far tell the destructor how much there is to undo. Construction, drawing and
 * destruction belong on one thread, since EGL makes a context current per thread.
 */
#include "Render/OffscreenContext.h"
#include "Render/GlDriver.h"

FOffscreenContext::FOffscreenContext(int32 InWidth, int32 InHeight) : Width(InWidth), Height(InHeight)
{
    KeepGlDriverLoaded();
    Display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint Major = 0, Minor = 0;
    if (Display == EGL_NO_DISPLAY || !eglInitialize(Display, &Major, &Minor))
    {
        Error = "no EGL display on Mesa's surfaceless platform (is libegl-mesa0 installed?)";
        // eglInitialize can fail with a display in hand, so the handle is cleared and the
        // destructor then has nothing to terminate.
        Display = EGL_NO_DISPLAY;
        return;
    }
    // EGL's default API is OpenGL ES, so desktop OpenGL has to be bound before the context is
    // created.
    eglBindAPI(EGL_OPENGL_API);
    const EGLint ConfigAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig Config = nullptr;
    EGLint Configs = 0;
    eglChooseConfig(Display, ConfigAttributes, &Config, 1, &Configs);
    const EGLint ContextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    Context = eglCreateContext(Display, Configs > 0 ? Config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ContextAttributes);
    if (Context == EGL_NO_CONTEXT || !eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, Context))
    {
        Error = "no OpenGL 3.3 core context without a surface (EGL error " + std::to_string(eglGetError()) + ")";
        return;
    }
    glGenRenderbuffers(1, &Colour);
    glBindRenderbuffer(GL_RENDERBUFFER, Colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Width, Height);
    glGenRenderbuffers(1, &Depth);
    glBindRenderbuffer(GL_RENDERBUFFER, Depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, Width, Height);
    glGenFramebuffers(1, &Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, Colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, Depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Error = "the offscreen framebuffer is incomplete";
}

FOffscreenContext::~FOffscreenContext()
{
    if (Display == EGL_NO_DISPLAY) return;
    if (Context != EGL_NO_CONTEXT)
    {
        // Framebuffer is still 0 when eglMakeCurrent failed, and then the GL deletes must be
        // skipped, as this context is not current.
        if (Framebuffer)
        {
            glDeleteFramebuffers(1, &Framebuffer);
            glDeleteRenderbuffers(1, &Colour);
            glDeleteRenderbuffers(1, &Depth);
        }
        eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(Display, Context);
    }
    eglTerminate(Display);
}
