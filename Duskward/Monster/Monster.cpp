#include "Monster/Monster.h"

#include "DuskwardModule.h"
#include "Monster/AgroState.h"
#include "Monster/HitPlayerState.h"
#include "Monster/RunAwayState.h"
#include "Monster/RunToPlayerState.h"
#include "Monster/StateIds.h"
#include "Monster/WaitToHitPlayerState.h"
#include "Monster/WanderState.h"
#include "Navigation/NavPoint.h"
#include "Navigation/PathPlanner.h"
#include "Player/DuskwardCharacter.h"
#include "Runtime/GameFramework/GameplayStatics.h"
#include "Runtime/World.h"

namespace
{
/// Behaviour runs on every BehaviourPeriod-th frame, the facing sample is taken on every
/// SamplePeriod-th.
constexpr uint32 BehaviourPeriod = 20;
constexpr uint32 SamplePeriod = 5;

/// Route following: slow-down range and arrival radius (units), and the slow-down line.
constexpr float SlowDownDistance = 250.f;
constexpr float ArrivalDistance = 10.f;
constexpr float SlowDownOffset = 25.f;
constexpr float SlowDownPerUnit = 0.004f;
/// Movement input scales up to this do not turn the monster.
constexpr float MinTurningInputScale = 0.01f;
/// Facing turns radians into degrees with 180/pi as a 32-bit float.
static_assert(180.f / FMath::Pi == 57.2957763671875f);
} // namespace

IMPLEMENT_REFLECTED_CLASS(AMonster, DuskwardPackage)
{
    constexpr uint64 ReadWrite = CPF_EditAnywhere | CPF_BlueprintReadWrite;
    constexpr uint64 DefaultsReadOnly = CPF_EditDefaultsOnly | CPF_BlueprintReadOnlyAccess;
    Desc.ClassFlags = DuskwardExportedClassFlags;
    REFLECT_FUNCTION(DetectPlayer, ContentCallableFunctionFlags);
    REFLECT_FUNCTION(GetHurt, ContentCallableFunctionFlags, "deltaSeconds");
    REFLECT_PROPERTY(IsIntersectingWithPlayer, ReadWrite | CPF_PlainData);
    REFLECT_PROPERTY(WalkSpeed, DefaultsReadOnly | CPF_PlainData);
    REFLECT_PROPERTY(RunSpeed, DefaultsReadOnly | CPF_PlainData);
    REFLECT_PROPERTY(WanderPoints, ReadWrite);
    REFLECT_PROPERTY(RunAwaySpot, ReadWrite | CPF_PlainData);
    REFLECT_PROPERTY(PainThreshold, ReadWrite | CPF_PlainData);
    REFLECT_PROPERTY(PainPerSecond, ReadWrite | CPF_PlainData);
    REFLECT_PROPERTY(InSafeZone, ReadWrite | CPF_PlainData);
    REFLECT_PROPERTY(PathPlanner, CPF_EditAnywhere | CPF_PlainData);
    REFLECT_PROPERTY(Pain, CPF_BlueprintReadOnlyAccess | CPF_PlainData);
}

AMonster::AMonster() : TopMachine(this)
{
    PrimaryActorTick.bCanEverTick = true;

    OnFinalWaypoint = true;
    InSafeZone = false;
    FollowingPath = false;
    IsIntersectingWithPlayer = false;
    PainOverThreshold = false;
    FrameCounter = 0;
    Pain = 0.f;

    // The order of creation and registration is fixed: Run to Player is created before
    // Agro is registered, because it is Agro's initial sub-state.
    States[MonsterStateId::Wander] = new WanderState(this, &TopMachine);
    States[MonsterStateId::RunAway] = new RunAwayState(this, &TopMachine);
    auto* Agro = new AgroState(this, &TopMachine);
    auto* RunToPlayerSub = new RunToPlayerState(this, Agro->GetSubMachine());
    Agro->InitialSubState = RunToPlayerSub;
    States[MonsterStateId::Agro] = Agro;
    States[MonsterStateId::RunToPlayer] = RunToPlayerSub;
    States[MonsterStateId::WaitToHitPlayer] = new WaitToHitPlayerState(this, Agro->GetSubMachine());
    States[MonsterStateId::HitPlayer] = new HitPlayerState(this, Agro->GetSubMachine());

    SetActorEnableCollision(true);
}

AMonster::~AMonster()
{
    // Ascending ids; entries that GetState added for unknown ids hold no state.
    for (auto& [Id, StateObject] : States)
    {
        delete StateObject;
        StateObject = nullptr;
    }
    States.clear();
}

// --- Content calls --------------------------------------------------------------------------

void AMonster::DetectPlayer()
{
    // The whole name must be "Wander": during Agro, a flight included, nothing is noticed,
    // and nothing is remembered for later. Only a wander state takes a detection, so the
    // name (which Agro makes afresh each time) is asked of a wander state only.
    WanderState* Wander = TopMachine.Current ? TopMachine.Current->AsWanderState() : nullptr;
    if (Wander && Wander->GetName() == "Wander") Wander->PlayerDetected = true;
}

void AMonster::GetHurt(float deltaSeconds)
{
    Pain = PainPerSecond * deltaSeconds + Pain;
    if (Pain > PainThreshold) PainOverThreshold = true;
}

// --- Behaviour operations -----------------------------------------------------------------

State* AMonster::GetState(int32 Id)
{
    // Find-or-insert: an absent id gets an entry holding no state.
    return States[Id];
}

void AMonster::ChooseWanderTarget()
{
    const int32 Count = WanderPoints.Num();
    MoveInputScale = WalkSpeed;
    if (Count == 0)
    {
        StopMoving();
        return;
    }
    UWorld* World = GetWorld();
    if (!World)
    {
        StopMoving();
        return;
    }
    // The index is r x (1/32768) x n in 32-bit floats, left to right, truncated, with r the
    // next draw of the world's rand stream (0..32767). The float product can round up to n
    // for a large n, so the index is capped at the last entry.
    const int32 R = World->GetRuntimeRand().Rand();
    const float Scaled = static_cast<float>(R) * (1.0f / 32768.0f) * static_cast<float>(Count);
    const int32 Index = FMath::Min(static_cast<int32>(Scaled), Count - 1);
    ANavPoint* Target = WanderPoints[Index];
    if (!Target)
    {
        // An empty entry: no route this time; Wander picks again at its next update.
        StopMoving();
        return;
    }
    MoveTo(Target->GetActorLocation());
}

void AMonster::RunToRunAwaySpot()
{
    MoveInputScale = RunSpeed;
    if (!RunAwaySpot)
    {
        StopMoving();
        return;
    }
    MoveTo(RunAwaySpot->GetActorLocation());
}

void AMonster::RunToPlayer()
{
    MoveInputScale = RunSpeed;
    ADuskwardCharacter* Target = GetPlayer();
    if (!Target)
    {
        StopMoving();
        return;
    }
    MoveTo(Target->GetActorLocation());
}

void AMonster::StopMoving()
{
    FollowingPath = false;
    RemainingPath.Empty();
}

void AMonster::ResetPain()
{
    Pain = 0.f;
    PainOverThreshold = false;
}

void AMonster::HurtPlayer()
{
    if (ADuskwardCharacter* Target = GetPlayer()) Target->TakeHit();
}

bool AMonster::IsPlayerInSafeZone() const
{
    const ADuskwardCharacter* Target = GetPlayer();
    return Target && Target->IsInSafeZone;
}

float AMonster::GetGameTimeInSeconds() const { return UGameplayStatics::GetTimeSeconds(this); }

// --- Route following ------------------------------------------------------------------------

void AMonster::MoveTo(const FVector& Goal)
{
    const FVector Start = GetActorLocation();
    // The route is written over the last one, whose storage it reuses.
    if (PathPlanner) PathPlanner->FindPath(this, Start, Goal, RemainingPath);
    else RemainingPath.Reset();
    if (RemainingPath.Num() == 0)
    {
        // No route: nothing to follow, and no point is taken from the empty array. The
        // states see FollowingPath false at their next update (Wander picks another point,
        // a flight ends).
        FollowingPath = false;
        RemainingPath.Empty();
        return;
    }
    OnFinalWaypoint = false;
    FollowingPath = true;
    CurrentWaypoint = RemainingPath.Pop();
    if (RemainingPath.Num() == 0) OnFinalWaypoint = true;
}

void AMonster::FollowPath()
{
    float Scale = MoveInputScale;
    const FVector Location = GetActorLocation();

    FVector Direction = CurrentWaypoint - Location;
    Direction.Z = 0.f;
    const float DirectionSizeSquared = Direction.X * Direction.X + Direction.Y * Direction.Y;
    // A direction too short to scale is passed on as it is (the zero vector on the frame
    // a route starts, since its first point is the monster's own location).
    if (DirectionSizeSquared > 1e-8f) Direction = Direction * (1.f / FMath::Sqrt(DirectionSizeSquared));

    const float DX = Location.X - CurrentWaypoint.X;
    const float DY = Location.Y - CurrentWaypoint.Y;
    const float Distance = FMath::Sqrt(DX * DX + DY * DY);

    if (OnFinalWaypoint && Distance <= SlowDownDistance) Scale = (Distance + SlowDownOffset) * SlowDownPerUnit * Scale;

    if (Distance < ArrivalDistance)
    {
        if (OnFinalWaypoint)
        {
            FollowingPath = false;
            OnFinalWaypoint = false;
        }
        else if (RemainingPath.Num() > 0)
        {
            CurrentWaypoint = RemainingPath.Pop();
            if (RemainingPath.Num() == 0) OnFinalWaypoint = true;
        }
        else
        {
            // Not reached through MoveTo, which always leaves a point behind a waypoint that
            // is not the final one; finish rather than read from the empty route.
            FollowingPath = false;
        }
    }

    // Also on the frame of arrival, still toward the waypoint the direction was taken from.
    AddMovementInput(Direction, Scale, false);

    if (MoveInputScale > MinTurningInputScale)
    {
        // The input only accumulates until the movement runs, after this tick: the monster
        // still stands at Location.
        const float Yaw = FMath::RadiansToDegrees(FMath::Atan2(Location.Y - LastSampledLocation.Y, Location.X - LastSampledLocation.X));
        SetActorRotation(FRotator(0.f, Yaw, 0.f));
    }

    if (FrameCounter % SamplePeriod == 0) LastSampledLocation = GetActorLocation();
}

// --- Queries ------------------------------------------------------------------------------------

ADuskwardCharacter* AMonster::GetPlayer() const { return Player ? PlayerRef.Get() : nullptr; }

std::string AMonster::GetBehaviourStateName() const { return TopMachine.Current ? TopMachine.Current->GetName() : std::string(); }

bool AMonster::HasCompleteSetup() const
{
    if (!PathPlanner || !RunAwaySpot || !GetPlayer()) return false;
    for (const ANavPoint* Point : WanderPoints)
        if (Point) return true;
    return false;
}

// --- Engine overrides -----------------------------------------------------------------------

void AMonster::BeginPlay()
{
    Super::BeginPlay();

    Player = Cast<ADuskwardCharacter>(UGameplayStatics::GetPlayerCharacter(this, 0));
    PlayerRef = Player;

    AddMovementInput(FVector(1.f, 0.f, 0.f), 1.0f, false);

    const FVector Location = GetActorLocation();
    CurrentWaypoint = Location;
    RemainingPath.Add(Location);
    LastSampledLocation = Location;

    StartBehaviourIfReady();
}

void AMonster::StartBehaviourIfReady()
{
    if (bBehaviourStarted || !HasActorBegunPlay() || !HasCompleteSetup()) return;
    bBehaviourStarted = true;
    // Wander's Enter chooses a target, replacing the route and waypoint set at start of play.
    TopMachine.ChangeState(GetState(MonsterStateId::Wander));
}

void AMonster::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);

    const uint32 Frame = FrameCounter;
    FrameCounter = Frame + 1;

    // A monster that lacks part of its set-up (or whose player is gone) stands still; it
    // starts, or carries on, once the set-up is complete.
    if (!HasCompleteSetup())
    {
        if (FollowingPath) StopMoving();
        return;
    }
    StartBehaviourIfReady();

    if (Frame % BehaviourPeriod == 0 && TopMachine.Current) TopMachine.Current->Update();
    if (FollowingPath) FollowPath();
}

void AMonster::GetDebugDescription(FDebugDescription& Out) const
{
    Super::GetDebugDescription(Out);
    // Without a current state (before play, or a set-up that keeps it standing) there is
    // no state to name, and the trace writes no state for it.
    if (FDebugValue State; GetDebugState(State)) Out.Add({"state", std::move(State)});
    Out.Add({"Pain", Pain});
    Out.Add({"PainOverThreshold", PainOverThreshold});
    Out.Add({"FollowingPath", FollowingPath});
    Out.Add({"CurrentWaypoint", CurrentWaypoint});
    Out.Add({"RemainingPath", RemainingPath});
}

bool AMonster::GetDebugState(FDebugValue& OutState) const
{
    if (!TopMachine.Current) return false;
    // The chain of current states (the top level, then each composite's current sub-state)
    // names the state; the name is built again only when the chain differs from the one it
    // was built for.
    // Past the first empty entry the memo holds only empty ones (every pass that records a
    // chain writes them), so a chain that matched up to its end matches the rest.
    bool bSameChain = true;
    const State* Level = TopMachine.Current;
    for (const State*& Remembered : DebugStateChain)
    {
        if (Remembered != Level) Remembered = Level, bSameChain = false;
        if (Level) Level = Level->GetCurrentSubState();
        else if (bSameChain) break;
    }
    // A chain deeper than the memo (Level still set) is named afresh every time.
    if (!bSameChain || Level) DebugStateName = GetBehaviourStateName();
    // Written into the text OutState holds, when it holds one, so its storage is reused; a
    // caller that fills one value for many monsters mostly holds this very name already.
    if (FString* Text = std::get_if<FString>(&OutState))
    {
        if (*Text != DebugStateName) *Text = DebugStateName;
    }
    else OutState = DebugStateName;
    return true;
}

void AMonster::CheckForErrors(TArray<FString>& OutProblems) const
{
    Super::CheckForErrors(OutProblems);
    if (!PathPlanner) OutProblems.Add("PathPlanner is not set: the monster stands still");
    if (!RunAwaySpot) OutProblems.Add("RunAwaySpot is not set: the monster stands still");
    bool bAnyWanderPoint = false;
    for (int32 Index = 0; Index < WanderPoints.Num(); ++Index)
    {
        if (WanderPoints[Index]) bAnyWanderPoint = true;
        else OutProblems.Add("WanderPoints[" + std::to_string(Index) + "] is empty: choosing it leaves the monster waiting");
    }
    if (!bAnyWanderPoint) OutProblems.Add("WanderPoints holds no point: the monster stands still");
    // Before play the world's player character stands in for the one start of play caches.
    const bool bHasPlayer = HasActorBegunPlay() ? GetPlayer() != nullptr
                                                : Cast<ADuskwardCharacter>(UGameplayStatics::GetPlayerCharacter(this, 0)) != nullptr;
    if (!bHasPlayer) OutProblems.Add("no player character (DuskwardCharacter) in the level: the monster stands still");
}
