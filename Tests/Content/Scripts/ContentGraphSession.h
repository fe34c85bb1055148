#pragma once
// FContentGraphSession: one of the content test levels (Tests/Levels/Content) loaded as the
// game loads it, with the shipped Blueprints and their content graphs. A test places actors
// after they spawn and before play starts, steps frames, and reads and writes reflected
// values by name, as content does.
#include "CoreUObject/PropertyAccess.h"
#include "Launch/GameSession.h"
#include "Runtime/GameFramework/PlayerController.h"
#include "Runtime/World.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <memory>

class FContentGraphSession
{
public:
    /// Loads Tests/Levels/Content/<Name>.json and spawns it, without starting play.
    explicit FContentGraphSession(const char* Name, double Seconds = 60.0, const FString& ScriptFile = {}, int32 FramesPerSecond = 60)
    {
        FSessionOptions Options;
        Options.LevelFile = LevelFile(Name);
        Options.Seconds = Seconds;
        Options.ScriptFile = ScriptFile;
        Options.FramesPerSecond = FramesPerSecond;
        FLoadProblems Problems;
        Session = FGameSession::Load(Options, Problems);
        EXPECT_TRUE(Problems.IsEmpty()) << Problems.ToString();
        if (Session)
        {
            EXPECT_TRUE(Session->Spawn());
        }
    }

    static FString LevelFile(const char* Name) { return FString(DUSKWARD_SOURCE_DIR) + "/Tests/Levels/Content/" + Name + ".json"; }

    bool IsReady() const { return Session && Session->GetPlayerPawn(); }
    UWorld& World() const { return Session->GetWorld(); }
    AActor* Player() const { return Session->GetPlayerPawn(); }
    AActor* Find(const char* Name) const { return Session->GetWorld().FindActorByName(Name); }
    APlayerController* Controller() const { return Cast<APlayerController>(World().GetPlayerController(0)); }

    /// Teleports an actor (before play: where it starts).
    static void Place(AActor* Actor, const FVector& Location, float Yaw = 0.f)
    {
        ASSERT_NE(Actor, nullptr);
        Actor->SetActorLocationAndRotation(Location, FRotator(0.f, Yaw, 0.f));
    }
    /// Turns the player's view (and so the player) to Yaw, level.
    void Aim(float Yaw, float Pitch = 0.f) const { Controller()->SetControlRotation(FRotator(Pitch, Yaw, 0.f)); }

    /// Start of play for every actor.
    void Start() { ASSERT_TRUE(Session->Start()); }
    /// Runs frames (starting play first if needed).
    void Step(int32 Frames = 1)
    {
        for (int32 Frame = 0; Frame < Frames; ++Frame) ASSERT_TRUE(Session->RunFrame(Recorder));
    }
    /// Presses or releases the key of an input action, as the "input" script step does.
    void Input(const char* Action, bool bPressed) { ASSERT_TRUE(Controller()->GetPlayerInput().SetActionPressed(Action, bPressed)); }

    static float GetFloat(const AActor* Actor, const char* Name)
    {
        TResult<float> Value = GetPropertyValueAs<float>(Actor, Name);
        EXPECT_TRUE(Value) << Name;
        return Value ? *Value : -1.f;
    }
    static bool GetBool(const AActor* Actor, const char* Name)
    {
        TResult<bool> Value = GetPropertyValueAs<bool>(Actor, Name);
        EXPECT_TRUE(Value) << Name;
        return Value && *Value;
    }
    static void Set(AActor* Actor, const char* Name, const FPropertyValue& Value) { ASSERT_TRUE(SetPropertyValue(Actor, Name, Value)); }

    /// The monster's full behaviour state name, from its debug description ("" before play).
    static FString StateOf(const AActor* Actor)
    {
        FDebugValue State;
        return Actor->FindStateInDescription(State) ? std::get<FString>(State) : FString();
    }

    std::unique_ptr<FGameSession> Session;
    FEventRecorder Recorder;
};
