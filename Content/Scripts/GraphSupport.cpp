#include "GraphSupport.h"

#include "Core/Math.h"
#include "Runtime/GameFramework/CameraComponent.h"
#include "Runtime/GameFramework/Character.h"
#include "Runtime/GameFramework/GameplayStatics.h"
#include "Runtime/GameFramework/PlayerController.h"
#include "Runtime/World.h"

#include <bit>
#include <cmath>

namespace DuskwardGraphs
{
bool FActorVariable::Bind(const AActor& Actor, FName Name, bool bIsBool, FString& Problem)
{
    const UProperty* Property = Actor.GetClass()->FindPropertyByName(Name);
    FloatProperty = bIsBool ? nullptr : dynamic_cast<const UFloatProperty*>(Property);
    BoolProperty = bIsBool ? dynamic_cast<const UBoolProperty*>(Property) : nullptr;
    if (IsBound()) return true;
    const char* Wanted = bIsBool ? "bool" : "number";
    Problem = Property ? Actor.GetClass()->GetName() + "." + Name.ToString() + " is a " + Property->GetKindName() + ", not a " + Wanted
                       : Actor.GetClass()->GetName() + " has no " + Wanted + " variable " + Name.ToString();
    return false;
}

float FActorVariable::GetFloat(const AActor& Actor) const { return FloatProperty ? FloatProperty->GetValue(&Actor) : 0.f; }

bool FActorVariable::GetBool(const AActor& Actor) const { return BoolProperty && BoolProperty->GetValue(&Actor); }

void FActorVariable::SetBool(AActor& Actor, bool bValue) const
{
    if (BoolProperty) BoolProperty->SetValue(&Actor, bValue);
}

bool FPreparedCall::Bind(UObject& Target, FName Function, FString& Problem)
{
    TResult<FFunctionCall> Prepared = FFunctionCall::Prepare(&Target, Function);
    if (!Prepared)
    {
        Call.reset();
        Problem = Prepared.GetError();
        return false;
    }
    Call.emplace(*Prepared);
    return true;
}

void FPreparedCall::Invoke(FName Param, float Value)
{
    // The parameter was checked when the graph bound the call; a failure leaves it at 0.
    (void)Call->SetParam(Param, Value);
    Call->Invoke();
}

bool FPreparedCall::GetBoolResult() const
{
    TResult<FPropertyValue> Result = Call->GetReturnValue();
    const bool* Flag = Result ? std::get_if<bool>(&*Result) : nullptr;
    return Flag && *Flag;
}

void ReportDisabledGraph(const char* Graph, const AActor& Actor, const FString& Problem)
{
    UE_LOG(Warning, "content graph %s on %s: %s; the graph does nothing", Graph, Actor.GetName().c_str(), Problem.c_str());
}

ACharacter* FindPlayerCharacter(const AActor& Self) { return UGameplayStatics::GetPlayerCharacter(&Self, 0); }

void FPlayerFinder::RememberWorldOf(const AActor& Self)
{
    WorldOf = &Self;
    World = Self.GetWorld();
}

void GetCapsuleSize(const ACharacter& Character, float& OutRadius, float& OutHalfHeight)
{
    const UCapsuleComponent* Capsule = Character.GetCapsuleComponent();
    OutRadius = Capsule ? Capsule->GetScaledCapsuleRadius() : 0.f;
    OutHalfHeight = Capsule ? Capsule->GetScaledCapsuleHalfHeight() : 0.f;
}

UCameraComponent* FindFirstPersonCamera(const AActor& Player)
{
    TResult<UObject*> Camera = GetPropertyValueAs<UObject*>(&Player, "FirstPersonCameraComponent");
    return Camera ? Cast<UCameraComponent>(*Camera) : nullptr;
}

FVector ForwardOf(const FRotator& Rotation)
{
    if (Rotation.Pitch != 0.f) return Rotation.Vector();
    // cos(+-0) is 1, by which the yaw's cosine and sine are kept as they are, and sin(+-0) is
    // the zero itself, sign and all (its radians are 0 x pi/180, of the same sign).
    const float CY = FMath::Cos(FMath::DegreesToRadians(Rotation.Yaw));
    const float SY = FMath::Sin(FMath::DegreesToRadians(Rotation.Yaw));
    return {CY, SY, FMath::DegreesToRadians(Rotation.Pitch)};
}

bool IsWithinCone(const FVector& Origin, const FVector& Forward, const FVector& Target, float Range, float HalfAngleDegrees)
{
    const FVector ToTarget = Target - Origin;
    const float DistanceSquared = ToTarget.SizeSquared();
    if (DistanceSquared > Range * Range) return false;
    if (DistanceSquared < 1e-4f) return true;
    const float Cosine = (Forward | ToTarget) / std::sqrt(DistanceSquared);
    return Cosine >= std::cos(FMath::DegreesToRadians(HalfAngleDegrees));
}

bool FConeTest::IsWithin(const FVector& Origin, const FVector& Forward, const FVector& Target, float Range, float HalfAngleDegrees)
{
    // IsWithinCone's steps, with its last sum remembered for the angle's exact bits (a NaN
    // angle included, whose cosine is a NaN that no cosine of the target passes).
    const FVector ToTarget = Target - Origin;
    const float DistanceSquared = ToTarget.SizeSquared();
    if (DistanceSquared > Range * Range) return false;
    if (DistanceSquared < 1e-4f) return true;
    const uint32 Bits = std::bit_cast<uint32>(HalfAngleDegrees);
    if (!bKnown || Bits != AngleBits)
    {
        AngleBits = Bits;
        Cosine = std::cos(FMath::DegreesToRadians(HalfAngleDegrees));
        bKnown = true;
    }
    return (Forward | ToTarget) / std::sqrt(DistanceSquared) >= Cosine;
}

bool IsWithinRange(const FVector& Origin, const FVector& Target, float Range)
{
    // Written as IsWithinCone's test, so the two agree on every input (a NaN included).
    return !((Target - Origin).SizeSquared() > Range * Range);
}

bool FClearLineQuery::HasClearLine(const UWorld& World, const FVector& From, const FVector& To, const AActor* IgnoreA, const AActor* IgnoreB)
{
    // No tag, simple collision, the two ends left out; the list of actors left out keeps its
    // memory, and is made again only for another pair (only this query writes it; it starts
    // as the list for no actors).
    if (IgnoreA != ListA || IgnoreB != ListB)
    {
        Params.IgnoredActors.Reset();
        Params.AddIgnoredActor(IgnoreA);
        Params.AddIgnoredActor(IgnoreB);
        ListA = IgnoreA;
        ListB = IgnoreB;
    }
    FHitResult Hit;
    return !World.LineTraceSingle(Hit, From, To, ECC_WorldStatic, Params);
}
} // namespace DuskwardGraphs
