#pragma once
// AMyActorTest: a placeable actor that carries three damage values for the level editor
// and for Blueprints. Nothing reads them; the actor ticks and does only an actor's work.
#include "Runtime/Actor.h"

class AMyActorTest : public AActor
{
    DECLARE_CLASS(AMyActorTest, AActor)
public:
    AMyActorTest();

    /// Editable anywhere; Blueprint read/write.
    int32 TotalDamage;
    /// Seconds; editable anywhere; Blueprint read/write. Nothing divides by it.
    float DamageTimeInSeconds;
    /// Visible only, Blueprint read-only, transient: written by nothing, so always 0.
    float DamagePerSecond;

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
};
