// Safe zones: an actor standing in a safe-zone volume has its safe-zone flag set, and
// cleared once it stands in none. The flag follows the actual overlap from start of play
// on (whatever the class default says) and then changes only when a safe zone is entered
// or left, so a script may still set it by hand in between.
//
//     "PlayerSafeZone"  keeps the player's IsInSafeZone, which the monsters read
//     "MonsterSafeZone" keeps a monster's InSafeZone
#include "GraphSupport.h"
#include "VolumeOverlaps.h"

#include "Assets/ContentGraphRegistry.h"

#include <memory>

namespace
{
using namespace DuskwardGraphs;

class FSafeZoneGraph : public FActorGraph
{
public:
    FSafeZoneGraph(const char* InGraphName, FName InFlagName) : GraphName(InGraphName), FlagName(InFlagName), SafeZones(FVolumeKinds::SafeZone) {}

    void ReceiveBeginPlay(AActor& Self) override
    {
        FString Problem;
        if (!Flag.Bind(Self, FlagName, true, Problem)) return ReportDisabledGraph(GraphName, Self, Problem);
        SafeZones.Seed(Self);
        Flag.SetBool(Self, SafeZones.IsInside());
    }
    void ReceiveActorBeginOverlap(AActor& Self, AActor& Other) override
    {
        if (Flag.IsBound() && SafeZones.Begin(Other)) Flag.SetBool(Self, SafeZones.IsInside());
    }
    void ReceiveActorEndOverlap(AActor& Self, AActor& Other) override
    {
        if (Flag.IsBound() && SafeZones.End(Other)) Flag.SetBool(Self, SafeZones.IsInside());
    }

private:
    const char* GraphName;
    FName FlagName;
    FActorVariable Flag;
    FVolumeOverlaps SafeZones;
};

const FContentGraphRegistrant RegisterPlayerSafeZone("PlayerSafeZone", [] { return std::make_unique<FSafeZoneGraph>("PlayerSafeZone", "IsInSafeZone"); });
const FContentGraphRegistrant RegisterMonsterSafeZone("MonsterSafeZone", [] { return std::make_unique<FSafeZoneGraph>("MonsterSafeZone", "InSafeZone"); });
} // namespace
