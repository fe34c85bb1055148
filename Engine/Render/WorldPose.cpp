/*
 * Records where the live actors and the player's camera stand at one simulated moment, then mixes
 * two such records into the view to draw from. Capture fills an actor list and an address index,
 * which Find uses for lookup. MakePlayerView takes the camera placement from the two poses but the
 * field of view from the live world.
 */
#include "Render/Renderer.h"

#include "Runtime/GameFramework/CameraComponent.h"
#include "Runtime/GameFramework/GameplayStatics.h"
#include "Runtime/GameFramework/Pawn.h"
#include "Runtime/SceneComponent.h"
#include "Runtime/World.h"

namespace
{
/// The camera the player looks through: the first camera component of player 0's pawn.
const UCameraComponent* FindPlayerCamera(const UWorld& World)
{
    const APawn* Pawn = UGameplayStatics::GetPlayerPawn(&World, 0);
    if (!Pawn) return nullptr;
    for (const UActorComponent* Component : Pawn->GetComponentsView())
        if (const auto* Camera = Cast<UCameraComponent>(Component)) return Camera;
    return nullptr;
}
} // namespace

FWorldPose FWorldPose::Capture(const UWorld& World)
{
    FWorldPose Pose;
    Pose.TimeSeconds = World.GetTimeSecondsDouble();
    for (const AActor* Actor : World.GetAllActorsIncludingPendingKill())
    {
        if (Actor->IsPendingKill() || !Actor->GetRootComponent()) continue;
        // The index is read before Add, so it equals the position the new entry is about to take.
        Pose.Index[Actor] = Pose.Actors.Num();
        Pose.Actors.Add({Actor, Actor->GetActorLocation(), Actor->GetActorRotation()});
    }
    if (const UCameraComponent* Camera = FindPlayerCamera(World))
    {
        Pose.bHasView = true;
        Camera->GetCameraView(Pose.ViewLocation, Pose.ViewRotation);
    }
    return Pose;
}

const FWorldPose::FActorPose* FWorldPose::Find(const AActor& Actor) const
{
    const auto Found = Index.find(&Actor);
    if (Found == Index.end()) return nullptr;
    const FActorPose& Entry = Actors[Found->second];
    return Entry.Actor.Get() == &Actor ? &Entry : nullptr;
}

FVector BlendLocation(const FVector& Previous, const FVector& Current, float Alpha)
{
    return Previous + (Current - Previous) * Alpha;
}

FRotator BlendRotation(const FRotator& Previous, const FRotator& Current, float Alpha)
{
    // From 350 to 10 the difference of -340 becomes 20, so Alpha 0.5 gives 360 rather than 180.
    // The result is not wrapped back into a fixed range.
    const auto Blend = [Alpha](float From, float To) { return From + FRotator::NormalizeAxis(To - From) * Alpha; };
    return {Blend(Previous.Pitch, Current.Pitch), Blend(Previous.Yaw, Current.Yaw), Blend(Previous.Roll, Current.Roll)};
}

FRenderView MakePlayerView(const UWorld& World, const FWorldPose& Previous, const FWorldPose& Current, float Alpha)
{
    FRenderView View;
    if (const UCameraComponent* Camera = FindPlayerCamera(World)) View.FieldOfViewDegrees = Camera->FieldOfView;
    if (!Current.HasView()) return View;
    // With only the newer pose holding a view there is nothing to blend from, so its view is used
    // whole, whatever Alpha is.
    if (!Previous.HasView())
    {
        View.Location = Current.GetViewLocation();
        View.Rotation = Current.GetViewRotation();
        return View;
    }
    View.Location = BlendLocation(Previous.GetViewLocation(), Current.GetViewLocation(), Alpha);
    View.Rotation = BlendRotation(Previous.GetViewRotation(), Current.GetViewRotation(), Alpha);
    return View;
}
