#pragma once
// FMonsterTestWorld: a floor, navigation points, a path planner, the player's character
// under a player controller, and monsters, in a 60 Hz test world. Helpers step the world
// to a monster's next behaviour update, so a test reads as set-up, step, expectation.
#include "Monster/Monster.h"
#include "Monster/State.h"
#include "Monster/StateIds.h"
#include "Monster/WanderState.h"
#include "Navigation/NavPoint.h"
#include "Navigation/PathPlanner.h"
#include "Player/DuskwardCharacter.h"
#include "Runtime/GameFramework/PlayerController.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <initializer_list>

class FMonsterTestWorld
{
public:
    /// Frames between two behaviour updates of a monster.
    static constexpr uint32 BehaviourPeriod = 20;

    /// A world with a large floor at height 0 and a path planner; no player yet.
    explicit FMonsterTestWorld(float FramesPerSecond = 60.f) : World(FramesPerSecond)
    {
        World.SpawnBox(FVector(0.f, 0.f, -10.f), FVector(5000.f, 5000.f, 10.f), "Floor");
        Planner = World.Spawn<APathPlanner>(FVector::ZeroVector, FRotator::ZeroRotator, "Planner");
    }

    /// A navigation point at Location (its height is irrelevant to the monster).
    ANavPoint* AddPoint(const FVector& Location, FName Name = NAME_None)
    {
        return World.Spawn<ANavPoint>(Location, FRotator::ZeroRotator, Name);
    }
    /// Links each point to the next one and back (a two-way chain).
    static void Chain(std::initializer_list<ANavPoint*> Points)
    {
        const TArray<ANavPoint*> List(Points);
        for (int32 Index = 0; Index + 1 < List.Num(); ++Index)
        {
            List[Index]->Neighbors.AddUnique(List[Index + 1]);
            List[Index + 1]->Neighbors.AddUnique(List[Index]);
        }
    }

    /// The player's character at Location, possessed by player 0's controller, out of
    /// any safe zone (the character starts in one).
    ADuskwardCharacter* AddPlayer(const FVector& Location)
    {
        Player = World.AddPlayer<ADuskwardCharacter>(Location);
        Controller = Cast<APlayerController>(Player->GetController());
        Player->IsInSafeZone = false;
        return Player;
    }

    /// A monster at Location with the planner, the given wander points and run-away spot.
    /// Speeds are input scales (1 is full speed); 0 keeps the monster where it is.
    AMonster* AddMonster(const FVector& Location, std::initializer_list<ANavPoint*> WanderPoints, ANavPoint* RunAwaySpot,
                         float WalkSpeed = 0.f, float RunSpeed = 0.f, FName Name = "M0")
    {
        // Set up before its start of play, as a level's placed values are.
        auto* Monster = World.SpawnDeferred<AMonster>(Location, FRotator::ZeroRotator, Name);
        Monster->PathPlanner = Planner;
        for (ANavPoint* Point : WanderPoints) Monster->WanderPoints.Add(Point);
        Monster->RunAwaySpot = RunAwaySpot;
        Monster->WalkSpeed = WalkSpeed;
        Monster->RunSpeed = RunSpeed;
        Monster->PainThreshold = 10.f;
        Monster->PainPerSecond = 10.f;
        World->FinishSpawningActor(Monster);
        return Monster;
    }

    void BeginPlay() { World.BeginPlay(); }
    /// How many values the world's rand stream (the wander choices) has given so far.
    int32 RandDraws() const
    {
        FRuntimeRand Fresh;
        for (int32 Draws = 0; Draws < 100000; ++Draws, Fresh.Rand())
            if (Fresh.GetState() == World->GetRuntimeRand().GetState()) return Draws;
        return -1;
    }
    void Step(int32 Frames = 1) { World.Step(Frames); }

    /// Steps until Monster has run its next behaviour update (the frame whose counter value
    /// is a multiple of 20), beginning play first if needed.
    void StepToBehaviourUpdate(const AMonster* Monster)
    {
        do World.Step(1);
        while (Monster->FrameCounter % BehaviourPeriod != 1);
    }
    /// Steps the frames of the next Count behaviour updates.
    void StepBehaviourUpdates(const AMonster* Monster, int32 Count)
    {
        for (int32 Index = 0; Index < Count; ++Index) StepToBehaviourUpdate(Monster);
    }
    /// Steps until the monster no longer follows a route (at most MaxFrames); true if it stopped.
    bool StepUntilArrived(const AMonster* Monster, int32 MaxFrames)
    {
        for (int32 Frame = 0; Frame < MaxFrames; ++Frame)
        {
            World.Step(1);
            if (!Monster->FollowingPath) return true;
        }
        return false;
    }

    FTestWorld World;
    APathPlanner* Planner = nullptr;
    APlayerController* Controller = nullptr;
    ADuskwardCharacter* Player = nullptr;
};

/// Two wander points (B, C) and a run-away spot (A) between them, linked B-A-C; the player;
/// a monster at A. The fixture of the tests that poke one monster.
class FLinkedPointsMonsterTest : public testing::Test
{
protected:
    FLinkedPointsMonsterTest()
    {
        A = W.AddPoint(FVector(0.f, 0.f, 50.f), "A");
        B = W.AddPoint(FVector(1000.f, 0.f, 50.f), "B");
        C = W.AddPoint(FVector(0.f, 1000.f, 50.f), "C");
        FMonsterTestWorld::Chain({B, A, C});
        W.AddPlayer(FVector(600.f, 600.f, 100.f));
        Monster = W.AddMonster(FVector(0.f, 0.f, 100.f), {B, C}, A);
    }

    FMonsterTestWorld W;
    ANavPoint *A = nullptr, *B = nullptr, *C = nullptr;
    AMonster* Monster = nullptr;
};

/// The full name of the monster's top-level state ("Agro::Run to Player").
inline std::string StateName(const AMonster* Monster) { return Monster->GetBehaviourStateName(); }

/// The monster's Wander state, whose fields (PlayerDetected, the chosen point) tests read.
inline WanderState* WanderOf(const AMonster* Monster) { return static_cast<WanderState*>(Monster->States.at(MonsterStateId::Wander)); }
