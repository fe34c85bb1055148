// Whole behaviours played from the scenario levels in Tests/Levels/Monster through the level
// loader and script steps, as the game plays them: wandering, the chase with its hits, the
// flight on pain and the flight from a player in a safe zone; and the same levels through
// the built `duskward` program (trace, timeline, check).
#include "Launch/DuskwardProcess.h"
#include "Launch/GameSession.h"
#include "Monster/Monster.h"
#include "MonsterTestWorld.h"
#include "Navigation/NavPoint.h"
#include "Player/DuskwardCharacter.h"
#include "Runtime/World.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace
{
FString LevelFile(const char* Name) { return FString(DUSKWARD_SOURCE_DIR) + "/Tests/Levels/Monster/" + Name + ".json"; }

struct FStateEvent
{
    int64 Frame;
    FString State;
    bool operator==(const FStateEvent&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const FStateEvent& Event) { return Out << "{" << Event.Frame << ", " << Event.State << "}"; }

/// Keeps the monster's state events.
class FStateRecorder : public FSessionListener
{
public:
    void OnEvent(const FJson& Event) override
    {
        if (Event["event"] == "state" && Event["actor"] == "M0") States.Add({Event["frame"].get<int64>(), Event["state"].get<FString>()});
    }
    TArray<FStateEvent> States;
};

/// One scenario level in play: the session, its monster and the player, and the frames run.
class FScenario
{
public:
    explicit FScenario(const char* Name, double Seconds)
    {
        FSessionOptions Options;
        Options.LevelFile = LevelFile(Name);
        Options.Seconds = Seconds;
        FLoadProblems Problems;
        Session = FGameSession::Load(Options, Problems);
        EXPECT_TRUE(Problems.IsEmpty()) << Problems.ToString();
        if (!Session) return;
        EXPECT_TRUE(Session->Start());
        Monster = Cast<AMonster>(Session->GetWorld().FindActorByName("M0"));
        Player = Cast<ADuskwardCharacter>(Session->GetPlayerPawn());
    }

    bool IsReady() const { return Session && Monster && Player; }

    /// Plays every frame, calling EachFrame(frame) after each.
    void Play(const std::function<void(int64 Frame)>& EachFrame = {})
    {
        while (Session->GetFramesRun() < Session->GetFrameCount())
        {
            const int64 Frame = Session->GetFramesRun();
            ASSERT_TRUE(Session->RunFrame(Recorder));
            if (EachFrame) EachFrame(Frame);
        }
    }

    /// Whether the frame just run was one of the monster's behaviour updates.
    bool WasBehaviourUpdate() const { return (Monster->FrameCounter - 1) % FMonsterTestWorld::BehaviourPeriod == 0; }

    std::unique_ptr<FGameSession> Session;
    AMonster* Monster = nullptr;
    ADuskwardCharacter* Player = nullptr;
    FStateRecorder Recorder;
};

TEST(MonsterScenario, AWanderingMonsterWalksFromPointToPoint)
{
    FScenario S("MonsterWanders", 30.0);
    ASSERT_TRUE(S.IsReady());
    const TArray<ANavPoint*> Points = S.Monster->WanderPoints;
    TArray<ANavPoint*> Reached;
    bool bWasFollowing = S.Monster->FollowingPath;
    S.Play([&](int64) {
        if (bWasFollowing && !S.Monster->FollowingPath)
        {
            // A route has ended: the monster stands at one of its wander points.
            ANavPoint* Nearest = nullptr;
            for (ANavPoint* Point : Points)
                if (FVector::Dist(FVector(S.Monster->GetActorLocation().X, S.Monster->GetActorLocation().Y, 0.f),
                                  FVector(Point->GetActorLocation().X, Point->GetActorLocation().Y, 0.f)) < 12.f)
                    Nearest = Point;
            EXPECT_NE(Nearest, nullptr) << "arrived away from every wander point";
            if (Nearest && (Reached.empty() || Reached.Last() != Nearest)) Reached.Add(Nearest);
        }
        bWasFollowing = S.Monster->FollowingPath;
    });
    EXPECT_GE(Reached.Num(), 3) << "it moves on from point to point";
    EXPECT_EQ(S.Recorder.States, (TArray<FStateEvent>{{0, "Wander"}}));
    EXPECT_EQ(S.Player->Health, 100.f);
}

/// The wander points a scenario's monster sets out for, in order: the goal of each new route,
/// from start of play to the end of the play.
TArray<FString> WanderGoals(FScenario& S)
{
    TArray<FString> Goals;
    bool bWasFollowing = false;
    auto Look = [&] {
        if (S.Monster->FollowingPath && !bWasFollowing && !S.Monster->RemainingPath.empty())
            for (ANavPoint* Point : S.Monster->WanderPoints)
                if (Point->GetActorLocation() == S.Monster->RemainingPath[0])
                {
                    Goals.Add(Point->GetName());
                    break;
                }
        bWasFollowing = S.Monster->FollowingPath;
    };
    Look();
    S.Play([&](int64) { Look(); });
    return Goals;
}

TEST(MonsterScenario, EachSessionDrawsItsWanderChoicesFromItsOwnStreamStartingAtStateOne)
{
    // Four wander points W0..W3; from state 1 the stream gives 41, 18467, 6334, 26500, so the
    // index draw x 4 / 32768 picks W0 (where the monster stands), W2, W0, W3.
    FScenario First("MonsterWanders", 60.0);
    ASSERT_TRUE(First.IsReady());
    const TArray<FString> FirstGoals = WanderGoals(First);
    ASSERT_GE(FirstGoals.Num(), 4);
    EXPECT_EQ(TArray<FString>(FirstGoals.begin(), FirstGoals.begin() + 4), (TArray<FString>{"W0", "W2", "W0", "W3"}));
    const uint32 FirstStateAfterPlay = First.Session->GetWorld().GetRuntimeRand().GetState();
    EXPECT_NE(FirstStateAfterPlay, FRuntimeRand::UnseededState);

    // A second session in the same process (a restart, a replay) starts again from state 1,
    // whatever the first drew, and leaves the first one's stream where it was.
    FScenario Second("MonsterWanders", 60.0);
    ASSERT_TRUE(Second.IsReady());
    EXPECT_EQ(Second.Session->GetWorld().GetRuntimeRand().GetState(), 2745024u) << "one draw (41) at start of play, from state 1";
    EXPECT_EQ(WanderGoals(Second), FirstGoals);
    EXPECT_EQ(First.Session->GetWorld().GetRuntimeRand().GetState(), FirstStateAfterPlay);
}

TEST(MonsterScenario, ANoticedMonsterChasesWaitsAndHitsEverySecondUpdate)
{
    FScenario S("MonsterChasesAndHits", 5.0);
    ASSERT_TRUE(S.IsReady());
    TArray<TPair<int64, float>> HealthDrops;
    float LastHealth = S.Player->Health;
    float DistanceAtDetection = 0.f, DistanceAtContact = 0.f;
    S.Play([&](int64 Frame) {
        if (S.Player->Health != LastHealth) HealthDrops.Add({Frame, S.Player->Health});
        LastHealth = S.Player->Health;
        const float Distance = FVector::Dist(S.Monster->GetActorLocation(), S.Player->GetActorLocation());
        if (Frame == 40) DistanceAtDetection = Distance;
        if (Frame == 119) DistanceAtContact = Distance;
    });
    // DetectPlayer at 0.51 s (frame 30), contact from 1.91 s (frame 114); the behaviour
    // updates on frames 0, 20, 40, ...; 20 frames (0.33 s) outlast the 0.25 s wait.
    EXPECT_EQ(S.Recorder.States, (TArray<FStateEvent>{{0, "Wander"},
                                                      {40, "Agro::Run to Player"},
                                                      {120, "Agro::Wait to Hit Player"},
                                                      {140, "Agro::Hit Player"},
                                                      {160, "Agro::Wait to Hit Player"},
                                                      {180, "Agro::Hit Player"},
                                                      {200, "Agro::Wait to Hit Player"},
                                                      {220, "Agro::Hit Player"},
                                                      {240, "Agro::Wait to Hit Player"},
                                                      {260, "Agro::Hit Player"},
                                                      {280, "Agro::Wait to Hit Player"}}));
    EXPECT_EQ(HealthDrops, (TArray<TPair<int64, float>>{{140, 80.f}, {180, 60.f}, {220, 40.f}, {260, 20.f}}));
    EXPECT_LT(DistanceAtContact, DistanceAtDetection - 200.f) << "it ran towards the player";
}

TEST(MonsterScenario, PainSendsTheMonsterToItsSpotAndItWandersAgainWithPainReset)
{
    FScenario S("MonsterFleesOnPain", 12.0);
    ASSERT_TRUE(S.IsReady());
    const FVector Spot = S.Monster->RunAwaySpot->GetActorLocation();
    float PainDuringFirstFlightUpdate = -1.f, PainAfterReentry = -1.f;
    float DistanceToSpotAtWander = -1.f, HealthBeforeTheFlight = -1.f;
    bool bFollowingAtWander = true;
    S.Play([&](int64 Frame) {
        if (Frame == 159) HealthBeforeTheFlight = S.Player->Health;
        if (Frame == 170) PainDuringFirstFlightUpdate = S.Monster->Pain;
        if (Frame == 180) PainAfterReentry = S.Monster->Pain;
        if (DistanceToSpotAtWander < 0.f && Frame > 160 && S.Monster->GetBehaviourStateName() == "Wander")
        {
            const FVector Here = S.Monster->GetActorLocation();
            DistanceToSpotAtWander = FVector::Dist(FVector(Here.X, Here.Y, 0.f), FVector(Spot.X, Spot.Y, 0.f));
            bFollowingAtWander = S.Monster->FollowingPath;
        }
    });
    // DetectPlayer at 0.51 s (frame 30), contact from 1.91 s (frame 114), GetHurt and the
    // end of contact at 2.51 s (frame 150): every change lands on a behaviour update. The
    // first draw of the world's rand (41) picks W0, where the monster stands, so it starts
    // walking to W1 only at frame 20; the flight reaches the spot before frame 520's update.
    EXPECT_EQ(S.Recorder.States, (TArray<FStateEvent>{{0, "Wander"},
                                                      {40, "Agro::Run to Player"},
                                                      {120, "Agro::Wait to Hit Player"},
                                                      {140, "Agro::Hit Player"},
                                                      {160, "Agro::Run Away"},
                                                      {520, "Wander"}}));
    EXPECT_EQ(PainDuringFirstFlightUpdate, 3.f) << "entering the flight keeps the pain";
    EXPECT_EQ(PainAfterReentry, 0.f) << "the flag was still set at the next update: re-entered, pain reset";
    EXPECT_LT(DistanceToSpotAtWander, 10.f) << "it wandered again only once it had arrived";
    EXPECT_TRUE(bFollowingAtWander) << "Wander's Enter chose a target";
    EXPECT_EQ(S.Monster->Pain, 0.f);
    EXPECT_FALSE(S.Monster->PainOverThreshold);
    EXPECT_EQ(HealthBeforeTheFlight, 80.f) << "one hit before the flight";
}

TEST(MonsterScenario, APlayerInASafeZoneKeepsTheFlightReplanningAtEveryUpdate)
{
    FScenario S("MonsterFleesFromSafeZone", 10.0);
    ASSERT_TRUE(S.IsReady());
    TArray<int64> ReplannedUpdates, KeptUpdates;
    S.Play([&](int64 Frame) {
        if (!S.WasBehaviourUpdate() || S.Monster->GetBehaviourStateName() != "Agro::Run Away") return;
        // A fresh route starts at the monster's own location: that frame's input is zero.
        if (S.Monster->GetLastMovementInputVector().IsZero()) ReplannedUpdates.Add(Frame);
        else KeptUpdates.Add(Frame);
    });
    // The player is in the zone from the start, so the first Agro update flees.
    ASSERT_EQ(S.Recorder.States, (TArray<FStateEvent>{{0, "Wander"}, {40, "Agro::Run to Player"}, {60, "Agro::Run Away"}, {360, "Wander"}}));
    // In the zone until 3.01 s (frame 180): every update from the first flight on plans anew.
    EXPECT_EQ(ReplannedUpdates, (TArray<int64>{60, 80, 100, 120, 140, 160}));
    ASSERT_FALSE(KeptUpdates.empty());
    EXPECT_EQ(KeptUpdates[0], 180);
    EXPECT_EQ(KeptUpdates.Last(), 340) << "then the flight runs on until it arrives";
}

// --- Through the built program ----------------------------------------------------------------

/// Whether the run wrote Text on either of its streams.
bool Shows(const FProcessResult& Run, const FString& Text) { return Run.Out.find(Text) != FString::npos || Run.Err.find(Text) != FString::npos; }

TEST(MonsterScenario, TheProgramsTraceAndTimelineShowTheStateChanges)
{
    const FTempFolder Folder("duskward-monster-trace");
    const FString Trace = Folder.PathOf("monster-flees-on-pain.trace");
    const FProcessResult Run = RunDuskward("run " + ShellQuote(LevelFile("MonsterFleesOnPain")) + " --seconds 10 --trace " + ShellQuote(Trace));
    ASSERT_EQ(Run.ExitCode, 0) << Run.Out << Run.Err;
    for (const char* Line : {"M0  is now Wander", "M0  is now Agro::Run to Player", "M0  is now Agro::Wait to Hit Player",
                             "M0  is now Agro::Hit Player", "M0  is now Agro::Run Away"})
        EXPECT_TRUE(Shows(Run, Line)) << Line << "\n" << Run.Out << Run.Err;

    const FString TraceText = Folder.ReadFile("monster-flees-on-pain.trace");
    ASSERT_FALSE(TraceText.empty()) << Trace;
    TArray<FStateEvent> States;
    for (const FJson& Event : ParseLines(TraceText))
        if (Event["event"] == "state") States.Add({Event["frame"].get<int64>(), Event["state"].get<FString>()});
    EXPECT_EQ(States, (TArray<FStateEvent>{{0, "Wander"},
                                           {40, "Agro::Run to Player"},
                                           {120, "Agro::Wait to Hit Player"},
                                           {140, "Agro::Hit Player"},
                                           {160, "Agro::Run Away"},
                                           {520, "Wander"}}));
}

struct FCheckCase
{
    const char* Level;
    TArray<FString> Problems; ///< each after "FILE:"
    TArray<FString> Absent;   ///< never named
};

TEST(MonsterScenario, TheLevelCheckNamesEachMonsterAndWhatItLacks)
{
    const FCheckCase Cases[] = {
        {"MonsterMissingSetup",
         {"8:5: error: actors[4] \"NoPlanner\": PathPlanner is not set", "10:5: error: actors[5] \"NoPoints\": RunAwaySpot is not set",
          "10:5: error: actors[5] \"NoPoints\": WanderPoints holds no point"},
         {"\"Complete\"", "\"NoPlanner\": RunAwaySpot", "\"NoPlanner\": WanderPoints", "\"NoPoints\": PathPlanner", "no player character"}},
        {"MonsterWithoutPlayerCharacter", {"9:5: error: actors[4] \"M0\": no player character (DuskwardCharacter)"}, {"is not set", "WanderPoints"}},
    };
    for (const FCheckCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Level);
        const FString File = LevelFile(Case.Level);
        const FProcessResult Run = RunDuskward("check " + ShellQuote(File));
        EXPECT_EQ(Run.ExitCode, 2);
        for (const FString& Problem : Case.Problems)
            EXPECT_TRUE(Shows(Run, "duskward: " + File + ":" + Problem)) << Problem << "\n" << Run.Out << Run.Err;
        for (const FString& Word : Case.Absent) EXPECT_FALSE(Shows(Run, Word)) << Word << "\n" << Run.Out << Run.Err;
    }

    for (const char* Level : {"MonsterWanders", "MonsterChasesAndHits", "MonsterFleesOnPain", "MonsterFleesFromSafeZone"})
    {
        const FProcessResult Good = RunDuskward("check " + ShellQuote(LevelFile(Level)));
        EXPECT_EQ(Good.ExitCode, 0) << Level << "\n" << Good.Out << Good.Err;
    }
}

TEST(MonsterScenario, AMonsterWithoutThePlayersCharacterStandsStillThroughItsScript)
{
    FScenario S("MonsterWithoutPlayerCharacter", 3.0);
    ASSERT_TRUE(S.Session && S.Monster);
    EXPECT_EQ(S.Player, nullptr) << "the pawn is a plain character";
    const FVector Start = S.Monster->GetActorLocation();
    S.Play();
    EXPECT_TRUE(S.Recorder.States.empty()) << "no behaviour, so no state";
    EXPECT_FALSE(S.Monster->FollowingPath);
    EXPECT_EQ(S.Monster->Pain, 5.f) << "GetHurt still counts";
    EXPECT_LT((S.Monster->GetActorLocation() - Start).Size2D(), 10.f) << "only start of play's one nudge";
}
} // namespace
