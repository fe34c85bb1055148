/*
 * Joins a controller to a pawn and parts them again, keeping the pointers on both sides in step;
 * ending play also lets the pawn go.
 */
#include "Runtime/GameFramework/Controller.h"
#include "CoreUObject/ClassReflection.h"
#include "Runtime/GameFramework/Pawn.h"
#include "CoreUObject/ObjectInitializer.h"

IMPLEMENT_REFLECTED_CLASS(AController, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native | CLASS_NotPlaceable;
    REFLECT_PROPERTY(Pawn, CPF_Transient | CPF_PlainData);
}

AController::AController() : AController(FObjectInitializer::Get()) {}
AController::AController(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer) {}

void AController::Possess(APawn* InPawn)
{
    if (!InPawn || InPawn->IsPendingKill() || InPawn == Pawn) return;
    // Both old links are cut before the new one is made, so subclass hooks run for the release
    // before OnPossess.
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
    // Cleared before the pawn is told, so a nested UnPossess call returns at the check above.
    Pawn = nullptr;
    if (Released->GetController() == this) Released->UnPossessed();
    OnUnPossess();
}

void AController::EndPlay()
{
    Super::EndPlay();
    UnPossess();
}

static const TClassQueue<AController> QueuedClasses;
