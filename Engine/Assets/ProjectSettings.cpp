/*
 * Reads the optional game settings file in steps that each return early on failure, from JSON
 * document to class path to loaded class to checked game mode, reporting refusals through Problems
 * while the caller still gets a settings object.
 */
#include "Assets/ProjectSettings.h"
#include "Assets/AssetRegistry.h"
#include "Assets/ContentJson.h"
#include "Runtime/GameModeBase.h"


FString FProjectSettings::GetGameSettingsFile() { return FContentPath::GetContentRoot() + "/Config/Game.json"; }

FGameSettings FProjectSettings::LoadGameSettings(FLoadProblems& Problems)
{
    FGameSettings Settings;
    const FString File = GetGameSettingsFile();
    if (!FContentJson::IsOptionalFileThere(File)) return Settings;
    const std::optional<FContentDocument> Document = FContentJson::ReadObjectFile(File, "an object of settings", Problems);
    if (!Document) return Settings;
    const FJson* Root = &Document->GetRoot();
    FContentJson::CheckKeys(*Root, {"GameMode"}, File, "", Problems, &*Document);
    if (!Root->contains("GameMode")) return Settings;

    const FJson& Value = (*Root)["GameMode"];
    // Set before the checks so that the early returns below leave the mode refused; the last step
    // clears it only when a class passed. A file that is absent, broken or without the key has
    // already returned with the flag still false.
    Settings.bGameModeRefused = true;
    if (!Value.is_string())
    {
        Problems.Error(File, Document->PlaceOf(Value), "GameMode: expected a class path, got " + FContentJson::DescribeKind(Value));
        return Settings;
    }
    // Stored before the class is loaded, so the path as written survives even when the class is
    // refused.
    Settings.GameModePath = Value.get<FString>();
    TResult<UClass*> Loaded = FAssetRegistry::Get().LoadClassOrExplain(Settings.GameModePath, Problems);
    if (!Loaded)
    {
        Problems.Error(File, Document->PlaceOf(Value), "GameMode: " + Loaded.GetError());
        return Settings;
    }
    UClass* Class = *Loaded;
    if (!Class->IsChildOf(AGameModeBase::StaticClass()))
        Problems.Error(File, Document->PlaceOf(Value), "GameMode: " + Class->GetName() + " is not a game mode (it does not derive from GameModeBase)");
    else if (!Class->CanConstruct())
        Problems.Error(File, Document->PlaceOf(Value), "GameMode: " + Class->GetName() + " is abstract");
    else
        Settings.GameModeClass = Class;
    Settings.bGameModeRefused = !Settings.GameModeClass;
    return Settings;
}
