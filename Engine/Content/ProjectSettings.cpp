/*
 * Loads the game settings from an optional JSON file under the content root and resolves its
 * GameMode entry to a class. An absent file or key is no problem and gives the default settings.
 * Every early exit returns whatever has been filled in so far, so the caller learns of bad input
 * from Problems.
 */
#include "Content/ProjectSettings.h"
#include "Content/AssetRegistry.h"
#include "Content/ContentJson.h"
#include "Runtime/GameModeBase.h"


FString FProjectSettings::GetGameSettingsFile() { return FContentPath::GetContentRoot() + "/Config/Game.json"; }

FGameSettings FProjectSettings::LoadGameSettings(FLoadProblems& Problems)
{
    FGameSettings Settings;
    const FString File = GetGameSettingsFile();
    if (!FContentJson::IsOptionalFileThere(File)) return Settings;
    const std::optional<FJson> Root = FContentJson::ReadObjectFile(File, "an object of settings", Problems);
    if (!Root) return Settings;
    // The result is ignored on purpose: an unknown key is reported, but GameMode is still read and
    // checked, so one load can report both.
    FContentJson::CheckKeys(*Root, {"GameMode"}, File, "", Problems);
    if (!Root->contains("GameMode")) return Settings;

    // Root is const, and the const operator[] of nlohmann::json must not be given a missing key,
    // so the contains test has to come first.
    const FJson& Value = (*Root)["GameMode"];
    if (!Value.is_string())
    {
        Problems.Add(File, "GameMode", "expected a class path, got " + FContentJson::DescribeKind(Value));
        return Settings;
    }
    // Stored before the class is looked up, so the path stays filled in even when GameModeClass is
    // left unset.
    Settings.GameModePath = Value.get<FString>();
    UClass* Class = FAssetRegistry::Get().LoadClass(Settings.GameModePath, Problems);
    if (!Class) return Settings;
    if (!Class->IsChildOf(AGameModeBase::StaticClass()))
        Problems.Add(File, "GameMode", Class->GetName() + " is not a game mode (it does not derive from GameModeBase)");
    else if (!Class->CanConstruct())
        Problems.Add(File, "GameMode", Class->GetName() + " is abstract");
    else
        Settings.GameModeClass = Class;
    return Settings;
}
