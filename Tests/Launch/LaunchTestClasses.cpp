#include "Launch/LaunchTestClasses.h"
#include "CoreUObject/Registration.h"
#include "Runtime/World.h"

namespace
{
UPackage* RegisterPackage_LaunchTests()
{
    static UPackage* Package = CreatePackage("/Script/LaunchTests");
    return Package;
}
constexpr uint64 Anywhere = CPF_EditAnywhere | CPF_BlueprintReadWrite | CPF_PlainData;
} // namespace

#define IMPLEMENT_LAUNCH_TEST_CLASS(TClass, ReflectedName, RegisteredFlags, ...)                                     \
    IMPLEMENT_REGISTERED_CLASS(TClass, "/Script/LaunchTests", &RegisterPackage_LaunchTests, ReflectedName, nullptr, Default, nullptr, \
                               RegisteredFlags, __VA_ARGS__)

IMPLEMENT_LAUNCH_TEST_CLASS(ALaunchTestActor, "LaunchTestActor", CLASS_Native,
    Desc.Properties.Int("Mood", MEMBER_OFFSET(ALaunchTestActor, Mood), Anywhere)
        .Struct("Drift", MEMBER_OFFSET(ALaunchTestActor, Drift), CPF_EditAnywhere, &StaticStruct_Vector);)
IMPLEMENT_LAUNCH_TEST_CLASS(ALaunchTestPawn, "LaunchTestPawn", CLASS_Native,
    Desc.Properties.Float("Stamina", MEMBER_OFFSET(ALaunchTestPawn, Stamina), Anywhere);)
IMPLEMENT_LAUNCH_TEST_CLASS(ALaunchTestGameMode, "LaunchTestGameMode", CLASS_Native | CLASS_NotPlaceable, )

ALaunchTestActor::ALaunchTestActor()
{
    PrimaryActorTick.bCanEverTick = true;
    RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
}

void ALaunchTestActor::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    MoodsSeenInTick.Add(Mood);
}

void ALaunchTestActor::GetDebugDescription(FDebugDescription& Out) const
{
    Out.Add({"state", "Mood " + std::to_string(Mood)});
    Out.Add({"Ticks", MoodsSeenInTick.Num()});
}

ALaunchTestPawn::ALaunchTestPawn() { RootComponent = CreateDefaultSubobject<USceneComponent>("Root"); }

ALaunchTestGameMode::ALaunchTestGameMode() { DefaultPawnClass = ALaunchTestPawn::StaticClass(); }

TResult<AActor*> ALaunchTestGameMode::StartPlayer(UClass* PawnClassOverride, const std::function<FStatus(AActor& Pawn)>& ConfigurePawn)
{
    UWorld* World = GetWorld();
    const AActor* Start = World->FindActorByName("Start");
    FActorSpawnParameters Params;
    Params.Name = "Player";
    Params.bDeferConstruction = true;
    AActor* Pawn = World->SpawnActor(PawnClassOverride ? PawnClassOverride : DefaultPawnClass, Start ? Start->GetActorLocation() : FVector::ZeroVector,
                                     FRotator::ZeroRotator, Params);
    if (!Pawn) return FError{"the pawn could not be spawned"};
    if (ConfigurePawn)
    {
        FStatus Status = ConfigurePawn(*Pawn);
        if (!Status) return FError{Status.GetError()};
    }
    World->FinishSpawningActor(Pawn);
    return Pawn;
}
