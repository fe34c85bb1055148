// The player's light: while the "Light" action is held, Firing follows CanFire, so the
// light is on while it has charge, goes out when the charge is spent and comes back if the
// charge returns (at a charger) while the action is still held. Releasing the action puts
// the light out. While the action is not held the graph leaves Firing alone.
// What the light does to monsters is their graph's business (MonsterLightPain).
#include "GraphSupport.h"

#include "Assets/ContentGraphRegistry.h"

#include <memory>

namespace
{
using namespace DuskwardGraphs;

const FName LightAction("Light");

class FPlayerLightGraph : public FActorGraph
{
public:
    void ReceiveBeginPlay(AActor& Self) override
    {
        FString Problem;
        if (!Firing.Bind(Self, "Firing", true, Problem) || !CanFire.Bind(Self, "CanFire", Problem))
        {
            Firing = {};
            return ReportDisabledGraph("PlayerLight", Self, Problem);
        }
    }
    void ReceiveInputAction(AActor& Self, FName ActionName, bool bPressed) override
    {
        if (ActionName != LightAction || !Firing.IsBound()) return;
        bHeld = bPressed;
        if (bHeld) FollowCharge(Self);
        else Firing.SetBool(Self, false);
    }
    void ReceiveTick(AActor& Self, float DeltaSeconds) override
    {
        (void)DeltaSeconds;
        if (bHeld && Firing.IsBound()) FollowCharge(Self);
    }

private:
    void FollowCharge(AActor& Self)
    {
        CanFire.Invoke();
        const bool bLit = CanFire.GetBoolResult();
        if (Firing.GetBool(Self) != bLit) Firing.SetBool(Self, bLit);
    }

    bool bHeld = false;
    FActorVariable Firing;
    FPreparedCall CanFire;
};

const FContentGraphRegistrant RegisterPlayerLight("PlayerLight", [] { return std::make_unique<FPlayerLightGraph>(); });
} // namespace
