#include "Render/RenderScene.h"

#include "Runtime/GameFramework/CameraComponent.h"
#include "Runtime/GameFramework/GameplayStatics.h"
#include "Runtime/GameFramework/Pawn.h"
#include "Runtime/LightComponents.h"
#include "Runtime/Physics/PhysicsActors.h"
#include "Runtime/PlaceableActors.h"
#include "Runtime/PostProcessVolume.h"
#include "Runtime/ShapeComponents.h"
#include "Runtime/World.h"

#include <algorithm>

namespace
{
/// An actor's root transform as drawn: blended between the poses that hold it, or as it is
/// now when the newer pose does not (it was spawned since).
struct FDrawnTransform
{
    FVector Location;
    FRotator Rotation;
};

FDrawnTransform BlendActor(const AActor& Actor, const FWorldPose& Previous, const FWorldPose& Current, float Alpha)
{
    const FWorldPose::FActorPose* Newer = Current.Find(Actor);
    if (!Newer) return {Actor.GetActorLocation(), Actor.GetActorRotation()};
    const FWorldPose::FActorPose* Older = Previous.Find(Actor);
    if (!Older) return {Newer->Location, Newer->Rotation};
    return {BlendLocation(Older->Location, Newer->Location, Alpha), BlendRotation(Older->Rotation, Newer->Rotation, Alpha)};
}

/// A creature's face: two eyes high on the side it faces, far enough apart to read as a face
/// from the front and invisible from behind.
void AddCreature(TArray<FSceneShape>& Shapes, const FDrawnTransform& At, float Radius, float HalfHeight)
{
    const FRotator Facing(0.f, At.Rotation.Yaw, 0.f);
    Shapes.Add({EShape::Capsule, ESurface::Creature, At.Location, Facing, {Radius, Radius, HalfHeight}});
    const float EyeRadius = Radius * 0.16f;
    const float EyeHeight = HalfHeight - Radius * 0.55f;
    for (const float Side : {-1.f, 1.f})
    {
        const FVector Local(Radius * 0.86f, Side * Radius * 0.36f, EyeHeight);
        Shapes.Add({EShape::Sphere, ESurface::Eye, At.Location + Facing.RotateVector(Local), Facing, {EyeRadius, EyeRadius, EyeRadius}});
    }
}

void GatherShape(FRenderScene& Scene, const AActor& Actor, const FDrawnTransform& At)
{
    const USceneComponent* Root = Actor.GetRootComponent();
    if (const auto* Box = Cast<UBoxComponent>(Root))
    {
        // Only solid boxes are drawn: trigger and post-process volumes are boxes too.
        if (Actor.IsA<AStaticBox>()) Scene.Shapes.Add({EShape::Box, ESurface::Concrete, At.Location, At.Rotation, Box->BoxExtent});
        else if (Actor.IsA<APhysicsBox>()) Scene.Shapes.Add({EShape::Box, ESurface::Crate, At.Location, At.Rotation, Box->BoxExtent});
    }
    else if (const auto* Capsule = Cast<UCapsuleComponent>(Root))
        AddCreature(Scene.Shapes, At, Capsule->CapsuleRadius, Capsule->CapsuleHalfHeight);
    else if (const auto* Sphere = Cast<USphereComponent>(Root))
    {
        const float Radius = Sphere->SphereRadius;
        Scene.Shapes.Add({EShape::Sphere, ESurface::Projectile, At.Location, At.Rotation, {Radius, Radius, Radius}});
    }
}

/// Linear intensity of an 8-bit sRGB channel.
float ChannelToLinear(int32 Channel)
{
    const float C = FMath::Clamp(static_cast<float>(Channel), 0.f, 255.f) / 255.f;
    return C <= 0.04045f ? C / 12.92f : std::pow((C + 0.055f) / 1.055f, 2.4f);
}

void GatherLight(FRenderScene& Scene, const ULightComponent& Light, const AActor& Actor, const FDrawnTransform& At,
                 const FRenderView& View, const APawn* ViewPawn)
{
    const FLightSettings& Settings = Light.GetSettings();
    if (!Light.IsVisible() || Settings.Intensity <= 0.f || Settings.AttenuationRadius <= 0.f) return;
    FSceneLight Out;
    // A light carried on the view's own camera moves with the blended view, as the camera does.
    if (&Actor == ViewPawn && Cast<UCameraComponent>(Light.AttachParent))
    {
        Out.Location = View.Location + View.Rotation.RotateVector(Light.RelativeLocation);
        Out.Direction = View.Rotation.RotateVector(Light.RelativeRotation.Vector());
        Out.bOnViewCamera = true;
    }
    else
    {
        const USceneComponent* Root = Actor.GetRootComponent();
        const FRotator RootRotation = Root->GetComponentRotation();
        const FVector LocalOffset = RootRotation.UnrotateVector(Light.GetComponentLocation() - Root->GetComponentLocation());
        const FVector LocalDirection = RootRotation.UnrotateVector(Light.GetForwardVector());
        Out.Location = At.Location + At.Rotation.RotateVector(LocalOffset);
        Out.Direction = At.Rotation.RotateVector(LocalDirection);
    }
    Out.Direction = Out.Direction.GetSafeNormal();
    const float Candela = Settings.Intensity / (4.f * FMath::Pi);
    const FColor& Color = Settings.LightColor;
    Out.Radiance = FVector(ChannelToLinear(Color.R), ChannelToLinear(Color.G), ChannelToLinear(Color.B)) * Candela;
    Out.Radius = Settings.AttenuationRadius;
    Out.bSpot = Light.IsSpot();
    if (Out.bSpot)
    {
        const float Outer = FMath::Clamp(Settings.OuterConeAngle, 1.f, 80.f);
        const float Inner = FMath::Clamp(Settings.InnerConeAngle, 0.f, Outer - 0.5f);
        Out.OuterConeDegrees = Outer;
        Out.CosOuter = FMath::Cos(FMath::DegreesToRadians(Outer));
        Out.CosInner = FMath::Cos(FMath::DegreesToRadians(Inner));
        Out.bCastShadows = Settings.bCastShadows;
    }
    Scene.Lights.Add(Out);
}
} // namespace

float FindVignetteIntensity(const UWorld& World, const FVector& Point)
{
    // A volume placed around a room wins over a level-wide unbound one; a volume that does not
    // override the vignette leaves it to the next.
    for (const bool bUnboundPass : {false, true})
        for (TActorIterator<APostProcessVolume> It(&World); It; ++It)
        {
            const APostProcessVolume& Volume = **It;
            if (Volume.bUnbound != bUnboundPass || !Volume.EncompassesPoint(Point)) continue;
            if (Volume.Settings.bOverride_VignetteIntensity) return Volume.Settings.VignetteIntensity;
        }
    return 0.f;
}

FRenderScene FRenderScene::Gather(const UWorld& World, const FWorldPose& Previous, const FWorldPose& Current, float Alpha,
                                  const FRenderView& View)
{
    FRenderScene Scene;
    const APawn* ViewPawn = UGameplayStatics::GetPlayerPawn(&World, 0);
    for (const AActor* Actor : World.GetAllActorsIncludingPendingKill())
    {
        if (Actor->IsPendingKill() || !Actor->GetRootComponent()) continue;
        const FDrawnTransform At = BlendActor(*Actor, Previous, Current, Alpha);
        if (Actor != ViewPawn) GatherShape(Scene, *Actor, At);
        for (const UActorComponent* Component : Actor->GetComponentsView())
            if (const auto* Light = Cast<ULightComponent>(Component)) GatherLight(Scene, *Light, *Actor, At, View, ViewPawn);
    }
    // The nearest lights matter most; the sort is stable so ties keep spawn order.
    std::stable_sort(Scene.Lights.begin(), Scene.Lights.end(), [&View](const FSceneLight& A, const FSceneLight& B) {
        return FMath::Max(0.f, FVector::Dist(A.Location, View.Location) - A.Radius) <
               FMath::Max(0.f, FVector::Dist(B.Location, View.Location) - B.Radius);
    });
    if (Scene.Lights.Num() > MaxLights) Scene.Lights.resize(MaxLights);
    Scene.VignetteIntensity = FindVignetteIntensity(World, View.Location);
    return Scene;
}
