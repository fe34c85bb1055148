// Attached components: their world place follows the parent's and their own relative
// transform through every way either changes, including fields written directly (as the
// level loader, the physics write-back and content graphs do).
#include "Engine/CoreUObject/DuskTestsPackage.h"
#include "Runtime/ShapeComponents.h"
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

// A box as the root, counting the moves the actor hears of.
class ACountedBox : public AActor
{
    DECLARE_CLASS(ACountedBox, AActor)
public:
    ACountedBox(const FObjectInitializer& X) : AActor(X)
    {
        Box = CreateDefaultSubobject<UBoxComponent>("Box");
        Box->BoxExtent = {10, 10, 10};
        RootComponent = Box;
    }
    void OnRootComponentMoved() override { ++RootMoves; }
    UBoxComponent* Box;
    int32 RootMoves = 0;
};
IMPLEMENT_REFLECTED_CLASS(ACountedBox, DuskTestsPackage) { Desc.ClassFlags = CLASS_Native; }
static const TClassQueue<ACountedBox> QueuedCountedBoxes;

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

TEST(SceneComponent, BodiesOnAttachedComponentsFollowTheRootIntoQueries)
{
    // A box on the grandchild, and another added to the arm once play has begun (after the
    // actor's list of components was first read): each one's body is where its component
    // is after every move of the root, for traces to meet.
    FTestWorld World;
    auto* Actor = World.Spawn<AJointed>(FVector(0, 0, 0));
    auto* Glove = Actor->CreateDefaultSubobject<UBoxComponent>("Glove");
    Glove->BoxExtent = {10, 10, 10};
    Glove->AttachTo(Actor->Hand);
    Glove->RegisterComponent();
    Actor->Hand->RelativeLocation = FVector(100, 0, 0);
    World.BeginPlay();
    Actor->SetActorLocation({0, 300, 0});
    auto* Shield = Actor->CreateDefaultSubobject<UBoxComponent>("Shield");
    Shield->BoxExtent = {10, 10, 10};
    Shield->AttachTo(Actor->Arm);
    Shield->RelativeLocation = FVector(-100, 0, 0);
    Shield->RegisterComponent();

    auto BodyAt = [&World](float X, float Y) -> const UPrimitiveComponent* {
        FHitResult Hit;
        if (!World->LineTraceSingle(Hit, {X, Y, 100}, {X, Y, -100}, ECC_WorldStatic, FCollisionQueryParams())) return nullptr;
        return Hit.GetComponent();
    };
    for (const FVector& Place : {FVector(0, -400, 0), FVector(250, 0, 0)})
    {
        Actor->SetActorLocation(Place);
        EXPECT_EQ(BodyAt(Place.X + 100, Place.Y), Glove) << Place.ToString();
        EXPECT_EQ(BodyAt(Place.X - 100, Place.Y), Shield) << Place.ToString();
    }
    EXPECT_EQ(BodyAt(100, 300), nullptr);
    EXPECT_EQ(BodyAt(-100, 300), nullptr);
}

TEST(SceneComponent, PlacingARootWhereItIsStillTellsTheActorAndItsBody)
{
    // Turned to the rotation it has, or put where it is, the root still tells its actor of
    // the move, and its body takes the place its fields were last given, even when they
    // were written directly.
    FTestWorld World;
    auto* Actor = World.Spawn<ACountedBox>(FVector(0, 0, 0), FRotator(0, 30, 0));
    World.BeginPlay();
    auto BoxAt = [&World, Actor](float X) {
        FHitResult Hit;
        return World->LineTraceSingle(Hit, {X, 0, 100}, {X, 0, -100}, ECC_WorldStatic, FCollisionQueryParams()) && Hit.GetActor() == Actor;
    };
    const std::pair<const char*, std::function<bool()>> Placements[] = {
        {"SetActorRotation", [Actor] { return Actor->SetActorRotation(Actor->GetActorRotation()); }},
        {"SetActorLocation", [Actor] { return Actor->SetActorLocation(Actor->GetActorLocation()); }},
        {"SetActorLocationAndRotation", [Actor] { return Actor->SetActorLocationAndRotation(Actor->GetActorLocation(), Actor->GetActorRotation()); }},
    };
    float X = 0.f;
    for (const auto& [Name, Place] : Placements)
    {
        const int32 MovesBefore = Actor->RootMoves;
        EXPECT_TRUE(Place()) << Name;
        EXPECT_EQ(Actor->RootMoves, MovesBefore + 1) << Name;
        EXPECT_TRUE(BoxAt(X)) << Name;
        // Written without telling the body: the next placement where it is carries it over.
        const float Before = X;
        X += 100.f;
        Actor->Box->RelativeLocation.X = X;
        EXPECT_TRUE(BoxAt(Before)) << Name;
        EXPECT_TRUE(Place()) << Name;
        EXPECT_TRUE(BoxAt(X)) << Name;
        EXPECT_FALSE(BoxAt(Before)) << Name;
    }
}
