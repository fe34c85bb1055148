// No content file can abort the program or make it read without end: each kind of file the
// program reads (the level, its companion script, a Blueprint the level places, and every
// settings file) is replaced in a copy of the shipped content by a file that once crashed or
// hung it, and `duskward check` and `duskward run` must both refuse it with exit code 2, a
// problem naming that file, no line longer than a short excerpt allows, and nothing written.
// Then the failures that once went round the report (a log line, or "ok"): each must be a
// load problem in the `duskward: FILE: ...` form naming the file at fault, for both commands.
#include "Launch/DuskwardProcess.h"
#include "Support/BadContentFiles.h"
#include "Support/CaseName.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

struct FFileKind
{
    const char* Name;
    /// The file under the content folder.
    const char* File;
};

const FFileKind Kinds[] = {
    {"Level", "Maps/Default.json"},
    {"Script", "Maps/Default.script.json"},
    {"Blueprint", "Monsters/Blueprints/Monster.json"},
    {"GameSettings", "Config/Game.json"},
    {"RunSettings", "Config/Run.json"},
    {"CollisionSettings", "Config/Collision.json"},
    {"InputSettings", "Config/Input.json"},
};

void PrintTo(const FFileKind& Kind, std::ostream* Out) { *Out << Kind.Name; }

using DuskTests::FBadFile;
using DuskTests::WriteText;
using FCase = std::tuple<FFileKind, FBadFile, bool>;

class BadContentFileTest : public testing::TestWithParam<FCase>
{
};

TEST_P(BadContentFileTest, IsRefusedNamingTheFileAndNothingIsWritten)
{
    const auto& [Kind, Bad, bRun] = GetParam();
    FTempFolder Folder("duskward-bad-content");
    const FString Content = Folder.PathOf("Content");
    fs::copy(FString(DUSKWARD_SOURCE_DIR) + "/Content", Content, fs::copy_options::recursive);
    const FString File = Content + "/" + Kind.File;
    fs::remove(File);
    Bad.Make(File);
    const FString Trace = Folder.PathOf("trace.jsonl");
    const FString Level = Content + "/Maps/Default.json";
    const FString Arguments = bRun ? "run --content " + ShellQuote(Content) + " --seconds 1 --trace " + ShellQuote(Trace)
                                   : "check --content " + ShellQuote(Content) + " " + ShellQuote(Level);

    const FProcessResult Result = RunDuskward(Arguments);
    EXPECT_EQ(Result.ExitCode, 2) << Result.Err.substr(0, 2000);
    bool bNamed = false;
    std::istringstream Lines(Result.Err);
    for (FString Line; std::getline(Lines, Line);)
    {
        EXPECT_LE(Line.size(), 400u) << "a message quotes a short excerpt at most: " << Line.substr(0, 400);
        bNamed = bNamed || (Line.rfind("duskward: " + File + ":", 0) == 0 && Line.find(Bad.Expected) != FString::npos);
    }
    EXPECT_TRUE(bNamed) << "no problem names " << File << " with \"" << Bad.Expected << "\":\n" << Result.Err.substr(0, 2000);
    EXPECT_FALSE(fs::exists(Trace)) << "a refused run writes no trace";
}

std::string NameOf(const testing::TestParamInfo<FCase>& Info)
{
    return std::string(std::get<0>(Info.param).Name) + "_" + std::get<1>(Info.param).Name + (std::get<2>(Info.param) ? "_Run" : "_Check");
}

INSTANTIATE_TEST_SUITE_P(Files, BadContentFileTest, testing::Combine(testing::ValuesIn(Kinds), testing::ValuesIn(DuskTests::BadContentFiles), testing::Bool()), NameOf);

struct FBypassCase
{
    const char* Name;
    /// The file at fault, under the content folder, and what it is made to hold; none removes it.
    const char* File;
    const char* Text;
    /// The problem: "duskward: <content>/<File>" then this.
    const char* Expected;
};

class ContentProblemBypassTest : public testing::TestWithParam<std::tuple<FBypassCase, bool>>
{
};

TEST_P(ContentProblemBypassTest, IsALoadProblemNamingTheFileAtFault)
{
    const auto& [Case, bRun] = GetParam();
    FTempFolder Folder("duskward-bypass");
    const FString Content = Folder.PathOf("Content");
    fs::copy(FString(DUSKWARD_SOURCE_DIR) + "/Content", Content, fs::copy_options::recursive);
    const FString File = Content + "/" + Case.File;
    if (Case.Text) WriteText(File, Case.Text);
    else fs::remove(File);
    const FString Trace = Folder.PathOf("trace.jsonl");
    const FString Arguments = bRun ? "run --content " + ShellQuote(Content) + " --seconds 1 --trace " + ShellQuote(Trace)
                                   : "check --content " + ShellQuote(Content) + " " + ShellQuote(Content + "/Maps/Default.json");

    const FProcessResult Result = RunDuskward(Arguments);
    EXPECT_EQ(Result.ExitCode, 2) << Result.Err.substr(0, 2000);
    EXPECT_NE(Result.Err.find("duskward: " + File + Case.Expected), FString::npos) << Result.Err.substr(0, 2000);
    std::istringstream Lines(Result.Err);
    for (FString Line; std::getline(Lines, Line);)
        if (Line.find(File) != FString::npos) { EXPECT_EQ(Line.rfind("duskward: ", 0), 0u) << "the cause goes unreported: " << Line; }
    // Steps that then lack a player add nothing to the cause: no knock-on "there is no
    // player" for each of them.
    EXPECT_EQ(Result.Err.find("there is no player"), FString::npos) << Result.Err.substr(0, 2000);
    EXPECT_FALSE(fs::exists(Trace));
}

void PrintTo(const FBypassCase& Case, std::ostream* Out) { *Out << Case.Name; }

const FBypassCase BypassCases[] = {
    {"BrokenPlayerBlueprint", "FirstPerson/Blueprints/FirstPersonCharacter.json", R"({"parent": 3})", ":1:12: error: parent: expected a class path, got a number"},
    {"PlayerBlueprintNotJson", "FirstPerson/Blueprints/FirstPersonCharacter.json", "{\"parent\": ", ":1:12: error: broken JSON"},
    {"MissingPlayerBlueprint", "FirstPerson/Blueprints/FirstPersonCharacter.json", nullptr,
     ": no such file; DuskwardGameMode needs /Game/FirstPerson/Blueprints/FirstPersonCharacter.FirstPersonCharacter_C"},
    {"PlayerBlueprintOfNoPawn", "FirstPerson/Blueprints/FirstPersonCharacter.json", R"({"parent": "/Script/Engine.Actor"})",
     ": does not hold a Pawn; DuskwardGameMode needs /Game/FirstPerson/Blueprints/FirstPersonCharacter.FirstPersonCharacter_C"},
    {"MissingTexture", "FirstPerson/Textures/FirstPersonCrosshair.png", nullptr,
     ": no such file; DuskwardHUD needs /Game/FirstPerson/Textures/FirstPersonCrosshair.FirstPersonCrosshair"},
    {"BrokenTexture", "FirstPerson/Textures/FirstPersonCrosshair.png", "not an image", ": not a readable PNG image"},
    {"MisspelledGameMode", "Config/Game.json", R"({"GameMode": "/Script/Duskward.DuskwardGameMod"})",
     ":1:14: error: GameMode: no class /Script/Duskward.DuskwardGameMod"},
    {"BrokenRunSettings", "Config/Run.json", R"({"Health": 3})", ":1:12: error: Health: expected a name, got a number"},
    {"RunSettingsNotJson", "Config/Run.json", "{\"Health\": ", ":1:12: error: broken JSON"},
};

std::string BypassNameOf(const testing::TestParamInfo<std::tuple<FBypassCase, bool>>& Info)
{
    return std::string(std::get<0>(Info.param).Name) + (std::get<1>(Info.param) ? "_Run" : "_Check");
}

INSTANTIATE_TEST_SUITE_P(Cases, ContentProblemBypassTest, testing::Combine(testing::ValuesIn(BypassCases), testing::Bool()), BypassNameOf);

TEST(BadContentFileTest, AScriptThatIsADeviceIsRefused)
{
    const FProcessResult Result = RunDuskward("run --seconds 1 --script /dev/zero");
    EXPECT_EQ(Result.ExitCode, 2);
    EXPECT_NE(Result.Err.find("duskward: /dev/zero: cannot be read: it is not a regular file"), FString::npos) << Result.Err;
}
} // namespace
