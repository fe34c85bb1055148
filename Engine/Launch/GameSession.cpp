#include "Launch/GameSession.h"
#include "Core/NameSuggestion.h"
#include "Launch/TraceSample.h"
#include "Assets/ConstructorHelpers.h"
#include "Assets/ContentPath.h"
#include "Runtime/GameModeBase.h"
#include "Runtime/World.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <limits>

namespace
{
// Game time is a whole number of float steps, which can fall a hair short of the decimal
// time a script gives ("at": 0.5 at 50 frames per second); far less than any step apart.
constexpr double StepTimeTolerance = 1e-6;

// The most frames a play may have: 2^53, the last whole number a double holds exactly.
constexpr double MaxFrameCount = 9007199254740992.0;

// A recording replays exactly only on the level it was made on, unchanged, at its own step.
void CheckRecordingFits(const FScriptRecording& Recording, const FString& ScriptFile, const FString& LevelFile, int32 FramesPerSecond,
                        FLoadProblems& Problems)
{
    const float Step = 1.f / float(FramesPerSecond);
    if (Recording.Step != Step)
    {
        const double RecordedRate = 1.0 / double(Recording.Step);
        char Text[160];
        std::snprintf(Text, sizeof(Text), "the play was recorded at %.0f frames per second and replays only at that rate; this run plays at %d (give --fps %.0f)",
                      RecordedRate, FramesPerSecond, RecordedRate);
        Problems.Add(ScriptFile, "step", Text);
    }
    const TResult<FString> Digest = FScriptRecording::DigestFile(LevelFile);
    if (!Digest) return Problems.Add(ScriptFile, "levelDigest", "the level " + LevelFile + " " + Digest.GetError());
    if (*Digest != Recording.LevelDigest)
        Problems.Add(ScriptFile, "levelDigest",
                     "the play was recorded on " + Recording.Level + " as it was then; " + LevelFile +
                         " is not that file any more (changed since, or another level), so the replay would not play the same");
}
/// The game mode's class default, when the settings name a game mode.
const AGameModeBase* GetGameModeDefaults(const FGameSettings& Settings)
{
    return Settings.GameModeClass ? Cast<AGameModeBase>(Settings.GameModeClass->GetDefaultObject()) : nullptr;
}

/// Whether the game mode names no pawn class because its constructor could not find it.
bool IsPawnClassRefused(const FGameSettings& Settings)
{
    const AGameModeBase* GameMode = GetGameModeDefaults(Settings);
    if (!GameMode || GameMode->DefaultPawnClass) return false;
    FLoadProblems Found;
    ConstructorHelpers::AddFailuresOf(Settings.GameModeClass, Found);
    return Found.HasErrors();
}

// What the classes a play uses could not find in their constructors (a broken player
// Blueprint, a missing texture) is the play's problem, each naming the file at fault: the game
// mode, the HUD and pawn it names, the level's player and every class the level places.
void AddFinderFailures(const FGameSettings& Settings, const FLevel* Level, FLoadProblems& Problems)
{
    TArray<const UClass*> Used;
    const auto Use = [&Used](const UClass* Class) {
        if (Class && !Used.Contains(Class)) Used.Add(Class);
    };
    Use(Settings.GameModeClass);
    if (const AGameModeBase* GameMode = GetGameModeDefaults(Settings))
    {
        Use(GameMode->HUDClass);
        Use(GameMode->DefaultPawnClass);
    }
    if (Level)
    {
        if (Level->Player) Use(Level->Player->Class);
        for (const FLevelActor& Actor : Level->Actors) Use(Actor.Class);
    }
    for (const UClass* Class : Used) ConstructorHelpers::AddFailuresOf(Class, Problems);
}
/// Whether two debug values are equal, with the usual case (two state names) compared
/// without a visit of the variant.
bool SameDebugValue(const FDebugValue& A, const FDebugValue& B)
{
    const FString* TextA = std::get_if<FString>(&A);
    const FString* TextB = std::get_if<FString>(&B);
    if (TextA && TextB) return *TextA == *TextB;
    return A == B;
}
} // namespace

class FGameSession::FRunContext : public FScriptRunContext
{
public:
    explicit FRunContext(FGameSession& InSession) : Session(InSession) {}
    UWorld& GetWorld() const override { return *Session.World; }
    AActor* FindActor(const FString& Name) const override
    {
        if (Name == FScriptNames::PlayerName) return Session.Pawn.Get();
        return Session.World->FindActorByName(FName(Name));
    }
    FString GetTraceName(const AActor& Actor) const override { return Session.GetTraceName(Actor); }

private:
    FGameSession& Session;
};

FString FGameSession::FindCompanionScript(const FString& LevelFile)
{
    const FString Extension = ".json";
    if (!LevelFile.ends_with(Extension)) return {};
    const FString Companion = LevelFile.substr(0, LevelFile.size() - Extension.size()) + ".script.json";
    // A companion that is there but cannot be read (a folder, a pipe, a link to a device) is
    // played, so that reading it says why, rather than silently left out.
    std::error_code Error;
    return std::filesystem::exists(std::filesystem::symlink_status(Companion, Error)) ? Companion : FString();
}

FString FGameSession::GetDefaultLevelFile() { return FContentPath::GetContentRoot() + "/Maps/Default.json"; }

FGameSession::FGameSession(FSessionOptions InOptions, FGameSettings InSettings, FLevel InLevel)
    : Options(std::move(InOptions)), Settings(std::move(InSettings)), Level(std::move(InLevel))
{
    FrameCount = std::llround(Options.Seconds * double(Options.FramesPerSecond));
    World = UWorld::CreateWorld(1.f / float(Options.FramesPerSecond));
    RunContext = std::make_unique<FRunContext>(*this);
}

FGameSession::~FGameSession() = default;

std::unique_ptr<FGameSession> FGameSession::Load(const FSessionOptions& Options, FLoadProblems& Problems)
{
    FLoadProblems Found;
    if (Options.FramesPerSecond < 1 || Options.FramesPerSecond > 1000) Found.AddMessage("--fps: the frame rate must be from 1 to 1000");
    if (!std::isfinite(Options.Seconds) || Options.Seconds < 0.0) Found.AddMessage("--seconds: the play time must be 0 or more");
    else if (Options.FramesPerSecond >= 1 && Options.Seconds * double(Options.FramesPerSecond) > MaxFrameCount)
    {
        // Past this a double no longer counts frames one by one (and a frame count past the
        // largest integer used to come out as 0 frames, a play that ended at once).
        char Message[128];
        std::snprintf(Message, sizeof Message, "--seconds: at %d frames per second a play lasts at most %.0f s", Options.FramesPerSecond,
                      std::floor(MaxFrameCount / double(Options.FramesPerSecond)));
        Found.AddMessage(Message);
    }
    if (Options.SampleEvery < 0) Found.AddMessage("--sample: the sample interval must be at least 1");
    FGameSettings Settings = FProjectSettings::LoadGameSettings(Found);

    FLevelLoadOptions LevelOptions = FLevelLoader::OptionsFor(Settings);
    LevelOptions.bPawnClassRefused = !Options.bLevelOnly && IsPawnClassRefused(Settings);
    const FString LevelFile = Options.LevelFile.empty() ? GetDefaultLevelFile() : Options.LevelFile;
    std::optional<FLevel> Level = FLevelLoader::Load(LevelFile, LevelOptions, Found);
    if (!Options.bLevelOnly) AddFinderFailures(Settings, Level ? &*Level : nullptr, Found);

    // Without --script a level plays its companion script, when it has one: the file beside
    // it named like it with ".script.json" (Maps/Default.json plays Maps/Default.script.json).
    FSessionOptions Effective = Options;
    Effective.LevelFile = LevelFile;
    if (Effective.ScriptFile.empty() && Options.bPlayCompanionScript && !Options.bLevelOnly)
        Effective.ScriptFile = FindCompanionScript(LevelFile);
    TArray<FScriptEntry> Extra;
    std::optional<FScriptRecording> Recording;
    if (Level && !Effective.ScriptFile.empty())
        if (std::optional<FScriptFileContents> Contents = ReadScriptFileContents(Effective.ScriptFile, Found))
        {
            Extra = ParseScript(*Contents->Steps, Effective.ScriptFile, Level->Names, Found, Contents->Document.get());
            Recording = std::move(Contents->Recording);
            if (Recording) CheckRecordingFits(*Recording, Effective.ScriptFile, LevelFile, Options.FramesPerSecond, Found);
        }
    Problems.Append(Found);
    if (!Found.IsEmpty() || !Level) return nullptr;

    std::unique_ptr<FGameSession> Session(new FGameSession(Effective, Settings, std::move(*Level)));
    Session->Script = Session->Level.Script;
    for (FScriptEntry& Entry : Extra) Session->Script.Add(std::move(Entry));
    Session->Applied.assign(size_t(Session->Script.Num()), false);
    Session->Recording = std::move(Recording);
    if (Session->Recording && !Options.bSecondsGiven) Session->FrameCount = Session->Recording->EndFrame;
    if (Options.bLevelOnly) return Session;
    if (!Settings.GameModeClass)
        Session->Note = Settings.GameModePath.empty() ? "the project settings name no game mode: playing without a player"
                                                      : "game mode " + Settings.GameModePath + " does not exist: playing without a player";
    else if (!Session->Level.Names.Find(FScriptNames::PlayerName))
        Session->Note = "the game mode names no pawn class: playing without a player";
    return Session;
}

FStatus FGameSession::QueueScriptSteps(const FJson& Steps, const FString& Origin)
{
    FLoadProblems Problems;
    TArray<FScriptEntry> Entries = ParseScript(Steps, Origin, Level.Names, Problems);
    if (!Problems.IsEmpty()) return FError{Problems.ToString()};
    for (FScriptEntry& Entry : Entries)
    {
        NextStepAt = std::min(NextStepAt, Entry.At);
        Script.Add(std::move(Entry));
        Applied.push_back(false);
    }
    return {};
}

FString FGameSession::GetTraceName(const AActor& Actor) const
{
    return &Actor == Pawn.Get() ? FScriptNames::PlayerName : Actor.GetName();
}

void FGameSession::CheckSampleFilter(FLoadProblems& Problems) const
{
    // What a sample can hold: the live actors and what they describe, and the actors the
    // script spawns later with what their classes' defaults hold.
    TArray<FString> ActorNames;
    TMap<FString, TArray<FString>> ValueNames;
    auto AddKeys = [](TArray<FString>& To, const FJson& Object) {
        for (auto It = Object.begin(); It != Object.end(); ++It) To.AddUnique(It.key());
    };
    for (const AActor* Actor : World->GetActors())
    {
        const FString Name = GetTraceName(*Actor);
        const FJson Described = FTraceSample::DescribeActor(*Actor);
        ActorNames.AddUnique(Name);
        AddKeys(ValueNames[Name], Described["properties"]);
        AddKeys(ValueNames[Name], Described["debug"]);
    }
    for (const auto& [Name, Class] : Level.Names.List())
    {
        if (ValueNames.Find(Name) || !Class) continue;
        ActorNames.AddUnique(Name);
        if (const UObject* Defaults = Class->GetDefaultObject()) AddKeys(ValueNames[Name], FTraceSample::DescribeProperties(*Defaults));
    }

    for (const FString& Name : Options.SampleActors)
        if (!ValueNames.Find(Name))
            Problems.Add(Level.File, "--only", "no actor is named \"" + Name + "\"" + FNameSuggestion::DidYouMean(Name, ActorNames));
    TArray<FString> Known;
    for (const auto& [Name, Values] : ValueNames)
        if (Options.SampleActors.empty() || std::find(Options.SampleActors.begin(), Options.SampleActors.end(), Name) != Options.SampleActors.end())
            for (const FString& Value : Values) Known.AddUnique(Value);
    const FString Whose = Options.SampleActors.empty() ? FString("no actor") : FString("no sampled actor");
    for (const FString& Name : Options.SampleProperties)
        if (std::find(Known.begin(), Known.end(), Name) == Known.end())
            Problems.Add(Level.File, "--props", Whose + " has a property or debug value named \"" + Name + "\"" + FNameSuggestion::DidYouMean(Name, Known));
}

FStatus FGameSession::Spawn()
{
    if (bSpawned) return {};
    bSpawned = true;
    TResult<TArray<AActor*>> Spawned = FLevelLoader::Spawn(*World, Level);
    if (!Spawned) return FError{Spawned.GetError()};
    for (AActor* Actor : *Spawned) LevelActors.Add(Actor);

    if (Settings.GameModeClass && !Options.bLevelOnly)
    {
        auto* GameMode = Cast<AGameModeBase>(World->SpawnActor(Settings.GameModeClass, FVector::ZeroVector, FRotator::ZeroRotator));
        if (!GameMode) return FError{"the game mode " + Settings.GameModeClass->GetName() + " could not be spawned"};
        World->SetAuthGameMode(GameMode);
        const bool bWantsPlayer = Level.Names.Find(FScriptNames::PlayerName).IsOk();
        if (bWantsPlayer)
        {
            UClass* Override = Level.Player ? Level.Player->Class : nullptr;
            const TArray<FPropertyAssignment> NoProperties;
            const TArray<FPropertyAssignment>& Properties = Level.Player ? Level.Player->Properties : NoProperties;
            UWorld* PlayWorld = World.get();
            TResult<AActor*> Player = GameMode->StartPlayer(Override, [&](AActor& NewPawn) {
                return ApplyPropertyAssignments(Properties, &NewPawn, [PlayWorld](const FString& Name) -> UObject* {
                    return PlayWorld->FindActorByName(FName(Name));
                });
            });
            if (!Player) return FError{Level.File + ": player: " + Player.GetError()};
            Pawn = *Player;
        }
    }
    return {};
}

FStatus FGameSession::Start()
{
    if (bStarted) return {};
    FStatus Spawned = Spawn();
    if (!Spawned) return Spawned;
    bStarted = true;
    World->BeginPlay();
    return {};
}

void FGameSession::CheckActors(FLoadProblems& Problems) const
{
    for (int32 Index = 0; Index < LevelActors.Num(); ++Index)
    {
        const AActor* Actor = LevelActors[Index].Get();
        if (!Actor) continue;
        TArray<FString> Found;
        Actor->CheckForErrors(Found);
        const FString Where = "actors[" + std::to_string(Level.Actors[Index].Index) + "] \"" + Actor->GetName() + "\"";
        for (const FString& What : Found) Problems.Error(Level.File, Level.Actors[Index].Place, Where + ": " + What);
    }
}

FJson FGameSession::MakeEvent(const char* Event) const
{
    FJson Out = FJson::object();
    Out["frame"] = FramesRun;
    Out["time"] = FContentJson::Float(World->GetTimeSeconds());
    Out["event"] = Event;
    return Out;
}

void FGameSession::ApplyDueSteps(TArray<FJson>& Events, FStatus& Failure)
{
    const double Now = World->GetTimeSecondsDouble();
    // Most frames have nothing due: the earliest time of a step not yet applied says so.
    if (NextStepAt > Now + StepTimeTolerance) return;
    NextStepAt = std::numeric_limits<double>::infinity();
    for (int32 Index = 0; Index < Script.Num(); ++Index)
    {
        const FScriptEntry& Entry = Script[Index];
        if (Applied[size_t(Index)]) continue;
        if (Entry.At > Now + StepTimeTolerance)
        {
            NextStepAt = std::min(NextStepAt, Entry.At);
            continue;
        }
        Applied[size_t(Index)] = true;
        FJson Event = MakeEvent(Entry.Verb.c_str());
        FStatus Status = Entry.Step->Apply(*RunContext, Event);
        if (!Status)
        {
            Failure = FError{Entry.File + ": " + Entry.GetWhere() + ": " + Status.GetError()};
            return;
        }
        Events.Add(std::move(Event));
    }
}

void FGameSession::ReportStateChanges(FSessionListener& Listener)
{
    // Compared at the end of the frame, in spawn order; actors that are gone, or that name
    // no state this frame, are forgotten, so their next state is written again. Only the
    // actors whose class reports a state can name one.
    ++StateCheck;
    // The watches are mostly in the order the actors come in, so each search starts just
    // after the entry the last one found: a crowd costs one look per actor, not one per pair.
    int32 Next = 0;
    // One value is filled again for each actor: a state name written into the text it
    // already holds reuses its storage, so a frame in which no state changes allocates nothing.
    FDebugValue& State = StateScratch;
    for (const AActor* Actor : World->GetActorsReportingState())
    {
        if (Actor->IsPendingKill() || !Actor->GetDebugState(State)) continue;
        FStateWatch* Watch = nullptr;
        // The address finds the entry cheaply; the spawn serial confirms it is still this
        // actor and not a new one at the same address. At most one entry is this actor.
        const uint64 Serial = UWorld::GetSpawnSerial(*Actor);
        const int32 Count = LastStates.Num();
        for (int32 Look = 0; Look < Count; ++Look)
        {
            // (Next + Look) modulo Count, as Next is at most Count.
            const int32 Index = Next + Look < Count ? Next + Look : Next + Look - Count;
            FStateWatch& Entry = LastStates[Index];
            if (Entry.Address == Actor && Entry.SpawnSerial == Serial)
            {
                Watch = &Entry;
                Next = Index + 1;
                break;
            }
        }
        if (Watch && SameDebugValue(Watch->State, State))
        {
            Watch->LastCheck = StateCheck;
            continue;
        }
        FJson Event = MakeEvent("state");
        Event["actor"] = GetTraceName(*Actor);
        Event["state"] = FTraceSample::DebugValueToJson(State);
        Listener.OnEvent(Event);
        if (!Watch) Watch = &LastStates.Emplace_GetRef(FStateWatch{Actor, Serial, {}, 0});
        // Swapped, not moved: the scratch value keeps a buffer for the next actor's name.
        std::swap(Watch->State, State);
        Watch->LastCheck = StateCheck;
    }
    std::erase_if(LastStates, [this](const FStateWatch& Entry) { return Entry.LastCheck != StateCheck; });
}

void FGameSession::ReportEndOfMatch(FSessionListener& Listener)
{
    if (bEnded) return;
    // Asked every frame: the answer of the class check is kept for the class it was made for.
    AActor* GameModeActor = World->GetAuthGameMode();
    if (!GameModeActor) return;
    if (GameModeActor->GetClass() != GameModeClass)
    {
        GameModeClass = GameModeActor->GetClass();
        bGameModeClassPasses = GameModeActor->IsA<AGameModeBase>();
    }
    const auto* GameMode = bGameModeClassPasses ? static_cast<const AGameModeBase*>(GameModeActor) : nullptr;
    if (!GameMode || !GameMode->HasMatchEnded()) return;
    bEnded = true;
    const AActor* Subject = GameMode->GetEndSubject();
    FJson Event = MakeEvent("end");
    if (Subject) Event["actor"] = GetTraceName(*Subject);
    Event["outcome"] = GameMode->GetEndOutcome();
    Ending = (Subject ? GetTraceName(*Subject) + " " : FString()) + GameMode->GetEndOutcome();
    Listener.OnEvent(Event);
}

FStatus FGameSession::RunFrame(FSessionListener& Listener)
{
    if (!bStarted)
    {
        FStatus Started = Start();
        if (!Started) return Started;
    }
    TArray<FJson> StepEvents;
    FStatus Failure;
    // One pointer besides the session: the callback fits in the function object itself, so
    // a frame allocates nothing for it.
    struct FDueSteps
    {
        TArray<FJson>& Events;
        FStatus& Failure;
    } DueSteps{StepEvents, Failure};
    World->Tick([this, Due = &DueSteps](UWorld&) { ApplyDueSteps(Due->Events, Due->Failure); });
    for (const FJson& Event : StepEvents) Listener.OnEvent(Event);
    if (!Failure) return Failure;

    ReportStateChanges(Listener);
    if (Options.SampleEvery > 0 && FramesRun % Options.SampleEvery == 0)
    {
        FJson Event = MakeEvent("sample");
        Event["actors"] = FTraceSample::DescribeActors(*World, [this](const AActor& Actor) { return GetTraceName(Actor); },
                                                       Options.SampleActors, Options.SampleProperties);
        Listener.OnEvent(Event);
    }
    ReportEndOfMatch(Listener);
    ++FramesRun;
    return {};
}

FStatus FGameSession::Play(FSessionListener& Listener, const std::function<void()>& AfterFrame)
{
    FStatus Started = Start();
    if (!Started) return Started;
    while (FramesRun < FrameCount && !bEnded)
    {
        FStatus Frame = RunFrame(Listener);
        if (AfterFrame) AfterFrame();
        if (!Frame) return Frame;
    }
    return {};
}
