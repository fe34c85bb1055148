#pragma once
// FGameSession: one headless play of a level. Loading reads the project settings, the level
// and any extra script, and checks all of it; nothing is spawned unless everything is sound.
// Playing follows the engine's frame order: the level's actors spawn, the game mode (when
// the settings name one that exists) spawns and possesses the player's pawn, start of play
// runs at game time 0, then each frame advances game time, applies the script steps that
// are due, ticks actors, steps physics, frees destroyed actors, and reports its trace events.
#include "Assets/LevelLoader.h"
#include "Assets/ProjectSettings.h"
#include "Assets/ScriptRecording.h"
#include "Runtime/Actor.h"

#include <functional>
#include <memory>

class UWorld;

struct FSessionOptions
{
    /// The level file; empty plays <content root>/Maps/Default.json.
    FString LevelFile;
    /// Game seconds to play; the session runs round(Seconds x FramesPerSecond) frames.
    double Seconds = 60.0;
    /// Whether Seconds was chosen by the caller. A recording given as the script plays its own
    /// length (its "endFrame") unless it was.
    bool bSecondsGiven = false;
    int32 FramesPerSecond = 60;
    /// Further script steps, applied after the level's own in file order: a JSON array of
    /// steps or a recording (Assets/ScriptRecording.h), which must have been made on this
    /// level, unchanged, at this frame rate. Empty plays the level's companion script, if it
    /// has one (FindCompanionScript).
    FString ScriptFile;
    /// With N > 0, a "sample" event at the end of frames 0, N, 2N, ...
    int32 SampleEvery = 0;
    /// The actors a sample lists, by trace name; empty lists every actor.
    TArray<FString> SampleActors;
    /// The properties and debug values a sample lists of each actor, by name; empty lists all.
    TArray<FString> SampleProperties;
    /// Without ScriptFile, whether the level's companion script plays (the window's player
    /// plays instead of it).
    bool bPlayCompanionScript = true;
    /// The level alone, for tools that look at a level without playing it (`duskward
    /// path`): no script is read, and spawning places the level's actors but no game mode
    /// or player.
    bool bLevelOnly = false;
};

/// Receives the session's trace events, one JSON object each, in order.
class FSessionListener
{
public:
    virtual ~FSessionListener() = default;
    virtual void OnEvent(const FJson& Event) = 0;
};

class FGameSession
{
public:
    /// The default level: <content root>/Maps/Default.json.
    static FString GetDefaultLevelFile();
    /// The script that plays with a level when no other is given: "X.script.json" beside
    /// "X.json", or empty when there is no such file.
    static FString FindCompanionScript(const FString& LevelFile);

    /// Reads and checks everything the session plays; none with every problem reported.
    static std::unique_ptr<FGameSession> Load(const FSessionOptions& Options, FLoadProblems& Problems);
    ~FGameSession();

    /// Spawns the level's actors, the game mode and the player's pawn (the actors alone with
    /// bLevelOnly), without starting play.
    /// A failure (the game mode could not start the player) means the session cannot play.
    FStatus Spawn();
    /// Spawn (if needed), then start of play for every actor at game time 0.
    FStatus Start();
    /// After Spawn: the set-up problems the level's actors report of themselves
    /// (AActor::CheckForErrors), each at the actor's place: "FILE:LINE:COL: error: actors[i] \"Name\": WHAT".
    void CheckActors(FLoadProblems& Problems) const;
    /// Runs one frame and reports its events. A script step that cannot be applied (its
    /// actor is gone) fails the frame: "FILE: script[i]: WHAT"; the session should stop.
    FStatus RunFrame(FSessionListener& Listener);
    /// Start (if needed), then every frame; stops at the first failure. AfterFrame, when
    /// given, runs after every frame, the failed one included.
    FStatus Play(FSessionListener& Listener, const std::function<void()>& AfterFrame = {});

    /// Whether a content rule ended the match (the player died, say): the play stops after
    /// the frame in which it did, which reports an "end" event ({"actor", "outcome"}).
    bool HasEnded() const { return bEnded; }
    /// How the match ended, as the timeline says it ("Player dies"); empty while it goes on.
    const FString& GetEnding() const { return Ending; }

    /// Adds steps (a JSON array, as in a script file) after every step already queued; each
    /// applies at the first frame whose game time is at or after its "at", exactly as if the
    /// script had held it (the window feeds its player's input so). Problems name Origin.
    FStatus QueueScriptSteps(const FJson& Steps, const FString& Origin);

    int64 GetFrameCount() const { return FrameCount; }
    int64 GetFramesRun() const { return FramesRun; }
    /// The options as played: LevelFile names the level file even when the default was asked
    /// for, and ScriptFile the companion script when one plays.
    const FSessionOptions& GetOptions() const { return Options; }
    const FString& GetLevelFile() const { return Options.LevelFile; }
    /// Every name a script step may use: the level's actors, "Player", the script's spawns.
    const FScriptNames& GetScriptNames() const { return Level.Names; }
    /// After Start: whether the names of SampleActors and SampleProperties are ones a sample
    /// can hold; each that is not is a problem, with the nearest known name when one is close.
    void CheckSampleFilter(FLoadProblems& Problems) const;
    /// The checked level as loaded.
    const FLevel& GetLevel() const { return Level; }
    /// Every script step the session plays: the level's, then the script file's.
    const TArray<FScriptEntry>& GetScript() const { return Script; }
    /// What the script file was recorded with, when it is a recording.
    const std::optional<FScriptRecording>& GetRecording() const { return Recording; }
    /// Why the session plays without a player, or empty when it has one (or none was due).
    const FString& GetNote() const { return Note; }
    UWorld& GetWorld() const { return *World; }
    /// The player's pawn, or none.
    AActor* GetPlayerPawn() const { return Pawn.Get(); }
    /// The name traces and scripts use for an actor: "Player" for the player's pawn.
    FString GetTraceName(const AActor& Actor) const;

private:
    class FRunContext;
    FGameSession(FSessionOptions InOptions, FGameSettings InSettings, FLevel InLevel);
    FJson MakeEvent(const char* Event) const;
    void ApplyDueSteps(TArray<FJson>& Events, FStatus& Failure);
    void ReportStateChanges(FSessionListener& Listener);
    void ReportEndOfMatch(FSessionListener& Listener);

    FSessionOptions Options;
    FGameSettings Settings;
    FLevel Level;
    /// The level's script, then the extra script's steps, in file order.
    TArray<FScriptEntry> Script;
    std::optional<FScriptRecording> Recording;
    TArray<bool> Applied;
    /// The earliest time of a step not yet applied (0 until the first frame looks).
    double NextStepAt = 0.0;
    FString Note;
    TObjectOwner<UWorld> World;
    TWeakObjectPtr<AActor> Pawn;
    std::unique_ptr<FRunContext> RunContext;
    /// The last "state" written for each actor that names one.
    struct FStateWatch
    {
        const AActor* Address = nullptr;
        /// UWorld::GetSpawnSerial of the actor: a later actor at the same address has another.
        uint64 SpawnSerial = 0;
        FDebugValue State;
        int64 LastCheck = 0;
    };
    TArray<FStateWatch> LastStates;
    /// Filled by each actor's GetDebugState in turn; kept so its text storage is reused.
    FDebugValue StateScratch;
    int64 StateCheck = 0;
    /// The class of the world's game mode when the end of the match was last looked for, and
    /// whether it is a game mode class (an object never changes its class).
    const UClass* GameModeClass = nullptr;
    bool bGameModeClassPasses = false;
    int64 FrameCount = 0;
    int64 FramesRun = 0;
    TArray<TWeakObjectPtr<AActor>> LevelActors;
    bool bSpawned = false;
    bool bStarted = false;
    bool bEnded = false;
    FString Ending;
};
