// The scene's contact queries (ComputePenetration, OverlapMulti) test only the bodies near
// the probe, and leave out those whose distance from it plainly says they do not touch (an
// upright capsule or a sphere against an unrotated box, another capsule or sphere). Their
// answers must be Bullet's own contact test over every body: each generated case places a
// character-sized capsule or a ball among walls, turned crates, other characters and balls,
// and compares the scene with btCollisionWorld::contactTest on a copy of the same bodies.
#include "PhysicsTestActors.h"
#include "Runtime/Physics/PhysScene.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/PlaceableActors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace DuskPhysics;

/// The bodies of the test world again, in a plain Bullet world of their own.
class FCopyWorld
{
public:
    void Add(UPrimitiveComponent& Component)
    {
        auto& Entry = Entries.emplace_back();
        Entry.Component = &Component;
        Entry.Shape = MakeShape(Component.GetCollisionShape());
        Entry.Object = std::make_unique<btCollisionObject>();
        Entry.Object->setCollisionShape(Entry.Shape.get());
        Entry.Object->setWorldTransform(btTransform(ToBulletBasis(Component.GetComponentRotation()), ToBullet(Component.GetComponentLocation())));
        World.addCollisionObject(Entry.Object.get());
    }

    struct FContact
    {
        UPrimitiveComponent* Component;
        btVector3 Push;
        btScalar Depth;
    };

    /// Every contact of Shape placed at Location at zero distance or closer, by Bullet's
    /// contact test over the whole world.
    std::vector<FContact> Contacts(const FCollisionShape& Shape, const FVector& Location, const FRotator& Rotation)
    {
        const std::unique_ptr<btConvexShape> ProbeShape = MakeShape(Shape);
        btCollisionObject Probe;
        Probe.setCollisionShape(ProbeShape.get());
        Probe.setWorldTransform(btTransform(ToBulletBasis(Rotation), ToBullet(Location)));
        struct FCollector final : btCollisionWorld::ContactResultCallback
        {
            const btCollisionObject* Probe;
            FCopyWorld* Copy;
            std::vector<FContact> Found;
            btScalar addSingleResult(btManifoldPoint& Point, const btCollisionObjectWrapper* Wrap0, int, int, const btCollisionObjectWrapper* Wrap1, int,
                                     int) override
            {
                if (Point.getDistance() > 0.f) return 0.f;
                const bool bProbeFirst = Wrap0->getCollisionObject() == Probe;
                const btCollisionObject* Other = bProbeFirst ? Wrap1->getCollisionObject() : Wrap0->getCollisionObject();
                const auto It = std::find_if(Copy->Entries.begin(), Copy->Entries.end(), [Other](const FEntry& Entry) { return Entry.Object.get() == Other; });
                Found.push_back({It->Component, bProbeFirst ? Point.m_normalWorldOnB : -Point.m_normalWorldOnB, -Point.getDistance()});
                return 0.f;
            }
        } Collector;
        Collector.Probe = &Probe;
        Collector.Copy = this;
        World.contactTest(&Probe, Collector);
        return Collector.Found;
    }

private:
    struct FEntry
    {
        UPrimitiveComponent* Component;
        std::unique_ptr<btConvexShape> Shape;
        std::unique_ptr<btCollisionObject> Object;
    };
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btCollisionWorld World{&Dispatcher, &Broadphase, &Configuration};
    std::vector<FEntry> Entries;
};

TEST(ContactQueries, AgreeWithBulletsContactTest)
{
    std::mt19937 Random(77);
    std::uniform_real_distribution<float> Unit(0.f, 1.f), Signed(-1.f, 1.f);
    FTestWorld World;
    FCopyWorld Copy;
    std::vector<UPrimitiveComponent*> Bodies;
    auto Keep = [&](UPrimitiveComponent* Component) {
        Bodies.push_back(Component);
        Copy.Add(*Component);
    };
    Keep(World.SpawnBox({0, 0, -10}, {1500, 1500, 10}, "Floor")->Box);
    for (int32 Index = 0; Index < 24; ++Index)
    {
        const FVector Where(Signed(Random) * 1200.f, Signed(Random) * 1200.f, Unit(Random) * 100.f);
        const FString Name = "Body" + std::to_string(Index);
        switch (Index % 4)
        {
        case 0: // a wall, or a crate turned about the vertical (which no shortcut covers)
        case 1:
        {
            const FVector Extent(10.f + Unit(Random) * 200.f, 10.f + Unit(Random) * 200.f, 20.f + Unit(Random) * 100.f);
            const FRotator Turn(0.f, Index % 8 == 1 ? 30.f : 0.f, 0.f);
            Keep(World.SpawnBox(FVector(Where.X, Where.Y, Extent.Z), Extent, FName(Name), Turn)->Box);
            break;
        }
        case 2:
        {
            auto* Other = World.Spawn<ATestPawnBody>(FVector(Where.X, Where.Y, 90.f), FRotator::ZeroRotator, FName(Name));
            Other->Capsule->SetCapsuleSize(34.f, 88.f);
            Keep(Other->Capsule);
            break;
        }
        default:
            Keep(World.Spawn<ATestBall>(Where + FVector(0, 0, 20), FRotator::ZeroRotator, FName(Name))->Sphere);
        }
    }

    int32 Touching = 0, Clear = 0, Pressed = 0;
    for (int32 Case = 0; Case < 3000; ++Case)
    {
        const std::string Where = "case " + std::to_string(Case);
        // A character's capsule or a ball, about touching distance from a body (or from the
        // floor), now and then tilted so that no shortcut applies.
        const bool bBall = Case % 5 == 0;
        const FCollisionShape Shape = bBall ? FCollisionShape::MakeSphere(5.f) : FCollisionShape::MakeCapsule(34.f, 88.f);
        const FRotator Rotation(Case % 7 == 0 ? 20.f : 0.f, Signed(Random) * 180.f, 0.f);
        const UPrimitiveComponent& Near = *Bodies[Random() % Bodies.size()];
        const FVector Centre = Near.GetComponentLocation();
        const FCollisionShape NearShape = Near.GetCollisionShape();
        const FVector Bounds = NearShape.Shape == FCollisionShape::EShape::Box
                                   ? NearShape.HalfExtent
                                   : FVector(NearShape.Radius, NearShape.Radius, std::max(NearShape.Radius, NearShape.HalfHeight));
        const float Reach = bBall ? 5.f : 34.f;
        FVector Location = Centre + FVector(Signed(Random) * (Bounds.X + Reach + 3.f), Signed(Random) * (Bounds.Y + Reach + 3.f), 0.f);
        Location.Z = bBall ? Centre.Z + Signed(Random) * (Bounds.Z + 8.f) : 88.f + 2.f * Signed(Random) + Signed(Random) * Signed(Random) * 40.f;

        const std::vector<FCopyWorld::FContact> Contacts = Copy.Contacts(Shape, Location, Rotation);
        FCollisionQueryParams Params;
        FVector Adjustment;
        const bool bPenetrating =
            World->GetPhysicsScene().ComputePenetration(Adjustment, Location, Rotation, ECC_Pawn, Shape, Params, FCollisionResponseParams::DefaultResponseParam);
        const TArray<UPrimitiveComponent*> Touched =
            World->GetPhysicsScene().OverlapMulti(Location, Rotation, ECC_Pawn, Shape, Params, FCollisionResponseParams::DefaultResponseParam);

        // The same bodies touched, in the order they were made.
        std::vector<UPrimitiveComponent*> Expected;
        for (UPrimitiveComponent* Body : Bodies)
            if (std::any_of(Contacts.begin(), Contacts.end(), [Body](const auto& Contact) { return Contact.Component == Body; })) Expected.push_back(Body);
        ASSERT_EQ(Touched.Num(), int32(Expected.size())) << Where;
        for (int32 Index = 0; Index < Touched.Num(); ++Index) EXPECT_EQ(Touched[Index], Expected[size_t(Index)]) << Where;
        (Expected.empty() ? Clear : Touching) += 1;

        // The deepest contact pushes the probe out.
        const auto Deepest = std::max_element(Contacts.begin(), Contacts.end(), [](const auto& A, const auto& B) { return A.Depth < B.Depth; });
        const bool bExpectPenetrating = Deepest != Contacts.end() && Deepest->Depth > 0.f;
        ASSERT_EQ(bPenetrating, bExpectPenetrating) << Where;
        if (!bExpectPenetrating) continue;
        ++Pressed;
        const FVector ExpectedAdjustment = FromBulletDirection(Deepest->Push) * (float(Deepest->Depth) * ToUnits);
        EXPECT_NEAR((Adjustment - ExpectedAdjustment).Size(), 0.f, 1.e-3f) << Where;
    }
    // Both kinds of case were met often.
    EXPECT_GT(Touching, 300);
    EXPECT_GT(Clear, 300);
    EXPECT_GT(Pressed, 200);
}
} // namespace
