// Content paths: which "/Game/..." paths name a file under the content root, and that no
// path reaches a file outside it, neither by ".." nor through a symbolic link.
#include "Assets/AssetRegistry.h"
#include "Assets/Blueprint.h"
#include "Assets/ContentJson.h"
#include "Assets/Texture2D.h"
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

// A symbolic link in the content folder, to a file or to a folder on a file's way, may not
// lead outside the folder: what it leads to is refused with a problem naming the file. A
// link that stays inside is followed, and a content root that is itself reached through a
// link is the folder it leads to.
struct FLinkCase
{
    const char* Name;
    /// The link's place under the content root, and what it leads to: under the folder
    /// outside ("outside:Things") or under the content root ("inside:Real").
    const char* Link;
    const char* Target;
    /// The asset loaded, and whether it is a texture (else a Blueprint's class).
    const char* Asset;
    bool bTexture;
    /// The file named by the refusal, under the content root; none when the load succeeds.
    const char* RefusedFile;
};

class ContentLinkTest : public testing::TestWithParam<FLinkCase>
{
};

TEST_P(ContentLinkTest, LeadsOnlyToFilesInsideTheContentFolder)
{
    namespace fs = std::filesystem;
    const FLinkCase& Case = GetParam();
    FTempFolder Outside("duskward-outside");
    FTempContent Content;
    const FString Blueprint = R"({"parent": "/Script/Engine.Actor"})";
    const FString Png = FString(DUSKWARD_SOURCE_DIR) + "/Content/FirstPerson/Textures/FirstPersonCrosshair.png";
    for (const FTempFolder* Folder : std::initializer_list<const FTempFolder*>{&Outside, &Content})
    {
        const FString Base = Folder == &Outside ? "Things" : "Real";
        Folder->Write(Base + "/Thing.json", Blueprint);
        fs::copy_file(Png, Folder->PathOf(Base + "/Cross.png"));
    }
    const FString Target = Case.Target;
    const FString TargetPath = Target.rfind("outside:", 0) == 0 ? Outside.PathOf(Target.substr(8)) : Content.PathOf(Target.substr(7));
    fs::create_directories(fs::path(Content.PathOf(Case.Link)).parent_path());
    fs::create_symlink(TargetPath, Content.PathOf(Case.Link));

    FLoadProblems Problems;
    const UObject* Loaded = Case.bTexture ? FAssetRegistry::Get().LoadAsset(Case.Asset, UTexture2D::StaticClass(), Problems)
                                          : static_cast<const UObject*>(FAssetRegistry::Get().LoadClass(Case.Asset, Problems));
    if (!Case.RefusedFile)
    {
        EXPECT_NE(Loaded, nullptr) << Problems.ToString();
        EXPECT_TRUE(Problems.IsEmpty()) << Problems.ToString();
        return;
    }
    EXPECT_EQ(Loaded, nullptr);
    ASSERT_EQ(Problems.GetMessages().size(), 1u) << Problems.ToString();
    const FString Message = Problems.GetMessages()[0];
    EXPECT_EQ(Message.rfind(Content.PathOf(Case.RefusedFile) + ": refused: a symbolic link in the content folder leads it outside the folder, to " +
                                fs::canonical(Outside.Path()).string(),
                            0),
              0u)
        << Message;
}

INSTANTIATE_TEST_SUITE_P(
    Links, ContentLinkTest,
    testing::Values(FLinkCase{"FileLinkOutside", "Things/Thing.json", "outside:Things/Thing.json", "/Game/Things/Thing", false, "Things/Thing.json"},
                    FLinkCase{"FolderLinkOutside", "Things", "outside:Things", "/Game/Things/Thing", false, "Things/Thing.json"},
                    FLinkCase{"FolderLinkOutsideDeeper", "Props/Things", "outside:Things", "/Game/Props/Things/Thing", false, "Props/Things/Thing.json"},
                    FLinkCase{"TextureLinkOutside", "Textures/Cross.png", "outside:Things/Cross.png", "/Game/Textures/Cross", true, "Textures/Cross.png"},
                    FLinkCase{"TextureFolderLinkOutside", "Textures", "outside:Things", "/Game/Textures/Cross", true, "Textures/Cross.png"},
                    FLinkCase{"FileLinkInside", "Things/Thing.json", "inside:Real/Thing.json", "/Game/Things/Thing", false, nullptr},
                    FLinkCase{"FolderLinkInside", "Things", "inside:Real", "/Game/Things/Thing", false, nullptr},
                    FLinkCase{"TextureLinkInside", "Textures/Cross.png", "inside:Real/Cross.png", "/Game/Textures/Cross", true, nullptr}),
    FCaseName());

TEST(ContentLinkTest, SettingsReachedThroughALinkOutsideAreRefusedAndARootThatIsALinkIsItsFolder)
{
    namespace fs = std::filesystem;
    FTempFolder Outside("duskward-outside");
    FTempFolder Real("duskward-real-content");
    Outside.Write("Game.json", R"({"GameMode": "/Script/Engine.GameModeBase"})");
    Real.Write("Config/Collision.json", R"({"profiles": []})");
    // The content root is a link to the real folder; inside it, Game.json leads outside.
    const FString RootLink = Outside.PathOf("Root");
    fs::create_directory_symlink(Real.Path(), RootLink);
    fs::create_symlink(Outside.PathOf("Game.json"), Real.PathOf("Config/Game.json"));
    const FString PreviousRoot = FContentPath::GetContentRoot();
    FContentPath::SetContentRoot(RootLink);

    FLoadProblems Problems;
    EXPECT_TRUE(FContentJson::ReadFile(RootLink + "/Config/Collision.json", Problems).has_value()) << Problems.ToString();
    EXPECT_FALSE(FContentJson::ReadFile(RootLink + "/Config/Game.json", Problems).has_value());
    EXPECT_FALSE(FContentJson::ReadFile(RootLink + "/Config/../Config/Game.json", Problems).has_value()) << "the same file by another name";
    FContentPath::SetContentRoot(PreviousRoot);
    ASSERT_EQ(Problems.Num(), 2) << Problems.ToString();
    EXPECT_EQ(Problems.GetMessages()[0].rfind(RootLink + "/Config/Game.json: refused: a symbolic link", 0), 0u) << Problems.ToString();
    // A file outside the content root by name is not content: a level given on the command line, say.
    FLoadProblems Elsewhere;
    EXPECT_TRUE(FContentJson::ReadFile(Outside.PathOf("Game.json"), Elsewhere).has_value()) << Elsewhere.ToString();
}
} // namespace
