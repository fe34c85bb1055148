// The game session: the frame order (start of play at time 0, then per frame: time, due
// script steps, ticks, trace), state events, samples, the player, and replays.
#include "Launch/GameSession.h"
#include "Launch/LaunchTestClasses.h"
#include "Runtime/World.h"
#include "Support/EventRecorder.h"
#include "Support/ProblemText.h"
#include "Support/TempContent.h"

#include <gtest/gtest.h>

namespace
{
// LevelFile stays unset here because Load fills it in. Seconds times Fps gives the number of
// frames: Play(2) runs 120, and Play(1, 50) runs 50.
FSessionOptions Play(double Seconds, int32 Fps = 60, int32 SampleEvery = 0)
{
    FSessionOptions Options;
    Options.Seconds = Seconds;
    Options.FramesPerSecond = Fps;
    Options.SampleEvery = SampleEvery;
    return Options;
}

// Time advances before a frame's work, so frame 0 is already one step in and frame 29 is 30 steps
// in. The step is rounded to float first and multiplied as a double, so that the result can be
// compared exactly with a trace's time.
float FrameTime(int32 Frame, int32 Fps = 60) { return float(double(Frame + 1) * double(1.f / float(Fps))); }

class GameSessionTest : public testing::Test
{
protected:
    // The settings must be on disk before a test calls Load. A test that wants other settings
    // writes the same file again first.
    void SetUp() override { Content.Write("Config/Game.json", R"({"GameMode": "/Script/LaunchTests.LaunchTestGameMode"})"); }

    // Writes the level text to a fixed path, replacing that of an earlier call, and sets LevelFile
    // over whatever the caller gave. A failed load is reported with its problems but still returns
    // null, so a test that goes on to use the session needs its own null check.
    std::unique_ptr<FGameSession> Load(const FString& Level, FSessionOptions Options = {})
    {
        Options.LevelFile = Content.Write("Maps/Test.json", Level);
        std::unique_ptr<FGameSession> Session = FGameSession::Load(Options, Problems);
        EXPECT_NE(Session, nullptr) << Problems.ToString();
        return Session;
    }

    FTempContent Content;
    FLoadProblems Problems;
};

// The steps are out of time order on purpose (0.5 is listed before 0), two of them share 0.5 s,
// and the last sets a mood that Moody already has. The game mode finds the player's place by the
// name "Start".
const FString Level = R"({
  "player": {"properties": {"Stamina": 7}},
  "actors": [
    {"class": "/Script/Engine.PlayerStart", "name": "Start", "location": [10, 20, 30]},
    {"class": "/Script/LaunchTests.LaunchTestActor", "name": "Moody", "location": [1, 2, 3], "properties": {"Drift": [4, 5, 6]}},
    {"class": "/Script/Engine.PostProcessVolume", "name": "Volume",
     "properties": {"Settings": {"bOverride_VignetteIntensity": true, "VignetteIntensity": 0.25}}}
  ],
  "script": [
    {"at": 0.5, "actor": "Moody", "set": "Mood", "value": 2},
    {"at": 0, "actor": "Moody", "set": "Mood", "value": 1},
    {"at": 0.5, "actor": "Player", "move": [0, 0, 500]},
    {"at": 1, "actor": "Moody", "set": "Mood", "value": 2}
  ]
})";

TEST_F(GameSessionTest, AppliesDueStepsAfterTimeAdvancesAndBeforeActorsTick)
{
    std::unique_ptr<FGameSession> Session = Load(Level, Play(2));
    ASSERT_NE(Session, nullptr);
    FEventRecorder Recorder;
    ASSERT_TRUE(Session->Play(Recorder).IsOk());
    EXPECT_EQ(Session->GetFramesRun(), 120);

    const TArray<FJson> Sets = Recorder.Of("set");
    ASSERT_EQ(Sets.Num(), 3);
    // "at": 0 applies in frame 0 (game time one step); "at": 0.5 in the first frame at or after it.
    EXPECT_EQ(Sets[0]["frame"], 0);
    EXPECT_EQ(Sets[0]["value"], 1);
    // Thirty steps of 1/60 s reach 0.5 s, and counting from 0 makes that frame 29. In the same way
    // the step at 1 s falls in frame 59.
    EXPECT_EQ(Sets[1]["frame"], 29);
    EXPECT_EQ(Sets[1]["time"].get<float>(), FrameTime(29));
    EXPECT_EQ(Recorder.Of("move")[0]["frame"], 29) << "same-frame steps apply in file order";
    EXPECT_EQ(Sets[2]["frame"], 59);

    auto* Moody = Cast<ALaunchTestActor>(Session->GetWorld().FindActorByName("Moody"));
    // Moody ticks once a frame, so an index into this list is also a frame number.
    ASSERT_EQ(Moody->MoodsSeenInTick.Num(), 120);
    EXPECT_EQ(Moody->MoodsSeenInTick[0], 1) << "the actor ticks after the frame's steps";
    EXPECT_EQ(Moody->MoodsSeenInTick[28], 1);
    // The step at 0.5 s and this tick share frame 29; if actors ticked before the steps, the value
    // here would still be 1.
    EXPECT_EQ(Moody->MoodsSeenInTick[29], 2);
}

// Moody gets three "set" events but only two states, because the third set leaves the text "Mood
// 2" as it was.
TEST_F(GameSessionTest, WritesAStateWhenItDiffersFromTheLastOneWritten)
{
    std::unique_ptr<FGameSession> Session = Load(Level, Play(2));
    FEventRecorder Recorder;
    ASSERT_TRUE(Session->Play(Recorder).IsOk());
    const TArray<FJson> States = Recorder.Of("state");
    ASSERT_EQ(States.Num(), 2) << "setting the same mood again at 1 s changes nothing";
    // The whole event is compared, so a field added to state events must be added here too. The
    // time is one 60th of a second as a float.
    EXPECT_EQ(States[0], FJson::parse(R"({"frame": 0, "time": 0.016666668, "event": "state", "actor": "Moody", "state": "Mood 1"})"));
    EXPECT_EQ(States[1]["frame"], 29);
    EXPECT_EQ(States[1]["state"], "Mood 2");
}

TEST_F(GameSessionTest, StatesOfSeveralActorsAreComparedEachWithItsOwnLastOne)
{
    // Alpha names no state for a while, so it is watched again after the others; then all
    // three change in one frame, then all are given their moods again.
    std::unique_ptr<FGameSession> Session = Load(R"({
      "actors": [
        {"class": "/Script/LaunchTests.LaunchTestActor", "name": "Alpha", "properties": {"Mood": 1}},
        {"class": "/Script/LaunchTests.LaunchTestActor", "name": "Beta", "properties": {"Mood": 1}},
        {"class": "/Script/LaunchTests.LaunchTestActor", "name": "Gamma", "properties": {"Mood": 2}}
      ],
      "script": [
        {"at": 0.25, "actor": "Alpha", "set": "Mood", "value": -1},
        {"at": 0.5, "actor": "Alpha", "set": "Mood", "value": 1},
        {"at": 0.75, "actor": "Beta", "set": "Mood", "value": 2},
        {"at": 0.75, "actor": "Gamma", "set": "Mood", "value": 1},
        {"at": 0.75, "actor": "Alpha", "set": "Mood", "value": 3},
        {"at": 1, "actor": "Alpha", "set": "Mood", "value": 3},
        {"at": 1, "actor": "Beta", "set": "Mood", "value": 2},
        {"at": 1, "actor": "Gamma", "set": "Mood", "value": 1}
      ]
    })", Play(1.5));
    ASSERT_NE(Session, nullptr);
    FEventRecorder Recorder;
    ASSERT_TRUE(Session->Play(Recorder).IsOk());
    TArray<FString> States;
    for (const FJson& Event : Recorder.Of("state"))
        States.Add(std::to_string(Event["frame"].get<int32>()) + " " + Event["actor"].get<FString>() + " " + Event["state"].get<FString>());
    // Alpha's mood of -1 at 0.25 s gives it no state, and that forgets its last one: "Mood 1" is
    // written again in frame 29 although it was also the last text written. In frame 44 Beta and
    // Gamma swap moods, so a mix-up of their last states would lose a line. The lines of that
    // frame follow the actors' order, not the script's, and the repeats at 1 s add none.
    EXPECT_EQ(States, (TArray<FString>{"0 Alpha Mood 1", "0 Beta Mood 1", "0 Gamma Mood 2", "29 Alpha Mood 1", "44 Alpha Mood 3",
                                       "44 Beta Mood 2", "44 Gamma Mood 1"}));
}

TEST_F(GameSessionTest, AnActorSpawnedInPlaceOfAFreedOneHasItsFirstStateWritten)
{
    // The new actor has the name, the class and the state of the one it replaces, and most
    // often its address too (SameAddress): it is another actor all the same, so its state is
    // written as a first one.
    std::unique_ptr<FGameSession> Session = Load(R"({"actors": [
        {"class": "/Script/LaunchTests.LaunchTestActor", "name": "Moody", "properties": {"Mood": 1}}]})", Play(1));
    ASSERT_NE(Session, nullptr);
    FEventRecorder Recorder;
    ASSERT_TRUE(Session->RunFrame(Recorder).IsOk());
    UWorld& World = Session->GetWorld();
    AActor* Old = World.FindActorByName("Moody");
    ASSERT_NE(Old, nullptr);
    // Taken before Destroy, because Old must not be followed once the actor is freed; the saved
    // address is only compared.
    const void* OldAddress = Old;
    Old->Destroy();
    ASSERT_TRUE(Session->RunFrame(Recorder).IsOk()) << "the actor is freed at the end of this frame";
    FActorSpawnParameters Params;
    Params.Name = "Moody";
    auto* New = Cast<ALaunchTestActor>(World.SpawnActor(ALaunchTestActor::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator, Params));
    ASSERT_NE(New, nullptr);
    // Set between frames, so the first state the session sees on the new actor is the same text
    // that the old one had.
    New->Mood = 1;
    // Whether the address is used again is up to the allocator, so it is noted in the test's
    // report and not checked.
    RecordProperty("SameAddress", static_cast<const void*>(New) == OldAddress ? "yes" : "no");
    ASSERT_TRUE(Session->RunFrame(Recorder).IsOk());
    // This is frame 3, with nothing changed: the new actor's state must be written once, in frame
    // 2, and not again.
    ASSERT_TRUE(Session->RunFrame(Recorder).IsOk());
    TArray<FString> States;
    for (const FJson& Event : Recorder.Of("state")) States.Add(std::to_string(Event["frame"].get<int32>()) + " " + Event["state"].get<FString>());
    EXPECT_EQ(States, (TArray<FString>{"0 Mood 1", "2 Mood 1"}));
}

TEST_F(GameSessionTest, SamplesDescribeEveryActorThroughReflection)
{
    std::unique_ptr<FGameSession> Session = Load(Level, Play(0.5, 60, 10));
    FEventRecorder Recorder;
    ASSERT_TRUE(Session->Play(Recorder).IsOk());
    const TArray<FJson> Samples = Recorder.Of("sample");
    // Half a second is frames 0 to 29, so a sample every 10 frames falls on 0, 10 and 20; the next
    // would be frame 30, which is not played.
    ASSERT_EQ(Samples.Num(), 3);
    EXPECT_EQ(Samples[0]["frame"], 0);
    EXPECT_EQ(Samples[1]["frame"], 10);
    EXPECT_EQ(Samples[2]["frame"], 20);

    const FJson& Actors = Samples[0]["actors"];
    TArray<FString> Names;
    for (const auto& [Name, Actor] : Actors.items()) Names.Add(Name);
    // The game mode and the pawn come after the level's own actors. The comparison relies on the
    // JSON object keeping its keys in the order they were added.
    EXPECT_EQ(Names, (TArray<FString>{"Start", "Moody", "Volume", "LaunchTestGameMode_0", "Player"})) << "spawn order";

    // Mood 1 and one tick show that the sample is taken after the frame's steps and ticks. The
    // velocity is what GetVelocity returns, which is Drift, so the location stays where the level
    // put it.
    EXPECT_EQ(Actors["Moody"], FJson::parse(R"({"class": "LaunchTestActor", "location": [1.0, 2.0, 3.0], "rotation": [0.0, 0.0, 0.0],
        "velocity": [4.0, 5.0, 6.0], "properties": {"InitialLifeSpan": 0.0, "Mood": 1, "Drift": [4.0, 5.0, 6.0]},
        "debug": {"state": "Mood 1", "Ticks": 1}})"));
    // The members of Settings stand directly under "properties" by their own names, not inside a
    // "Settings" object.
    const FJson& Volume = Actors["Volume"]["properties"];
    EXPECT_EQ(Volume["VignetteIntensity"], 0.25) << Volume.dump();
    EXPECT_EQ(Volume["bOverride_VignetteIntensity"], true);
    EXPECT_EQ(Actors["Player"]["properties"]["Stamina"], 7.0) << "the level's player properties";
    EXPECT_EQ(Actors["Player"]["location"], FJson::parse("[10.0, 20.0, 30.0]")) << "at the player start";
}

TEST_F(GameSessionTest, ThePlayersPawnIsPlayerInScriptsAndTraces)
{
    std::unique_ptr<FGameSession> Session = Load(Level, Play(1));
    FEventRecorder Recorder;
    ASSERT_TRUE(Session->Play(Recorder).IsOk());
    ASSERT_NE(Session->GetPlayerPawn(), nullptr);
    // The pawn starts at (10, 20, 30), so ending at exactly (0, 0, 500) shows that a move gives a
    // place in the world and not an offset.
    EXPECT_EQ(Session->GetPlayerPawn()->GetActorLocation(), FVector(0, 0, 500));
    EXPECT_EQ(Recorder.Of("move")[0]["actor"], "Player");
    EXPECT_TRUE(Session->GetNote().empty()) << Session->GetNote();
}

TEST_F(GameSessionTest, WithoutAGameModeThereIsNoPlayer)
{
    // Replaces the settings from SetUp, and so has to come before the first Load.
    Content.Write("Config/Game.json", "{}");
    std::unique_ptr<FGameSession> Session = Load(R"({"actors": [{"class": "/Script/LaunchTests.LaunchTestActor", "name": "Moody"}]})");
    ASSERT_NE(Session, nullptr);
    FEventRecorder Recorder;
    ASSERT_TRUE(Session->Play(Recorder).IsOk());
    EXPECT_EQ(Session->GetPlayerPawn(), nullptr);
    EXPECT_EQ(Session->GetNote(), "the project settings name no game mode: playing without a player");

    // The second load is meant to fail, so it goes around the fixture's Load, which expects a
    // session, and collects its problems in a list of its own.
    FSessionOptions Options;
    Options.LevelFile = Content.Write("Maps/Player.json", R"({"actors": [], "script": [{"at": 0, "actor": "Player", "move": [0, 0, 0]}]})");
    FLoadProblems PlayerProblems;
    EXPECT_EQ(FGameSession::Load(Options, PlayerProblems), nullptr);
    EXPECT_EQ(MessagesWithoutPlaces(PlayerProblems),
              (TArray<FString>{Options.LevelFile + ": script[0]: actor: there is no player: the project settings name no game mode that exists"}));
}

TEST_F(GameSessionTest, AnExtraScriptAppliesAfterTheLevelsOwnSteps)
{
    FSessionOptions Options;
    Options.Seconds = 1;
    Options.ScriptFile = Content.Write("Scripts/Extra.json", R"([{"at": 0, "actor": "Moody", "set": "Mood", "value": 5}])");
    std::unique_ptr<FGameSession> Session = Load(Level, Options);
    FEventRecorder Recorder;
    ASSERT_TRUE(Session->Play(Recorder).IsOk());
    const TArray<FJson> Sets = Recorder.Of("set");
    ASSERT_GE(Sets.Num(), 2);
    // The level's step at 0 s is Sets[0] and the extra one follows it in the same frame, ahead of
    // the level's later steps: the two scripts are merged by time, and the level goes first on a
    // tie.
    EXPECT_EQ(Sets[1]["value"], 5);
    EXPECT_EQ(Sets[1]["frame"], 0);
}

// The life span of 0.25 s ends well before the step at 0.5 s. The file loads, since Brief exists
// then; the name is looked up again when the step is due.
TEST_F(GameSessionTest, AStepWhoseActorIsGoneStopsTheSession)
{
    std::unique_ptr<FGameSession> Session = Load(R"({"actors": [
        {"class": "/Script/LaunchTests.LaunchTestActor", "name": "Brief", "properties": {"InitialLifeSpan": 0.25}}],
        "script": [{"at": 0.5, "actor": "Brief", "set": "Mood", "value": 1}]})", Play(2));
    FEventRecorder Recorder;
    const FStatus Played = Session->Play(Recorder);
    EXPECT_EQ(Played.GetError(), Session->GetLevelFile() + ": script[0]: no actor named \"Brief\" is in the world now");
    // Frames 0 to 28 are complete; frame 29, where the step fails, is not counted.
    EXPECT_EQ(Session->GetFramesRun(), 29);
}

TEST_F(GameSessionTest, ReplaysGiveTheSameEvents)
{
    // Each call loads a new session, so no state carries over. Events are compared as text, which
    // also covers their order, their keys and how numbers are printed.
    auto PlayOnce = [&] {
        std::unique_ptr<FGameSession> Session = Load(Level, Play(1, 50, 5));
        FEventRecorder Recorder;
        EXPECT_TRUE(Session->Play(Recorder).IsOk());
        FString Text;
        for (const FJson& Event : Recorder.Events) Text += Event.dump() + "\n";
        return Text;
    };
    const FString First = PlayOnce();
    // Two empty traces would be equal as well, so this keeps the comparison from passing on
    // nothing.
    EXPECT_FALSE(First.empty());
    EXPECT_EQ(First, PlayOnce());
}

TEST_F(GameSessionTest, StepTimesMatchFrameTimesThatFallAHairShort)
{
    // At 50 frames per second the float step makes frame 24's time 0.49999999, not 0.5.
    std::unique_ptr<FGameSession> Session = Load(Level, Play(1, 50));
    FEventRecorder Recorder;
    ASSERT_TRUE(Session->Play(Recorder).IsOk());
    // Index 1 is the first step at 0.5 s, after the one at 0 s. Comparing the times without a
    // tolerance would put it off to frame 25.
    EXPECT_EQ(Recorder.Of("set")[1]["frame"], 24);
}
} // namespace
