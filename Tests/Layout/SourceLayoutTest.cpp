// The layering of the source tree: no include climbs from a lower room to a higher one, and
// no source file of the engine or the game grows past about 600 lines (a file that long
// holds several things and is split by what it holds).
#include "Layout/SourceLayout.h"
#include "Support/CaseName.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

using namespace FSourceLayout;

const std::filesystem::path SourceRoot = DUSKWARD_SOURCE_DIR;

/// Files are kept to about 600 lines; past this one is asking to be split by what it holds
/// (a few lines of slack, so that a file near the mark is not split for a line or two).
constexpr int32 MaxSourceLines = 650;

TEST(SourceLayout, NoIncludeOfTheTreeClimbsFromALowerRoomToAHigherOne)
{
    for (const FWrongInclude& Wrong : FindWrongIncludes(SourceRoot))
        ADD_FAILURE() << Wrong.File << ":" << Wrong.Line << ": #include \"" << Wrong.Included << "\": " << Wrong.Why;
}

TEST(SourceLayout, NoSourceFileOfTheEngineOrTheGameIsLongerThanAbout600Lines)
{
    for (const FLongFile& Long : FindLongFiles(SourceRoot, MaxSourceLines))
        ADD_FAILURE() << Long.File << ": " << Long.Lines << " lines; split it by what it holds";
}

struct FIncludeCase
{
    const char* Name;
    /// The including file, relative to the tree's root.
    const char* File;
    const char* Included;
    /// Empty when the include is allowed, else the start of the reason given.
    const char* Why;
};

class SourceLayoutIncludeTest : public testing::TestWithParam<FIncludeCase>
{
};

// A small tree with one header in each room; the case's file includes one of them.
TEST_P(SourceLayoutIncludeTest, ReportsExactlyTheIncludesThatClimb)
{
    const FIncludeCase& Case = GetParam();
    FTempFolder Tree("duskward-layout");
    for (const char* Header : {"Engine/Core/Vector.h", "Engine/CoreUObject/Object.h", "Engine/Runtime/World.h",
                               "Engine/Runtime/Physics/Body.h", "Engine/Assets/Level.h", "Engine/Render/Renderer.h",
                               "Engine/Platform/Window.h", "Engine/Launch/Session.h", "Duskward/Monster/Monster.h",
                               "Duskward/Monster/State.h", "Content/Scripts/GraphSupport.h", "Tests/Helper.h"})
        Tree.Write(Header, "#pragma once\n");
    Tree.Write(Case.File, FString("#pragma once\n// what it holds\n#include \"") + Case.Included + "\"\n#include <vector>\n");

    const TArray<FWrongInclude> Wrong = FindWrongIncludes(Tree.Path());
    if (!*Case.Why)
    {
        for (const FWrongInclude& Each : Wrong) ADD_FAILURE() << Each.File << ": " << Each.Why;
        return;
    }
    ASSERT_EQ(Wrong.Num(), 1);
    EXPECT_EQ(Wrong[0].File, Case.File);
    EXPECT_EQ(Wrong[0].Line, 3);
    EXPECT_EQ(Wrong[0].Included, Case.Included);
    EXPECT_EQ(Wrong[0].Why.rfind(Case.Why, 0), 0u) << Wrong[0].Why;
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, SourceLayoutIncludeTest,
    testing::Values(
        FIncludeCase{"RuntimeOnCore", "Engine/Runtime/Actor.h", "Core/Vector.h", ""},
        FIncludeCase{"PhysicsInsideRuntime", "Engine/Runtime/Physics/Scene.cpp", "Runtime/World.h", ""},
        FIncludeCase{"BesideTheFile", "Engine/Runtime/Physics/Scene.cpp", "Body.h", ""},
        FIncludeCase{"AssetsOnRuntime", "Engine/Assets/Loader.cpp", "Runtime/World.h", ""},
        FIncludeCase{"LaunchOnRender", "Engine/Launch/Window.cpp", "Render/Renderer.h", ""},
        FIncludeCase{"GameOnLaunch", "Duskward/Commands/PathCommand.cpp", "Launch/Session.h", ""},
        FIncludeCase{"GameBesideItself", "Duskward/Monster/Monster.cpp", "State.h", ""},
        FIncludeCase{"GraphsOnAssets", "Content/Scripts/SightGraph.cpp", "Assets/Level.h", ""},
        FIncludeCase{"CoreOnRuntime", "Engine/Core/Math.h", "Runtime/World.h", "Engine/Core may not include Engine/Runtime"},
        FIncludeCase{"RuntimeOnAssets", "Engine/Runtime/Input.cpp", "Assets/Level.h", "Engine/Runtime may not include Engine/Assets"},
        FIncludeCase{"RuntimeOnLaunch", "Engine/Runtime/World.cpp", "Launch/Session.h", "Engine/Runtime may not include Engine/Launch"},
        FIncludeCase{"RenderBesidePlatform", "Engine/Render/Renderer.cpp", "Platform/Window.h", "Engine/Render may not include Engine/Platform"},
        FIncludeCase{"EngineOnGame", "Engine/Launch/Session.cpp", "Monster/Monster.h", "Engine/Launch may not include Duskward"},
        FIncludeCase{"GraphsOnGame", "Content/Scripts/SightGraph.cpp", "Monster/Monster.h", "Content/Scripts may not include Duskward"},
        FIncludeCase{"GraphsOnLaunch", "Content/Scripts/SightGraph.cpp", "Launch/Session.h", ""},
        FIncludeCase{"GraphsBesideThemselves", "Content/Scripts/SightGraph.cpp", "GraphSupport.h", ""},
        FIncludeCase{"GameOnGraphs", "Duskward/Monster/Monster.cpp", "../../Content/Scripts/GraphSupport.h", "Duskward may not include Content/Scripts"},
        FIncludeCase{"ClimbingByDots", "Engine/Runtime/World.cpp", "../Launch/Session.h", "Engine/Runtime may not include Engine/Launch"},
        FIncludeCase{"OutOfTheRooms", "Engine/Runtime/World.cpp", "../../Tests/Helper.h", "Engine/Runtime may include only its own room"},
        FIncludeCase{"AMissingHeader", "Engine/Runtime/World.cpp", "Runtime/Gone.h", "names no file"}),
    FCaseName());

TEST(SourceLayout, LongFilesAreListedWithTheirLengthAndOnlyInTheEngineAndTheGame)
{
    FTempFolder Tree("duskward-layout");
    const auto Lines = [](int32 Count) {
        FString Text;
        for (int32 Index = 0; Index < Count; ++Index) Text += "int x" + std::to_string(Index) + ";\n";
        return Text;
    };
    Tree.Write("Engine/Runtime/Long.cpp", Lines(11));
    Tree.Write("Engine/Runtime/AtTheLimit.cpp", Lines(10));
    Tree.Write("Duskward/Monster/Long.h", Lines(12));
    Tree.Write("Duskward/Monster/Notes.txt", Lines(50));
    Tree.Write("Tests/Engine/LongTest.cpp", Lines(50));

    const TArray<FLongFile> Long = FindLongFiles(Tree.Path(), 10);
    ASSERT_EQ(Long.Num(), 2);
    EXPECT_EQ(Long[0].File, "Engine/Runtime/Long.cpp");
    EXPECT_EQ(Long[0].Lines, 11);
    EXPECT_EQ(Long[1].File, "Duskward/Monster/Long.h");
    EXPECT_EQ(Long[1].Lines, 12);
}
} // namespace
