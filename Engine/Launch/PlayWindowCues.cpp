/*
 * Turns game events and frame-by-frame observation into a queue of sound cues. OnEvent only notes
 * the name of an actor that begins a chase; Observe finds that actor's place, compares the
 * player's health and light with the readings kept from before, and adds up the distance walked.
 * TakeCues hands the queue over and empties it, while Reset drops the kept readings so that a new
 * play is not compared with the old one. Place keeps no state.
 */
#include "Launch/PlayWindowCues.h"
#include "Runtime/World.h"

#include <algorithm>
#include <cmath>

namespace
{
/// "Agro::Run to Player" belongs to "Agro"; a state without "::" to itself.
FString TopState(const FString& State) { return State.substr(0, State.find("::")); }
} // namespace

void FPlayWindowCues::OnEvent(const FJson& Event)
{
    if (Event.value("event", "") != "state" || !Event.contains("actor") || !Event["state"].is_string()) return;
    const FString Actor = Event["actor"].get<FString>();
    const FString State = Event["state"].get<FString>();
    // An actor heard of for the first time gets an empty entry, which counts as coming from
    // outside a chase. Last refers to the entry itself, so it must be compared before it is
    // overwritten.
    FString& Last = LastStates.FindOrAdd(Actor);
    const bool bChase = std::find(Settings.ChaseStates.begin(), Settings.ChaseStates.end(), State) != Settings.ChaseStates.end();
    // Running at the player again after a hit is the same chase: only a new one cries.
    if (bChase && (Last.empty() || TopState(Last) != TopState(State))) PendingCries.Add(Actor);
    Last = State;
}

void FPlayWindowCues::Observe(const FGameSession& Session, float DeltaSeconds)
{
    for (const FString& Name : PendingCries)
        if (const AActor* Monster = Session.GetWorld().FindActorByName(FName(Name))) Cues.Add({EGameSound::MonsterCry, Monster->GetActorLocation()});
    // Names whose actor was not found are dropped too, so no cry is left over for a later frame.
    PendingCries.clear();

    const AActor* Pawn = Session.GetPlayerPawn();
    if (!Pawn) return;
    const FVector Where = Pawn->GetActorLocation();
    const FVector Velocity = Pawn->GetVelocity();
    const float Speed = Velocity.Size2D();
    // On the ground and moving: a step every stride (none while jumping or falling).
    if (Speed > 10.f && std::fabs(Velocity.Z) < 1.f)
    {
        const bool bRunning = Speed > RunningSpeed;
        // At 300 units per second and frames of 0.1 s this grows by 30, so every fourth frame
        // makes a step. Standing still sets it to half a walking stride: the first step then
        // sounds after 60 units.
        Walked += Speed * DeltaSeconds;
        const float Stride = bRunning ? RunStride : WalkStride;
        if (Walked >= Stride)
        {
            Walked -= Stride;
            Cues.Add({bRunning ? EGameSound::SprintStep : EGameSound::Footstep, Where});
        }
    }
    else Walked = WalkStride * 0.5f;

    const FPlayerVitals Vitals = FPlayerVitals::Read(*Pawn, Settings);
    // Both readings must exist, so the first one after a Reset only sets the baseline.
    if (Vitals.Health && LastHealth && *Vitals.Health < *LastHealth) Cues.Add({EGameSound::Hit, Where});
    LastHealth = Vitals.Health;
    if (Vitals.LightOn && LastLightOn && *Vitals.LightOn != *LastLightOn)
        Cues.Add({*Vitals.LightOn ? EGameSound::LightOn : EGameSound::LightOff, Where});
    LastLightOn = Vitals.LightOn;
}

TArray<FSoundCue> FPlayWindowCues::TakeCues()
{
    TArray<FSoundCue> Out = std::move(Cues);
    // A moved-from array has no promised content; clearing makes it surely empty.
    Cues.clear();
    return Out;
}

void FPlayWindowCues::Reset()
{
    LastStates.clear();
    PendingCries.clear();
    Cues.clear();
    Walked = 0.f;
    LastHealth.reset();
    LastLightOn.reset();
}

void FPlayWindowCues::Place(const FVector& Source, const FVector& ViewLocation, const FRotator& ViewRotation, float& OutPan, float& OutVolume)
{
    const FVector Offset = Source - ViewLocation;
    const float Distance = Offset.Size();
    // Full at distance 0, half at 800, a quarter at 2400.
    OutVolume = 1.f / (1.f + Distance / 800.f);
    const float Horizontal = Offset.Size2D();
    // A source straight above or below has no side, and the division further down would be by
    // almost zero.
    if (Horizontal < 1.f)
    {
        OutPan = 0.f;
        return;
    }
    // The view's right is its forward turned a quarter to the right: (-sin yaw, cos yaw).
    const float Yaw = ViewRotation.Yaw * 3.14159265f / 180.f;
    // With yaw 0, an offset of (0, 100) gives 1, fully right.
    OutPan = std::clamp((Offset.X * -std::sin(Yaw) + Offset.Y * std::cos(Yaw)) / Horizontal, -1.f, 1.f);
}
