#pragma once
// AGameMode: the rules object of a level. When play starts it spawns the first player's
// controller, then the pawn (DefaultPawnClass) at the level's first player start, has the
// controller possess it (which gives the pawn its input component and runs its
// input-binding hook) and creates the player's HUD (HUDClass).
#include "Runtime/GameModeBase.h"

class APlayerController;
class APawn;

/// The class flags AGameMode registers with beyond being native; game modes derived from
/// it add them to their own.
inline constexpr uint32 GameModeClassFlags = CLASS_Config | CLASS_NotPlaceable | CLASS_Transient | CLASS_BlueprintType;

class AGameMode : public AGameModeBase
{
    DECLARE_CLASS(AGameMode, AGameModeBase)
public:
    AGameMode();
    explicit AGameMode(const FObjectInitializer& ObjectInitializer);

    /// The name the player's pawn gets in the world (scripts and traces use it).
    static constexpr const char* PlayerPawnName = "Player";

    /// Class of the player's controller; APlayerController unless a subclass changes it.
    UClass* PlayerControllerClass = nullptr;

    TResult<AActor*> StartPlayer(UClass* PawnClassOverride, const std::function<FStatus(AActor& Pawn)>& ConfigurePawn) override;

    /// Where the player's pawn starts: the first player start in spawn order, or none.
    AActor* FindPlayerStart() const;
};
