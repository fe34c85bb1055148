// Attached components: their world place follows the parent's and their own relative
// transform through every way either changes, including fields written directly (as the
// level loader, the physics write-back and content graphs do).
#include "Engine/CoreUObject/DuskTestsPackage.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>

// A root with a child, and a grandchild on the child.
class AJointed : public AActor
{
    DECLARE_CLASS(AJointed, AActor)
public:
    AJointed(const FObjectInitializer& X) : AActor(X)
    {
        RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
        Arm = CreateDefaultSubobject<USceneComponent>("Arm");
        Arm->AttachTo(RootComponent);
        Hand = CreateDefaultSubobject<USceneComponent>("Hand");
        Hand->AttachTo(Arm);
    }
    USceneComponent* Arm;
    USceneComponent* Hand;
};
IMPLEMENT_REFLECTED_CLASS(AJointed, DuskTestsPackage) { Desc.ClassFlags = CLASS_Native; }
static const TClassQueue<AJointed> QueuedTestClasses;

namespace
{
// The world transform worked out from scratch, parent by parent.
FRotator ExpectedRotation(const USceneComponent& C)
{
    if (!C.AttachParent) return C.RelativeRotation;
    const FRotator Parent = ExpectedRotation(*C.AttachParent);
    FVector X, Y, Z;
    C.RelativeRotation.GetAxes(X, Y, Z);
    return FRotator::FromAxes(Parent.RotateVector(X), Parent.RotateVector(Y), Parent.RotateVector(Z));
}
FVector ExpectedLocation(const USceneComponent& C)
{
    if (!C.AttachParent) return C.RelativeLocation;
    return ExpectedLocation(*C.AttachParent) + ExpectedRotation(*C.AttachParent).RotateVector(C.RelativeLocation);
}
template <typename T> bool SameBits(const T& A, const T& B) { return std::memcmp(&A, &B, sizeof(T)) == 0; }

struct FJointCase
{
    const char* Name;
    std::function<void(AJointed&)> Change;
};
} // namespace

TEST(SceneComponent, AttachedPlacesFollowEveryChangeBitForBit)
{
    FTestWorld World;
    auto* Actor = World.Spawn<AJointed>(FVector(10, 20, 30), FRotator(0, 45, 0));
    Actor->Arm->RelativeLocation = FVector(5, 0, 60);
    Actor->Hand->RelativeLocation = FVector(30, 10, -5);
    Actor->Hand->RelativeRotation = FRotator(-10, 5, 0);
    const FJointCase Cases[] = {
        {"nothing changed", [](AJointed&) {}},
        {"root turned", [](AJointed& A) { A.GetRootComponent()->SetWorldRotation(FRotator(0, 90, 0)); }},
        {"root moved", [](AJointed& A) { A.GetRootComponent()->SetWorldLocation(FVector(-40, 5, 0)); }},
        {"root field written", [](AJointed& A) { A.GetRootComponent()->RelativeRotation = FRotator(5, -30, 2); }},
        {"arm field written", [](AJointed& A) { A.Arm->RelativeRotation = FRotator(20, 0, 0); }},
        {"arm offset written", [](AJointed& A) { A.Arm->RelativeLocation = FVector(0, 7, 50); }},
        {"hand offset written", [](AJointed& A) { A.Hand->RelativeLocation = FVector(1, 2, 3); }},
        {"arm placed in the world", [](AJointed& A) { A.Arm->SetWorldLocationAndRotation(FVector(0, 0, 100), FRotator(0, 10, 0)); }},
        {"arm given the same world rotation under a turned root",
         [](AJointed& A) {
             A.GetRootComponent()->SetWorldRotation(FRotator(0, 170, 0));
             A.Arm->SetWorldRotation(FRotator(0, 10, 0));
         }},
        {"minus zero instead of zero", [](AJointed& A) { A.Arm->RelativeRotation = FRotator(-0.f, 0.f, -0.f); }},
        {"back to the first root rotation", [](AJointed& A) { A.GetRootComponent()->SetWorldRotation(FRotator(0, 45, 0)); }},
    };
    for (const FJointCase& Case : Cases)
    {
        Case.Change(*Actor);
        for (const USceneComponent* C : {Actor->GetRootComponent(), Actor->Arm, Actor->Hand})
        {
            // Asked twice: the second answer comes from what the first remembered.
            for (int32 Ask = 0; Ask < 2; ++Ask)
            {
                EXPECT_TRUE(SameBits(C->GetComponentRotation(), ExpectedRotation(*C))) << Case.Name << ": " << C->GetName();
                EXPECT_TRUE(SameBits(C->GetComponentLocation(), ExpectedLocation(*C))) << Case.Name << ": " << C->GetName();
            }
        }
    }
}

TEST(SceneComponent, PlacingAnAttachedComponentGivesTheRelativeTransformThatPutsItThere)
{
    FTestWorld World;
    auto* Actor = World.Spawn<AJointed>(FVector(0, 0, 0), FRotator(0, 30, 0));
    const FRotator Target(10, 80, 0);
    Actor->Arm->SetWorldLocationAndRotation(FVector(50, 0, 0), Target);
    const FRotator UnderFirst = Actor->Arm->RelativeRotation;
    EXPECT_NEAR(Actor->Arm->GetComponentRotation().Yaw, 80.f, 1e-3f);
    EXPECT_NEAR(Actor->Arm->GetComponentRotation().Pitch, 10.f, 1e-3f);

    // The same world rotation under another parent rotation needs another relative one.
    Actor->GetRootComponent()->SetWorldRotation(FRotator(0, -60, 0));
    Actor->Arm->SetWorldLocationAndRotation(FVector(50, 0, 0), Target);
    EXPECT_NE(Actor->Arm->RelativeRotation, UnderFirst);
    EXPECT_NEAR(Actor->Arm->GetComponentRotation().Yaw, 80.f, 1e-3f);
    EXPECT_NEAR(Actor->Arm->GetComponentLocation().X, 50.f, 1e-3f);
    EXPECT_NEAR(Actor->Arm->GetComponentLocation().Y, 0.f, 1e-3f);
}
