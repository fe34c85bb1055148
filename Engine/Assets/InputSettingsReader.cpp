#include "Assets/InputSettingsReader.h"
#include "Assets/ContentPath.h"
#include "Runtime/WorldLimits.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace
{
using FJson = nlohmann::json;

FError Fail(const FString& FileName, const FString& Where, const FString& What) { return FError{FileName + ": " + Where + ": " + What}; }

/// Reads one mapping entry: exactly the keys NameKey, "key" and (for axes) "scale".
TResult<bool> ReadEntry(const FJson& Entry, const FString& Where, const FString& FileName, const char* NameKey, bool bAxis, FName& OutName,
                        FName& OutKey, float& OutScale)
{
    if (!Entry.is_object()) return Fail(FileName, Where, "must be an object");
    for (const auto& [Key, Value] : Entry.items())
    {
        (void)Value;
        if (Key != NameKey && Key != "key" && !(bAxis && Key == "scale")) return Fail(FileName, Where + "." + Key, "unknown key");
    }
    const auto NameIt = Entry.find(NameKey);
    if (NameIt == Entry.end() || !NameIt->is_string() || NameIt->get<FString>().empty())
        return Fail(FileName, Where + "." + NameKey, "must be a non-empty string");
    const auto KeyIt = Entry.find("key");
    if (KeyIt == Entry.end() || !KeyIt->is_string()) return Fail(FileName, Where + ".key", "must be a key name");
    const FName Key(KeyIt->get<FString>());
    if (!EKeys::IsKnown(Key)) return Fail(FileName, Where + ".key", "unknown key '" + Key.ToString() + "'");
    OutName = FName(NameIt->get<FString>());
    OutKey = Key;
    OutScale = 1.f;
    if (bAxis)
    {
        const auto ScaleIt = Entry.find("scale");
        if (ScaleIt != Entry.end())
        {
            // A zero scale would make the key feed nothing, and a script could not drive it;
            // a huge one overflows the movement input.
            const FString Limit = std::to_string(int64(FWorldLimits::MaxInputMagnitude));
            if (!ScaleIt->is_number() || !std::isfinite(ScaleIt->get<double>()) || ScaleIt->get<double>() == 0.0 ||
                std::fabs(ScaleIt->get<double>()) > double(FWorldLimits::MaxInputMagnitude))
                return Fail(FileName, Where + ".scale", "must be a number other than 0, from -" + Limit + " to " + Limit);
            OutScale = ScaleIt->get<float>();
        }
    }
    return true;
}

struct FProjectSettingsState
{
    std::shared_ptr<const FInputSettings> Settings;
    /// The content root the settings came from; empty for settings set directly.
    FString Root;
};

FProjectSettingsState& ProjectState()
{
    static FProjectSettingsState State;
    return State;
}

// Player controllers ask the runtime for the project's settings; these are they.
const struct FInstallProjectSettingsSource
{
    FInstallProjectSettingsSource() { FInputSettings::SetProjectSettingsSource(&FInputSettingsReader::GetProjectSettings); }
} InstallProjectSettingsSource;
} // namespace

TResult<FInputSettings> FInputSettingsReader::Parse(const FString& Text, const FString& FileName)
{
    FJson Root;
    try
    {
        Root = FJson::parse(Text);
    }
    catch (const FJson::parse_error& Error)
    {
        return Fail(FileName, "byte " + std::to_string(Error.byte), "not valid JSON");
    }
    catch (const FJson::exception&)
    {
        // A number beyond any double (1e400): the parser refuses it with another exception.
        return Fail(FileName, "top level", "not valid JSON: a number too large for any double");
    }
    if (!Root.is_object()) return Fail(FileName, "top level", "must be an object");

    FInputSettings Settings;
    for (const auto& [Key, Value] : Root.items())
    {
        const bool bAxis = Key == "axisMappings";
        if (Key != "actionMappings" && !bAxis) return Fail(FileName, Key, "unknown key");
        if (!Value.is_array()) return Fail(FileName, Key, "must be an array");
        for (size_t Index = 0; Index < Value.size(); ++Index)
        {
            const FString Where = Key + "[" + std::to_string(Index) + "]";
            FName Name, MappedKey;
            float Scale = 1.f;
            TResult<bool> Read = ReadEntry(Value[Index], Where, FileName, bAxis ? "axis" : "action", bAxis, Name, MappedKey, Scale);
            if (!Read) return FError{Read.GetError()};
            if (bAxis)
            {
                for (const FInputAxisKeyMapping& Existing : Settings.AxisMappings)
                    if (Existing.AxisName == Name && Existing.Key == MappedKey)
                        return Fail(FileName, Where, "maps key '" + MappedKey.ToString() + "' to axis '" + Name.ToString() + "' a second time");
                Settings.AxisMappings.Add({Name, MappedKey, Scale});
            }
            else
            {
                for (const FInputActionKeyMapping& Existing : Settings.ActionMappings)
                    if (Existing.ActionName == Name && Existing.Key == MappedKey)
                        return Fail(FileName, Where, "maps key '" + MappedKey.ToString() + "' to action '" + Name.ToString() + "' a second time");
                Settings.ActionMappings.Add({Name, MappedKey});
            }
        }
    }
    return Settings;
}

TResult<FInputSettings> FInputSettingsReader::LoadFromFile(const FString& Path)
{
    std::ifstream File(Path, std::ios::binary);
    if (!File) return Fail(Path, "file", "cannot be read");
    std::ostringstream Text;
    Text << File.rdbuf();
    return Parse(Text.str(), Path);
}

FString FInputSettingsReader::GetProjectSettingsPath(const FString& ContentRoot) { return ContentRoot + "/Config/Input.json"; }

FStatus FInputSettingsReader::LoadProjectSettings(const FString& ContentRoot)
{
    TResult<FInputSettings> Loaded = LoadFromFile(GetProjectSettingsPath(ContentRoot));
    if (!Loaded) return FError{Loaded.GetError()};
    FProjectSettingsState& State = ProjectState();
    State.Settings = std::make_shared<const FInputSettings>(std::move(*Loaded));
    State.Root = ContentRoot;
    return FStatus::Ok();
}

void FInputSettingsReader::SetProjectSettings(FInputSettings Settings)
{
    FProjectSettingsState& State = ProjectState();
    State.Settings = std::make_shared<const FInputSettings>(std::move(Settings));
    State.Root.clear();
}

TResult<std::shared_ptr<const FInputSettings>> FInputSettingsReader::GetCheckedProjectSettings()
{
    FProjectSettingsState& State = ProjectState();
    const FString& ContentRoot = FContentPath::GetContentRoot();
    // Settings read from another content root than the current one are stale.
    const bool bStale = State.Settings && !State.Root.empty() && State.Root != ContentRoot;
    if (!State.Settings || bStale)
    {
        FStatus Loaded = LoadProjectSettings(ContentRoot);
        if (!Loaded) return FError{Loaded.GetError()};
    }
    return State.Settings;
}

std::shared_ptr<const FInputSettings> FInputSettingsReader::GetProjectSettings()
{
    TResult<std::shared_ptr<const FInputSettings>> Settings = GetCheckedProjectSettings();
    if (Settings) return *Settings;
    UE_LOG(Error, "Input settings: %s; no key is mapped", Settings.GetError().c_str());
    FProjectSettingsState& State = ProjectState();
    State.Settings = std::make_shared<const FInputSettings>();
    State.Root = FContentPath::GetContentRoot();
    return State.Settings;
}
