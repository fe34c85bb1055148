/*
 * Registers the abstract game mode class and records how a match ended: EndMatch latches the first
 * result, which the getters then report.
 */
#include "Runtime/GameModeBase.h"
#include "CoreUObject/ClassReflection.h"

IMPLEMENT_REFLECTED_CLASS(AGameModeBase, EnginePackage)
{
    Desc.ConfigName = "Game";
    Desc.ClassFlags = CLASS_Native | CLASS_Abstract | CLASS_Config | CLASS_NotPlaceable | CLASS_Transient;
}

AGameModeBase::AGameModeBase() : AGameModeBase(FObjectInitializer::Get()) {}
AGameModeBase::AGameModeBase(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer) {}

void AGameModeBase::EndMatch(const AActor& Subject, const FString& Outcome)
{
    if (bMatchEnded) return;
    bMatchEnded = true;
    // Held weakly, so recording the result does not keep the actor alive.
    EndSubject = &Subject;
    EndOutcome = Outcome;
}

static const TClassQueue<AGameModeBase> QueuedClasses;
