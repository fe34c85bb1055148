#pragma once
// The renderer's GLSL 3.30 core sources.
namespace RenderShaders
{
/// Lit surfaces: the scene pass, into a floating-point target.
extern const char* const SurfaceVertex;
extern const char* const SurfaceFragment;
/// Depth only, from a shadow-casting light.
extern const char* const ShadowVertex;
extern const char* const ShadowFragment;
/// The full-screen pass: exposure, tone curve, vignette, display gamma.
extern const char* const PostVertex;
extern const char* const PostFragment;
} // namespace RenderShaders
