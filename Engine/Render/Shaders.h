#pragma once
// The renderer's GLSL 3.30 core sources.
namespace RenderShaders
{
/// Lit surfaces, finished for the screen (exposure, tone curve, vignette, gamma). The
/// fragment stage is a body: it needs "#version 330 core" and the SURFACE (0-4) and SHADOWED
/// (0 or 1) definitions put before it.
extern const char* const SurfaceVertex;
extern const char* const SurfaceFragment;
/// Depth only: from a shadow-casting light, and the view's depth pass.
extern const char* const ShadowVertex;
extern const char* const ShadowFragment;
} // namespace RenderShaders
