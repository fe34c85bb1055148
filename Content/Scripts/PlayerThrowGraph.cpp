// Throwing: each press of the "Throw" action launches a projectile from the player's eyes,
// ThrowOffset units ahead of the first-person camera along the view, facing the way the
// player looks (the control rotation the camera follows). The projectile flies on its own.
#include "GraphSupport.h"

#include "Assets/ContentGraphRegistry.h"
#include "Runtime/GameFramework/CameraComponent.h"
#include "Runtime/GameFramework/Pawn.h"
#include "Runtime/World.h"

#include <memory>

namespace
{
using namespace DuskwardGraphs;

const FName ThrowAction("Throw");
const char* const ProjectileClassPath = "/Script/Duskward.DuskwardProjectile";

class FPlayerThrowGraph : public FActorGraph
{
public:
    void ReceiveBeginPlay(AActor& Self) override
    {
        FString Problem;
        ProjectileClass = FindClassByPath(ProjectileClassPath);
        if (!ProjectileClass) return ReportDisabledGraph("PlayerThrow", Self, FString("no class ") + ProjectileClassPath);
        if (!ThrowOffset.Bind(Self, "ThrowOffset", false, Problem))
        {
            ProjectileClass = nullptr;
            return ReportDisabledGraph("PlayerThrow", Self, Problem);
        }
    }
    void ReceiveInputAction(AActor& Self, FName ActionName, bool bPressed) override
    {
        if (ActionName != ThrowAction || !bPressed || !ProjectileClass) return;
        UWorld* World = Self.GetWorld();
        if (!World) return;
        FVector Eye;
        FRotator View;
        GetView(Self, Eye, View);
        FActorSpawnParameters Params;
        Params.Owner = &Self;
        World->SpawnActor(ProjectileClass, Eye + View.Vector() * ThrowOffset.GetFloat(Self), View, Params);
    }

private:
    static void GetView(const AActor& Self, FVector& OutEye, FRotator& OutView)
    {
        if (const UCameraComponent* Camera = FindFirstPersonCamera(Self)) return Camera->GetCameraView(OutEye, OutView);
        // A pawn without the first-person camera throws from its centre along its view.
        OutEye = Self.GetActorLocation();
        const auto* Pawn = Cast<APawn>(&Self);
        OutView = Pawn ? Pawn->GetControlRotation() : Self.GetActorRotation();
    }

    UClass* ProjectileClass = nullptr;
    FActorVariable ThrowOffset;
};

const FContentGraphRegistrant RegisterPlayerThrow("PlayerThrow", [] { return std::make_unique<FPlayerThrowGraph>(); });
} // namespace
