// What `duskward run` tells about a play beyond the trace: hits with health, crates pushed,
// the tracks and the level's shapes for the map, its settings file, and --map itself.
#include "Launch/DuskwardProcess.h"
#include "Launch/PlayRecorder.h"
#include "Launch/TraceWriter.h"
#include "Support/EventRecorder.h"
#include "Support/ProblemText.h"
#include "Support/TempContent.h"

#include <gtest/gtest.h>

namespace
{
// A monster that notices the player, closes in and hits, a crate on the floor far away and
// a projectile fired at it: every kind of line the recorder adds.
const FString ChaseLevel = FString(DUSKWARD_SOURCE_DIR) + "/Tests/Levels/Monster/MonsterChasesAndHits.json";
// The shot starts 300 units from the crate and its yaw of -90 points it along negative Y, straight
// at the crate. The crate appears 0.8 s earlier, which gives it time to settle before it is
// struck.
const FString CrateScript = R"([
  {"at": 0.2, "spawn": "/Script/Engine.PhysicsBox", "name": "Crate", "location": [0, -1500, 40]},
  {"at": 1.0, "spawn": "/Script/Duskward.DuskwardProjectile", "name": "Shot", "location": [0, -1200, 40], "rotation": [0, -90, 0]}
])";

// Each test calls Play once with its own length and then reads what the members collected. SetUp
// only writes the script file, which has to exist before Play loads the session.
class PlayRecorderTest : public testing::Test
{
protected:
    void SetUp() override { ScriptFile = Folder.Write("crate.script.json", CrateScript); }

    /// Plays the chase level with the crate script, the recorder watching as `run` does
    /// (for the map too unless told otherwise).
    void Play(double Seconds, bool bDrawsMap = true)
    {
        // The fatal assertions below compile only in a function returning void, which is why
        // results are left in members.
        FSessionOptions Options;
        Options.LevelFile = ChaseLevel;
        Options.ScriptFile = ScriptFile;
        Options.Seconds = Seconds;
        FLoadProblems Problems;
        Session = FGameSession::Load(Options, Problems);
        ASSERT_NE(Session, nullptr) << Problems.ToString();
        const FRunSettings Settings = FRunSettings::Load(Problems);
        // The same list served both loads, so this also fails on a problem that loading the
        // session noted while still returning a session.
        ASSERT_TRUE(Problems.IsEmpty()) << Problems.ToString();
        Recorder = std::make_unique<FPlayRecorder>(*Session, Settings, Timeline, bDrawsMap);
        // The session's events go both to a plain recorder and to the one under test. That gives
        // the tests an independent account to hold the tracks against.
        Listeners.Add(SessionEvents);
        Listeners.Add(*Recorder);
        // The count of frames run is one more than the index of the latest frame, so the first
        // call observes frame 0.
        ASSERT_TRUE(Session->Play(Listeners, [this] { Recorder->Observe(Session->GetFramesRun() - 1); }));
    }

    FTempFolder Folder{"duskward-recorder"};
    FString ScriptFile;
    std::unique_ptr<FGameSession> Session;
    // Holds the lines the play recorder itself adds, such as hit and pushed.
    FEventRecorder Timeline;
    // Holds the events straight from the session, such as state.
    FEventRecorder SessionEvents;
    FListenerFanout Listeners;
    // Built on Session and writing to Timeline, so both must outlive it. Being declared last, it
    // is destroyed first.
    std::unique_ptr<FPlayRecorder> Recorder;
};

// Follows the health as a chain, 100 to 80 to 60 and so on: each hit must start from the value the
// one before it left, so a missed or doubled hit breaks the chain.
TEST_F(PlayRecorderTest, EveryDropOfTheWatchedHealthIsAHitWithTheNewHealth)
{
    Play(4.0);
    const TArray<FJson> Hits = Timeline.Of("hit");
    // With fewer than two hits the link from one to the next would go unchecked.
    ASSERT_GE(Hits.Num(), 2);
    float Before = 100.f;
    for (const FJson& Hit : Hits)
    {
        EXPECT_EQ(Hit["actor"], "Player");
        EXPECT_EQ(Hit["before"].get<float>(), Before);
        EXPECT_EQ(Hit["health"].get<float>(), Before - 20.f) << "each hit takes 20";
        Before = Hit["health"].get<float>();
    }
    // An event's time is the end of its frame, so frame 59 is at 60/60 = 1 s. The step is the
    // float 1/60 widened to double, and the product is narrowed only at the end, because the
    // comparison is exact.
    EXPECT_EQ(Hits[0]["time"].get<float>(), float(double(Hits[0]["frame"].get<int64>() + 1) * double(1.f / 60.f)));
}

// Turning the map off must drop only the data gathered for drawing; the hit and pushed lines have
// to come out as before.
TEST_F(PlayRecorderTest, WithoutAMapTheTimelineStaysAndNoTrackOrHitMarkIsKept)
{
    Play(4.0, false);
    EXPECT_GE(Timeline.Of("hit").Num(), 2);
    EXPECT_EQ(Timeline.Of("pushed").Num(), 1);
    const FMapPicture Picture = Recorder->MakePicture();
    EXPECT_TRUE(Picture.Tracks.empty());
    EXPECT_TRUE(Picture.Hits.empty());
    EXPECT_FALSE(Picture.Boxes.empty()) << "the level itself is still there";
}

// Two seconds cover both the crate's landing and the shot fired at 1.0 s, so a landing mistaken
// for a push would show as a second event.
TEST_F(PlayRecorderTest, ACrateKnockedByTheProjectileIsPushedOnceAndFallingIsNot)
{
    Play(2.0);
    const TArray<FJson> Pushes = Timeline.Of("pushed");
    ASSERT_EQ(Pushes.Num(), 1) << "the crate settling on the floor is no push";
    EXPECT_EQ(Pushes[0]["actor"], "Crate");
    EXPECT_GT(Pushes[0]["time"].get<float>(), 1.f);
    // The flight takes about 300 / 3000 = 0.1 s, so the push is due near 1.1 s and the bound
    // leaves roughly another 0.1 s.
    EXPECT_LT(Pushes[0]["time"].get<float>(), 1.2f) << "300 units at 3000 units per second";
    EXPECT_GT(Pushes[0]["speed"].get<float>(), FPlayRecorder::PushSpeedJump);
}

// Four seconds are needed for the monster to get from wandering to its first hit, since the checks
// on states and hit marks depend on both.
TEST_F(PlayRecorderTest, ThePictureHoldsTheLevelTheTracksAndTheHits)
{
    Play(4.0);
    const FMapPicture Picture = Recorder->MakePicture();
    EXPECT_EQ(Picture.Title, "MonsterChasesAndHits.json");

    // The floor lies at ground height: no wall. The crate is a crate.
    ASSERT_EQ(Picture.Boxes.Num(), 1);
    EXPECT_EQ(Picture.Boxes[0].Kind, FMapPicture::EBoxKind::Crate);

    // Sorts the marker labels by kind. The arrays keep the picture's order, so the comparisons
    // below check order as well as content.
    TArray<FString> NavPoints, Wander, RunAway, Starts;
    for (const FMapPicture::FMarker& Marker : Picture.Markers)
    {
        if (Marker.Kind == FMapPicture::EMarkerKind::NavPoint) NavPoints.Add(Marker.Label);
        if (Marker.Kind == FMapPicture::EMarkerKind::WanderPoint) Wander.Add(Marker.Label);
        if (Marker.Kind == FMapPicture::EMarkerKind::RunAwaySpot) RunAway.Add(Marker.Label);
        if (Marker.Kind == FMapPicture::EMarkerKind::PlayerStart) Starts.Add(Marker.Label);
    }
    EXPECT_EQ(NavPoints, (TArray<FString>{"W0", "W1", "Mid", "Spot"}));
    EXPECT_EQ(Wander.Num(), 2) << "W0 and W1, unlabelled: their navigation point is";
    EXPECT_EQ(RunAway.Num(), 1);
    EXPECT_EQ(Starts, TArray<FString>{"Start"});
    // Links count per direction: 3 out of W0 plus 3 back make 6.
    EXPECT_EQ(Picture.Links.Num(), 6) << "W0 to three points, each of them back to W0";

    TArray<FString> TrackNames;
    for (const FMapPicture::FTrack& Track : Picture.Tracks) TrackNames.Add(Track.Name);
    EXPECT_EQ(TrackNames, (TArray<FString>{"Player", "M0"}));
    const FMapPicture::FTrack& Monster = Picture.Tracks[1];
    EXPECT_FALSE(Picture.Tracks[0].Samples.empty());
    EXPECT_TRUE(Picture.Tracks[0].bPlayer);
    // Reduces the samples to their changes: Wander, Wander, Agro::Run to Player becomes Wander,
    // Agro::Run to Player. The result can then be compared with the session's state events one to
    // one.
    TArray<FString> States;
    for (const auto& Sample : Monster.Samples)
        if (States.empty() || States.Last() != Sample.second) States.Add(Sample.second);
    TArray<FString> Changes;
    for (const FJson& Event : SessionEvents.Of("state"))
        if (Event["actor"] == "M0") Changes.Add(Event["state"].get<FString>());
    // Guards the range of four elements taken from the front just below.
    ASSERT_GE(Changes.Num(), 4);
    EXPECT_EQ(TArray<FString>(Changes.begin(), Changes.begin() + 4),
              (TArray<FString>{"Wander", "Agro::Run to Player", "Agro::Wait to Hit Player", "Agro::Hit Player"}));
    // A state too short to fall on a regular sample would be absent here unless the change itself
    // added one.
    EXPECT_EQ(States, Changes) << "every state change starts a new stretch of the track";

    ASSERT_EQ(Picture.Hits.Num(), Timeline.Of("hit").Num());
    // Compares the first hit with where the pawn is at the end of the play. That works because the
    // script only spawns things and gives the player no input.
    EXPECT_LT((Picture.Hits[0].Location - Session->GetPlayerPawn()->GetActorLocation()).Size(), 50.f) << "marked where the player stood";
}

// Feeds single events to the formatter without a play. The rows fix the rounding (63.33333 prints
// as 63.33, 1077.25 as 1077, 100.0 as 100), the Player as subject of input events that name no
// actor, and the empty result for an axis event.
TEST(TimelineTest, LinesForWhatTheRecorderAndTheScriptAdd)
{
    struct FCase
    {
        const char* Event;
        FString Line;
    };
    const FCase Cases[] = {
        {R"({"frame": 59, "time": 1.0, "event": "hit", "actor": "Player", "health": 80.0, "before": 100.0})", "    1.000  Player  is hit: health 100 -> 80"},
        {R"({"frame": 59, "time": 1.0, "event": "hit", "actor": "Player", "health": 63.33333, "before": 83.33333})", "    1.000  Player  is hit: health 83.33 -> 63.33"},
        {R"({"frame": 5, "time": 0.1, "event": "pushed", "actor": "Crate", "speed": 1077.25})", "    0.100  Crate  is pushed (1077 units/s)"},
        {R"({"frame": 5, "time": 0.1, "event": "input", "input": "Light", "pressed": true})", "    0.100  Player  presses Light"},
        {R"({"frame": 5, "time": 0.1, "event": "input", "input": "Light", "pressed": false})", "    0.100  Player  releases Light"},
        {R"({"frame": 5, "time": 0.1, "event": "input", "input": "MoveForward", "axis": 1.0})", ""},
        {R"({"frame": 5, "time": 0.1, "event": "state", "actor": "M0", "state": "Agro::Run Away"})", "    0.100  M0  is now Agro::Run Away"},
    };
    for (const FCase& Case : Cases) EXPECT_EQ(FTimeline::FormatEvent(FJson::parse(Case.Event)), Case.Line) << Case.Event;
}

// Load takes no path and reads the settings from the content folder in force, which is the
// temporary one held here, as the paths in the expected problems show.
class RunSettingsTest : public testing::Test
{
protected:
    void Write(const FString& Text) const { Content.Write("Config/Run.json", Text); }

    FTempContent Content{"duskward-runsettings"};
};

// Writes nothing first: a missing settings file is a normal case that leaves the names None and
// reports no problem.
TEST_F(RunSettingsTest, WithoutTheFileNothingIsWatched)
{
    FLoadProblems Problems;
    const FRunSettings Settings = FRunSettings::Load(Problems);
    EXPECT_TRUE(Problems.IsEmpty());
    EXPECT_TRUE(Settings.Health.IsNone());
    EXPECT_TRUE(Settings.Links.IsNone());
}

// Wander stands before Agro::Run Away on purpose, as a reader that sorted its keys would return
// them the other way round. The second colour is in capitals to show that the case of the digits
// does not matter.
TEST_F(RunSettingsTest, StateColoursAreReadInFileOrder)
{
    Write(R"({"StateColors": {"Wander": "#4db3ff", "Agro::Run Away": "#B366FF"}})");
    FLoadProblems Problems;
    const FRunSettings Settings = FRunSettings::Load(Problems);
    ASSERT_TRUE(Problems.IsEmpty()) << Problems.ToString();
    ASSERT_EQ(Settings.StateColors.Num(), 2);
    EXPECT_EQ(Settings.StateColors[0].State, "Wander");
    EXPECT_EQ(Settings.StateColors[0].Rgb, 0x4db3ffu);
    EXPECT_EQ(Settings.StateColors[1].State, "Agro::Run Away");
    EXPECT_EQ(Settings.StateColors[1].Rgb, 0xb366ffu);
}

TEST_F(RunSettingsTest, BadSettingsNameTheFileAndTheKey)
{
    struct FCase
    {
        const char* Text;
        const char* Problem;
    };
    // The prefix tells how deep the mistake lies: none for the document itself, a key for a
    // setting, an index for an entry in Plots. A missing field is placed at its entry, Plots[0],
    // while a wrong one is placed at the field, Plots[0].value.
    const FCase Cases[] = {
        {R"({"Helth": "Health"})", "Helth: unknown key (did you mean \"Health\"?)"},
        {R"({"Health": 3})", "Health: expected a name, got a number"},
        {R"({"Links": ""})", "Links: expected a name, got a string"},
        {R"(["Health"])", "expected an object of settings, got an array"},
        {R"({"StateColors": ["#ffffff"]})", "StateColors: expected an object of state names and colours, got an array"},
        {R"({"StateColors": {"Wander": "blue"}})", "StateColors.Wander: expected a colour \"#rrggbb\", got blue"},
        {R"({"StateColors": {"Wander": "#12345g"}})", "StateColors.Wander: expected a colour \"#rrggbb\", got #12345g"},
        {R"({"Plots": {"of": "Player"}})", "Plots: expected an array of {\"of\", \"value\", \"label\"}, got an object"},
        {R"({"Plots": ["Health"]})", "Plots[0]: expected an object, got a string"},
        {R"({"Plots": [{"of": "Crates", "value": "Health", "label": "health"}]})", "Plots[0].of: expected \"Player\" or \"monsters\", got Crates"},
        {R"({"Plots": [{"of": "Player", "label": "health"}]})", "Plots[0]: \"value\" is missing"},
        {R"({"Plots": [{"of": "Player", "value": 3, "label": "health"}]})", "Plots[0].value: expected a name, got a number"},
    };
    for (const FCase& Case : Cases)
    {
        // Every row writes the same file anew and starts with an empty problem list, so nothing
        // carries over from the row before.
        Write(Case.Text);
        FLoadProblems Problems;
        FRunSettings::Load(Problems);
        // Has to be fatal, because the next line reads element 0.
        ASSERT_EQ(Problems.Num(), 1) << Case.Text;
        EXPECT_EQ(MessagesWithoutPlaces(Problems)[0], Content.PathOf("Config/Run.json") + ": " + Case.Problem) << Case.Text;
    }
}

// Goes through the real command, so it covers the option, the order of play and drawing, and the
// file on disk together. Three seconds are enough for the first hit to appear in the output.
TEST(RunMapTest, MapWritesAPngAfterThePlay)
{
    const FTempFolder Folder("duskward-map");
    const FString Picture = Folder.PathOf("map.png");
    const FProcessResult Result = RunDuskward("run " + ShellQuote(ChaseLevel) + " --seconds 3 --map " + ShellQuote(Picture));
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    EXPECT_NE(Result.Out.find("Player  is hit: health 100 -> 80\n"), FString::npos) << Result.Out;
    EXPECT_NE(Result.Out.find("Map written to " + Picture + "\n"), FString::npos) << Result.Out;
    std::ifstream File(Picture, std::ios::binary);
    // Zeroed so that a file shorter than 8 bytes compares as different instead of leaving part of
    // the buffer unset.
    char Signature[8] = {};
    File.read(Signature, 8);
    // Every PNG file begins with these 8 bytes. Both strings are built with an explicit length, so
    // the comparison does not depend on a terminator.
    EXPECT_EQ(FString(Signature, 8), FString("\x89PNG\r\n\x1a\n", 8));
    EXPECT_GT(std::filesystem::file_size(Picture), 10000u) << "a level's worth of drawing";
}

// Checks that a bad name costs the user no play: exit code 2, the reason on standard error,
// nothing on standard output and no file left behind.
TEST(RunMapTest, AMapNameThatCannotBeWrittenIsRefusedBeforeThePlay)
{
    const FTempFolder Folder("duskward-map");
    // The subfolder is never created, so the name ends correctly in .png and only the folder is at
    // fault.
    const FString Missing = Folder.PathOf("missing/map.png");
    const struct
    {
        FString File;
        FString Error;
    } Cases[] = {
        {"map.jpg", "duskward: map.jpg: --map: the picture is a PNG file: give a name ending in .png\n"},
        {Missing, "duskward: " + Missing + ": --map: the folder " + std::filesystem::path(Missing).parent_path().string() + " does not exist\n"},
    };
    for (const auto& Case : Cases)
    {
        const FProcessResult Result = RunDuskward("run " + ShellQuote(ChaseLevel) + " --seconds 1 --map " + ShellQuote(Case.File));
        EXPECT_EQ(Result.ExitCode, 2);
        EXPECT_EQ(Result.Err, Case.Error);
        EXPECT_TRUE(Result.Out.empty()) << "nothing was played: " << Result.Out;
        // The relative map.jpg is looked up in the test's own working directory.
        EXPECT_FALSE(std::filesystem::exists(Case.File));
    }
}
} // namespace
