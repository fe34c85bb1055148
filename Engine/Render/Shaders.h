#pragma once
// The renderer's GLSL 3.30 core sources.
namespace RenderShaders
{
/// How a pixel is finished (the lamp's haze, exposure, tone curve, vignette, gamma): put
/// before the fragment bodies below.
extern const char* const PictureFinish;
/// Lit surfaces. The fragment stage is a body: it needs "#version 330 core", the SURFACE (0-4)
/// and SHADOWED (0 or 1) definitions and PictureFinish put before it.
extern const char* const SurfaceVertex;
extern const char* const SurfaceFragment;
/// The open sky, drawn where no surface is: the lamp's haze alone. The fragment stage is a
/// body, after "#version 330 core" and PictureFinish.
extern const char* const SkyVertex;
extern const char* const SkyFragment;
/// Depth only: from a shadow-casting light, and the view's depth pass.
extern const char* const ShadowVertex;
extern const char* const ShadowFragment;
} // namespace RenderShaders
