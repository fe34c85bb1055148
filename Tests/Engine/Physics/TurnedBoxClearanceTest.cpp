// Contact queries leave out a turned box that a capsule plainly lies clear of along an axis
// of either (CapsuleClearOfBox). That must never leave out a contact: on generated capsules
// (up any axis, upright or tilted) about touching distance from boxes turned any way, with
// their own margins or Bullet's, every case called clear is one in which Bullet's contact
// test finds the shapes more than half the band apart. Counters prove that clear cases were
// called so along the box's faces and along the capsule's axis, and that touching ones were met.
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
} // namespace
