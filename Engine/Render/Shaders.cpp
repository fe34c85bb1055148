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
void main()
{
    vec4 World = uModel * vec4(aPosition, 1.0);
    vWorld = World.xyz;
    vNormal = uNormalMatrix * aNormal;
    vLocal = aPosition;
    gl_Position = uViewProjection * World;
}
)";

// Lights are in world units (cm); illuminance is candela over square metres. The surfaces:
// 0 concrete (walls with seams every 2 m, floors with tiles, mottled), 1 crate (planks),
// 2 creature skin, 3 eye (glowing), 4 projectile (pale metal).
const char* const SurfaceFragment = R"(#version 330 core
const int MaxLights = 16;
uniform int uLightCount;
uniform vec3 uLightPosition[MaxLights];
uniform vec3 uLightDirection[MaxLights];
uniform vec3 uLightRadiance[MaxLights];
uniform float uLightRadius[MaxLights];
uniform vec2 uLightCone[MaxLights];
uniform int uShadowLight;
uniform mat4 uShadowMatrix;
uniform sampler2DShadow uShadowMap;
uniform vec3 uAlbedo;
uniform vec3 uEmissive;
uniform int uSurface;
uniform vec3 uAmbient;
uniform vec3 uEye;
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
    if (uSurface == 0)
    {
        float Mottle = 0.55 * Noise(vWorld * 0.011) + 0.3 * Noise(vWorld * 0.05) + 0.15 * Noise(vWorld * 0.31);
        vec3 Colour = uAlbedo * (0.7 + 0.6 * Mottle);
        if (abs(N.z) > 0.7)
            Colour *= mix(0.55, 1.0, Seam(vWorld.x, 400.0, 2.0) * Seam(vWorld.y, 400.0, 2.0)) * 0.8;
        else
        {
            float Along = abs(N.x) > abs(N.y) ? vWorld.y : vWorld.x;
            Colour *= mix(0.6, 1.0, Seam(Along, 200.0, 1.5) * Seam(vWorld.z, 150.0, 1.5));
            Colour *= mix(0.75, 1.0, smoothstep(0.0, 40.0, vWorld.z));
        }
        return Colour;
    }
    if (uSurface == 1)
    {
        vec3 A = abs(vLocal);
        float Plank = A.z > 0.95 ? vLocal.x : vLocal.z;
        float Grain = 0.8 + 0.2 * Noise(vec3(vLocal.x * 3.0, vLocal.y * 3.0, vLocal.z * 40.0));
        float Edge = smoothstep(0.86, 0.9, max(max(min(A.x, A.y), min(A.y, A.z)), min(A.x, A.z)));
        return uAlbedo * Grain * mix(0.6, 1.0, Seam(Plank, 0.5, 0.03)) * mix(1.0, 0.55, Edge);
    }
    if (uSurface == 2) return uAlbedo * (0.8 + 0.4 * Noise(vWorld * 0.12));
    return uAlbedo;
}

float ShadowFactor(vec3 N)
{
    vec4 Projected = uShadowMatrix * vec4(vWorld + N * 1.5, 1.0);
    if (Projected.w <= 0.0) return 1.0;
    vec3 Coord = Projected.xyz / Projected.w * 0.5 + 0.5;
    if (Coord.x < 0.0 || Coord.x > 1.0 || Coord.y < 0.0 || Coord.y > 1.0 || Coord.z > 1.0) return 1.0;
    vec2 Texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float Sum = 0.0;
    for (int Y = -1; Y <= 1; Y += 2)
        for (int X = -1; X <= 1; X += 2)
            Sum += texture(uShadowMap, vec3(Coord.xy + vec2(X, Y) * Texel * 0.75, Coord.z - 0.0005));
    return Sum * 0.25;
}

void main()
{
    vec3 N = normalize(vNormal);
    vec3 Colour = SurfaceColour(N);
    vec3 Light = uAmbient;
    vec3 ToEye = normalize(uEye - vWorld);
    for (int I = 0; I < uLightCount; ++I)
    {
        vec3 ToLight = uLightPosition[I] - vWorld;
        float Distance = length(ToLight);
        vec3 L = ToLight / max(Distance, 0.001);
        float Facing = max(dot(N, L), 0.0);
        if (Facing <= 0.0 || Distance >= uLightRadius[I]) continue;
        float Ratio = Distance / uLightRadius[I];
        float Window = clamp(1.0 - Ratio * Ratio * Ratio * Ratio, 0.0, 1.0);
        float Falloff = Window * Window / max(Distance * Distance * 1.0e-4, 0.01);
        float Cone = 1.0;
        if (uLightCone[I].x > -1.0) Cone = smoothstep(uLightCone[I].x, uLightCone[I].y, dot(-L, uLightDirection[I]));
        if (Cone <= 0.0) continue;
        float Shadow = I == uShadowLight ? ShadowFactor(N) : 1.0;
        float Shine = pow(max(dot(N, normalize(L + ToEye)), 0.0), 24.0) * 0.08;
        Light += uLightRadiance[I] * (Facing * (1.0 + Shine)) * Falloff * Cone * Shadow;
    }
    oColor = vec4(Colour * Light * 0.3183099 + uEmissive, 1.0);
}
)";

const char* const ShadowVertex = R"(#version 330 core
in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); }
)";

const char* const ShadowFragment = R"(#version 330 core
void main() {}
)";

const char* const PostVertex = R"(#version 330 core
out vec2 vUv;
void main()
{
    vec2 Corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = Corner;
    gl_Position = vec4(Corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The vignette darkens by Intensity x 3 x r^2.5, r running from 0 at the centre to 1 in the
// corners: 0 leaves the picture alone, larger values darken more and reach further in.
const char* const PostFragment = R"(#version 330 core
uniform sampler2D uScene;
uniform float uExposure;
uniform float uVignette;
uniform vec2 uAspect;
in vec2 vUv;
out vec4 oColor;
void main()
{
    vec3 Colour = texture(uScene, vUv).rgb * uExposure;
    Colour = Colour / (1.0 + Colour);
    vec2 FromCentre = (vUv * 2.0 - 1.0) * uAspect;
    float R = clamp(length(FromCentre) / length(uAspect), 0.0, 1.0);
    float Darkening = clamp(uVignette * 3.0 * pow(R, 2.5), 0.0, 1.0);
    Colour *= 1.0 - Darkening;
    oColor = vec4(pow(Colour, vec3(1.0 / 2.2)), 1.0);
}
)";
} // namespace RenderShaders
