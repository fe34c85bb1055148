#include "Runtime/GameFramework/Controller.h"
#include "Runtime/GameFramework/Pawn.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_ENGINE_CLASS(AController, "Controller", "Engine", WithInitializer, CLASS_Native | CLASS_NotPlaceable,
    Desc.Properties.Object<APawn>("Pawn", MEMBER_OFFSET(AController, Pawn), CPF_Transient | CPF_PlainData);)

AController::AController() : AController(FObjectInitializer::Get()) {}
AController::AController(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer) {}

void AController::Possess(APawn* InPawn)
{
    if (!InPawn || InPawn->IsPendingKill() || InPawn == Pawn) return;
    if (Pawn) UnPossess();
    if (AController* Previous = InPawn->GetController()) Previous->UnPossess();
    Pawn = InPawn;
    ControlRotation = InPawn->GetActorRotation();
    InPawn->PossessedBy(this);
    OnPossess(InPawn);
}

void AController::UnPossess()
{
    APawn* Released = Pawn;
    if (!Released) return;
    Pawn = nullptr;
    if (Released->GetController() == this) Released->UnPossessed();
    OnUnPossess();
}

void AController::EndPlay()
{
    Super::EndPlay();
    UnPossess();
}
