// The settings files the window program reads before it opens a window (what the window
// shows, the input settings, the collision profiles) can never abort it or make it read
// without end: each bad file of the shared table, put in a copy of the shipped content, is
// refused with exit code 2 and a problem naming the file.
#include "Platform/PlayProcess.h"
#include "Support/BadContentFiles.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <tuple>

namespace
{
namespace fs = std::filesystem;
using DuskTests::FBadFile;

const char* const SettingsFiles[] = {"Config/Play.json", "Config/Input.json", "Config/Collision.json"};

class PlaySettingsFileTest : public testing::TestWithParam<std::tuple<const char*, FBadFile>>
{
};

TEST_P(PlaySettingsFileTest, IsRefusedBeforeTheWindowOpens)
{
    const auto& [Relative, Bad] = GetParam();
    FTempFolder Content("duskward-play-bad-settings");
    fs::copy(FString(DUSKWARD_SOURCE_DIR) + "/Content", Content.Path(), fs::copy_options::recursive);
    const FString File = Content.PathOf(Relative);
    fs::remove(File);
    Bad.Make(File);

    const FProcessResult Result = RunDuskwardPlay("--content " + ShellQuote(Content.Path()) + " --frames 1");
    EXPECT_EQ(Result.ExitCode, 2) << Result.Err.substr(0, 2000);
    bool bNamed = false;
    std::istringstream Lines(Result.Err);
    for (FString Line; std::getline(Lines, Line);)
    {
        EXPECT_LE(Line.size(), 400u) << Line.substr(0, 400);
        bNamed = bNamed || (Line.rfind("duskward-play: " + File + ":", 0) == 0 && Line.find(Bad.Expected) != FString::npos);
    }
    EXPECT_TRUE(bNamed) << Result.Err.substr(0, 2000);
}

std::string NameOf(const testing::TestParamInfo<std::tuple<const char*, FBadFile>>& Info)
{
    const fs::path File(std::get<0>(Info.param));
    return File.stem().string() + "_" + std::get<1>(Info.param).Name;
}

INSTANTIATE_TEST_SUITE_P(Files, PlaySettingsFileTest, testing::Combine(testing::ValuesIn(SettingsFiles), testing::ValuesIn(DuskTests::BadContentFiles)),
                         NameOf);
} // namespace
