#pragma once
// What the game's content graphs share: Blueprint variables read by name, calls of reflected
// functions prepared once, the volume kinds a level marks, and the sight tests (cones and
// line traces). Graphs reach the game's classes only through reflection: property and
// function names, never a game header.
#include "CoreUObject/PropertyAccess.h"
#include "Runtime/Actor.h"
#include "Runtime/EngineTypes.h"
#include "Runtime/GameFramework/Character.h"
#include "Runtime/GameFramework/PlayerController.h"
#include "Runtime/World.h"

#include <optional>

class ACharacter;
class UCameraComponent;

namespace DuskwardGraphs
{
/// A number or flag of an actor, found by name once; reading it each frame reflects the
/// value a level, a Blueprint default or a script gave it most recently.
class FActorVariable
{
public:
    /// Finds the property on Actor's class; false (with Problem filled) when it is missing or
    /// not of the kind the graph expects (float or bool).
    bool Bind(const AActor& Actor, FName Name, bool bIsBool, FString& Problem);
    bool IsBound() const { return FloatProperty || BoolProperty; }
    float GetFloat(const AActor& Actor) const;
    bool GetBool(const AActor& Actor) const;
    /// Writes a flag; the graph only writes flags it bound.
    void SetBool(AActor& Actor, bool bValue) const;

private:
    const UFloatProperty* FloatProperty = nullptr;
    const UBoolProperty* BoolProperty = nullptr;
};

/// A reflected function of one object, prepared once and invoked as often as needed.
class FPreparedCall
{
public:
    /// False (with Problem filled) when Target's class has no such function.
    bool Bind(UObject& Target, FName Function, FString& Problem);
    bool IsBound() const { return Call.has_value(); }
    /// Calls with no parameters (or the ones set last time).
    void Invoke() { Call->Invoke(); }
    /// Calls with one float parameter.
    void Invoke(FName Param, float Value);
    /// The bool the last call returned (false when it returns something else).
    bool GetBoolResult() const;

private:
    std::optional<FFunctionCall> Call;
};

/// Reports, once per graph instance, why the graph does nothing on this actor.
void ReportDisabledGraph(const char* Graph, const AActor& Actor, const FString& Problem);

/// The volume kinds a level marks on its trigger boxes.
namespace FVolumeKinds
{
/// While the player stands inside one, monsters flee.
inline const FName SafeZone{"SafeZone"};
/// Standing inside one recharges the player's light.
inline const FName Charger{"Charger"};
} // namespace FVolumeKinds

/// The player's character (player 0) of Self's world, or none.
ACharacter* FindPlayerCharacter(const AActor& Self);

/// Cast<T> for an object a graph meets every frame: the answer of the class check is
/// remembered by class, since an object never changes its class and classes (Blueprints'
/// included) live as long as the program.
template <typename T> class TCastMemo
{
public:
    T* Cast(UObject& Object)
    {
        if (Object.GetClass() != Class)
        {
            Class = Object.GetClass();
            bPassed = Object.IsA<T>();
        }
        return bPassed ? static_cast<T*>(&Object) : nullptr;
    }
    const T* Cast(const UObject& Object) { return Cast(const_cast<UObject&>(Object)); }

private:
    const UClass* Class = nullptr;
    bool bPassed = false;
};

/// FindPlayerCharacter for a graph that asks every frame. It asks the world for the controller
/// and its pawn every time, so a player destroyed, unpossessed or replaced is seen at once, and
/// remembers only the answers of the two class checks (TCastMemo) and the world of the actor
/// it last asked for (an actor never changes its world).
class FPlayerFinder
{
public:
    /// The steps of UGameplayStatics::GetPlayerCharacter, with the two class checks
    /// remembered. Inline: three graphs of every monster ask every frame.
    ACharacter* Find(const AActor& Self)
    {
        if (&Self != WorldOf) RememberWorldOf(Self);
        AActor* ControllerActor = World ? World->GetPlayerController(0) : nullptr;
        const APlayerController* PlayerController = ControllerActor ? Controller.Cast(*ControllerActor) : nullptr;
        APawn* PawnActor = PlayerController ? PlayerController->GetPawn() : nullptr;
        return PawnActor ? Pawn.Cast(*PawnActor) : nullptr;
    }

private:
    void RememberWorldOf(const AActor& Self);

    const AActor* WorldOf = nullptr;
    const UWorld* World = nullptr;
    TCastMemo<APlayerController> Controller;
    TCastMemo<ACharacter> Pawn;
};

/// The character's capsule radius and half height (0 without a capsule).
void GetCapsuleSize(const ACharacter& Character, float& OutRadius, float& OutHalfHeight);
/// The player character's first-person camera, from its reflected "FirstPersonCameraComponent".
UCameraComponent* FindFirstPersonCamera(const AActor& Player);

/// The direction a rotation faces, FRotator::Vector bit for bit: a rotation without pitch
/// (a monster's, turned about the vertical alone) takes the pitch's cosine as the 1 and its
/// sine as the zero they are, instead of working them out.
FVector ForwardOf(const FRotator& Rotation);

/// Whether Target lies within Range of Origin and within HalfAngleDegrees of the direction
/// Forward (a unit vector). A target at the origin itself counts as inside.
bool IsWithinCone(const FVector& Origin, const FVector& Forward, const FVector& Target, float Range, float HalfAngleDegrees);
/// Whether Target lies within Range of Origin: IsWithinCone's first test, which a graph
/// makes before working out the direction it looks in.
bool IsWithinRange(const FVector& Origin, const FVector& Target, float Range);
/// IsWithinCone for a graph that tests every frame: the cosine of the half angle is worked
/// out again only when the angle differs, bit for bit, from the one it was worked out for
/// (a Blueprint's number, which hardly ever changes).
class FConeTest
{
public:
    /// The same answer as IsWithinCone on the same arguments.
    bool IsWithin(const FVector& Origin, const FVector& Forward, const FVector& Target, float Range, float HalfAngleDegrees);

private:
    uint32 AngleBits = 0;
    bool bKnown = false;
    float Cosine = 0.f;
};
/// The sight lines of a graph that traces every frame: it keeps its query (and the memory of
/// its list of actors to leave out) from one line to the next.
class FClearLineQuery
{
public:
    /// Whether an ECC_WorldStatic line trace from From to To meets nothing that blocks it,
    /// leaving out the two actors at its ends.
    bool HasClearLine(const UWorld& World, const FVector& From, const FVector& To, const AActor* IgnoreA, const AActor* IgnoreB);

private:
    FCollisionQueryParams Params;
    /// The two actors the list of Params was last made for: a graph traces between the
    /// same two actors frame after frame, so the list is made again only when they change.
    const AActor* ListA = nullptr;
    const AActor* ListB = nullptr;
};
} // namespace DuskwardGraphs
