// The game mode and the HUD with the shipped content (the character Blueprint and the
// crosshair are found once, at start-up) and with a content root that lacks them (the
// `duskward` program run on a copy of the content without the FirstPerson folder).
#include "Duskward/Player/DuskwardProcess.h"
#include "Duskward/Player/PlayerTestWorld.h"
#include "Content/Texture2D.h"
#include "Player/DuskwardGameMode.h"
#include "Player/DuskwardHUD.h"
#include "Runtime/GameFramework/CameraComponent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace
{
TEST(DuskwardGameMode, NamesTheCharacterBlueprintAndTheGameHUD)
{
    const auto* GameMode = Cast<ADuskwardGameMode>(ADuskwardGameMode::StaticClass()->GetDefaultObject());
    ASSERT_NE(GameMode, nullptr);
    UClass* PawnClass = GameMode->DefaultPawnClass;
    ASSERT_NE(PawnClass, nullptr);
    EXPECT_EQ(PawnClass->GetName(), "FirstPersonCharacter_C");
    EXPECT_EQ(PawnClass->GetClassPath(), "/Game/FirstPerson/Blueprints/FirstPersonCharacter.FirstPersonCharacter_C");
    EXPECT_TRUE(PawnClass->IsChildOf(ADuskwardCharacter::StaticClass()));
    EXPECT_EQ(GameMode->HUDClass, ADuskwardHUD::StaticClass());
}

TEST(DuskwardGameMode, LaterGameModesReuseTheClassWithoutSearching)
{
    FLogCapture Log;
    FTestWorld World;
    auto* GameMode = World.Spawn<ADuskwardGameMode>();
    ASSERT_NE(GameMode, nullptr);
    EXPECT_EQ(GameMode->DefaultPawnClass, Cast<ADuskwardGameMode>(ADuskwardGameMode::StaticClass()->GetDefaultObject())->DefaultPawnClass);
    EXPECT_EQ(GameMode->HUDClass, ADuskwardHUD::StaticClass());
    EXPECT_EQ(Log.Count("CDO Constructor"), 0);
}

TEST(DuskwardGameMode, RegistersWithTheGameModeFlags)
{
    const UClass* Class = ADuskwardGameMode::StaticClass();
    EXPECT_EQ(Class->GetSuperClass(), AGameMode::StaticClass());
    EXPECT_EQ(Class->GetConfigName(), FName("Game"));
    for (uint32 Flag : {CLASS_Native, CLASS_HasInstancedReference, CLASS_Config, CLASS_Transient, CLASS_NotPlaceable, CLASS_MinimalAPI})
        EXPECT_TRUE(Class->HasAnyClassFlags(Flag)) << ClassFlagsToWords(Flag)[0];
    EXPECT_EQ(Class->GetClassFlags() & GameModeClassFlags, GameModeClassFlags) << "and the further flags of the engine game mode";
    EXPECT_TRUE(Class->GetOwnProperties().empty());
    EXPECT_TRUE(Class->GetOwnFunctions().empty());
}

TEST(DuskwardGameMode, StartsTheBlueprintCharacterWithItsContentValues)
{
    FPlayerTestWorld World;
    auto* GameMode = World.Spawn<ADuskwardGameMode>();
    TResult<AActor*> Started = GameMode->StartPlayer(nullptr, {});
    ASSERT_TRUE(Started) << Started.GetError();
    auto* Character = Cast<ADuskwardCharacter>(*Started);
    ASSERT_NE(Character, nullptr);
    World.BeginPlay();
    // The Blueprint gives playable values to everything the constructor leaves at zero.
    EXPECT_GE(Character->MaxSprintAmmount, 3.f);
    EXPECT_LE(Character->MaxSprintAmmount, 10.f) << "a few seconds of running";
    EXPECT_EQ(Character->GetSprintRem(), Character->MaxSprintAmmount);
    EXPECT_GT(Character->SprintRegenPerSecond, 0.f);
    EXPECT_GT(Character->SprintExaustionPenalty, 0.f);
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
    EXPECT_EQ(HUD->CrosshairTexture, Default->CrosshairTexture) << "found once, kept for every HUD";
    EXPECT_EQ(Log.Count("CDO Constructor"), 0);
    World.Step(3);
    EXPECT_EQ(HUD->FramesDrawn, 3);
    EXPECT_TRUE(HUD->Canvas.GetItems().empty());
}

TEST(DuskwardHUD, RegistersWithTheHUDFlags)
{
    const UClass* Class = ADuskwardHUD::StaticClass();
    EXPECT_EQ(Class->GetSuperClass(), AHUD::StaticClass());
    EXPECT_EQ(Class->GetConfigName(), FName("Game"));
    for (uint32 Flag : {CLASS_Native, CLASS_HasInstancedReference, CLASS_Config, CLASS_Transient, CLASS_NotPlaceable})
        EXPECT_TRUE(Class->HasAnyClassFlags(Flag)) << ClassFlagsToWords(Flag)[0];
    EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_MinimalAPI | CLASS_RequiredAPI));
    EXPECT_TRUE(Class->GetOwnProperties().empty()) << "the crosshair is not reflected";
}

/// A copy of the shipped content without the FirstPerson folder, with a level of its own
/// that needs nothing but engine classes.
class MissingContentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        Root = fs::temp_directory_path() / ("duskward-no-first-person-" + std::to_string(::getpid()));
        fs::remove_all(Root);
        const fs::path Shipped = fs::path(DUSKWARD_SOURCE_DIR) / "Content";
        fs::create_directories(Root);
        for (const fs::directory_entry& Entry : fs::directory_iterator(Shipped))
            if (Entry.path().filename() != "FirstPerson" && Entry.path().filename() != "Maps")
                fs::copy(Entry.path(), Root / Entry.path().filename(), fs::copy_options::recursive);
        fs::create_directories(Root / "Maps");
        std::ofstream(Root / "Maps" / "Default.json") << R"({"actors": [
            {"class": "/Script/Engine.PlayerStart", "name": "Start", "location": [0, 0, 100]},
            {"class": "/Script/Engine.StaticBox", "name": "Floor", "location": [0, 0, -10], "extent": [1000, 1000, 10]}]})";
    }
    void TearDown() override { std::filesystem::remove_all(Root); }

    FString Content() const { return "--content '" + Root.string() + "'"; }

    std::filesystem::path Root;
};

TEST_F(MissingContentTest, ConstructionCompletesAndEachFailureIsReportedOnce)
{
    const FDuskwardRun Run = RunDuskward("run " + Content() + " --seconds 0.5");
    EXPECT_EQ(Run.ExitCode, 0) << Run.Err;
    FLogCapture Counter;
    Counter.Text = Run.Err;
    // The class defaults are built at start-up and the session spawns a game mode and a HUD
    // of its own; only the first construction searches.
    EXPECT_EQ(Counter.Count("CDO Constructor (DuskwardGameMode): Failed to find "
                            "/Game/FirstPerson/Blueprints/FirstPersonCharacter.FirstPersonCharacter_C\n"),
              1)
        << Run.Err;
    EXPECT_EQ(Counter.Count("CDO Constructor (DuskwardHUD): Failed to find /Game/FirstPerson/Textures/FirstPersonCrosshair.FirstPersonCrosshair\n"), 1)
        << Run.Err;
    EXPECT_EQ(Counter.Count("Failed to find"), 2);
    EXPECT_NE(Run.Out.find("the game mode names no pawn class"), FString::npos) << "later game modes have no pawn class either\n" << Run.Out;
}

TEST_F(MissingContentTest, TheRegistryStillListsEveryClass)
{
    const FDuskwardRun Run = RunDuskward("classes --json " + Content());
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
    const nlohmann::json Classes = nlohmann::json::parse(Run.Out);
    EXPECT_EQ(Classes[0]["name"], "DuskwardCharacter");
    FLogCapture Counter;
    Counter.Text = Run.Err;
    EXPECT_EQ(Counter.Count("Failed to find"), 2) << Run.Err;
}

/// What `duskward classes --json` shows of one property or parameter.
nlohmann::json Entry(const char* Name, const char* Kind, const TArray<FString>& Flags)
{
    nlohmann::json Json = {{"name", Name}, {"kind", Kind}, {"flags", Flags}};
    return Json;
}

TEST(DuskwardClasses, ListsThePlayerClassesWithEveryReflectedMember)
{
    const FDuskwardRun Run = RunDuskward("classes --json");
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
    const nlohmann::json Classes = nlohmann::json::parse(Run.Out);
    ASSERT_GE(Classes.size(), 3u);
    const nlohmann::json& Character = Classes[0];
    EXPECT_EQ(Character["name"], "DuskwardCharacter");
    EXPECT_EQ(Character["cppName"], "ADuskwardCharacter");
    EXPECT_EQ(Character["parent"], "Character");
    EXPECT_EQ(Character["config"], "Game");
    const TArray<FString> Editable = {"editable anywhere", "Blueprint read/write", "zero constructor", "plain old data", "no destructor"};
    const TArray<FString> ReadOnly = {"visible only", "Blueprint read-only", "zero constructor", "plain old data", "no destructor"};
    nlohmann::json Camera = Entry("FirstPersonCameraComponent", "ObjectProperty",
                                  {"visible only", "Blueprint read-only", "instanced", "exported object", "zero constructor", "plain old data",
                                   "no destructor"});
    Camera["class"] = "CameraComponent";
    nlohmann::json Expected = nlohmann::json::array({Camera, Entry("BaseTurnRate", "FloatProperty", ReadOnly),
                                                     Entry("BaseLookUpRate", "FloatProperty", ReadOnly)});
    for (const char* Name : {"Firing", "IsInSafeZone", "TryingToSprint"}) Expected.push_back(Entry(Name, "BoolProperty", Editable));
    for (const char* Name : {"Health", "PercentWalk", "MaxSprintAmmount", "SprintRegenPerSecond", "SprintExaustionPenalty", "MaxLightAmmount",
                             "LightRem", "LightRegenPerSecond", "HealthRegenPerSecond", "DelayToHealing"})
        Expected.push_back(Entry(Name, "FloatProperty", Editable));
    EXPECT_EQ(Character["properties"], Expected);

    const nlohmann::json& Functions = Character["functions"];
    ASSERT_EQ(Functions.size(), 2u);
    const TArray<FString> ContentCallable = {"final", "native", "public", "Blueprint callable"};
    EXPECT_EQ(Functions[0]["name"], "CanFire");
    EXPECT_EQ(Functions[0]["flags"], ContentCallable);
    ASSERT_EQ(Functions[0]["params"].size(), 1u);
    EXPECT_EQ(Functions[0]["params"][0]["name"], "ReturnValue");
    EXPECT_EQ(Functions[0]["params"][0]["kind"], "BoolProperty");
    EXPECT_NE(Functions[0]["params"][0]["flags"].dump().find("return value"), FString::npos) << Functions[0]["params"][0]["flags"].dump();
    EXPECT_EQ(Functions[1]["name"], "RegenLight");
    EXPECT_EQ(Functions[1]["flags"], ContentCallable);
    ASSERT_EQ(Functions[1]["params"].size(), 1u);
    EXPECT_EQ(Functions[1]["params"][0]["name"], "deltaTime");
    EXPECT_EQ(Functions[1]["params"][0]["kind"], "FloatProperty");

    for (int Index : {1, 2})
    {
        const nlohmann::json& Class = Classes[Index];
        SCOPED_TRACE(Class["name"].get<FString>());
        EXPECT_EQ(Class["config"], "Game");
        EXPECT_EQ(Class["properties"], nlohmann::json::array());
        EXPECT_EQ(Class["functions"], nlohmann::json::array());
        const FString Flags = Class["classFlags"].dump();
        for (const char* Word : {"native", "holds instanced sub-objects", "transient"}) EXPECT_NE(Flags.find(Word), FString::npos) << Flags;
    }
    EXPECT_EQ(Classes[1]["name"], "DuskwardGameMode");
    EXPECT_EQ(Classes[1]["parent"], "GameMode");
    EXPECT_EQ(Classes[2]["name"], "DuskwardHUD");
    EXPECT_EQ(Classes[2]["parent"], "HUD");
}
} // namespace
