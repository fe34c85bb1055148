// The draw list's shortcuts against the plain questions they answer: a shape (or piece) keeps
// every light that lights some point of it, the pieces of a large box cover all of it, and
// what lies ahead of the eye is drawn while what lies behind is not.
#include "Render/DrawList.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using DuskTests::PrintTo;

/// Whether the light lights Point at all, as the surface shader decides it (ignoring which
/// way the surface faces).
bool LightsPoint(const FSceneLight& Light, const FVector& Point)
{
    const FVector ToPoint = Point - Light.Location;
    const float Distance = ToPoint.Size();
    if (Distance >= Light.Radius) return false;
    return !Light.bSpot || Distance < 1e-3f || (ToPoint | Light.Direction) / Distance > Light.CosOuter;
}

/// A point of the box, from fractions -1..1 along its axes.
FVector PointOfBox(const FSceneShape& Box, const FVector& Fractions)
{
    return Box.Location + Box.Rotation.RotateVector(FVector(Box.Size.X * Fractions.X, Box.Size.Y * Fractions.Y, Box.Size.Z * Fractions.Z));
}

bool PieceHolds(const FSceneShape& Piece, const FVector& Point)
{
    const FVector Local = Piece.Rotation.UnrotateVector(Point - Piece.Location);
    return std::abs(Local.X) <= Piece.Size.X + 0.01f && std::abs(Local.Y) <= Piece.Size.Y + 0.01f && std::abs(Local.Z) <= Piece.Size.Z + 0.01f;
}

TEST(DrawList, EveryPointOfABoxIsInAPieceThatKeepsTheLightsReachingIt)
{
    std::mt19937 Random(7);
    std::uniform_real_distribution<float> Unit(-1.f, 1.f);
    int32 LitPoints = 0, SplitBoxes = 0;
    for (int32 Case = 0; Case < 60; ++Case)
    {
        FRenderScene Scene;
        FSceneShape Box;
        Box.Location = FVector(Unit(Random) * 2000.f, Unit(Random) * 2000.f, Unit(Random) * 300.f);
        Box.Rotation = FRotator(0.f, Unit(Random) * 180.f, 0.f);
        Box.Size = FVector(50.f + std::abs(Unit(Random)) * 1500.f, 10.f + std::abs(Unit(Random)) * 800.f, 10.f + std::abs(Unit(Random)) * 200.f);
        Scene.Shapes.Add(Box);
        for (int32 L = 0; L < 4; ++L)
        {
            FSceneLight Light;
            Light.Location = Box.Location + FVector(Unit(Random) * 2000.f, Unit(Random) * 2000.f, Unit(Random) * 400.f);
            Light.Radius = 200.f + std::abs(Unit(Random)) * 1200.f;
            Light.bSpot = L % 2 == 1;
            if (Light.bSpot)
            {
                Light.Direction = FVector(Unit(Random), Unit(Random), Unit(Random)).GetSafeNormal();
                Light.CosOuter = FMath::Cos(FMath::DegreesToRadians(10.f + std::abs(Unit(Random)) * 50.f));
            }
            Scene.Lights.Add(Light);
        }
        // A view from far above, looking down, so that the whole box is in the frustum.
        FRenderView View;
        View.Location = Box.Location + FVector(0.f, 0.f, 20000.f);
        View.Rotation = FRotator(-90.f, 0.f, 0.f);
        const FDrawList List = FDrawList::Build(Scene, View);
        SplitBoxes += List.Items.Num() > 1 ? 1 : 0;
        for (int32 Sample = 0; Sample < 400; ++Sample)
        {
            const FVector Point = PointOfBox(Box, FVector(Unit(Random), Unit(Random), Unit(Random)));
            const FDrawItem* Holder = nullptr;
            for (const FDrawItem& Item : List.Items)
                if (PieceHolds(Item.Shape, Point)) Holder = &Item;
            ASSERT_NE(Holder, nullptr) << "case " << Case << ": a point of the box is in no piece";
            for (int32 L = 0; L < Scene.Lights.Num(); ++L)
            {
                if (!LightsPoint(Scene.Lights[L], Point)) continue;
                ++LitPoints;
                // Any piece holding the point may draw it: each of them must keep the light.
                for (const FDrawItem& Item : List.Items)
                {
                    if (!PieceHolds(Item.Shape, Point)) continue;
                    EXPECT_NE(std::find(Item.Lights.begin(), Item.Lights.end(), L), Item.Lights.end())
                        << "case " << Case << ": light " << L << " lights a point its piece does not list";
                }
            }
        }
    }
    EXPECT_GT(SplitBoxes, 20) << "large boxes were split";
    EXPECT_GT(LitPoints, 500) << "points were lit";
}

struct FViewCase
{
    const char* Name;
    FVector Centre;
    float Radius;
    bool bInView;
};

class SphereInViewTest : public testing::TestWithParam<FViewCase>
{
};

TEST_P(SphereInViewTest, AnswersWhetherAnyOfTheSphereCanBeSeen)
{
    // The eye at the origin looking along +X, 90 degrees wide, 16:9.
    FRenderView View;
    View.Width = 1600;
    View.Height = 900;
    EXPECT_EQ(SphereInView(View, GetParam().Centre, GetParam().Radius), GetParam().bInView);
}

INSTANTIATE_TEST_SUITE_P(
    Places, SphereInViewTest,
    testing::Values(FViewCase{"Ahead", {500, 0, 0}, 10, true}, FViewCase{"Behind", {-500, 0, 0}, 10, false},
                    FViewCase{"BehindButAroundTheEye", {-50, 0, 0}, 100, true}, FViewCase{"JustInsideTheRightEdge", {500, 480, 0}, 10, true},
                    FViewCase{"PastTheRightEdge", {500, 560, 0}, 10, false}, FViewCase{"PastTheRightEdgeButReachingIn", {500, 560, 0}, 80, true},
                    // 16:9 at 90 degrees wide is about 59 degrees high: 500 ahead spans 281 up.
                    FViewCase{"AboveTheTopEdge", {500, 0, 330}, 10, false}, FViewCase{"InsideTheTopEdge", {500, 0, 260}, 10, true}),
    [](const testing::TestParamInfo<FViewCase>& Info) { return std::string(Info.param.Name); });
} // namespace
