#include "Render/Shaders.h"

namespace RenderShaders
{
const char* const SurfaceVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
invariant gl_Position;
void main()
{
    vec4 World = uModel * vec4(aPosition, 1.0);
    vWorld = World.xyz;
    vNormal = uNormalMatrix * aNormal;
    vLocal = aPosition;
    gl_Position = uViewProjection * World;
}
)";

// How every pixel is finished for the screen, shared by the lit surfaces and the open sky:
// the lamp carried on the view's camera lighting the dust in the air (its beam, seen from
// behind the lamp as a soft disc of haze as far as the lamp reaches), exposure, tone curve, the
// vignette (darkening by Intensity x 3 x r^2.5, r running from 0 at the centre to 1 in the
// corners: 0 leaves the picture alone, larger values darken more and reach further in),
// display gamma.
//
// The haze is the light the air scatters towards the eye along the view ray. The lamp shines
// from the eye, so every point of the ray is in its light (no shadow test) at the same angle
// to its axis: the cone factor is constant and the inverse-square falloff, windowed to nothing
// at the lamp's reach as on surfaces, integrates in closed form. Over t metres from the eye,
// with reach r: the integral of (1 - (t/r)^4)^2 / t^2 is -1/t - 2t^3/(3r^4) + t^7/(7r^8),
// taken from the lamp's near end (uHazeStart, 0.3 m) to the surface or the reach. Programs
// are built with HAZE 1 for frames with such a lamp and HAZE 0 (no haze code at all) for the
// others.
const char* const PictureFinish = R"(
uniform float uExposure;
uniform float uVignette;
uniform vec2 uAspect;
uniform vec2 uViewportSize;
#if HAZE
uniform vec3 uEye;
uniform vec3 uHazeRadiance;
uniform vec3 uHazeDirection;
uniform vec2 uHazeCone;
uniform float uHazeReach;
/// Metres from the lamp where the haze starts, and minus the integral there (worked out once
/// a frame, by the renderer's HazeIntegral).
uniform float uHazeStart;
uniform float uHazeFromStart;

/// The lamp's light scattered towards the eye over the ray ToPoint (cm) from the eye, out to
/// at most MaxDistance (cm).
vec3 LampHaze(vec3 ToPoint, float MaxDistance)
{
    float InverseLength = inversesqrt(max(dot(ToPoint, ToPoint), 1.0e-6));
    float Cone = smoothstep(uHazeCone.x, uHazeCone.y, dot(ToPoint, uHazeDirection) * InverseLength);
    // Metres. With Q = T / R: 2T^3 / (3R^4) = (2/3) Q^3 / R and T^7 / (7R^8) = Q^7 / (7R).
    float R = uHazeReach * 0.01;
    float T = max(min(MaxDistance * 0.01, R), uHazeStart);
    float Q = T / R;
    float Q3 = Q * Q * Q;
    float Integral = -1.0 / T + (Q3 * Q3 * Q / 7.0 - Q3 * (2.0 / 3.0)) / R + uHazeFromStart;
    return uHazeRadiance * (Cone * Integral);
}
#endif

/// Scene radiance to the screen's colour at this pixel.
vec4 Finish(vec3 Radiance)
{
    vec3 Exposed = Radiance * uExposure;
    Exposed = Exposed / (1.0 + Exposed);
    vec2 FromCentre = (gl_FragCoord.xy / uViewportSize * 2.0 - 1.0) * uAspect;
    float R2 = min(dot(FromCentre, FromCentre) / dot(uAspect, uAspect), 1.0);
    // r^2.5 as r^2 times the square root of r.
    Exposed *= 1.0 - clamp(uVignette * 3.0 * R2 * sqrt(sqrt(R2)), 0.0, 1.0);
    // A display gamma of 2 (a square root) rather than 2.2: close, and far cheaper here.
    return vec4(sqrt(Exposed), 1.0);
}
)";

// Lights are in world units (cm); illuminance is candela over square metres. The surfaces:
// 0 concrete (walls with seams every 2 m, floors with tiles, mottled), 1 crate (planks),
// 2 creature skin, 3 eye (glowing), 4 projectile (pale metal). Each shape loops only over the
// lights that can reach it (uShapeLights). The picture is finished here, in one pass, since
// every pixel is shaded once (after a depth-only pass).
// The software rasteriser runs every side of a branch, so the surface kind and whether the
// shape is lit by the shadow-casting light are chosen when the program is built (SURFACE,
// SHADOWED), not by uniforms, and the shadow caster is shaded once, outside the loop. The
// pixel is finished by PictureFinish, which comes before this body.
const char* const SurfaceFragment = R"(
const int MaxLights = 16;
uniform vec3 uLightPosition[MaxLights];
uniform vec3 uLightDirection[MaxLights];
uniform vec3 uLightRadiance[MaxLights];
uniform float uLightRadius[MaxLights];
uniform vec2 uLightCone[MaxLights];
uniform int uShapeLightCount;
uniform int uShapeLights[MaxLights];
uniform int uShadowLight;
uniform mat4 uShadowMatrix;
uniform sampler2DShadow uShadowMap;
uniform vec3 uAlbedo;
uniform vec3 uEmissive;
uniform vec3 uAmbient;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
out vec4 oColor;

float Hash(vec3 P)
{
    P = fract(P * 0.3183099 + vec3(0.71, 0.113, 0.419));
    P *= 17.0;
    return fract(P.x * P.y * P.z * (P.x + P.y + P.z));
}
float Noise(vec3 P)
{
    vec3 I = floor(P);
    vec3 F = fract(P);
    F = F * F * (3.0 - 2.0 * F);
    return mix(mix(mix(Hash(I), Hash(I + vec3(1, 0, 0)), F.x), mix(Hash(I + vec3(0, 1, 0)), Hash(I + vec3(1, 1, 0)), F.x), F.y),
               mix(mix(Hash(I + vec3(0, 0, 1)), Hash(I + vec3(1, 0, 1)), F.x), mix(Hash(I + vec3(0, 1, 1)), Hash(I + vec3(1, 1, 1)), F.x), F.y),
               F.z);
}
float Seam(float Coordinate, float Spacing, float Width)
{
    float D = abs(fract(Coordinate / Spacing + 0.5) - 0.5) * Spacing;
    return smoothstep(0.0, Width, D);
}

vec3 SurfaceColour(vec3 N)
{
#if SURFACE == 0
    float Mottle = 0.6 * Noise(vWorld * 0.011) + 0.4 * Noise(vWorld * 0.05);
    vec3 Colour = uAlbedo * (0.7 + 0.6 * Mottle);
    // Floors tiled every 4 m; walls in panels 2 m wide and 1.5 m high, darker at the foot.
    float Along = abs(N.x) > abs(N.y) ? vWorld.y : vWorld.x;
    float Floor = mix(0.55, 1.0, Seam(vWorld.x, 400.0, 2.0) * Seam(vWorld.y, 400.0, 2.0)) * 0.8;
    float Wall = mix(0.6, 1.0, Seam(Along, 200.0, 1.5) * Seam(vWorld.z, 150.0, 1.5)) * mix(0.75, 1.0, smoothstep(0.0, 40.0, vWorld.z));
    return Colour * (abs(N.z) > 0.7 ? Floor : Wall);
#elif SURFACE == 1
    vec3 A = abs(vLocal);
    float Plank = A.z > 0.95 ? vLocal.x : vLocal.z;
    float Grain = 0.8 + 0.2 * Noise(vec3(vLocal.x * 3.0, vLocal.y * 3.0, vLocal.z * 40.0));
    float Edge = smoothstep(0.86, 0.9, max(max(min(A.x, A.y), min(A.y, A.z)), min(A.x, A.z)));
    return uAlbedo * Grain * mix(0.6, 1.0, Seam(Plank, 0.5, 0.03)) * mix(1.0, 0.55, Edge);
#elif SURFACE == 2
    return uAlbedo * (0.8 + 0.4 * Noise(vWorld * 0.12));
#else
    return uAlbedo;
#endif
}

float ShadowFactor(vec3 N)
{
    vec4 Projected = uShadowMatrix * vec4(vWorld + N * 1.5, 1.0);
    if (Projected.w <= 0.0) return 1.0;
    vec3 Coord = Projected.xyz / Projected.w * 0.5 + 0.5;
    if (Coord.x < 0.0 || Coord.x > 1.0 || Coord.y < 0.0 || Coord.y > 1.0 || Coord.z > 1.0) return 1.0;
    // One linear-filtered comparison: the texture unit blends four depth tests.
    return texture(uShadowMap, vec3(Coord.xy, Coord.z - 0.0005));
}

/// What light I gives a surface at vWorld facing N, before shadowing.
vec3 Contribution(int I, vec3 N)
{
    vec3 ToLight = uLightPosition[I] - vWorld;
    float Distance2 = dot(ToLight, ToLight);
    float Ratio2 = Distance2 / (uLightRadius[I] * uLightRadius[I]);
    vec3 L = ToLight * inversesqrt(max(Distance2, 1.0e-6));
    float Facing = max(dot(N, L), 0.0);
    // Inverse square in metres, windowed to nothing at the light's reach.
    float Window = max(1.0 - Ratio2 * Ratio2, 0.0);
    float Falloff = Window * Window / max(Distance2 * 1.0e-4, 0.01);
    float Cone = uLightCone[I].x > -1.0 ? smoothstep(uLightCone[I].x, uLightCone[I].y, dot(-L, uLightDirection[I])) : 1.0;
    return uLightRadiance[I] * (Facing * Falloff * Cone);
}

void main()
{
    vec3 N = normalize(vNormal);
    vec3 Colour = SurfaceColour(N);
    vec3 Light = uAmbient;
    for (int K = 0; K < uShapeLightCount; ++K) Light += Contribution(uShapeLights[K], N);
#if SHADOWED
    Light += Contribution(uShadowLight, N) * ShadowFactor(N);
#endif
    vec3 Radiance = Colour * Light * 0.3183099 + uEmissive;
#if HAZE
    vec3 ToSurface = vWorld - uEye;
    Radiance += LampHaze(ToSurface, length(ToSurface));
#endif
    oColor = Finish(Radiance);
}
)";

// The open sky: where no surface was drawn, a triangle covering the screen at the far plane
// finishes the pixel with the lamp's haze along its ray, out to the lamp's reach. Its ray is
// Forward + x Right + y Up for the pixel's place x, y (-1 to 1) on the screen.
const char* const SkyVertex = R"(#version 330 core
uniform vec3 uSkyForward;
uniform vec3 uSkyRight;
uniform vec3 uSkyUp;
out vec3 vRay;
void main()
{
    vec2 Corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vRay = uSkyForward + Corner.x * uSkyRight + Corner.y * uSkyUp;
    gl_Position = vec4(Corner, 1.0, 1.0);
}
)";

const char* const SkyFragment = R"(
in vec3 vRay;
out vec4 oColor;
void main()
{
    oColor = Finish(LampHaze(vRay, uHazeReach));
}
)";

const char* const ShadowVertex = R"(#version 330 core
in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
invariant gl_Position;
void main()
{
    // The same order of products as the surface pass, so the depth-only pass of a view
    // gives exactly the depths the lit pass tests against.
    vec4 World = uModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * World;
}
)";

const char* const ShadowFragment = R"(#version 330 core
void main() {}
)";

} // namespace RenderShaders
