#pragma once
// AMonster: the game's enemy. It builds, owns and drives the behaviour states (wander, the
// chase with its wait and hit, the flight), follows routes from its path planner with
// movement input, turns to face the way it moves, and accumulates pain.
//
// Its senses come from the content: Blueprint graphs call DetectPlayer and GetHurt and set
// IsIntersectingWithPlayer and InSafeZone. A monster whose set-up lacks its path planner,
// its run-away spot, every wander point or the player's character stands still (and says
// so through CheckForErrors) instead of reading through the missing reference.
#include "CoreUObject/WeakObjectPtr.h"
#include "Monster/StateMachine.h"
#include "Monster/ThirdPersonCharacter.h"

#include <map>

class ADuskwardCharacter;
class ANavPoint;
class APathPlanner;
class State;

class AMonster : public AThirdPersonCharacter
{
    DECLARE_CLASS(AMonster, AThirdPersonCharacter)
public:
    /// Builds and registers the six behaviour states; play starts in none of them.
    AMonster();
    /// Deletes the states in ascending id order.
    ~AMonster() override;

    // --- Reflected, in declaration order ----------------------------------------------

    /// In contact with the player. Editable anywhere; Blueprint read/write; written only by
    /// the content, read by the chase and the wait.
    bool IsIntersectingWithPlayer;
    /// Movement input scale while wandering. Editable on defaults only; Blueprint read-only.
    float WalkSpeed;
    /// Movement input scale while chasing and fleeing. Editable on defaults only; Blueprint read-only.
    float RunSpeed;
    /// Candidate goals for wandering. Editable anywhere; Blueprint read/write.
    TArray<ANavPoint*> WanderPoints;
    /// Goal of every flight. Editable anywhere; Blueprint read/write.
    ANavPoint* RunAwaySpot;
    /// Pain above this sets PainOverThreshold. Editable anywhere; Blueprint read/write.
    float PainThreshold;
    /// Pain gained per second of GetHurt time. Editable anywhere; Blueprint read/write.
    float PainPerSecond;
    /// Kept for the content, which sets and reads it; native logic never reads it.
    bool InSafeZone;

    // --- Internal -----------------------------------------------------------------------

    /// A route is being followed; cleared on arrival at its end and by StopMoving.
    bool FollowingPath;
    /// Set by GetHurt once Pain exceeds PainThreshold; cleared only by ResetPain.
    bool PainOverThreshold;
    /// The top level of the behaviour: Wander or Agro once play has started.
    StateMachine TopMachine;
    /// Registry of the behaviour states by id (see StateIds.h); owns them.
    std::map<int32, State*> States;
    /// The player's character, cached at start of play and never refreshed. Read it only
    /// through GetPlayer(), which answers none once that character is gone.
    ADuskwardCharacter* Player;
    /// Own location, sampled every 5th frame while a route is followed; the facing
    /// is the direction travelled since this sample.
    FVector LastSampledLocation;
    /// The point being steered to.
    FVector CurrentWaypoint;
    /// Route points still to visit, goal first: consumed from the end.
    TArray<FVector> RemainingPath;
    /// CurrentWaypoint is the route's last point (the slow-down applies).
    bool OnFinalWaypoint;
    /// Per-frame updates so far; wraps around.
    uint32 FrameCounter;
    /// WalkSpeed or RunSpeed, copied when a route is requested.
    float MoveInputScale;
    /// The route service. Reflected: editable anywhere, not visible to Blueprints.
    APathPlanner* PathPlanner;
    /// Accumulated pain; it never decays. Reflected: not editable, Blueprint read-only.
    float Pain;

    // --- Called by the content (reflected functions) ------------------------------------

    /// Notices the player, but only while the top-level state is exactly "Wander".
    void DetectPlayer();
    /// Adds PainPerSecond x deltaSeconds to Pain; sets PainOverThreshold once Pain exceeds
    /// PainThreshold. Negative time lowers Pain but never clears the flag.
    void GetHurt(float deltaSeconds);

    // --- Used by the behaviour states -------------------------------------------------

    /// The state registered under Id. An absent id is added with no state and answers none.
    State* GetState(int32 Id);
    /// Walks (WalkSpeed) to a wander point chosen with the next draw of the world's rand stream.
    void ChooseWanderTarget();
    /// Runs (RunSpeed) to RunAwaySpot.
    void RunToRunAwaySpot();
    /// Runs (RunSpeed) to the player's current location.
    void RunToPlayer();
    /// Stops following the route and drops it; CurrentWaypoint and OnFinalWaypoint stay.
    void StopMoving();
    /// Pain back to 0, PainOverThreshold cleared.
    void ResetPain();
    /// The player takes one hit.
    void HurtPlayer();
    /// Whether the player's character stands in a safe zone (false without one).
    bool IsPlayerInSafeZone() const;
    /// The world's game time in seconds (0 outside a world).
    float GetGameTimeInSeconds() const;

    // --- Route following ----------------------------------------------------------------

    /// Asks the planner for a route to Goal and starts following it. An empty route leaves
    /// the monster not following anything (FollowingPath false).
    void MoveTo(const FVector& Goal);
    /// One frame of steering along the route: slow-down on the final waypoint, arrival
    /// below 10 units, movement input, facing. Runs every frame while FollowingPath is true.
    void FollowPath();

    // --- Queries --------------------------------------------------------------------------

    /// The player's character, or none when there was none at start of play or it is gone.
    ADuskwardCharacter* GetPlayer() const;
    /// GetName of the current top-level state ("Agro::Run to Player"); empty before play.
    std::string GetBehaviourStateName() const;
    /// True when every reference the behaviour relies on is present (see CheckForErrors).
    bool HasCompleteSetup() const;

    // --- Engine overrides -----------------------------------------------------------------

    /// Caches the player, then starts the behaviour in Wander (once the set-up is complete).
    void BeginPlay() override;
    /// Behaviour on every 20th frame from the first, route following on every frame.
    void Tick(float DeltaSeconds) override;
    /// state (the full top-level state name; left out while there is none), Pain,
    /// PainOverThreshold, FollowingPath, CurrentWaypoint, RemainingPath.
    void GetDebugDescription(FDebugDescription& Out) const override;
    bool GetDebugState(FDebugValue& OutState) const override;
    bool ReportsDebugState() const override { return true; }
    /// One line for each missing reference that keeps the monster standing still.
    void CheckForErrors(TArray<FString>& OutProblems) const override;

private:
    /// Enters Wander the first time the set-up is complete after start of play.
    void StartBehaviourIfReady();

    /// Guards Player: the plain pointer is never read once the character is destroyed.
    TWeakObjectPtr<ADuskwardCharacter> PlayerRef;
    /// Wander has been entered once; a change to no state later is left as it is.
    bool bBehaviourStarted = false;
    /// The last state name GetDebugState worked out, and the chain of states (the top-level
    /// state, then each current sub-state) it was worked out for: tools ask every frame, and
    /// the name changes only with the chain.
    /// A chain deeper than DebugChainLength is named afresh every time.
    static constexpr int32 DebugChainLength = 4;
    mutable std::string DebugStateName;
    mutable const State* DebugStateChain[DebugChainLength] = {};
};
