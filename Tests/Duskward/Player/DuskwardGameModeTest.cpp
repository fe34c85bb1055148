// The game mode and the HUD with the shipped content (the character Blueprint and the
// crosshair are found once, at start-up) and with a content root that lacks one or both of
// them (the `duskward` program run on a copy of the content); the three player classes as
// `duskward classes --json` lists them.
#include "Launch/DuskwardProcess.h"
#include "Duskward/Player/PlayerTestWorld.h"
#include "Assets/Texture2D.h"
#include "Player/DuskwardGameMode.h"
#include "Player/DuskwardHUD.h"
#include "Runtime/GameFramework/CameraComponent.h"
#include "Support/CaseName.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace
{
using DuskTests::PrintTo;

TEST(DuskwardGameMode, NamesTheCharacterBlueprintAndTheGameHUD)
{
    // Reads the class default object, whose constructor did the one search for the Blueprint at
    // start-up.
    const auto* GameMode = Cast<ADuskwardGameMode>(ADuskwardGameMode::StaticClass()->GetDefaultObject());
    ASSERT_NE(GameMode, nullptr);
    UClass* PawnClass = GameMode->DefaultPawnClass;
    ASSERT_NE(PawnClass, nullptr);
    // The suffix _C marks the class generated from a Blueprint, as opposed to the Blueprint asset
    // itself.
    EXPECT_EQ(PawnClass->GetName(), "FirstPersonCharacter_C");
    EXPECT_EQ(PawnClass->GetClassPath(), "/Game/FirstPerson/Blueprints/FirstPersonCharacter.FirstPersonCharacter_C");
    // The rest of the game casts the pawn to the native character, so the Blueprint has to stay
    // derived from it.
    EXPECT_TRUE(PawnClass->IsChildOf(ADuskwardCharacter::StaticClass()));
    EXPECT_EQ(GameMode->HUDClass, ADuskwardHUD::StaticClass());
}

TEST(DuskwardGameMode, LaterGameModesReuseTheClassWithoutSearching)
{
    // The capture starts before the spawn, so that anything the constructor logs is counted.
    FLogCapture Log;
    FTestWorld World;
    auto* GameMode = World.Spawn<ADuskwardGameMode>();
    ASSERT_NE(GameMode, nullptr);
    EXPECT_EQ(GameMode->DefaultPawnClass, Cast<ADuskwardGameMode>(ADuskwardGameMode::StaticClass()->GetDefaultObject())->DefaultPawnClass);
    EXPECT_EQ(GameMode->HUDClass, ADuskwardHUD::StaticClass());
    // This text opens the message of a failed lookup, as in the two failure constants further
    // down.
    EXPECT_EQ(Log.Count("CDO Constructor"), 0);
}

TEST(DuskwardGameMode, StartsTheBlueprintCharacterWithItsContentValues)
{
    FPlayerTestWorld World;
    auto* GameMode = World.Spawn<ADuskwardGameMode>();
    TResult<AActor*> Started = GameMode->StartPlayer(nullptr, {});
    ASSERT_TRUE(Started) << Started.GetError();
    auto* Character = Cast<ADuskwardCharacter>(*Started);
    ASSERT_NE(Character, nullptr);
    // Play must begin before the checks, because that is when the sprint charge is filled from the
    // Blueprint's maximum.
    World.BeginPlay();
    // The Blueprint gives playable values to everything the constructor leaves at zero.
    EXPECT_GE(Character->MaxSprintAmmount, 3.f);
    // Ranges instead of exact values leave the content free to be tuned while still catching a
    // value that was left at zero or mistyped by a factor of ten.
    EXPECT_LE(Character->MaxSprintAmmount, 10.f) << "a few seconds of running";
    EXPECT_EQ(Character->GetSprintRem(), Character->MaxSprintAmmount);
    EXPECT_GT(Character->SprintRegenPerSecond, 0.f);
    EXPECT_GT(Character->SprintExaustionPenalty, 0.f);
    // Accepts 45 to 75.
    EXPECT_NEAR(Character->MaxLightAmmount, 60.f, 15.f) << "about a minute of light";
    EXPECT_EQ(Character->LightRem, Character->MaxLightAmmount);
    EXPECT_GT(Character->LightRegenPerSecond, 0.f);
    EXPECT_GT(Character->HealthRegenPerSecond, 0.f);
    EXPECT_GT(Character->DelayToHealing, 0.f);
    EXPECT_LE(Character->DelayToHealing, 5.f) << "healing after a short delay";
    // And keeps the native defaults.
    EXPECT_EQ(Character->Health, 100.f);
    EXPECT_EQ(Character->PercentWalk, 0.5f);
    EXPECT_NE(Character->FirstPersonCameraComponent, nullptr);
    // The HUD is reached through the controller, so this also shows that starting the player
    // created the HUD class named by the game mode.
    auto* HUD = Cast<ADuskwardHUD>(World.GetController()->GetHUD());
    ASSERT_NE(HUD, nullptr);
    EXPECT_NE(HUD->CrosshairTexture, nullptr);
}

TEST(DuskwardHUD, KeepsTheCrosshairButDrawsNothingOfItsOwn)
{
    const auto* Default = Cast<ADuskwardHUD>(ADuskwardHUD::StaticClass()->GetDefaultObject());
    ASSERT_NE(Default, nullptr);
    ASSERT_NE(Default->CrosshairTexture, nullptr);
    EXPECT_EQ(Default->CrosshairTexture->GetSizeX(), 16);
    EXPECT_EQ(Default->CrosshairTexture->GetSizeY(), 16);

    FLogCapture Log;
    FTestWorld World;
    auto* HUD = World.Spawn<ADuskwardHUD>();
    // Compares the pointers, so a second copy of the same image would fail as well.
    EXPECT_EQ(HUD->CrosshairTexture, Default->CrosshairTexture) << "found once, kept for every HUD";
    EXPECT_EQ(Log.Count("CDO Constructor"), 0);
    World.Step(3);
    // Checked together with the empty canvas: it proves that drawing ran three times, so the
    // canvas is not empty merely because nothing was called.
    EXPECT_EQ(HUD->FramesDrawn, 3);
    EXPECT_TRUE(HUD->Canvas.GetItems().empty());
}

// A copy of the shipped content that lacks one or both of the assets the game mode and
// the HUD look for, with a level of its own (a player start and a floor).
constexpr const char* CharacterBlueprintFile = "FirstPerson/Blueprints/FirstPersonCharacter.json";
// Relative to the content root. The /Game/ paths in the failure texts name the same asset without
// the file extension.
constexpr const char* CrosshairFile = "FirstPerson/Textures/FirstPersonCrosshair.png";
// The closing line break is part of the text, so the count matches the complete end of the line
// and not a longer path that begins the same way.
constexpr const char* PawnFailure =
    "CDO Constructor (DuskwardGameMode): Failed to find /Game/FirstPerson/Blueprints/FirstPersonCharacter.FirstPersonCharacter_C\n";
constexpr const char* CrosshairFailure = "CDO Constructor (DuskwardHUD): Failed to find /Game/FirstPerson/Textures/FirstPersonCrosshair.FirstPersonCrosshair\n";

// One combination of absent assets. Name also becomes part of the temporary folder's name, so it
// should stay usable in a path.
struct FMissingCase
{
    const char* Name;
    bool bBlueprintMissing;
    bool bCrosshairMissing;
};

// Every test gets a folder of its own with a fresh copy, so removing files never touches the
// shipped content and one case cannot affect another.
class MissingContentTest : public testing::TestWithParam<FMissingCase>
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path Shipped = fs::path(DUSKWARD_SOURCE_DIR) / "Content";
        // Copies each top-level entry with everything below it, except the maps. Leaving those out
        // keeps the result independent of whatever the shipped levels contain.
        for (const fs::directory_entry& Entry : fs::directory_iterator(Shipped))
            if (Entry.path().filename() != "Maps") fs::copy(Entry.path(), Root.PathOf(Entry.path().filename().string()), fs::copy_options::recursive);
        // Removing a file that is not there is no error for fs::remove, so the two constants must
        // follow the shipped files if those are renamed; otherwise nothing would be taken away.
        if (GetParam().bBlueprintMissing) fs::remove(Root.PathOf(CharacterBlueprintFile));
        if (GetParam().bCrosshairMissing) fs::remove(Root.PathOf(CrosshairFile));
        // The floor is centred at -10 with a half height of 10, so its top lies at zero and the
        // player start 100 above it. The level is valid by itself, which leaves the absent assets
        // as the one reason for a refusal.
        Root.Write("Maps/Default.json", R"({"actors": [
            {"class": "/Script/Engine.PlayerStart", "name": "Start", "location": [0, 0, 100]},
            {"class": "/Script/Engine.StaticBox", "name": "Floor", "location": [0, 0, -10], "extent": [1000, 1000, 10]}]})");
    }

    // Quoted because the command passes as one string and the temporary folder's path may contain
    // spaces.
    FString Content() const { return "--content " + ShellQuote(Root.Path()); }

    // GetParam can be used in a member initialiser because googletest sets the parameter before it
    // constructs the fixture.
    FTempFolder Root{"duskward-missing-" + FString(GetParam().Name)};
};

TEST_P(MissingContentTest, ConstructionCompletesEachFailureIsReportedOnceAndThePlayIsRefused)
{
    const FMissingCase& Case = GetParam();
    const FString Trace = Root.PathOf("trace.jsonl");
    // Playing and checking must both refuse, with the same messages, so that a check tells in
    // advance what a run would say.
    for (const FString& Command : {"run " + Content() + " --seconds 0.5 --trace " + ShellQuote(Trace),
                                   "check " + Content() + " " + ShellQuote(Root.PathOf("Maps/Default.json"))})
    {
        const FProcessResult Run = RunDuskward(Command);
        // A play that lacks what its classes need is refused, as any content problem is, with
        // the file at fault named; nothing is played or written.
        EXPECT_EQ(Run.ExitCode, 2) << Command << "\n" << Run.Err;
        // The trace is looked for after both commands. A run that opened its output before
        // validating the content would leave a file behind and fail here.
        EXPECT_FALSE(std::filesystem::exists(Trace)) << Command;
        // Used just as a counter: the program is a separate process, so its log arrives as error
        // output and is put into Text by hand.
        FLogCapture Counter;
        Counter.Text = Run.Err;
        // The class defaults are built at start-up; only the first construction of each class searches.
        EXPECT_EQ(Counter.Count(PawnFailure), Case.bBlueprintMissing ? 1 : 0) << Run.Err;
        EXPECT_EQ(Counter.Count(CrosshairFailure), Case.bCrosshairMissing ? 1 : 0) << Run.Err;
        // The total guards against a failed lookup of any other asset. With both files gone it
        // must be exactly 2.
        EXPECT_EQ(Counter.Count("Failed to find"), int32(Case.bBlueprintMissing) + int32(Case.bCrosshairMissing)) << Run.Err;
        // Besides the log line of the failed lookup, the refusal gives the file on disk and the
        // class that needs it, which is what an author of content can act on.
        const FString BlueprintProblem = "duskward: " + Root.PathOf(CharacterBlueprintFile) +
                                         ": no such file; DuskwardGameMode needs /Game/FirstPerson/Blueprints/FirstPersonCharacter.FirstPersonCharacter_C\n";
        const FString CrosshairProblem = "duskward: " + Root.PathOf(CrosshairFile) +
                                         ": no such file; DuskwardHUD needs /Game/FirstPerson/Textures/FirstPersonCrosshair.FirstPersonCrosshair\n";
        EXPECT_EQ(Counter.Count(BlueprintProblem), Case.bBlueprintMissing ? 1 : 0) << Run.Err;
        EXPECT_EQ(Counter.Count(CrosshairProblem), Case.bCrosshairMissing ? 1 : 0) << Run.Err;
    }
}

TEST_P(MissingContentTest, TheRegistryStillListsEveryClass)
{
    const FProcessResult Run = RunDuskward("classes --json " + Content());
    // Listing classes needs no content, so the same folder that makes a play fail gives exit code
    // 0 here.
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
    const nlohmann::json Classes = nlohmann::json::parse(Run.Out);
    EXPECT_EQ(Classes.size(), 10u);
    EXPECT_EQ(Classes[0]["name"], "DuskwardCharacter");
    FLogCapture Counter;
    Counter.Text = Run.Err;
    // The failures are still logged, because the class defaults are built at start-up whatever the
    // command is.
    EXPECT_EQ(Counter.Count("Failed to find"), int32(GetParam().bBlueprintMissing) + int32(GetParam().bCrosshairMissing)) << Run.Err;
}

// At least one asset is absent in every case. A complete copy does not belong here, since the test
// above expects a refusal with exit code 2.
INSTANTIATE_TEST_SUITE_P(Assets, MissingContentTest,
                         testing::Values(FMissingCase{"CharacterBlueprint", true, false}, FMissingCase{"Crosshair", false, true},
                                         FMissingCase{"Both", true, true}),
                         FCaseName());

TEST(DuskwardHUD, DrawsTheSameWithoutItsTexture)
{
    // The texture is never drawn: a HUD whose lookup came back empty draws nothing either.
    FTestWorld World;
    auto* WithTexture = World.Spawn<ADuskwardHUD>();
    auto* WithoutTexture = World.Spawn<ADuskwardHUD>();
    ASSERT_NE(WithTexture->CrosshairTexture, nullptr);
    // Sets by hand what a failed lookup would leave, which avoids a second process and a changed
    // content root.
    WithoutTexture->CrosshairTexture = nullptr;
    World.Step(4);
    for (const ADuskwardHUD* HUD : {WithTexture, WithoutTexture})
    {
        // Both HUDs must have drawn all four frames; otherwise two empty canvases would prove
        // nothing.
        EXPECT_EQ(HUD->FramesDrawn, 4);
        EXPECT_TRUE(HUD->Canvas.GetItems().empty());
    }
}

/// What `duskward classes --json` shows of one property or parameter.
nlohmann::json Entry(const char* Name, const char* Kind, const TArray<FString>& Flags)
{
    // A braced list of pairs that each begin with a string becomes a JSON object. The keys are
    // compared by name, so their order here is free.
    nlohmann::json Json = {{"name", Name}, {"kind", Kind}, {"flags", Flags}};
    return Json;
}

TEST(DuskwardClasses, ListsThePlayerClassesWithEveryReflectedMember)
{
    const FProcessResult Run = RunDuskward("classes --json");
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
    const nlohmann::json Classes = nlohmann::json::parse(Run.Out);
    // Stops the test if there are too few entries, since the first three are indexed below. Those
    // positions are part of the contract: character, game mode, HUD.
    ASSERT_GE(Classes.size(), 3u);
    const nlohmann::json& Character = Classes[0];
    EXPECT_EQ(Character["name"], "DuskwardCharacter");
    EXPECT_EQ(Character["cppName"], "ADuskwardCharacter");
    EXPECT_EQ(Character["parent"], "Character");
    EXPECT_EQ(Character["config"], "Game");
    EXPECT_EQ(Character["package"], "/Script/Duskward");
    // JSON arrays are equal only when their order matches too, so these flags must be listed in
    // the order in which the program prints them.
    const TArray<FString> Editable = {"editable anywhere", "Blueprint read/write", "zero constructor", "plain old data", "no destructor"};
    const TArray<FString> ReadOnly = {"visible only", "Blueprint read-only", "zero constructor", "plain old data", "no destructor"};
    nlohmann::json Camera = Entry("FirstPersonCameraComponent", "ObjectProperty",
                                  {"visible only", "Blueprint read-only", "instanced", "exported object", "zero constructor", "plain old data",
                                   "no destructor"});
    // An object property also names the class it points to, a key that the plain values made by
    // Entry do not have.
    Camera["class"] = "CameraComponent";
    // The expected list grows in the order in which the properties are reported. A new reflected
    // member must be inserted at its own place, not simply appended.
    nlohmann::json Expected = nlohmann::json::array({Camera, Entry("BaseTurnRate", "FloatProperty", ReadOnly),
                                                     Entry("BaseLookUpRate", "FloatProperty", ReadOnly)});
    for (const char* Name : {"Firing", "IsInSafeZone", "TryingToSprint"}) Expected.push_back(Entry(Name, "BoolProperty", Editable));
    // Ten floats follow the three booleans, which with the camera and the two rates gives 16
    // properties in all.
    for (const char* Name : {"Health", "PercentWalk", "MaxSprintAmmount", "SprintRegenPerSecond", "SprintExaustionPenalty", "MaxLightAmmount",
                             "LightRem", "LightRegenPerSecond", "HealthRegenPerSecond", "DelayToHealing"})
        Expected.push_back(Entry(Name, "FloatProperty", Editable));
    EXPECT_EQ(Character["properties"], Expected);

    const TArray<FString> CharacterFlags = {"compiled in", "native", "holds instanced sub-objects", "constructed"};
    EXPECT_EQ(Character["classFlags"], CharacterFlags) << "no export mark";

    // The two functions content calls, with their parameters.
    const TArray<FString> ContentCallable = {"final", "native", "public", "Blueprint callable"};
    // json::array is spelled out because a bare braced list is ambiguous: a list with one element
    // or with pairs could turn into something other than an array. The return value is listed as a
    // parameter, so CanFire has one entry although it takes no argument.
    const nlohmann::json ExpectedFunctions = nlohmann::json::array({
        {{"name", "CanFire"},
         {"flags", ContentCallable},
         {"params", nlohmann::json::array({Entry("ReturnValue", "BoolProperty", {"parameter", "out", "return value", "zero constructor", "plain old data", "no destructor"})})}},
        {{"name", "RegenLight"},
         {"flags", ContentCallable},
         {"params", nlohmann::json::array({Entry("deltaTime", "FloatProperty", {"parameter", "zero constructor", "plain old data", "no destructor"})})}},
    });
    EXPECT_EQ(Character["functions"], ExpectedFunctions);

    // Game mode and HUD: no members of their own; configuration-backed, transient and not
    // placeable; the game mode with the minimal export mark and the engine game mode's flags.
    const TArray<FString> GameModeFlags = {"compiled in", "native", "holds instanced sub-objects", "configuration-backed", "transient",
                                           "not placeable in a level", "minimal export mark", "Blueprint type", "constructed"};
    const TArray<FString> HUDFlags = {"compiled in", "native", "holds instanced sub-objects", "configuration-backed", "transient",
                                      "not placeable in a level", "constructed"};
    EXPECT_EQ(Classes[1]["classFlags"], GameModeFlags);
    EXPECT_EQ(Classes[2]["classFlags"], HUDFlags);
    for (int Index : {1, 2})
    {
        const nlohmann::json& Class = Classes[Index];
        // Puts the class name into any failure message from this loop, which would otherwise not
        // tell which of the two failed.
        SCOPED_TRACE(Class["name"].get<FString>());
        EXPECT_EQ(Class["package"], "/Script/Duskward");
        EXPECT_EQ(Class["config"], "Game");
        // The keys are present with empty arrays, so a reader of the JSON can loop over them
        // without a special case for classes that have no members.
        EXPECT_EQ(Class["properties"], nlohmann::json::array());
        EXPECT_EQ(Class["functions"], nlohmann::json::array());
    }
    EXPECT_EQ(Classes[1]["name"], "DuskwardGameMode");
    EXPECT_EQ(Classes[1]["parent"], "GameMode");
    EXPECT_EQ(Classes[2]["name"], "DuskwardHUD");
    EXPECT_EQ(Classes[2]["parent"], "HUD");
}
} // namespace
