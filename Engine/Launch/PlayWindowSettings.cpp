/*
 * Reads the names in Config/Play.json into settings, then uses those names to fetch live values
 * from an actor. Loading carries on past a bad value: it is reported in Problems and its field
 * keeps the default, so a caller learns of the failure from Problems and not from the returned
 * settings. Reading tries a reflected property first and the actor's debug description second, and
 * gives none when neither holds a value of the right kind.
 */
#include "Launch/PlayWindowSettings.h"
#include "Assets/ContentJson.h"
#include "Assets/ContentPath.h"
#include "CoreUObject/PropertyAccess.h"

namespace
{
// Keys whose value is a single name. A key added here also needs a branch in NameField and an
// entry in AllKeys.
const char* const NameKeys[] = {"Health", "Light", "MaxLight", "LightOn", "Sprint", "MaxSprint", "CanSprint", "Links"};

// Gives the field a key fills as a pointer to member, so that one loop in Parse can check and
// store them all. The last return takes every key not tested above it, so a key without its own
// branch would overwrite Links.
FName FPlayWindowSettings::*NameField(const FString& Key)
{
    if (Key == "Health") return &FPlayWindowSettings::Health;
    if (Key == "Light") return &FPlayWindowSettings::Light;
    if (Key == "MaxLight") return &FPlayWindowSettings::MaxLight;
    if (Key == "LightOn") return &FPlayWindowSettings::LightOn;
    if (Key == "Sprint") return &FPlayWindowSettings::Sprint;
    if (Key == "MaxSprint") return &FPlayWindowSettings::MaxSprint;
    if (Key == "CanSprint") return &FPlayWindowSettings::CanSprint;
    return &FPlayWindowSettings::Links;
}

// The result points into Description and is valid only while that lives.
const FDebugValue* FindDebugEntry(const FDebugDescription& Description, const FString& Name)
{
    for (const auto& [Key, Value] : Description)
        if (Key == Name) return &Value;
    return nullptr;
}
} // namespace

FString FPlayWindowSettings::GetFile() { return FContentPath::GetContentRoot() + "/Config/Play.json"; }

FPlayWindowSettings FPlayWindowSettings::Load(FLoadProblems& Problems)
{
    const FString File = GetFile();
    // Without the file the defaults stand: the names are None, which the readers below answer with
    // none.
    if (!FContentJson::IsOptionalFileThere(File)) return {};
    const std::optional<FContentDocument> Document = FContentJson::ReadObjectFile(File, "an object naming what the window shows", Problems);
    if (!Document) return {};
    return Parse(Document->GetRoot(), File, Problems);
}

FPlayWindowSettings FPlayWindowSettings::Parse(const FJson& Json, const FString& File, FLoadProblems& Problems)
{
    FPlayWindowSettings Settings;
    static const char* const AllKeys[] = {"Health", "MaxHealth", "Light", "MaxLight", "LightOn", "Sprint", "MaxSprint", "CanSprint", "Links", "ChaseStates"};
    FContentJson::CheckKeys(Json, AllKeys, File, "", Problems);
    for (const char* Key : NameKeys)
    {
        if (!Json.contains(Key)) continue;
        const FJson& Value = Json[Key];
        // The kind is tested first because get<FString>() throws on a value that is not a string.
        if (!Value.is_string() || Value.get<FString>().empty())
            Problems.Add(File, Key, "expected a property name, got " + FContentJson::DescribeKind(Value));
        else Settings.*NameField(Key) = FName(Value.get<FString>());
    }
    if (Json.contains("MaxHealth"))
    {
        TResult<float> Max = FContentJson::ReadFloat(Json["MaxHealth"]);
        // Written as a negated comparison so that NaN is refused too; "<= 0" would let it through.
        if (!Max || !(*Max > 0.f)) Problems.Add(File, "MaxHealth", "expected a number above 0");
        else Settings.MaxHealth = *Max;
    }
    if (Json.contains("ChaseStates"))
    {
        const FJson& States = Json["ChaseStates"];
        if (!States.is_array()) Problems.Add(File, "ChaseStates", "expected an array of state names, got " + FContentJson::DescribeKind(States));
        else
            for (size_t Index = 0; Index < States.size(); ++Index)
            {
                // A bad entry is left out and the rest are kept: ["A", 5] stores "A" and reports
                // ChaseStates[1].
                if (States[Index].is_string()) Settings.ChaseStates.Add(States[Index].get<FString>());
                else Problems.Add(File, "ChaseStates[" + std::to_string(Index) + "]", "expected a state name, got " + FContentJson::DescribeKind(States[Index]));
            }
    }
    return Settings;
}

std::optional<float> ReadActorNumber(const AActor& Actor, FName Name)
{
    if (Name.IsNone()) return std::nullopt;
    if (TResult<FPropertyValue> Value = GetPropertyValue(&Actor, Name))
    {
        if (const float* Number = std::get_if<float>(&*Value)) return *Number;
        if (const int32* Whole = std::get_if<int32>(&*Value)) return float(*Whole);
        // A property that exists but holds no number ends the search; the debug description is not
        // asked for the same name.
        return std::nullopt;
    }
    FDebugDescription Description;
    Actor.GetDebugDescription(Description);
    const FDebugValue* Entry = FindDebugEntry(Description, Name.ToString());
    if (!Entry) return std::nullopt;
    if (const float* Number = std::get_if<float>(Entry)) return *Number;
    if (const int32* Whole = std::get_if<int32>(Entry)) return float(*Whole);
    return std::nullopt;
}

// Works as ReadActorNumber does, but converts nothing: an int32 of 1 gives none, not true.
std::optional<bool> ReadActorBool(const AActor& Actor, FName Name)
{
    if (Name.IsNone()) return std::nullopt;
    if (TResult<FPropertyValue> Value = GetPropertyValue(&Actor, Name))
    {
        if (const bool* Flag = std::get_if<bool>(&*Value)) return *Flag;
        return std::nullopt;
    }
    FDebugDescription Description;
    Actor.GetDebugDescription(Description);
    const FDebugValue* Entry = FindDebugEntry(Description, Name.ToString());
    if (!Entry) return std::nullopt;
    if (const bool* Flag = std::get_if<bool>(Entry)) return *Flag;
    return std::nullopt;
}

// Each value is looked up on its own, so one that is missing leaves the others intact. Full health
// is not read here, since it is the fixed number MaxHealth in the settings.
FPlayerVitals FPlayerVitals::Read(const AActor& Pawn, const FPlayWindowSettings& Settings)
{
    FPlayerVitals Vitals;
    Vitals.Health = ReadActorNumber(Pawn, Settings.Health);
    Vitals.Light = ReadActorNumber(Pawn, Settings.Light);
    Vitals.MaxLight = ReadActorNumber(Pawn, Settings.MaxLight);
    Vitals.Sprint = ReadActorNumber(Pawn, Settings.Sprint);
    Vitals.MaxSprint = ReadActorNumber(Pawn, Settings.MaxSprint);
    Vitals.LightOn = ReadActorBool(Pawn, Settings.LightOn);
    Vitals.CanSprint = ReadActorBool(Pawn, Settings.CanSprint);
    return Vitals;
}
