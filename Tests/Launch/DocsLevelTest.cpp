// The first level of Docs/Levels.md, written from that page alone: the file in Tests/Levels
// is the page's example as it stands, it passes the level check with nothing to say, and
// its monster notices the player, chases it and hits it.
#include "Launch/DuskwardProcess.h"

#include <gtest/gtest.h>

namespace
{
const FString LevelFile = FString(DUSKWARD_SOURCE_DIR) + "/Tests/Levels/Docs/FirstChase.json";

TEST(DocsLevel, IsThePagesExample)
{
    const FString Page = ReadTextFile(FString(DUSKWARD_SOURCE_DIR) + "/Docs/Levels.md");
    const FString Open = "```json\n{\n  \"$schema\"";
    const size_t Start = Page.find(Open);
    ASSERT_NE(Start, FString::npos);
    const size_t Body = Start + FString("```json\n").size();
    const size_t End = Page.find("```", Body);
    ASSERT_NE(End, FString::npos);
    EXPECT_EQ(Page.substr(Body, End - Body), ReadTextFile(LevelFile));
}

TEST(DocsLevel, PassesTheCheckAndTheMonsterChasesAndHitsThePlayer)
{
    const FProcessResult Check = RunDuskward("check " + ShellQuote(LevelFile));
    EXPECT_EQ(Check.ExitCode, 0) << Check.Err;
    EXPECT_EQ(Check.Out, "ok\n");
    EXPECT_TRUE(Check.Err.empty()) << Check.Err;

    const FProcessResult Run = RunDuskward("run " + ShellQuote(LevelFile) + " --seconds 10");
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
    const size_t Chase = Run.Out.find("Hunter  is now Agro::Run to Player");
    const size_t Hit = Run.Out.find("Player  is hit");
    EXPECT_NE(Chase, FString::npos) << Run.Out;
    EXPECT_NE(Hit, FString::npos) << Run.Out;
    EXPECT_LT(Chase, Hit) << Run.Out;
}
} // namespace
