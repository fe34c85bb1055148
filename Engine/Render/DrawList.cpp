/*
 * Works out what one view has to draw. Build drops shapes whose bounding sphere misses the
 * frustum, splits large concrete boxes, tests the pieces again, gives each survivor the indices of
 * the lights that reach it, and sorts the result by distance from the eye. The culling and cone
 * tests work on bounding spheres, so they may keep something that is not visible or lit, at the
 * price of some extra work.
 */
#include "Render/DrawList.h"

#include <algorithm>
#include <cmath>

float BoundingRadius(const FSceneShape& Shape)
{
    // Sizes are measured from the centre: a box has half extents, so its radius is the half
    // diagonal (3, 4 and 0 give 5). A capsule takes the larger of its radius X and its half height
    // Z, which must therefore reach to the tip of the cap.
    switch (Shape.Shape)
    {
    case EShape::Box: return Shape.Size.Size();
    case EShape::Sphere: return Shape.Size.X;
    case EShape::Capsule: return FMath::Max(Shape.Size.X, Shape.Size.Z);
    }
    return Shape.Size.Size();
}

float DistanceToShape(const FSceneShape& Shape, const FVector& Point)
{
    if (Shape.Shape != EShape::Box) return FMath::Max(0.f, FVector::Dist(Point, Shape.Location) - BoundingRadius(Shape));
    // In the box's own frame each axis counts only by how far it exceeds the half size. With half
    // sizes of 100, a local point (130, 40, 140) leaves (30, 0, 40), a distance of 50; a point
    // inside leaves zero on every axis.
    const FVector Local = Shape.Rotation.UnrotateVector(Point - Shape.Location);
    const FVector Outside(FMath::Max(0.f, std::abs(Local.X) - Shape.Size.X), FMath::Max(0.f, std::abs(Local.Y) - Shape.Size.Y),
                          FMath::Max(0.f, std::abs(Local.Z) - Shape.Size.Z));
    return Outside.Size();
}

bool LightReaches(const FSceneLight& Light, const FSceneShape& Shape)
{
    if (DistanceToShape(Shape, Light.Location) >= Light.Radius) return false;
    if (!Light.bSpot) return true;
    // The cone widened by the angle the bounding sphere spans as seen from the light.
    const FVector ToShape = Shape.Location - Light.Location;
    const float Distance = ToShape.Size();
    const float Radius = BoundingRadius(Shape);
    // With the light inside the bounding sphere, some part may lie in any direction. Returning
    // here also keeps a Distance of 0 out of the divisions below.
    if (Distance <= Radius) return true;
    const float Spread = std::asin(FMath::Min(1.f, Radius / Distance));
    const float Outer = std::acos(FMath::Clamp(Light.CosOuter, -1.f, 1.f));
    // Light.Direction must be a unit vector for this to be an angle. A shape of radius 100 at
    // distance 200 spans 30 degrees to each side, so a cone of 40 degrees reaches it up to 70
    // degrees off the axis.
    const float Angle = std::acos(FMath::Clamp((ToShape | Light.Direction) / Distance, -1.f, 1.f));
    return Angle <= Outer + Spread;
}

bool SphereInView(const FRenderView& View, const FVector& Centre, float Radius)
{
    FVector Forward, Right, Up;
    View.Rotation.GetAxes(Forward, Right, Up);
    const FVector D = Centre - View.Location;
    // The lower bound of 1 keeps an empty view from dividing by zero.
    const float Aspect = static_cast<float>(FMath::Max(1, View.Width)) / static_cast<float>(FMath::Max(1, View.Height));
    const float HalfWidth = FMath::DegreesToRadians(FMath::Clamp(View.FieldOfViewDegrees, 1.f, 179.f)) * 0.5f;
    // Aspect scales the tangent, not the angle: 90 degrees across at aspect 2 gives atan(1 / 2),
    // about 26.6 degrees, as the half height.
    const float HalfHeight = std::atan(std::tan(HalfWidth) / Aspect);
    // Drops spheres wholly behind the eye. There is no far limit here, so distance alone never
    // rejects a sphere.
    if ((D | Forward) < -Radius) return false;
    // Each side plane through the eye, its normal pointing out of the frustum.
    const float SinW = std::sin(HalfWidth), CosW = std::cos(HalfWidth);
    const float SinH = std::sin(HalfHeight), CosH = std::cos(HalfHeight);
    // These are unit vectors, so the dot product below is a distance that compares directly with
    // Radius. A sphere just outside a corner can pass all four planes.
    const FVector Normals[4] = {Right * CosW - Forward * SinW, Right * -CosW - Forward * SinW, Up * CosH - Forward * SinH,
                                Up * -CosH - Forward * SinH};
    for (const FVector& Normal : Normals)
        if ((D | Normal) > Radius) return false;
    return true;
}

namespace
{
/// Concrete boxes larger than PieceSize split into a grid of equal pieces, each a little
/// larger than its share so that neighbours overlap and no crack can open between them.
void SplitIntoPieces(const FSceneShape& Shape, TArray<FSceneShape>& OutPieces)
{
    // Anything else is passed on whole as a single entry, so the caller can loop over the pieces
    // in either case.
    if (Shape.Shape != EShape::Box || Shape.Surface != ESurface::Concrete)
    {
        OutPieces.Add(Shape);
        return;
    }
    const float Extents[3] = {Shape.Size.X, Shape.Size.Y, Shape.Size.Z};
    // Extents are halves, hence the doubling: 600 is a side of 1200, and 1200 / 500 rounds up to 3
    // pieces. A side of zero still gets one.
    int32 Counts[3];
    for (int32 Axis = 0; Axis < 3; ++Axis)
        Counts[Axis] = FMath::Max(1, static_cast<int32>(std::ceil(Extents[Axis] * 2.f / FDrawList::PieceSize)));
    constexpr float Overlap = 0.5f;
    for (int32 I = 0; I < Counts[0]; ++I)
        for (int32 J = 0; J < Counts[1]; ++J)
            for (int32 K = 0; K < Counts[2]; ++K)
            {
                const int32 Index[3] = {I, J, K};
                float Centre[3], Half[3];
                for (int32 Axis = 0; Axis < 3; ++Axis)
                {
                    // For an extent of 600 in 3 pieces the share is 200, the centres are -400, 0
                    // and 400, and each half size becomes 200.5. An axis that is not split keeps
                    // its exact size.
                    const float Share = Extents[Axis] / static_cast<float>(Counts[Axis]);
                    Centre[Axis] = -Extents[Axis] + Share * (2.f * static_cast<float>(Index[Axis]) + 1.f);
                    Half[Axis] = Counts[Axis] > 1 ? Share + Overlap : Share;
                }
                FSceneShape Piece = Shape;
                // Centres are worked out in the box's frame, so they must be rotated before the
                // world location is added.
                Piece.Location = Shape.Location + Shape.Rotation.RotateVector(FVector(Centre[0], Centre[1], Centre[2]));
                Piece.Size = FVector(Half[0], Half[1], Half[2]);
                OutPieces.Add(Piece);
            }
}
} // namespace

FDrawList FDrawList::Build(const FRenderScene& Scene, const FRenderView& View)
{
    FDrawList List;
    TArray<FSceneShape> Pieces;
    for (const FSceneShape& Shape : Scene.Shapes)
    {
        if (!SphereInView(View, Shape.Location, BoundingRadius(Shape))) continue;
        Pieces.clear();
        SplitIntoPieces(Shape, Pieces);
        for (const FSceneShape& Piece : Pieces)
        {
            // A lone piece has the bounds of the whole shape, which has already passed this test.
            if (Pieces.Num() > 1 && !SphereInView(View, Piece.Location, BoundingRadius(Piece))) continue;
            FDrawItem Item;
            Item.Shape = Piece;
            // Lights from MaxLights onwards are ignored. Testing the piece instead of the whole
            // shape is what keeps the light lists short.
            for (int32 Light = 0; Light < FMath::Min<int32>(Scene.Lights.Num(), FRenderScene::MaxLights); ++Light)
                if (LightReaches(Scene.Lights[Light], Piece)) Item.Lights.Add(Light);
            List.Items.Add(std::move(Item));
        }
    }
    // Nearest first, so that the depth test rejects what lies behind before it costs anything;
    // the sort is stable, so equally near pieces keep scene order.
    TArray<float> Nearness;
    // Distances are computed once per item, since the sort compares the same item many times.
    for (const FDrawItem& Item : List.Items) Nearness.Add(DistanceToShape(Item.Shape, View.Location));
    // Sorting indices leaves the items and their light arrays in place until each is moved once,
    // into its final position.
    TArray<int32> Order(List.Items.Num());
    for (int32 I = 0; I < Order.Num(); ++I) Order[I] = I;
    std::stable_sort(Order.begin(), Order.end(), [&Nearness](int32 A, int32 B) { return Nearness[A] < Nearness[B]; });
    TArray<FDrawItem> Sorted;
    Sorted.reserve(List.Items.size());
    for (const int32 I : Order) Sorted.Add(std::move(List.Items[I]));
    List.Items = std::move(Sorted);
    return List;
}
