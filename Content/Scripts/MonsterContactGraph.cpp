// Contact: a monster touches the player while their capsules meet, give or take
// ContactMargin units of reach: the horizontal distance between the two centres is at most
// the sum of the radii plus the margin, and the capsules overlap in height. The graph sets
// IsIntersectingWithPlayer from the actual contact at start of play and then whenever
// contact begins or ends, so the monster waits, hits and hits again while it lasts.
#include "GraphSupport.h"

#include "Assets/ContentGraphRegistry.h"
#include "Core/Math.h"
#include "Runtime/GameFramework/Character.h"

#include <memory>

namespace
{
using namespace DuskwardGraphs;

class FMonsterContactGraph : public FActorGraph
{
public:
    void ReceiveBeginPlay(AActor& Self) override
    {
        FString Problem;
        bReady = ContactMargin.Bind(Self, "ContactMargin", false, Problem) && Intersecting.Bind(Self, "IsIntersectingWithPlayer", true, Problem);
        if (!bReady) return ReportDisabledGraph("MonsterContact", Self, Problem);
        bTouching = IsTouchingPlayer(Self);
        Intersecting.SetBool(Self, bTouching);
    }
    void ReceiveTick(AActor& Self, float DeltaSeconds) override
    {
        (void)DeltaSeconds;
        if (!bReady) return;
        const bool bNow = IsTouchingPlayer(Self);
        if (bNow == bTouching) return;
        bTouching = bNow;
        Intersecting.SetBool(Self, bTouching);
    }

private:
    bool IsTouchingPlayer(const AActor& Self)
    {
        const ACharacter* Player = PlayerFinder.Find(Self);
        const ACharacter* Monster = SelfAsCharacter.Cast(Self);
        if (!Player || !Monster) return false;
        float MonsterRadius, MonsterHalfHeight, PlayerRadius, PlayerHalfHeight;
        GetCapsuleSize(*Monster, MonsterRadius, MonsterHalfHeight);
        GetCapsuleSize(*Player, PlayerRadius, PlayerHalfHeight);
        const FVector Between = Player->GetActorLocation() - Self.GetActorLocation();
        const float Reach = MonsterRadius + PlayerRadius + ContactMargin.GetFloat(Self);
        return Between.SizeSquared2D() <= Reach * Reach && FMath::Abs(Between.Z) <= MonsterHalfHeight + PlayerHalfHeight;
    }

    bool bReady = false;
    bool bTouching = false;
    FActorVariable ContactMargin;
    FActorVariable Intersecting;
    FPlayerFinder PlayerFinder;
    TCastMemo<ACharacter> SelfAsCharacter;
};

const FContentGraphRegistrant RegisterMonsterContact("MonsterContact", [] { return std::make_unique<FMonsterContactGraph>(); });
} // namespace
