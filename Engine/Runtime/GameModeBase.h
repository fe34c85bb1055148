#pragma once
// AGameModeBase: what the launcher needs of a level's rules object. The game mode the
// project settings name spawns the first player's controller and pawn when play starts.
#include "Runtime/Actor.h"

#include <functional>

class AGameModeBase : public AActor
{
    DECLARE_CLASS(AGameModeBase, AActor)
public:
    AGameModeBase();
    explicit AGameModeBase(const FObjectInitializer& ObjectInitializer);

    /// Class of the pawn spawned for the player; none leaves the player without a pawn.
    UClass* DefaultPawnClass = nullptr;
    /// Class of the HUD created for the player's view.
    UClass* HUDClass = nullptr;

    /// Spawns the first player's controller and pawn at the level's player start, lets
    /// ConfigurePawn (when set) set the pawn's properties, possesses it and creates the HUD.
    /// PawnClassOverride, when set, replaces DefaultPawnClass. Returns the pawn, or the
    /// message of what stopped it (no pawn class, ConfigurePawn failed).
    virtual TResult<AActor*> StartPlayer(UClass* PawnClassOverride, const std::function<FStatus(AActor& Pawn)>& ConfigurePawn) = 0;

    /// Ends the match because of what happened to Subject ("dies"): content rules call it (the
    /// player's death is one). The first call decides; later ones change nothing. Whoever runs
    /// the play (the launcher, the window) stops after the frame in which it was called.
    void EndMatch(const AActor& Subject, const FString& Outcome);
    bool HasMatchEnded() const { return bMatchEnded; }
    /// The actor the match ended for (none once it is gone) and what happened to it.
    const AActor* GetEndSubject() const { return EndSubject.Get(); }
    const FString& GetEndOutcome() const { return EndOutcome; }

private:
    bool bMatchEnded = false;
    TWeakObjectPtr<const AActor> EndSubject;
    FString EndOutcome;
};
