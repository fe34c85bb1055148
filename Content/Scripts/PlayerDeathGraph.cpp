// The player's death: the frame in which the player's Health is 0 or less, the match ends
// with the outcome "dies" (the game mode's EndMatch), and whoever runs the play stops after
// that frame: `duskward run` ends its timeline with "Player dies", the window shows it and
// offers a restart. The player's class has no death rule of its own; this is it.
#include "GraphSupport.h"

#include "Assets/ContentGraphRegistry.h"
#include "Runtime/GameModeBase.h"
#include "Runtime/World.h"

#include <memory>

namespace
{
using namespace DuskwardGraphs;

class FPlayerDeathGraph : public FActorGraph
{
public:
    void ReceiveBeginPlay(AActor& Self) override
    {
        FString Problem;
        if (!Health.Bind(Self, "Health", false, Problem)) return ReportDisabledGraph("PlayerDeath", Self, Problem);
    }
    void ReceiveTick(AActor& Self, float DeltaSeconds) override
    {
        (void)DeltaSeconds;
        if (!Health.IsBound() || !(Health.GetFloat(Self) <= 0.f)) return;
        if (auto* GameMode = Cast<AGameModeBase>(Self.GetWorld()->GetAuthGameMode())) GameMode->EndMatch(Self, "dies");
    }

private:
    FActorVariable Health;
};

const FContentGraphRegistrant RegisterPlayerDeath("PlayerDeath", [] { return std::make_unique<FPlayerDeathGraph>(); });
} // namespace
