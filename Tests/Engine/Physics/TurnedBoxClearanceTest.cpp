// Contact queries leave out a turned box that a capsule plainly lies clear of along an axis
// of either (CapsuleClearOfBox). That must never leave out a contact: on generated capsules
// (up any axis, upright or tilted) about touching distance from boxes turned any way, with
// their own margins or Bullet's, every case called clear is one in which Bullet's contact
// test finds the shapes more than half the band apart. Counters prove that clear cases were
// called so along the box's faces and along the capsule's axis, and that touching ones were met.
// Sweeps that plainly pass clear of a turned box (SweepClearOfBox) are left out likewise: every
// one called clear is one Bullet's general sweep misses.
#include "Runtime/Physics/TurnedBoxClearance.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace
{
using namespace DuskPhysics;

struct FClosest final : btCollisionWorld::ContactResultCallback
{
    bool bAny = false;
    btScalar Distance = BT_LARGE_FLOAT;
    btScalar addSingleResult(btManifoldPoint& Point, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*, int, int) override
    {
        bAny = true;
        Distance = btMin(Distance, Point.getDistance());
        return 0.f;
    }
};

TEST(TurnedBoxClearance, ClearCapsulesAreApartInBulletsContactTest)
{
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher(&Configuration);
    btDbvtBroadphase Broadphase;
    btCollisionWorld World(&Dispatcher, &Broadphase, &Configuration);
    std::mt19937 Random(404);
    std::uniform_real_distribution<float> Unit(0.f, 1.f), Signed(-1.f, 1.f);
    constexpr btScalar Band = 0.001f;
    int32_t ClearAlongFaces = 0, ClearAlongAxis = 0, Touching = 0;
    for (int32_t Case = 0; Case < 20000; ++Case)
    {
        const btVector3 Half(0.05f + Unit(Random) * 0.6f, 0.05f + Unit(Random) * 0.6f, 0.05f + Unit(Random) * 0.6f);
        btBoxShape Box(Half);
        if (Case % 3 == 0) Box.setMargin(0.01f);
        const btScalar Radius = 0.1f + Unit(Random) * 0.3f, Height = Unit(Random) * 1.2f;
        std::unique_ptr<btCapsuleShape> Capsule;
        if (Case % 4 == 0) Capsule = std::make_unique<btCapsuleShape>(Radius, Height);
        else Capsule = std::make_unique<btCapsuleShapeZ>(Radius, Height);
        btMatrix3x3 BoxBasis, CapsuleBasis;
        BoxBasis.setEulerZYX(Case % 2 ? 0.f : Unit(Random) * 6.f, Case % 2 ? 0.f : Unit(Random) * 6.f, Unit(Random) * 6.f);
        if (Case % 5 == 0) CapsuleBasis.setEulerZYX(Unit(Random) * 6.f, Unit(Random) * 6.f, Unit(Random) * 6.f);
        else CapsuleBasis.setEulerZYX(0.f, 0.f, Unit(Random) * 6.f);
        btCollisionObject BoxObject, CapsuleObject;
        BoxObject.setCollisionShape(&Box);
        CapsuleObject.setCollisionShape(Capsule.get());
        BoxObject.setWorldTransform(btTransform(BoxBasis, btVector3(Signed(Random), Signed(Random), Signed(Random))));
        // About touching: the centres that far apart that the shapes meet, give or take a
        // few centimetres, in some direction.
        const btVector3 Direction = btVector3(Signed(Random), Signed(Random), Signed(Random) * (Case % 3 == 1 ? 1.f : 0.3f)).normalized();
        btScalar Reach = Radius + Height / 2.f * btFabs(CapsuleBasis.getColumn(Capsule->getUpAxis()).dot(Direction));
        for (int Face = 0; Face < 3; ++Face) Reach += btFabs(BoxBasis.getColumn(Face).dot(Direction)) * Half[Face];
        const btVector3 Where = BoxObject.getWorldTransform().getOrigin() + Direction * (Reach * (0.6f + Unit(Random) * 0.5f) + Signed(Random) * 0.03f);
        CapsuleObject.setWorldTransform(btTransform(CapsuleBasis, Where));

        const bool bClear = CapsuleClearOfBox(*Capsule, CapsuleObject.getWorldTransform(), Box, BoxObject.getWorldTransform(), Band);
        FClosest Closest;
        World.contactPairTest(&CapsuleObject, &BoxObject, Closest);
        if (Closest.bAny && Closest.Distance <= 0.f) ++Touching;
        if (!bClear) continue;
        ASSERT_FALSE(Closest.bAny && Closest.Distance <= Band / 2.f) << "case " << Case << ": called clear, but Bullet finds them " << Closest.Distance << " m apart";
        // Which axis told: one of the box's faces, or only the capsule's own axis.
        const btVector3 Offset = Where - BoxObject.getWorldTransform().getOrigin();
        const btVector3 Axis = CapsuleBasis.getColumn(Capsule->getUpAxis());
        bool bByFaces = false;
        for (int Face = 0; Face < 3; ++Face)
        {
            const btVector3 Normal = BoxBasis.getColumn(Face);
            const btScalar Gap = btFabs(Offset.dot(Normal)) - btFabs(Axis.dot(Normal)) * Capsule->getHalfHeight() - Radius - Box.getHalfExtentsWithMargin()[Face];
            bByFaces = bByFaces || Gap > Band;
        }
        ++(bByFaces ? ClearAlongFaces : ClearAlongAxis);
    }
    EXPECT_GT(ClearAlongFaces, 1000);
    EXPECT_GT(ClearAlongAxis, 5);
    EXPECT_GT(Touching, 1000);
}

TEST(TurnedBoxClearance, OtherShapesAreNeverCalledClear)
{
    btBoxShape Box(btVector3(0.4f, 0.4f, 0.4f));
    btSphereShape Ball(0.1f);
    btCapsuleShapeZ Capsule(0.3f, 1.f);
    btMatrix3x3 Turn;
    Turn.setEulerZYX(0.3f, 0.2f, 0.1f);
    const btTransform Here(Turn, btVector3(0, 0, 0)), FarOff(Turn, btVector3(30, 0, 0));
    EXPECT_TRUE(CapsuleClearOfBox(Capsule, FarOff, Box, Here, 0.001f));
    EXPECT_FALSE(CapsuleClearOfBox(Ball, FarOff, Box, Here, 0.001f));
    EXPECT_FALSE(CapsuleClearOfBox(Box, FarOff, Capsule, Here, 0.001f));
    EXPECT_FALSE(CapsuleClearOfBox(Capsule, FarOff, Capsule, Here, 0.001f));
    EXPECT_FALSE(CapsuleClearOfBox(Capsule, Here, Box, Here, 0.001f));
}

// Sweeps the closed forms cover (spheres, and capsules standing upright, turned about the
// vertical or not) past, towards and along boxes turned any way or a few degrees off level
// (tumbled or settled crates): every sweep called clear of a box is one Bullet's general
// sweep misses. Counters prove that sweeps were called clear along the box's faces and along the
// vertical or the line across the move, and that the cases not called clear include hits.
TEST(TurnedBoxClearance, SweepsCalledClearAreMissedByTheGeneralSweep)
{
    std::mt19937 Random(515);
    std::uniform_real_distribution<float> Unit(0.f, 1.f), Signed(-1.f, 1.f);
    FTurnMemo Turns;
    int32_t ClearAlongFaces = 0, ClearOtherwise = 0, Hits = 0;
    for (int32_t Case = 0; Case < 12000; ++Case)
    {
        const btVector3 Half(0.05f + Unit(Random) * 0.6f, 0.05f + Unit(Random) * 0.6f, 0.05f + Unit(Random) * 0.6f);
        btBoxShape Box(Half);
        if (Case % 3 == 0) Box.setMargin(0.01f);
        const btScalar Radius = 0.05f + Unit(Random) * 0.4f, Height = Unit(Random) * 1.8f;
        std::unique_ptr<btConvexShape> Cast;
        if (Case % 4 == 0) Cast = std::make_unique<btSphereShape>(Radius);
        else Cast = std::make_unique<btCapsuleShapeZ>(Radius, Height);
        btMatrix3x3 BoxBasis, CastBasis;
        if (Case % 2) BoxBasis.setEulerZYX(Signed(Random) * 0.1f, Signed(Random) * 0.1f, Unit(Random) * 6.f);
        else BoxBasis.setEulerZYX(Unit(Random) * 6.f, Unit(Random) * 6.f, Unit(Random) * 6.f);
        if (Case % 5 == 0) CastBasis.setIdentity();
        else CastBasis.setEulerZYX(0.f, 0.f, Unit(Random) * 6.f);
        btCollisionObject BoxObject;
        BoxObject.setCollisionShape(&Box);
        BoxObject.setWorldTransform(btTransform(BoxBasis, btVector3(Signed(Random) * 5.f, Signed(Random) * 5.f, Signed(Random))));
        // A start about touching distance from the box in some direction, a few centimetres
        // either way, and a move of up to half a metre mostly level: past it, at it, away.
        const btVector3 Direction = btVector3(Signed(Random), Signed(Random), Signed(Random) * (Case % 3 == 1 ? 1.f : 0.3f)).normalized();
        btScalar Reach = Radius + (Case % 4 == 0 ? 0.f : Height / 2.f * btFabs(Direction.z()));
        for (int Face = 0; Face < 3; ++Face) Reach += btFabs(BoxBasis.getColumn(Face).dot(Direction)) * Half[Face];
        const btVector3 Start = BoxObject.getWorldTransform().getOrigin() + Direction * (Reach * (0.8f + Unit(Random) * 0.4f) + Signed(Random) * 0.05f);
        btVector3 Move(Signed(Random), Signed(Random), Signed(Random) * (Case % 3 == 2 ? 1.f : 0.05f));
        Move *= Unit(Random) * 0.5f;
        if (Case % 7 == 0) Move = -Direction * (0.01f + Unit(Random) * 0.3f);
        const btTransform From(CastBasis, Start), To(CastBasis, Start + Move);
        const FSweepCast Prepared = SweepCastOf(*Cast, From, To);
        ASSERT_TRUE(Prepared.bCovered) << "case " << Case;

        btCollisionWorld::ClosestConvexResultCallback General(From.getOrigin(), To.getOrigin());
        btCollisionWorld::objectQuerySingle(Cast.get(), From, To, &BoxObject, &Box, BoxObject.getWorldTransform(), General, 0.f);
        if (!SweepClearOfBox(Prepared, CastBasis, BoxObject, Turns, SweepContactBand))
        {
            if (General.hasHit()) ++Hits;
            continue;
        }
        ASSERT_FALSE(General.hasHit()) << "case " << Case << ": called clear, but the general sweep meets the box at " << General.m_closestHitFraction;
        // Which line told: one of the box's faces, or the line across the move.
        const btVector3 Offset = Start - BoxObject.getWorldTransform().getOrigin();
        bool bByFaces = false;
        for (int Face = 0; Face < 3; ++Face)
        {
            const btVector3 Normal = BoxBasis.getColumn(Face);
            btScalar Spread = Cast->getShapeType() == SPHERE_SHAPE_PROXYTYPE ? 0.f : Height / 2.f * btFabs(Normal.z());
            for (int Other = 0; Other < 3; ++Other) Spread += Half[Other] * btFabs(BoxBasis.getColumn(Other).dot(Normal));
            const btScalar Near = btMin(Offset.dot(Normal), (Offset + Move).dot(Normal)), Far = btMax(Offset.dot(Normal), (Offset + Move).dot(Normal));
            bByFaces = bByFaces || Near - Spread - Radius > SweepContactBand || -Far - Spread - Radius > SweepContactBand;
        }
        ++(bByFaces ? ClearAlongFaces : ClearOtherwise);
    }
    EXPECT_GT(ClearAlongFaces, 1000);
    EXPECT_GT(ClearOtherwise, 20);
    EXPECT_GT(Hits, 1000);
}

TEST(TurnedBoxClearance, SweepsOfOtherShapesOrAtOtherShapesAreNeverCalledClear)
{
    btBoxShape Box(btVector3(0.4f, 0.4f, 0.4f)), Moving(btVector3(0.2f, 0.2f, 0.2f));
    btSphereShape Ball(0.1f);
    btCapsuleShapeZ Capsule(0.3f, 1.f);
    btCapsuleShapeX Lying(0.3f, 1.f);
    btMatrix3x3 Turn;
    Turn.setEulerZYX(0.3f, 0.2f, 0.1f);
    btCollisionObject BoxObject, BallObject;
    BoxObject.setCollisionShape(&Box);
    BoxObject.setWorldTransform(btTransform(Turn, btVector3(0, 0, 0)));
    BallObject.setCollisionShape(&Ball);
    BallObject.setWorldTransform(btTransform(Turn, btVector3(0, 0, 0)));
    FTurnMemo Turns;
    const btMatrix3x3 Level = btMatrix3x3::getIdentity();
    const btTransform FarOff(Level, btVector3(30, 0, 0)), FurtherOff(Level, btVector3(31, 0, 0));
    // Far off, by a capsule standing upright: clear.
    EXPECT_TRUE(SweepClearOfBox(SweepCastOf(Capsule, FarOff, FurtherOff), Level, BoxObject, Turns, SweepContactBand));
    // A box or a lying capsule moving, a sweep that stands still, a ball as the target.
    EXPECT_FALSE(SweepClearOfBox(SweepCastOf(Moving, FarOff, FurtherOff), Level, BoxObject, Turns, SweepContactBand));
    EXPECT_FALSE(SweepClearOfBox(SweepCastOf(Lying, FarOff, FurtherOff), Level, BoxObject, Turns, SweepContactBand));
    EXPECT_FALSE(SweepClearOfBox(SweepCastOf(Capsule, FarOff, FarOff), Level, BoxObject, Turns, SweepContactBand));
    EXPECT_FALSE(SweepClearOfBox(SweepCastOf(Capsule, FarOff, FurtherOff), Level, BallObject, Turns, SweepContactBand));
    // Through the box: not clear.
    const btTransform Before(Level, btVector3(-2, 0, 0)), After(Level, btVector3(2, 0, 0));
    EXPECT_FALSE(SweepClearOfBox(SweepCastOf(Capsule, Before, After), Level, BoxObject, Turns, SweepContactBand));
}
} // namespace
