// Constructor-time finders: what they find, the message they report when they find
// nothing (with the class being constructed and the path searched) and the empty result.
#include "Assets/ConstructorHelpers.h"
#include "Assets/Texture2D.h"
#include "Engine/Assets/ContentTestClasses.h"
#include "Support/CaseName.h"
#include "Support/TempContent.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

// The finders run inside an actor's constructor, which takes no arguments, so the paths they
// search are handed over in static members of the actor class. A test therefore writes its
// content, sets a path, constructs the actor, and then reads what was found from the actor and
// what was reported from the captured log. The log capture is a fixture member, so it exists
// before a finder runs.
class ConstructorHelpersTest : public testing::Test
{
protected:
    // The static paths outlive the fixture; left set, they would be searched again by the next
    // test's actor.
    void TearDown() override
    {
        AFinderTestActor::ClassPath.clear();
        AFinderTestActor::TexturePath.clear();
    }
    /// Constructs a finder actor; its constructor runs the finders.
    TObjectOwner<AFinderTestActor> Construct() { return TObjectOwner<AFinderTestActor>(NewObject<AFinderTestActor>()); }

    FTempContent Content;
    FLogCapture Log;
};

TEST_F(ConstructorHelpersTest, ClassFinderAppendsTheGeneratedClassName)
{
    Content.Write("Blueprints/Hero.json", R"({"parent": "/Script/ContentTests.ContentTestActor"})");
    // Given without a class name; the finder has to complete it to Hero.Hero_C.
    AFinderTestActor::ClassPath = "/Game/Blueprints/Hero";
    const TObjectOwner<AFinderTestActor> Actor = Construct();
    ASSERT_NE(Actor->FoundClass, nullptr);
    EXPECT_TRUE(Actor->bClassFinderSucceeded);
    EXPECT_EQ(Actor->FoundClass->GetClassPath(), "/Game/Blueprints/Hero.Hero_C");
    // The log is searched as a whole, so a successful find must leave no failure report behind.
    EXPECT_EQ(Log.Count("Failed to find"), 0);
}

// Searched is the path as reported, which can differ from the one given: a class path without a
// dot gains the name and _C, a texture path gains the name alone.
struct FMissingCase
{
    const char* Name;
    FString ClassPath;
    FString TexturePath;
    FString Searched;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time, next to the one from the shared fixture.
class ConstructorHelpersMissingTest : public ConstructorHelpersTest, public testing::WithParamInterface<FMissingCase>
{
};

TEST_P(ConstructorHelpersMissingTest, ReportsTheClassBeingConstructedAndThePathSearched)
{
    // A Blueprint of the wrong base and a texture path that holds a Blueprint are both misses.
    Content.Write("Blueprints/Crate.json", R"({"parent": "/Script/Engine.StaticBox"})");
    AFinderTestActor::ClassPath = GetParam().ClassPath;
    AFinderTestActor::TexturePath = GetParam().TexturePath;
    const TObjectOwner<AFinderTestActor> Actor = Construct();
    EXPECT_EQ(Actor->FoundClass, nullptr);
    EXPECT_FALSE(Actor->bClassFinderSucceeded);
    EXPECT_EQ(Actor->FoundTexture, nullptr);
    // The closing line break pins the end of the path, so a longer path with the same beginning
    // does not match. A count of 1 also rules out a repeated report.
    EXPECT_EQ(Log.Count("CDO Constructor (FinderTestActor): Failed to find " + GetParam().Searched + "\n"), 1) << Log.Text;
}

// DottedPathKept and OutsideTheContent are reported exactly as given, since nothing is appended to
// a path that already contains a dot.
INSTANTIATE_TEST_SUITE_P(Finders, ConstructorHelpersMissingTest,
                         testing::Values(FMissingCase{"MissingBlueprint", "/Game/Blueprints/Missing", "", "/Game/Blueprints/Missing.Missing_C"},
                                         FMissingCase{"DottedPathKept", "/Game/Blueprints/Missing.Missing_C", "", "/Game/Blueprints/Missing.Missing_C"},
                                         FMissingCase{"WrongBaseClass", "/Game/Blueprints/Crate", "", "/Game/Blueprints/Crate.Crate_C"},
                                         FMissingCase{"MissingTexture", "", "/Game/Textures/Cross", "/Game/Textures/Cross.Cross"},
                                         FMissingCase{"BlueprintIsNoTexture", "", "/Game/Blueprints/Crate", "/Game/Blueprints/Crate.Crate"},
                                         FMissingCase{"OutsideTheContent", "/Game/../Blueprints/Crate", "", "/Game/../Blueprints/Crate"}),
                         FCaseName());

TEST_F(ConstructorHelpersTest, ObjectFinderFindsATexture)
{
    cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    // Cairo does not create folders, so writing the PNG would fail without this step.
    std::filesystem::create_directories(Content.PathOf("Textures"));
    ASSERT_EQ(cairo_surface_write_to_png(Surface, Content.PathOf("Textures/Cross.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(Surface);
    AFinderTestActor::TexturePath = "/Game/Textures/Cross";
    const TObjectOwner<AFinderTestActor> Actor = Construct();
    auto* Texture = Cast<UTexture2D>(Actor->FoundTexture);
    ASSERT_NE(Texture, nullptr) << Log.Text;
    // The width of the image drawn above shows that the file itself was decoded.
    EXPECT_EQ(Texture->GetSizeX(), 4);
}
} // namespace
