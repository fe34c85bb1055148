// Sight: a monster notices the player it can see: within SightRadius of the monster,
// within SightAngle degrees of the way it faces, and with nothing static in between (an
// ECC_WorldStatic line trace from the monster to the player, leaving both out). It then
// calls DetectPlayer every frame the player stays in view; the monster itself decides
// whether that matters (only while it wanders).
#include "GraphSupport.h"

#include "Assets/ContentGraphRegistry.h"
#include "Runtime/GameFramework/Character.h"
#include "Runtime/World.h"

#include <memory>

namespace
{
using namespace DuskwardGraphs;

class FMonsterSightGraph : public FActorGraph
{
public:
    void ReceiveBeginPlay(AActor& Self) override
    {
        FString Problem;
        bReady = SightRadius.Bind(Self, "SightRadius", false, Problem) && SightAngle.Bind(Self, "SightAngle", false, Problem) &&
                 DetectPlayer.Bind(Self, "DetectPlayer", Problem);
        if (!bReady) ReportDisabledGraph("MonsterSight", Self, Problem);
    }
    void ReceiveTick(AActor& Self, float DeltaSeconds) override
    {
        (void)DeltaSeconds;
        const ACharacter* Player = bReady ? PlayerFinder.Find(Self) : nullptr;
        if (!Player) return;
        const FVector Eye = Self.GetActorLocation();
        const FVector Target = Player->GetActorLocation();
        const float Radius = SightRadius.GetFloat(Self);
        // The distance first: a player out of reach needs no facing worked out.
        if (!IsWithinRange(Eye, Target, Radius)) return;
        if (!Cone.IsWithin(Eye, ForwardOf(Self.GetActorRotation()), Target, Radius, SightAngle.GetFloat(Self))) return;
        if (!ClearLine.HasClearLine(*Self.GetWorld(), Eye, Target, &Self, Player)) return;
        DetectPlayer.Invoke();
    }

private:
    bool bReady = false;
    FActorVariable SightRadius;
    FActorVariable SightAngle;
    FPreparedCall DetectPlayer;
    FPlayerFinder PlayerFinder;
    FConeTest Cone;
    FClearLineQuery ClearLine;
};

const FContentGraphRegistrant RegisterMonsterSight("MonsterSight", [] { return std::make_unique<FMonsterSightGraph>(); });
} // namespace
