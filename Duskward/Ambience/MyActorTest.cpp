#include "Ambience/MyActorTest.h"

#include "DuskwardModule.h"

IMPLEMENT_REFLECTED_CLASS(AMyActorTest, DuskwardPackage)
{
    Desc.ClassFlags = DuskwardExportedClassFlags;
    REFLECT_PROPERTY(TotalDamage, CPF_EditAnywhere | CPF_BlueprintReadWrite | CPF_PlainData);
    REFLECT_PROPERTY(DamageTimeInSeconds, CPF_EditAnywhere | CPF_BlueprintReadWrite | CPF_PlainData);
    REFLECT_PROPERTY(DamagePerSecond, CPF_VisibleAnywhere | CPF_BlueprintReadOnlyAccess | CPF_Transient | CPF_PlainData);
}

// The three values keep the zeroed object memory as their defaults: no assignment here.
AMyActorTest::AMyActorTest() { PrimaryActorTick.bCanEverTick = true; }

void AMyActorTest::BeginPlay() { Super::BeginPlay(); }

void AMyActorTest::Tick(float DeltaSeconds) { Super::Tick(DeltaSeconds); }
