/*
 * Registers the three test classes under one script package, so that level and settings files can
 * name them by path, and gives them behaviour that shows up in a trace. A script step changes the
 * actor's mood, its tick records the value, and its debug description turns it into the state
 * text. The game mode spawns the player's pawn in two stages, with the caller's setup in between.
 */
#include "Launch/LaunchTestClasses.h"
#include "CoreUObject/ClassReflection.h"
#include "Runtime/World.h"

namespace
{
// The package is created on the first call, so it does not depend on the order in which static
// objects are set up.
UPackage* RegisterPackage_LaunchTests()
{
    static UPackage* Package = CreatePackage("/Script/LaunchTests");
    return Package;
}
constexpr uint64 Anywhere = CPF_EditAnywhere | CPF_BlueprintReadWrite | CPF_PlainData;
constexpr FScriptPackage LaunchTestsPackage{"/Script/LaunchTests", &RegisterPackage_LaunchTests};
} // namespace

IMPLEMENT_REFLECTED_CLASS(ALaunchTestActor, LaunchTestsPackage)
{
    Desc.ClassFlags = CLASS_Native;
    REFLECT_PROPERTY(Mood, Anywhere);
    REFLECT_PROPERTY(Drift, CPF_EditAnywhere);
}
IMPLEMENT_REFLECTED_CLASS(ALaunchTestPawn, LaunchTestsPackage)
{
    Desc.ClassFlags = CLASS_Native;
    REFLECT_PROPERTY(Stamina, Anywhere);
}
IMPLEMENT_REFLECTED_CLASS(ALaunchTestGameMode, LaunchTestsPackage) { Desc.ClassFlags = CLASS_Native | CLASS_NotPlaceable; }
static const TClassQueue<ALaunchTestActor, ALaunchTestPawn, ALaunchTestGameMode> QueuedTestClasses;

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
    // A negative mood adds no "state" entry, which is how a test makes an actor stateless; "Ticks"
    // is added either way.
    if (Mood >= 0) Out.Add({"state", "Mood " + std::to_string(Mood)});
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
    // Construction waits for FinishSpawningActor, so ConfigurePawn can set properties such as
    // Stamina before it completes.
    Params.bDeferConstruction = true;
    AActor* Pawn = World->SpawnActor(PawnClassOverride ? PawnClassOverride : DefaultPawnClass, Start ? Start->GetActorLocation() : FVector::ZeroVector,
                                     FRotator::ZeroRotator, Params);
    if (!Pawn) return FError{"the pawn could not be spawned"};
    if (ConfigurePawn)
    {
        FStatus Status = ConfigurePawn(*Pawn);
        // An error from ConfigurePawn is passed on, and the pawn's construction is then not
        // finished.
        if (!Status) return FError{Status.GetError()};
    }
    World->FinishSpawningActor(Pawn);
    return Pawn;
}
