#pragma once
// FDrawList: what one view actually draws of a scene, worked out on the CPU so that the
// software rasteriser shades as little as it can: the shapes whose bounds meet the view's
// frustum, each with the lights whose reach touches it (most walls see one or two of a
// level's lamps). Large concrete boxes (a floor under every room) are drawn in pieces of at
// most PieceSize, each with its own lights, so a lamp costs only where it can shine; the
// concrete's look follows world position, so the pieces join without a seam.
#include "Render/RenderScene.h"

struct FDrawItem
{
    /// The shape, or the piece of it, to draw.
    FSceneShape Shape;
    /// Indices into FRenderScene::Lights of the lights that can reach the shape.
    TArray<int32> Lights;
};

struct FDrawList
{
    /// The largest size along any axis of a piece of a concrete box, in cm.
    static constexpr float PieceSize = 500.f;

    TArray<FDrawItem> Items;

    /// The shapes (or pieces) of Scene inside View's frustum, nearest the eye first, with their
    /// lights.
    static FDrawList Build(const FRenderScene& Scene, const FRenderView& View);
};

/// The radius of a sphere around the shape's centre that holds all of it.
float BoundingRadius(const FSceneShape& Shape);
/// The distance from Point to the nearest point of the shape (0 inside it); boxes exactly,
/// spheres and capsules by their bounding sphere.
float DistanceToShape(const FSceneShape& Shape, const FVector& Point);
/// Whether the light can light any of the shape: within its reach, and for a spot light
/// not wholly outside its cone.
bool LightReaches(const FSceneLight& Light, const FSceneShape& Shape);
/// Whether a sphere lies at least partly inside the view's frustum.
bool SphereInView(const FRenderView& View, const FVector& Centre, float Radius);
