#pragma once
// FRenderScene: what one frame draws, gathered from the world on the CPU so that it can be
// checked without OpenGL. Every drawn shape takes the transform its actor had blended between
// two poses. What is drawn:
// - static boxes (walls, floors, pillars) as concrete, simulated boxes as crates;
// - characters other than the one the view belongs to as capsules with a face (two eyes on
//   the side they look towards), so a monster's facing reads;
// - actors whose root is a sphere (projectiles) as small spheres;
// - nothing for trigger volumes, post-process volumes, markers or lights: a lamp is seen
//   only by what it lights.
// Lights: every visible light component with some intensity, nearest the eye first, at most
// MaxLights of them.
#include "Render/RenderMath.h"
#include "Render/Renderer.h"

enum class ESurface : uint8
{
    Concrete,
    Crate,
    Creature,
    Eye,
    Projectile,
};

enum class EShape : uint8
{
    Box,
    Sphere,
    Capsule,
};

struct FSceneShape
{
    EShape Shape = EShape::Box;
    ESurface Surface = ESurface::Concrete;
    /// Where it stands and which way it faces.
    FVector Location;
    FRotator Rotation;
    /// Boxes: half size; spheres: radius in X; capsules: radius in X, half height in Z.
    FVector Size;
};

struct FSceneLight
{
    FVector Location;
    /// Spot lights: the unit vector they shine along.
    FVector Direction;
    /// Linear colour times luminous intensity (candela: lumens over 4 pi).
    FVector Radiance;
    float Radius = 1000.f;
    bool bSpot = false;
    /// Cosines of the outer and inner half angles (spot lights).
    float CosOuter = -1.f;
    float CosInner = -1.f;
    float OuterConeDegrees = 0.f;
    bool bCastShadows = false;
    /// Carried on the view's own camera (the player's lamp): it shines from the eye.
    bool bOnViewCamera = false;
};

struct FRenderScene
{
    static constexpr int32 MaxLights = 16;

    TArray<FSceneShape> Shapes;
    TArray<FSceneLight> Lights;
    /// The vignette intensity the view's post-process volume sets; 0 without one.
    float VignetteIntensity = 0.f;

    /// Gathers what World shows from View, blending each actor between the two poses.
    static FRenderScene Gather(const UWorld& World, const FWorldPose& Previous, const FWorldPose& Current, float Alpha,
                               const FRenderView& View);
};

/// The vignette of the post-process volume that contains Point: the first volume (in spawn
/// order) holding it whose vignette override is on; 0 when none applies.
float FindVignetteIntensity(const UWorld& World, const FVector& Point);
