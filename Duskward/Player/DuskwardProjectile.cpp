#include "Player/DuskwardProjectile.h"

#include "DuskwardModule.h"
#include "Runtime/ProjectileMovementComponent.h"
#include "Runtime/ShapeComponents.h"

namespace
{
/// How much harder than its own momentum per kilogram the projectile pushes.
constexpr float ImpulsePerVelocity = 100.f;
} // namespace

// OnHit is bound to the sphere's hit event, which hands over its parameter block
// (FComponentHitParms) as it is: the signature lays the block out the same way.
IMPLEMENT_REFLECTED_CLASS(ADuskwardProjectile, DuskwardPackage)
{
    Desc.ConfigName = "Game";
    Desc.ClassFlags = DuskwardUnexportedClassFlags;
    Desc.ExplicitConfigName = "Game";
    REFLECT_FUNCTION(OnHit, FUNC_Final | FUNC_Native | FUNC_Public, "OtherActor", "OtherComp", "NormalImpulse", "Hit");
    REFLECT_PROPERTY(CollisionComp, CPF_VisibleDefaultsOnly | CPF_InstancedComponent | CPF_PlainData);
    REFLECT_PROPERTY(ProjectileMovement, CPF_VisibleAnywhere | CPF_BlueprintReadOnlyAccess | CPF_InstancedComponent | CPF_PlainData);
}

ADuskwardProjectile::ADuskwardProjectile(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    CollisionComp = ObjectInitializer.CreateDefaultSubobject<USphereComponent>(this, "SphereComp");
    CollisionComp->InitSphereRadius(5.f);
    CollisionComp->BodyInstance.SetCollisionProfileName("Projectile");
    CollisionComp->OnComponentHit.AddDynamic(this, &ADuskwardProjectile::OnHit);
    // Characters must neither stand on it nor step up onto it.
    CollisionComp->SetWalkableSlopeOverride(FWalkableSlopeOverride(WalkableSlope_Unwalkable, 0.f));
    CollisionComp->CanCharacterStepUpOn = ECB_No;
    RootComponent = CollisionComp;

    ProjectileMovement = ObjectInitializer.CreateDefaultSubobject<UProjectileMovementComponent>(this, "ProjectileComp");
    ProjectileMovement->UpdatedComponent = CollisionComp;
    ProjectileMovement->InitialSpeed = 3000.f;
    ProjectileMovement->MaxSpeed = 3000.f;
    ProjectileMovement->bRotationFollowsVelocity = true;
    ProjectileMovement->bShouldBounce = true;

    InitialLifeSpan = 3.f;
}

void ADuskwardProjectile::OnHit(AActor* OtherActor, UPrimitiveComponent* OtherComp, FVector, const FHitResult&)
{
    if (!OtherActor || OtherActor == this || !OtherComp || !OtherComp->IsSimulatingPhysics()) return;
    OtherComp->AddImpulseAtLocation(GetVelocity() * ImpulsePerVelocity, GetActorLocation());
    Destroy();
}
