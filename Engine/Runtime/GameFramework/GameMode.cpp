/*
 * Brings a player into the world: StartPlayer picks the classes, places a controller and a pawn at
 * a player start, joins them and adds a HUD. Class and name checks come before any spawning, so a
 * failure there leaves the world untouched, while a later failure destroys what was already
 * spawned. The caller gets either the possessed pawn or an error text.
 */
#include "Runtime/GameFramework/GameMode.h"
#include "CoreUObject/ClassReflection.h"
#include "Runtime/GameFramework/HUD.h"
#include "Runtime/GameFramework/Pawn.h"
#include "Runtime/GameFramework/PlayerController.h"
#include "Runtime/PlaceableActors.h"
#include "Runtime/World.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_REFLECTED_CLASS(AGameMode, EnginePackage)
{
    Desc.ConfigName = "Game";
    Desc.ClassFlags = CLASS_Native | GameModeClassFlags;
}

AGameMode::AGameMode() : AGameMode(FObjectInitializer::Get()) {}
AGameMode::AGameMode(const FObjectInitializer& ObjectInitializer) : AGameModeBase(ObjectInitializer)
{
    PlayerControllerClass = APlayerController::StaticClass();
    HUDClass = AHUD::StaticClass();
}

AActor* AGameMode::FindPlayerStart() const
{
    // Takes the first start the iterator yields and ignores the others; null makes StartPlayer use
    // the world origin with zero rotation.
    TActorIterator<APlayerStart> It(GetWorld());
    return It ? *It : nullptr;
}

TResult<AActor*> AGameMode::StartPlayer(UClass* PawnClassOverride, const std::function<FStatus(AActor& Pawn)>& ConfigurePawn)
{
    UWorld* World = GetWorld();
    if (!World) return FError{"the game mode is not in a world"};
    UClass* PawnClass = PawnClassOverride ? PawnClassOverride : DefaultPawnClass;
    if (!PawnClass) return FError{"the game mode names no pawn class for the player"};
    if (!PawnClass->IsChildOf(APawn::StaticClass())) return FError{"'" + PawnClass->GetClassPath() + "' is not a pawn class"};
    if (!PawnClass->CanConstruct())
        return FError{"the pawn class '" + PawnClass->GetClassPath() + "' is abstract"};
    // The pawn is spawned under this fixed name, so a second StartPlayer fails while the first
    // pawn can still be found.
    if (World->FindActorByName(PlayerPawnName)) return FError{FString("an actor is already named '") + PlayerPawnName + "'"};
    UClass* ControllerClass = PlayerControllerClass ? PlayerControllerClass : APlayerController::StaticClass();
    if (!ControllerClass->IsChildOf(APlayerController::StaticClass()))
        return FError{"'" + ControllerClass->GetClassPath() + "' is not a player controller class"};

    FVector Location = FVector::ZeroVector;
    FRotator Rotation = FRotator::ZeroRotator;
    if (const AActor* Start = FindPlayerStart())
    {
        Location = Start->GetActorLocation();
        // Only the start's heading counts: the pawn stands upright.
        Rotation = FRotator(0.f, Start->GetActorRotation().Yaw, 0.f);
    }

    // The controller is spawned first, so that it ticks (and delivers input) before the pawn.
    auto* Controller = Cast<APlayerController>(World->SpawnActor(ControllerClass, Location, Rotation));
    if (!Controller) return FError{"the player controller could not be spawned"};

    FActorSpawnParameters Params;
    Params.Name = PlayerPawnName;
    // Holds construction back until FinishSpawningActor, so ConfigurePawn can change the pawn
    // first.
    Params.bDeferConstruction = true;
    auto* Pawn = Cast<APawn>(World->SpawnActor(PawnClass, Location, Rotation, Params));
    if (!Pawn)
    {
        Controller->Destroy();
        return FError{"the pawn '" + PawnClass->GetClassPath() + "' could not be spawned"};
    }
    if (ConfigurePawn)
    {
        FStatus Configured = ConfigurePawn(*Pawn);
        if (!Configured)
        {
            // Neither actor has been registered or possessed yet, so destroying the two is the
            // whole cleanup.
            Pawn->Destroy();
            Controller->Destroy();
            return FError{Configured.GetError()};
        }
    }
    World->FinishSpawningActor(Pawn);
    World->AddPlayerController(Controller);
    // Possess copies the pawn's rotation into the control rotation, so it runs after configuring
    // and finishing: a start with yaw 90 gives a view yaw of 90 unless those steps turned the
    // pawn.
    Controller->Possess(Pawn);

    // The HUD is optional: with a null or unrelated class, or a failed spawn, the player still
    // starts, just without one.
    if (HUDClass && HUDClass->IsChildOf(AHUD::StaticClass()))
    {
        if (auto* HUD = Cast<AHUD>(World->SpawnActor(HUDClass, FVector::ZeroVector, FRotator::ZeroRotator)))
        {
            HUD->PlayerOwner = Controller;
            Controller->MyHUD = HUD;
        }
    }
    return static_cast<AActor*>(Pawn);
}

static const TClassQueue<AGameMode> QueuedClasses;
