// Content paths: which "/Game/..." paths name a file under the content root, and that no
// path reaches a file outside it.
#include "Assets/AssetRegistry.h"
#include "Assets/Blueprint.h"
#include "Support/CaseName.h"
#include "Support/TempContent.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

struct FRefusedPathCase
{
    const char* Name;
    FString Path;
};

class RefusedContentPathTest : public testing::TestWithParam<FRefusedPathCase>
{
};

TEST_P(RefusedContentPathTest, NamesNothing)
{
    EXPECT_FALSE(FContentPath::Parse(GetParam().Path).has_value()) << GetParam().Path;
}

INSTANTIATE_TEST_SUITE_P(Paths, RefusedContentPathTest,
                         testing::Values(FRefusedPathCase{"ParentSegment", "/Game/../Secret"},
                                         FRefusedPathCase{"ParentSegmentInside", "/Game/Maps/../../Secret"},
                                         FRefusedPathCase{"CurrentSegment", "/Game/./Maps/Level"},
                                         FRefusedPathCase{"Backslash", "/Game/Maps\\Level"},
                                         FRefusedPathCase{"AbsolutePart", "/Game//etc/passwd"},
                                         FRefusedPathCase{"TrailingSlash", "/Game/Maps/"},
                                         FRefusedPathCase{"Nul", FString("/Game/Maps/Lev\0el", 17)},
                                         FRefusedPathCase{"NoGamePrefix", "/Maps/Level"},
                                         FRefusedPathCase{"ScriptPath", "/Script/Engine.Actor"},
                                         FRefusedPathCase{"RelativePath", "Game/Maps/Level"},
                                         FRefusedPathCase{"GameAlone", "/Game/"},
                                         FRefusedPathCase{"DotInFolder", "/Game/Maps.Old/Level"},
                                         FRefusedPathCase{"OtherObjectName", "/Game/Maps/Level.Other"},
                                         FRefusedPathCase{"EmptyObjectName", "/Game/Maps/Level."},
                                         FRefusedPathCase{"TwoObjectNames", "/Game/Maps/Level.Level.Level"}),
                         FCaseName());

TEST(ContentPathTest, NamesTheAssetFileAndItsObjects)
{
    FTempContent Content;
    for (const char* Path : {"/Game/FirstPerson/Blueprints/Hero", "/Game/FirstPerson/Blueprints/Hero.Hero", "/Game/FirstPerson/Blueprints/Hero.Hero_C"})
    {
        const std::optional<FAssetPath> Parsed = FContentPath::Parse(Path);
        ASSERT_TRUE(Parsed.has_value()) << Path;
        EXPECT_EQ(Parsed->PackageName, "/Game/FirstPerson/Blueprints/Hero");
        EXPECT_EQ(Parsed->AssetName, "Hero");
        EXPECT_EQ(Parsed->GetFile(".json"), Content.Path() + "/FirstPerson/Blueprints/Hero.json");
    }
    EXPECT_EQ(FContentPath::Parse("/Game/Hero.Hero_C")->ObjectName, "Hero_C");
}

TEST(ContentPathTest, AFileOutsideTheContentCannotBeLoaded)
{
    FTempContent Content;
    // A sound Blueprint beside the content root, one ".." away.
    const FString Outside = Content.Path() + "-outside.json";
    Content.Write("../" + std::filesystem::path(Outside).filename().string(), R"({"parent": "/Script/Engine.Actor"})");
    const FString Escape = "/Game/../" + std::filesystem::path(Outside).stem().string();

    FLoadProblems Problems;
    EXPECT_EQ(FAssetRegistry::Get().LoadAsset(Escape, nullptr, Problems), nullptr);
    EXPECT_EQ(FAssetRegistry::Get().LoadClass(Escape, Problems), nullptr);
    EXPECT_TRUE(Problems.IsEmpty());
    std::filesystem::remove(Outside);
}

TEST(ContentPathTest, ContentRootCanBeChangedAndAssetsStayWithTheirRoot)
{
    FTempContent First;
    First.Write("Things/Thing.json", R"({"parent": "/Script/Engine.Actor"})");
    FLoadProblems Problems;
    UClass* FirstClass = FAssetRegistry::Get().LoadClass("/Game/Things/Thing", Problems);
    ASSERT_NE(FirstClass, nullptr);
    EXPECT_EQ(FAssetRegistry::Get().LoadClass("/Game/Things/Thing.Thing_C", Problems), FirstClass) << "cached per path";
    {
        FTempContent Second;
        EXPECT_EQ(FAssetRegistry::Get().LoadClass("/Game/Things/Thing", Problems), nullptr) << "another root has no such file";
    }
    EXPECT_EQ(FAssetRegistry::Get().LoadClass("/Game/Things/Thing", Problems), FirstClass);
    EXPECT_EQ(FindClassByPath("/Game/Things/Thing.Thing_C"), FirstClass);
    EXPECT_TRUE(Problems.IsEmpty()) << Problems.ToString();
}
} // namespace
