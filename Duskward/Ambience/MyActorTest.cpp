#include "Ambience/MyActorTest.h"

#include "DuskwardModule.h"

IMPLEMENT_DUSKWARD_CLASS(AMyActorTest, "MyActorTest", CLASS_None, nullptr, Default, nullptr)
IMPLEMENT_DUSKWARD_REGISTRATION(AMyActorTest,
    Desc.ClassFlags = DuskwardExportedClassFlags;
    Desc.Properties
        .Int("TotalDamage", MEMBER_OFFSET(AMyActorTest, TotalDamage), CPF_EditAnywhere | CPF_BlueprintReadWrite | CPF_PlainData)
        .Float("DamageTimeInSeconds", MEMBER_OFFSET(AMyActorTest, DamageTimeInSeconds), CPF_EditAnywhere | CPF_BlueprintReadWrite | CPF_PlainData)
        .Float("DamagePerSecond", MEMBER_OFFSET(AMyActorTest, DamagePerSecond),
               CPF_VisibleAnywhere | CPF_BlueprintReadOnlyAccess | CPF_Transient | CPF_PlainData);)

// The three values keep the zeroed object memory as their defaults: no assignment here.
AMyActorTest::AMyActorTest() { PrimaryActorTick.bCanEverTick = true; }

void AMyActorTest::BeginPlay() { Super::BeginPlay(); }

void AMyActorTest::Tick(float DeltaSeconds) { Super::Tick(DeltaSeconds); }
