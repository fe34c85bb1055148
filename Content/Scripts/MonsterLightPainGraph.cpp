// The light hurts: every frame the player is Firing and the monster stands in the light,
// within the player's LightRange and LightConeAngle degrees of the first-person camera's
// view (its body at the camera's height), with nothing static between the camera and the
// monster, the monster's GetHurt
// gets that frame's time. The light's reach and width are the player's variables, since
// they describe the player's lamp.
#include "GraphSupport.h"

#include "Assets/ContentGraphRegistry.h"
#include "Core/Math.h"
#include "Runtime/GameFramework/CameraComponent.h"
#include "Runtime/GameFramework/Character.h"
#include "Runtime/World.h"

#include <memory>

namespace
{
using namespace DuskwardGraphs;

/// GetHurt's parameter, named once rather than looked up in the name table at every call.
const FName DeltaSecondsParam("deltaSeconds");

class FMonsterLightPainGraph : public FActorGraph
{
public:
    void ReceiveBeginPlay(AActor& Self) override
    {
        FString Problem;
        if (!GetHurt.Bind(Self, "GetHurt", Problem)) return ReportDisabledGraph("MonsterLightPain", Self, Problem);
    }
    void ReceiveTick(AActor& Self, float DeltaSeconds) override
    {
        const ACharacter* Player = GetHurt.IsBound() ? PlayerFinder.Find(Self) : nullptr;
        if (!Player || !BindPlayer(Self, *Player) || !Firing.GetBool(*Player)) return;
        FVector Eye;
        FRotator View;
        Camera->GetCameraView(Eye, View);
        const FVector Target = AimPoint(Self, Eye);
        if (!Cone.IsWithin(Eye, ForwardOf(View), Target, LightRange.GetFloat(*Player), LightConeAngle.GetFloat(*Player))) return;
        if (!ClearLine.HasClearLine(*Self.GetWorld(), Eye, Target, Player, &Self)) return;
        GetHurt.Invoke(DeltaSecondsParam, DeltaSeconds);
    }

private:
    /// Where the light must reach: the monster's body at the camera's height (its vertical
    /// axis, within the capsule), so a monster right in front of the player is lit even
    /// though its centre lies well below the view.
    static FVector AimPoint(const AActor& Self, const FVector& Eye)
    {
        FVector Point = Self.GetActorLocation();
        float Radius = 0.f, HalfHeight = 0.f;
        if (const auto* Monster = Cast<ACharacter>(&Self)) GetCapsuleSize(*Monster, Radius, HalfHeight);
        Point.Z = FMath::Clamp(Eye.Z, Point.Z - HalfHeight, Point.Z + HalfHeight);
        return Point;
    }

    /// Finds the player's light variables and camera once per player; false while they are missing.
    bool BindPlayer(const AActor& Self, const ACharacter& Player)
    {
        if (IsBoundTo(Player)) return bPlayerReady;
        BoundPlayer = &Player;
        BoundAddress = &Player;
        BoundSerial = UWorld::GetSpawnSerial(Player);
        FString Problem;
        Camera = FindFirstPersonCamera(Player);
        bPlayerReady = Firing.Bind(Player, "Firing", true, Problem) && LightRange.Bind(Player, "LightRange", false, Problem) &&
                       LightConeAngle.Bind(Player, "LightConeAngle", false, Problem);
        if (bPlayerReady && !Camera) Problem = Player.GetName() + " has no first-person camera", bPlayerReady = false;
        if (!bPlayerReady) ReportDisabledGraph("MonsterLightPain", Self, "the player's light cannot be seen: " + Problem);
        return bPlayerReady;
    }

    /// Whether Player is the live actor the variables were bound for: BoundPlayer.Get() ==
    /// &Player, told for a spawned actor by its address and spawn serial (no two actors of
    /// the world share both), which the graph asks every frame without a look in the
    /// object table. A player being destroyed is bound again, as the weak pointer says.
    bool IsBoundTo(const ACharacter& Player) const
    {
        if (&Player != BoundAddress || Player.IsPendingKill()) return false;
        const uint64 Serial = UWorld::GetSpawnSerial(Player);
        return Serial != 0 ? Serial == BoundSerial : BoundPlayer.Get() == &Player;
    }

    FPreparedCall GetHurt;
    FPlayerFinder PlayerFinder;
    FConeTest Cone;
    FClearLineQuery ClearLine;
    TWeakObjectPtr<const ACharacter> BoundPlayer;
    const ACharacter* BoundAddress = nullptr;
    uint64 BoundSerial = 0;
    bool bPlayerReady = false;
    const UCameraComponent* Camera = nullptr;
    FActorVariable Firing;
    FActorVariable LightRange;
    FActorVariable LightConeAngle;
};

const FContentGraphRegistrant RegisterMonsterLightPain("MonsterLightPain", [] { return std::make_unique<FMonsterLightPainGraph>(); });
} // namespace
