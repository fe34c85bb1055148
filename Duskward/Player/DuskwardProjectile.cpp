#include "Player/DuskwardProjectile.h"

#include "DuskwardModule.h"
#include "Runtime/ProjectileMovementComponent.h"
#include "Runtime/ShapeComponents.h"

namespace
{
// The sphere's hit event hands its parameter block over as it is.
void ExecOnHit(UObject* Context, void* Parms)
{
    auto* P = static_cast<FComponentHitParms*>(Parms);
    static_cast<ADuskwardProjectile*>(Context)->OnHit(P->OtherActor, P->OtherComp, P->NormalImpulse, P->Hit);
}

void AddNatives(UClass* Class) { Class->AddNativeFunction("OnHit", &ExecOnHit); }

/// How much harder than its own momentum per kilogram the projectile pushes.
constexpr float ImpulsePerVelocity = 100.f;
} // namespace

IMPLEMENT_DUSKWARD_CLASS(ADuskwardProjectile, "DuskwardProjectile", CLASS_None, "Game", WithInitializer, &AddNatives)
IMPLEMENT_DUSKWARD_REGISTRATION(ADuskwardProjectile,
    Desc.ClassFlags = DuskwardUnexportedClassFlags;
    Desc.ExplicitConfigName = "Game";
    Desc.Function("OnHit", FUNC_Final | FUNC_Native | FUNC_Public, sizeof(FComponentHitParms))
        .Object<AActor>("OtherActor", MEMBER_OFFSET(FComponentHitParms, OtherActor), CPF_Parm | CPF_PlainData)
        .Object<UPrimitiveComponent>("OtherComp", MEMBER_OFFSET(FComponentHitParms, OtherComp), CPF_Parm | CPF_PlainData)
        .Struct("NormalImpulse", MEMBER_OFFSET(FComponentHitParms, NormalImpulse), CPF_Parm, &StaticStruct_Vector)
        .Struct("Hit", MEMBER_OFFSET(FComponentHitParms, Hit), CPF_Parm | CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm, &StaticStruct_HitResult);
    Desc.Properties
        .Object<USphereComponent>("CollisionComp", MEMBER_OFFSET(ADuskwardProjectile, CollisionComp),
                                  CPF_VisibleDefaultsOnly | CPF_InstancedComponent | CPF_PlainData)
        .Object<UProjectileMovementComponent>("ProjectileMovement", MEMBER_OFFSET(ADuskwardProjectile, ProjectileMovement),
                                              CPF_VisibleAnywhere | CPF_BlueprintReadOnlyAccess | CPF_InstancedComponent | CPF_PlainData);)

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
