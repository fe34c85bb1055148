/*
 * Turns input settings JSON into action and axis mappings and keeps one set of them as the
 * project's settings. Text becomes an FContentDocument, Read checks it into an FInputSettings, and
 * LoadProjectSettings stores the result beside the content root it came from. Later requests are
 * answered from that stored state until the content root changes. Overloads that take an
 * FLoadProblems add to the caller's list, while those without one gather the problems themselves
 * and fold them into a single error text.
 */
#include "Assets/InputSettingsReader.h"
#include "Assets/ContentJson.h"
#include "Assets/ContentPath.h"
#include "Runtime/WorldLimits.h"

#include <cmath>
#include <unordered_set>

namespace
{
// Reads one mapping entry: exactly the keys NameKey, "key" and (for axes) "scale". Every
// problem of the entry is reported, at the place of the value at fault.
bool ReadEntry(const FJson& Entry, const FString& Where, const FContentDocument& Document, const char* NameKey, bool bAxis, FName& OutName,
               FName& OutKey, float& OutScale, FLoadProblems& Problems)
{
    const FString& File = Document.GetFile();
    // Reports and returns false but does not end ReadEntry by itself, so a caller can write bGood
    // = Fail(...) and go on to check the remaining keys.
    auto Fail = [&](const FJson& At, const FString& Path, const FString& What) {
        Problems.Error(File, Document.PlaceOf(At), Path + ": " + What);
        return false;
    };
    if (!Entry.is_object()) return Fail(Entry, Where, "must be an object");
    bool bGood = true;
    // Value must stay a reference into the document: places are looked up by address, so a copy
    // would have an unknown place.
    for (const auto& [Key, Value] : Entry.items())
        if (Key != NameKey && Key != "key" && !(bAxis && Key == "scale"))
        {
            Problems.Error(File, Document.KeyPlaceOf(Value), Where + "." + FContentJson::Excerpt(Key) + ": unknown key");
            bGood = false;
        }
    const auto NameIt = Entry.find(NameKey);
    // A missing key has no value to point at, so the problem is placed at the entry itself; a
    // value of the wrong kind is reported where it stands.
    if (NameIt == Entry.end() || !NameIt->is_string() || NameIt->get_ref<const FString&>().empty())
        bGood = Fail(NameIt == Entry.end() ? Entry : *NameIt, Where + "." + NameKey, "must be a non-empty string");
    else OutName = FName(NameIt->get<FString>());
    const auto KeyIt = Entry.find("key");
    if (KeyIt == Entry.end() || !KeyIt->is_string()) bGood = Fail(KeyIt == Entry.end() ? Entry : *KeyIt, Where + ".key", "must be a key name");
    else if (const FName Key(KeyIt->get<FString>()); !EKeys::IsKnown(Key))
        bGood = Fail(*KeyIt, Where + ".key", "unknown key '" + FContentJson::Excerpt(Key.ToString()) + "'");
    else OutKey = Key;
    // An axis entry without "scale" counts fully. Actions get 1 too, which Read then drops.
    OutScale = 1.f;
    if (bAxis && Entry.contains("scale"))
    {
        // A zero scale would make the key feed nothing, and a script could not drive it;
        // a huge one overflows the movement input.
        const FJson& Scale = Entry["scale"];
        const FString Limit = std::to_string(int64(FWorldLimits::MaxInputMagnitude));
        // The kind is tested first because get<double>() throws on a string or an object.
        if (!Scale.is_number() || Scale.get<double>() == 0.0 || !(std::fabs(Scale.get<double>()) <= double(FWorldLimits::MaxInputMagnitude)))
            bGood = Fail(Scale, Where + ".scale", "must be a number other than 0, from -" + Limit + " to " + Limit);
        else OutScale = Scale.get<float>();
    }
    return bGood;
}

struct FProjectSettingsState
{
    // Replaced as a whole and never changed in place, so whoever still holds the earlier pointer
    // keeps a valid, unchanged set.
    std::shared_ptr<const FInputSettings> Settings;
    /// The content root the settings came from; empty for settings set directly.
    FString Root;
};

FProjectSettingsState& ProjectState()
{
    // Built on the first call, so it is ready even when another static initializer asks for it.
    static FProjectSettingsState State;
    return State;
}

// Player controllers ask the runtime for the project's settings; these are they.
const struct FInstallProjectSettingsSource
{
    FInstallProjectSettingsSource() { FInputSettings::SetProjectSettingsSource(&FInputSettingsReader::GetProjectSettings); }
} InstallProjectSettingsSource;

// The problems as one error text, one problem a line.
FError ErrorOf(const FLoadProblems& Problems)
{
    // Trailing line breaks go because callers continue the line, as GetProjectSettings does with
    // "; no key is mapped".
    FString Text = Problems.ToString();
    while (!Text.empty() && Text.back() == '\n') Text.pop_back();
    return FError{Text};
}
} // namespace

// All or nothing: one error anywhere discards every mapping, though the loop still runs to the end
// to report the others. An empty object is valid and gives settings without mappings.
std::optional<FInputSettings> FInputSettingsReader::Read(const FContentDocument& Document, FLoadProblems& Problems)
{
    const FString& File = Document.GetFile();
    const FJson& Root = Document.GetRoot();
    if (!Root.is_object())
    {
        Problems.Error(File, Document.PlaceOf(Root), "top level: must be an object");
        return std::nullopt;
    }
    // Kept apart from Problems so that errors the caller had already collected do not make this
    // file fail.
    FLoadProblems Found;
    FInputSettings Settings;
    // "axis\nName\nKey" of every mapping read, to find one given twice.
    std::unordered_set<FString> Mapped;
    for (const auto& [Key, Value] : Root.items())
    {
        const bool bAxis = Key == "axisMappings";
        if (Key != "actionMappings" && !bAxis)
        {
            Found.Error(File, Document.KeyPlaceOf(Value), FContentJson::Excerpt(Key) + ": unknown key");
            continue;
        }
        if (!Value.is_array())
        {
            Found.Error(File, Document.PlaceOf(Value), Key + ": must be an array");
            continue;
        }
        for (size_t Index = 0; Index < Value.size(); ++Index)
        {
            // The second axis entry gives "axisMappings[1]", which ReadEntry extends to
            // "axisMappings[1].scale".
            const FString Where = Key + "[" + std::to_string(Index) + "]";
            FName Name, MappedKey;
            float Scale = 1.f;
            // A faulty entry never reaches Mapped, so it cannot make a later correct one look like
            // a repeat.
            if (!ReadEntry(Value[Index], Where, Document, bAxis ? "axis" : "action", bAxis, Name, MappedKey, Scale, Found)) continue;
            const char* Kind = bAxis ? "axis" : "action";
            // The scale is not part of the text compared: one key given to the same axis with 1
            // and again with -1 is refused. The kind is, so an action and an axis may share both
            // name and key.
            if (!Mapped.insert(FString(Kind) + "\n" + Name.ToString() + "\n" + MappedKey.ToString()).second)
                Found.Error(File, Document.PlaceOf(Value[Index]),
                            Where + ": maps key '" + MappedKey.ToString() + "' to " + Kind + " '" + Name.ToString() + "' a second time");
            else if (bAxis) Settings.AxisMappings.Add({Name, MappedKey, Scale});
            else Settings.ActionMappings.Add({Name, MappedKey});
        }
    }
    Problems.Append(Found);
    if (Found.HasErrors()) return std::nullopt;
    return Settings;
}

TResult<FInputSettings> FInputSettingsReader::Parse(const FString& Text, const FString& FileName)
{
    FLoadProblems Problems;
    const std::optional<FContentDocument> Document = FContentJson::Parse(Text, FileName, Problems);
    // Without a document Read is skipped; Problems then already holds the reason, which ErrorOf
    // passes on.
    std::optional<FInputSettings> Settings = Document ? Read(*Document, Problems) : std::nullopt;
    if (!Settings) return ErrorOf(Problems);
    return std::move(*Settings);
}

std::optional<FInputSettings> FInputSettingsReader::LoadFromFile(const FString& Path, FLoadProblems& Problems)
{
    const std::optional<FContentDocument> Document = FContentJson::ReadFile(Path, Problems);
    if (!Document) return std::nullopt;
    return Read(*Document, Problems);
}

TResult<FInputSettings> FInputSettingsReader::LoadFromFile(const FString& Path)
{
    FLoadProblems Problems;
    std::optional<FInputSettings> Settings = LoadFromFile(Path, Problems);
    if (!Settings) return ErrorOf(Problems);
    return std::move(*Settings);
}

FString FInputSettingsReader::GetProjectSettingsPath(const FString& ContentRoot) { return ContentRoot + "/Config/Input.json"; }

bool FInputSettingsReader::LoadProjectSettings(const FString& ContentRoot, FLoadProblems& Problems)
{
    std::optional<FInputSettings> Loaded = LoadFromFile(GetProjectSettingsPath(ContentRoot), Problems);
    if (!Loaded) return false;
    // Reached only after a successful read, so a failed load leaves the previous settings and root
    // in force.
    FProjectSettingsState& State = ProjectState();
    State.Settings = std::make_shared<const FInputSettings>(std::move(*Loaded));
    State.Root = ContentRoot;
    return true;
}

FStatus FInputSettingsReader::LoadProjectSettings(const FString& ContentRoot)
{
    FLoadProblems Problems;
    if (!LoadProjectSettings(ContentRoot, Problems)) return ErrorOf(Problems);
    return FStatus::Ok();
}

void FInputSettingsReader::SetProjectSettings(FInputSettings Settings)
{
    FProjectSettingsState& State = ProjectState();
    State.Settings = std::make_shared<const FInputSettings>(std::move(Settings));
    // An empty root marks settings that belong to no folder; the staleness test skips them, so
    // they outlast a change of content root.
    State.Root.clear();
}

std::shared_ptr<const FInputSettings> FInputSettingsReader::GetCheckedProjectSettings(FLoadProblems& Problems)
{
    FProjectSettingsState& State = ProjectState();
    const FString& ContentRoot = FContentPath::GetContentRoot();
    // Settings read from another content root than the current one are stale.
    const bool bStale = State.Settings && !State.Root.empty() && State.Root != ContentRoot;
    // With settings from "Content" and the root now "Other", this reads "Other/Config/Input.json".
    // For an unchanged root the file is not read again, so edits on disk need a call to
    // LoadProjectSettings. A failed load stores nothing, and the next call tries again.
    if ((!State.Settings || bStale) && !LoadProjectSettings(ContentRoot, Problems)) return nullptr;
    return State.Settings;
}

TResult<std::shared_ptr<const FInputSettings>> FInputSettingsReader::GetCheckedProjectSettings()
{
    FLoadProblems Problems;
    std::shared_ptr<const FInputSettings> Settings = GetCheckedProjectSettings(Problems);
    if (!Settings) return ErrorOf(Problems);
    return Settings;
}

// Never returns null, unlike the checked forms.
std::shared_ptr<const FInputSettings> FInputSettingsReader::GetProjectSettings()
{
    TResult<std::shared_ptr<const FInputSettings>> Settings = GetCheckedProjectSettings();
    if (Settings) return *Settings;
    UE_LOG(Error, "Input settings: %s; no key is mapped", Settings.GetError().c_str());
    FProjectSettingsState& State = ProjectState();
    // Storing an empty set under the current root keeps the file from being read and the error
    // logged on every call. GetCheckedProjectSettings then returns this empty set too, until other
    // settings are loaded or set or the root changes.
    State.Settings = std::make_shared<const FInputSettings>();
    State.Root = FContentPath::GetContentRoot();
    return State.Settings;
}
