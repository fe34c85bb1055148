#pragma once
// FActorGraph: logic that content attaches to an actor, the stand-in for a Blueprint event
// graph. The engine raises its events; the graph reaches the actor's class only through
// reflection (property and function names), as content does.
#include "Core/CoreMinimal.h"

class AActor;

class FActorGraph
{
public:
    virtual ~FActorGraph() = default;

    /// Raised by the base start of play (ReceiveBeginPlay).
    virtual void ReceiveBeginPlay(AActor& Self) { (void)Self; }
    /// Raised by the base per-frame update (ReceiveTick).
    virtual void ReceiveTick(AActor& Self, float DeltaSeconds) { (void)Self, (void)DeltaSeconds; }
    /// Raised when another actor's collision starts or stops overlapping this one.
    virtual void ReceiveActorBeginOverlap(AActor& Self, AActor& Other) { (void)Self, (void)Other; }
    virtual void ReceiveActorEndOverlap(AActor& Self, AActor& Other) { (void)Self, (void)Other; }
    /// Raised for input actions that no native binding took ("Light", "Throw").
    virtual void ReceiveInputAction(AActor& Self, FName ActionName, bool bPressed) { (void)Self, (void)ActionName, (void)bPressed; }
    /// Raised by the HUD's per-frame draw (ReceiveDrawHUD) with the canvas size.
    virtual void ReceiveDrawHUD(AActor& Self, int32 SizeX, int32 SizeY) { (void)Self, (void)SizeX, (void)SizeY; }
};
