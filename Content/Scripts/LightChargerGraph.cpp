// Chargers: every frame the player stands in a charger volume, the light recharges by
// RegenLight with that frame's time (RegenLight itself stops at MaxLightAmmount).
#include "GraphSupport.h"
#include "VolumeOverlaps.h"

#include "Assets/ContentGraphRegistry.h"

#include <memory>

namespace
{
using namespace DuskwardGraphs;

/// RegenLight's parameter, named once rather than looked up in the name table at every call.
const FName DeltaTimeParam("deltaTime");

class FLightChargerGraph : public FActorGraph
{
public:
    void ReceiveBeginPlay(AActor& Self) override
    {
        FString Problem;
        if (!RegenLight.Bind(Self, "RegenLight", Problem)) return ReportDisabledGraph("LightCharger", Self, Problem);
        Chargers.Seed(Self);
    }
    void ReceiveActorBeginOverlap(AActor& Self, AActor& Other) override
    {
        (void)Self;
        Chargers.Begin(Other);
    }
    void ReceiveActorEndOverlap(AActor& Self, AActor& Other) override
    {
        (void)Self;
        Chargers.End(Other);
    }
    void ReceiveTick(AActor& Self, float DeltaSeconds) override
    {
        (void)Self;
        if (RegenLight.IsBound() && Chargers.IsInside()) RegenLight.Invoke(DeltaTimeParam, DeltaSeconds);
    }

private:
    FPreparedCall RegenLight;
    FVolumeOverlaps Chargers{FVolumeKinds::Charger};
};

const FContentGraphRegistrant RegisterLightCharger("LightCharger", [] { return std::make_unique<FLightChargerGraph>(); });
} // namespace
