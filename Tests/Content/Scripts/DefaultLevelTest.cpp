// The shipped level, Content/Maps/Default.json, played as `duskward run` plays it by default:
// with its companion script Content/Maps/Default.script.json, 60 seconds at 60 frames per
// second. The play is deterministic and tells its story: the stalker notices the player and
// chases, hits, is driven off by the light; the lurker chases the player into the refuge and
// flees from it; the lamp recharges the light and a thrown projectile pushes a crate.
#include "ContentGraphSession.h"

#include "Launch/DuskwardProcess.h"
#include "Navigation/NavPoint.h"
#include "Support/CaseName.h"
#include "Support/TempFolder.h"

#include <algorithm>
#include <optional>
#include <sstream>

namespace
{
using DuskTests::PrintTo;

struct FPlay
{
    bool bFinished = false;
    int64 FramesRun = 0;
    FString ScriptFile;
    TArray<FJson> Events;
};

FPlay PlayDefaultLevel(int32 SampleEvery)
{
    FSessionOptions Options;
    Options.SampleEvery = SampleEvery;
    FLoadProblems Problems;
    std::unique_ptr<FGameSession> Session = FGameSession::Load(Options, Problems);
    EXPECT_TRUE(Problems.IsEmpty()) << Problems.ToString();
    FPlay Play;
    if (!Session) return Play;
    FEventRecorder Recorder;
    const FStatus Played = Session->Play(Recorder);
    EXPECT_TRUE(Played) << (Played ? "" : Played.GetError());
    Play.bFinished = bool(Played);
    Play.FramesRun = Session->GetFramesRun();
    Play.ScriptFile = Session->GetOptions().ScriptFile;
    Play.Events = std::move(Recorder.Events);
    return Play;
}

TEST(DefaultLevel, TwoPlaysWriteTheSameTraceByteForByte)
{
    const FPlay First = PlayDefaultLevel(30);
    const FPlay Second = PlayDefaultLevel(30);
    ASSERT_TRUE(First.bFinished && Second.bFinished);
    ASSERT_EQ(First.Events.Num(), Second.Events.Num());
    for (int32 Index = 0; Index < First.Events.Num(); ++Index)
        ASSERT_EQ(First.Events[Index].dump(), Second.Events[Index].dump()) << "event " << Index;
}

TEST(DefaultLevel, TwoRunsOfTheProgramWriteTheSameTraceFileByteForByte)
{
    // Separate programs, so nothing in the play may depend on where objects land in memory.
    const FTempFolder Folder("duskward-default");
    FString Traces[2];
    for (int32 Run = 0; Run < 2; ++Run)
    {
        const FString Trace = "trace" + std::to_string(Run) + ".jsonl";
        const FProcessResult Result = RunDuskward("run --sample 10 --trace " + ShellQuote(Folder.PathOf(Trace)));
        ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
        Traces[Run] = Folder.ReadFile(Trace);
    }
    // A full minute: the last frame's sample (frame 3590) and the story's chase are there.
    EXPECT_NE(Traces[0].find("\"frame\":3590,"), FString::npos);
    EXPECT_NE(Traces[0].find("\"state\":\"Agro::Run to Player\""), FString::npos);
    EXPECT_TRUE(Traces[0] == Traces[1]) << "the traces differ from byte " << std::distance(Traces[0].begin(),
        std::mismatch(Traces[0].begin(), Traces[0].end(), Traces[1].begin(), Traces[1].end()).first);
}

TEST(DefaultLevel, PassesTheCheckCommandWithOnlyTheOneWayLinksTheReadmeExplains)
{
    const FString Level = FString(DUSKWARD_SOURCE_DIR) + "/Content/Maps/Default.json";
    const FProcessResult Result = RunDuskward("check " + ShellQuote(Level));
    EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
    EXPECT_TRUE(Result.Out.empty()) << Result.Out;
    TArray<FString> Lines;
    std::istringstream Stream(Result.Err);
    for (FString Line; std::getline(Stream, Line);) Lines.Add(Line);
    // Each at the neighbour's name in the link's array: line and column of N11 in N8's Neighbors, ...
    const char* const OneWay[][3] = {{"46:129", "N8", "N11"}, {"53:133", "N15", "N13"}, {"60:125", "N22", "N4"}};
    ASSERT_EQ(Lines.size(), std::size(OneWay)) << Result.Err;
    for (size_t Index = 0; Index < Lines.size(); ++Index)
    {
        const FString Link = FString("the link from \"") + OneWay[Index][1] + "\" to \"" + OneWay[Index][2] + "\" is one-way";
        EXPECT_TRUE(Lines[Index].starts_with("duskward: " + Level + ":" + OneWay[Index][0] + ": warning: " + Link)) << Lines[Index];
    }
    EXPECT_EQ(RunDuskward("check --werror " + ShellQuote(Level)).ExitCode, 2);
}

/// The story as the trace tells it.
class FStory
{
public:
    explicit FStory(const TArray<FJson>& InEvents) : Events(InEvents) {}

    /// The first frame at or after From at which Actor's state became State.
    std::optional<int64> StateAt(const char* Actor, const char* State, int64 From = 0) const
    {
        for (const FJson& Event : Events)
            if (Event["event"] == "state" && Event["actor"] == Actor && Event["state"] == State && Event["frame"].get<int64>() >= From)
                return Event["frame"].get<int64>();
        return std::nullopt;
    }
    /// The first sample at or after From for which Test holds.
    std::optional<int64> SampleWhere(int64 From, const std::function<bool(const FJson& Actors)>& Test) const
    {
        for (const FJson& Event : Events)
            if (Event["event"] == "sample" && Event["frame"].get<int64>() >= From && Test(Event["actors"])) return Event["frame"].get<int64>();
        return std::nullopt;
    }
    /// The last sample at or before Frame.
    const FJson* SampleAt(int64 Frame) const
    {
        const FJson* Found = nullptr;
        for (const FJson& Event : Events)
            if (Event["event"] == "sample" && Event["frame"].get<int64>() <= Frame) Found = &Event["actors"];
        return Found;
    }

private:
    const TArray<FJson>& Events;
};

float Property(const FJson& Actors, const char* Actor, const char* Name) { return Actors[Actor]["properties"][Name].get<float>(); }
bool Flag(const FJson& Actors, const char* Actor, const char* Name) { return Actors[Actor]["properties"][Name].get<bool>(); }

TEST(DefaultLevel, TellsItsStory)
{
    const FPlay Play = PlayDefaultLevel(10);
    ASSERT_TRUE(Play.bFinished);
    EXPECT_EQ(Play.FramesRun, 3600);
    EXPECT_TRUE(Play.ScriptFile.ends_with("/Content/Maps/Default.script.json")) << Play.ScriptFile;
    const FStory Story(Play.Events);

    // Both monsters start out wandering, and walk about before anything notices the player.
    for (const char* Monster : {"Stalker", "Lurker"})
    {
        EXPECT_EQ(Story.StateAt(Monster, "Wander"), 0) << Monster;
        const std::optional<int64> Noticed = Story.StateAt(Monster, "Agro::Run to Player");
        const FJson* First = Story.SampleAt(0);
        const FJson* LastWandering = Story.SampleAt(Noticed ? *Noticed - 1 : Play.FramesRun);
        ASSERT_TRUE(First && LastWandering);
        const auto Where = [Monster](const FJson& Actors) { return TraceVector(Actors[Monster]["location"]); };
        EXPECT_GT((Where(*LastWandering) - Where(*First)).Size2D(), 100.f) << Monster << " wanders";
    }

    // The stalker notices the player and chases; the player takes a hit.
    const std::optional<int64> Chase = Story.StateAt("Stalker", "Agro::Run to Player");
    ASSERT_TRUE(Chase);
    const std::optional<int64> Hit = Story.SampleWhere(*Chase, [](const FJson& A) { return Property(A, "Player", "Health") < 100.f; });
    ASSERT_TRUE(Hit) << "the player is hit";

    // The light drives it off: it flees in pain, the player being in no safe zone.
    const std::optional<int64> PainFlight = Story.StateAt("Stalker", "Agro::Run Away", *Chase);
    ASSERT_TRUE(PainFlight);
    EXPECT_GT(*PainFlight, *Hit);
    const FJson* BeforeFlight = Story.SampleAt(*PainFlight);
    ASSERT_NE(BeforeFlight, nullptr);
    EXPECT_TRUE(Flag(*BeforeFlight, "Player", "Firing"));
    EXPECT_FALSE(Flag(*BeforeFlight, "Player", "IsInSafeZone"));
    EXPECT_GT(Property(*BeforeFlight, "Stalker", "Pain"), 0.f);
    // Each hit takes 20 and healing waits for a quiet spell, so 60 is two hits at most.
    EXPECT_GE(Property(*BeforeFlight, "Player", "Health"), 60.f) << "the light ends the chase after at most two hits";
    EXPECT_TRUE(Story.StateAt("Stalker", "Wander", *PainFlight)) << "and wanders again once it has arrived";

    // The lurker chases the player into the refuge and flees from it.
    const std::optional<int64> SecondChase = Story.StateAt("Lurker", "Agro::Run to Player");
    ASSERT_TRUE(SecondChase);
    EXPECT_GT(*SecondChase, *PainFlight);
    const std::optional<int64> SafeFlight = Story.StateAt("Lurker", "Agro::Run Away", *SecondChase);
    ASSERT_TRUE(SafeFlight);
    const std::optional<int64> Safe = Story.SampleWhere(*SecondChase, [](const FJson& A) { return Flag(A, "Player", "IsInSafeZone"); });
    ASSERT_TRUE(Safe);
    EXPECT_LE(*Safe, *SafeFlight) << "the flight starts once the player is safe";
    EXPECT_EQ(Property(*Story.SampleAt(*SafeFlight), "Lurker", "Pain"), 0.f) << "not driven by pain";

    // At the lamp the light charge comes back.
    const float Spent = Property(*Story.SampleAt(*Safe), "Player", "LightRem");
    EXPECT_LT(Spent, 60.f) << "the light was used";
    EXPECT_TRUE(Story.SampleWhere(*Safe, [Spent](const FJson& A) { return Property(A, "Player", "LightRem") > Spent; }));

    // A thrown projectile pushes a crate.
    const std::optional<int64> Thrown = Story.SampleWhere(*Safe, [](const FJson& A) {
        return std::any_of(A.items().begin(), A.items().end(), [](const auto& Item) { return Item.value()["class"] == "DuskwardProjectile"; });
    });
    ASSERT_TRUE(Thrown);
    const FJson& CrateBefore = (*Story.SampleAt(*Thrown))["Crate_Refuge"]["location"];
    const std::optional<int64> Pushed = Story.SampleWhere(*Thrown, [&CrateBefore](const FJson& A) {
        return std::abs(A["Crate_Refuge"]["location"][0].get<float>() - CrateBefore[0].get<float>()) > 100.f;
    });
    EXPECT_TRUE(Pushed);

    // Nothing else catches the player: it is alive and well at the end.
    const FJson* Last = Story.SampleAt(Play.FramesRun);
    ASSERT_NE(Last, nullptr);
    EXPECT_GT(Property(*Last, "Player", "Health"), 0.f);
    EXPECT_EQ(Story.StateAt("Stalker", "Agro::Run to Player", *PainFlight), std::nullopt) << "the stalker chases once";
}

TEST(DefaultLevel, IsSoundAndHandLinked)
{
    FSessionOptions Options;
    FLoadProblems Problems;
    std::unique_ptr<FGameSession> Session = FGameSession::Load(Options, Problems);
    ASSERT_TRUE(Session) << Problems.ToString();
    ASSERT_TRUE(Session->Spawn());
    Session->CheckActors(Problems);
    EXPECT_TRUE(Problems.IsEmpty()) << Problems.ToString();

    int32 Points = 0, OneWayLinks = 0;
    for (TActorIterator<ANavPoint> It(&Session->GetWorld()); It; ++It)
    {
        ++Points;
        for (const ANavPoint* Neighbor : It->Neighbors)
            if (!Neighbor->Neighbors.Contains(*It)) ++OneWayLinks;
    }
    EXPECT_GE(Points, 16);
    EXPECT_GE(OneWayLinks, 1);
}

// --- Companion scripts -----------------------------------------------------------------------

struct FCompanionCase
{
    const char* Name;
    const char* Level;
    const char* ScriptFile;
    float Health;
};

class CompanionScript : public testing::TestWithParam<FCompanionCase>
{
};

TEST_P(CompanionScript, PlaysBesideTheLevelsOwnUnlessAnotherIsGiven)
{
    FSessionOptions Options;
    Options.LevelFile = FContentGraphSession::LevelFile(GetParam().Level);
    if (*GetParam().ScriptFile) Options.ScriptFile = FContentGraphSession::LevelFile(GetParam().ScriptFile);
    Options.Seconds = 2.0;
    FLoadProblems Problems;
    std::unique_ptr<FGameSession> Session = FGameSession::Load(Options, Problems);
    ASSERT_TRUE(Session) << Problems.ToString();
    FEventRecorder Recorder;
    ASSERT_TRUE(Session->Play(Recorder));
    EXPECT_EQ(FContentGraphSession::GetFloat(Session->GetPlayerPawn(), "Health"), GetParam().Health);
}

INSTANTIATE_TEST_SUITE_P(Levels, CompanionScript,
                         testing::Values(FCompanionCase{"WithCompanion", "Companion", "", 25.f},
                                         FCompanionCase{"AnExplicitScriptReplacesIt", "Companion", "Extra.script", 75.f},
                                         FCompanionCase{"WithoutCompanion", "Volumes", "", 100.f}),
                         FCaseName());
} // namespace
