#pragma once
// Engine actors a level places directly: markers, the player start and static boxes.
#include "Runtime/Actor.h"
#include "Runtime/ShapeComponents.h"

/// A marker in the level; its root is the plain scene component "SceneComp".
class ATargetPoint : public AActor
{
    DECLARE_CLASS(ATargetPoint, AActor)
public:
    ATargetPoint();
    explicit ATargetPoint(const FObjectInitializer& ObjectInitializer);
};

/// Where the game mode spawns the player's pawn.
class APlayerStart : public AActor
{
    DECLARE_CLASS(APlayerStart, AActor)
public:
    APlayerStart();
    explicit APlayerStart(const FObjectInitializer& ObjectInitializer);
};

/// A world-static box that blocks everything: walls, floors, pillars.
class AStaticBox : public AActor
{
    DECLARE_CLASS(AStaticBox, AActor)
public:
    AStaticBox();
    explicit AStaticBox(const FObjectInitializer& ObjectInitializer);

    UBoxComponent* Box = nullptr;
    /// Half size of the box; levels set it with "extent".
    void SetExtent(const FVector& Extent) { Box->SetBoxExtent(Extent); }
};
