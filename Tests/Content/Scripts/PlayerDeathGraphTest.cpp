// The player's death (PlayerDeath): the frame the player's Health reaches 0 or less, the match
// ends and the play stops after that frame; `duskward run` ends the timeline with "Player
// dies" and says so in its summary. Levels/Content/PlayerDies.json: a monster in contact hits
// the player every two thirds of a second, 20 health a hit.
#include "ContentGraphSession.h"

#include "Launch/DuskwardProcess.h"
#include "Runtime/GameModeBase.h"
#include "Support/TempFolder.h"

namespace
{
using S_ = FContentGraphSession;

// Each row gets a fresh session, because a match that has ended stays ended. One frame is stepped
// at the shipped health to show the match running, then Health is written between frames, so the
// next frame is the first that can see it.
TEST(PlayerDeath, TheMatchEndsTheFrameHealthIsZeroOrLess)
{
    // The boundary is inclusive: 0.001 plays on and 0 ends the match. Negative zero compares equal
    // to zero, so it ends the match too, and -20 covers a hit that overshoots.
    struct FCase
    {
        float Health;
        bool bEnds;
    } Cases[] = {{1.f, false}, {0.001f, false}, {0.f, true}, {-0.f, true}, {-20.f, true}};
    for (const FCase& Case : Cases)
    {
        S_ S("Volumes");
        ASSERT_TRUE(S.IsReady());
        S.Start();
        S.Step();
        EXPECT_FALSE(S.Session->HasEnded());
        S_::Set(S.Player(), "Health", Case.Health);
        S.Step();
        EXPECT_EQ(S.Session->HasEnded(), Case.bEnds) << "health " << Case.Health;
        EXPECT_EQ(S.Session->GetEnding(), Case.bEnds ? "Player dies" : "") << "health " << Case.Health;
        // A row that plays on has no end event, so the checks on the last recorded event hold for
        // ending rows alone.
        if (!Case.bEnds) continue;
        const FJson& Last = S.Recorder.Events.back();
        EXPECT_EQ(Last["event"], "end");
        EXPECT_EQ(Last["actor"], "Player");
        EXPECT_EQ(Last["outcome"], "dies");
        // Frames count from 0: the first step ran frame 0, and the health written after it is
        // noticed in frame 1.
        EXPECT_EQ(Last["frame"], 1);
    }
}

TEST(PlayerDeath, TheFirstEndStandsAndThePlayStopsAfterItsFrame)
{
    S_ S("Volumes", 10.0);
    ASSERT_TRUE(S.IsReady());
    auto* GameMode = Cast<AGameModeBase>(S.World().GetAuthGameMode());
    ASSERT_NE(GameMode, nullptr);
    // Health is already 0 when Play begins, so the end falls in the very first frame and a frame
    // count of 1 is exact.
    S_::Set(S.Player(), "Health", 0.f);
    ASSERT_TRUE(S.Session->Play(S.Recorder));
    EXPECT_EQ(S.Session->GetFramesRun(), 1) << "the first frame ends the match; no frame runs after it";
    ASSERT_NE(S.Find("Refuge"), nullptr);
    // This second end differs from the first in both actor and outcome, so replacing either one
    // would show in the getters below.
    GameMode->EndMatch(*S.Find("Refuge"), "wins");
    EXPECT_EQ(GameMode->GetEndOutcome(), "dies") << "a second end changes nothing";
    EXPECT_EQ(GameMode->GetEndSubject(), S.Player());
    int32 Ends = 0;
    for (const FJson& Event : S.Recorder.Events) Ends += Event["event"] == "end";
    EXPECT_EQ(Ends, 1);
}

// The session reads the end from the actor the world names at that moment, not from a game mode
// remembered from the start. Swapping the world's game mode out and back while the match ends
// shows the difference.
TEST(PlayerDeath, TheEndIsAskedOfWhicheverActorTheWorldNamesItsGameMode)
{
    S_ S("Volumes");
    ASSERT_TRUE(S.IsReady());
    S.Start();
    S.Step();
    auto* GameMode = Cast<AGameModeBase>(S.World().GetAuthGameMode());
    AActor* Refuge = S.Find("Refuge");
    ASSERT_TRUE(GameMode && Refuge);
    // An actor of another class in the game mode's place has no match to end.
    S.World().SetAuthGameMode(Refuge);
    S.Step();
    // The end is stored in the game mode itself, through the pointer kept above. It goes unnoticed
    // while the world names Refuge and is picked up one step after the game mode is put back.
    GameMode->EndMatch(*Refuge, "wins");
    S.Step();
    EXPECT_FALSE(S.Session->HasEnded()) << "the ended game mode is not the world's";
    S.World().SetAuthGameMode(GameMode);
    S.Step();
    EXPECT_TRUE(S.Session->HasEnded());
    EXPECT_EQ(S.Session->GetEnding(), "Refuge wins");
}

TEST(PlayerDeath, RunStopsAtTheFifthHitAndSaysThePlayerDied)
{
    FTempFolder Folder("duskward-death");
    const FProcessResult Result = RunDuskward("run " + SourceFile("Tests/Levels/Content/PlayerDies.json") + " --seconds 20 --trace " +
                                              ShellQuote(Folder.PathOf("trace.jsonl")));
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    // Frames 0 to 300 make 301 frames, and 301 / 60 = 5.01667 s, printed as 5.017. The hit has to
    // come before the death in the timeline although both carry the same time.
    EXPECT_NE(Result.Out.find("    5.017  Player  is hit: health 20 -> 0\n    5.017  Player  dies\n"
                              "Played 5.017 s of game time in 301 frames (the play ended: Player dies): "),
              FString::npos)
        << Result.Out;
    int32 Hits = 0;
    // Searching on from At + 1 keeps the same hit from being found again. Five hits of 20 take the
    // player from 100 to 0.
    for (size_t At = Result.Out.find("Player  is hit"); At != FString::npos; At = Result.Out.find("Player  is hit", At + 1)) ++Hits;
    EXPECT_EQ(Hits, 5);
    EXPECT_NE(Result.Out.find("frames per second"), FString::npos) << "the summary keeps its frame rate";
    const TArray<FJson> Trace = ParseLines(Folder.ReadFile("trace.jsonl"));
    ASSERT_FALSE(Trace.empty());
    EXPECT_EQ(Trace.back().dump(), R"({"frame":300,"time":5.016667,"event":"end","actor":"Player","outcome":"dies"})");
}
} // namespace
