// A body follows its component bit for bit through every kind of move and turn: its Bullet
// transform, its own bounds and the broadphase's bounds are what they would be if each were
// worked out afresh from the component's place (getAabb, grown by the contact threshold for
// the broadphase), whatever the sync kept from the last time.
#include "Engine/CoreUObject/DuskTestsPackage.h"
#include "Runtime/Physics/PhysicsBody.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/ShapeComponents.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

// A capsule root, as characters have, and a tilted box on an arm attached to it.
class ASyncedBodies : public AActor
{
    DECLARE_CLASS(ASyncedBodies, AActor)
public:
    ASyncedBodies(const FObjectInitializer& X) : AActor(X)
    {
        Capsule = CreateDefaultSubobject<UCapsuleComponent>("Capsule");
        Capsule->InitCapsuleSize(20.f, 40.f);
        RootComponent = Capsule;
        Arm = CreateDefaultSubobject<UBoxComponent>("Arm");
        Arm->BoxExtent = {10, 20, 30};
        Arm->AttachTo(Capsule);
        Arm->RelativeLocation = FVector(50, 0, 0);
        Arm->RelativeRotation = FRotator(10, 0, 0);
    }
    UCapsuleComponent* Capsule;
    UBoxComponent* Arm;
};
IMPLEMENT_REFLECTED_CLASS(ASyncedBodies, DuskTestsPackage) { Desc.ClassFlags = CLASS_Native; }
static const TClassQueue<ASyncedBodies> QueuedSyncedBodies;

namespace
{
bool SameBits(const btVector3& A, const btVector3& B) { return std::memcmp(A.m_floats, B.m_floats, 3 * sizeof(btScalar)) == 0; }

// Where the component's body should be, and its bounds, from scratch.
void ExpectBodyFollows(const UPrimitiveComponent& Component, const char* Change)
{
    const FPhysicsBody* Body = Component.GetPhysicsBody();
    ASSERT_NE(Body, nullptr) << Change;
    const btCollisionObject& Object = *Body->Object;
    const btTransform Expected(DuskPhysics::ToBulletBasis(Component.GetComponentRotation()), DuskPhysics::ToBullet(Component.GetComponentLocation()));
    const btTransform& Actual = Object.getWorldTransform();
    EXPECT_TRUE(SameBits(Actual.getOrigin(), Expected.getOrigin())) << Change << ": " << Component.GetName() << " origin";
    for (int32 Row = 0; Row < 3; ++Row)
        EXPECT_TRUE(SameBits(Actual.getBasis()[Row], Expected.getBasis()[Row])) << Change << ": " << Component.GetName() << " basis row " << Row;

    btVector3 Min, Max;
    Object.getCollisionShape()->getAabb(Expected, Min, Max);
    EXPECT_TRUE(SameBits(Body->BoundsMin, Min) && SameBits(Body->BoundsMax, Max)) << Change << ": " << Component.GetName() << " bounds";
    const btVector3 Threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    const btBroadphaseProxy& Proxy = *Object.getBroadphaseHandle();
    EXPECT_TRUE(SameBits(Proxy.m_aabbMin, Min - Threshold) && SameBits(Proxy.m_aabbMax, Max + Threshold))
        << Change << ": " << Component.GetName() << " broadphase bounds";
}
} // namespace

TEST(BodySync, BodiesAndTheirBoundsFollowEveryMoveAndTurnBitForBit)
{
    FTestWorld World;
    auto* Actor = World.Spawn<ASyncedBodies>(FVector(0, 0, 100));
    World.BeginPlay();
    const std::pair<const char*, std::function<void(ASyncedBodies&)>> Changes[] = {
        {"moved", [](ASyncedBodies& A) { A.SetActorLocation({30, 0, 100}); }},
        {"turned about the vertical", [](ASyncedBodies& A) { A.SetActorRotation(FRotator(0, 30, 0)); }},
        {"moved without turning", [](ASyncedBodies& A) { A.SetActorLocation({60, 10, 100}); }},
        {"moved again without turning", [](ASyncedBodies& A) { A.SetActorLocation({61, 12, 99}); }},
        {"turned a quarter", [](ASyncedBodies& A) { A.SetActorRotation(FRotator(0, 90, 0)); }},
        {"turned back to no turn", [](ASyncedBodies& A) { A.SetActorRotation(FRotator(0, 0, 0)); }},
        {"turned to minus zero", [](ASyncedBodies& A) { A.SetActorRotation(FRotator(0, -0.f, 0)); }},
        {"tilted and rolled", [](ASyncedBodies& A) { A.SetActorRotation(FRotator(20, 30, 10)); }},
        {"turned to the first turn again", [](ASyncedBodies& A) { A.SetActorRotation(FRotator(0, 30, 0)); }},
        {"moved and turned at once", [](ASyncedBodies& A) { A.SetActorLocationAndRotation({-40, 5, 120}, FRotator(0, -135, 0)); }},
        {"rotation written into the field, then placed where it is",
         [](ASyncedBodies& A) {
             A.GetRootComponent()->RelativeRotation = FRotator(0, 75, 0);
             A.SetActorLocation(A.GetActorLocation());
         }},
        {"arm turned on its own", [](ASyncedBodies& A) { A.Arm->SetWorldRotation(FRotator(-30, 45, 5)); }},
        {"moved after the arm turned", [](ASyncedBodies& A) { A.SetActorLocation({0, 0, 100}); }},
    };
    for (const auto& [Change, Apply] : Changes)
    {
        Apply(*Actor);
        ExpectBodyFollows(*Actor->Capsule, Change);
        ExpectBodyFollows(*Actor->Arm, Change);
        // A step between changes: the broadphase settles the moved bodies as it does in play.
        World.Step();
    }
}
