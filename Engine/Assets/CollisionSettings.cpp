/*
 * Turns the collision settings file into profiles and registers them in two stages. Load parses
 * the document and hands each array entry to ReadProfile, which checks every field and appends a
 * profile only if the entry raised no problem. Load then looks for repeated names and registers
 * the profiles only once the whole file has passed. The helpers find line and column through
 * CurrentDocument, so Load must set it before calling them.
 */
#include "Assets/CollisionSettings.h"
#include "Assets/ContentJson.h"
#include "Assets/ContentPath.h"


namespace
{
// The parsed file, for the places of problems.
const FContentDocument* CurrentDocument = nullptr;

FTextPlace PlaceOf(const FJson& Value) { return CurrentDocument ? CurrentDocument->PlaceOf(Value) : FTextPlace{}; }

// An index here is cast straight to ECollisionEnabled::Type, so the order must match that enum:
// "QueryOnly" gives 1. Callers pass the length, 4, by hand.
const char* const EnabledNames[] = {"NoCollision", "QueryOnly", "PhysicsOnly", "QueryAndPhysics"};
// Cast by index to ECollisionResponse in the same way: "Block" gives 2.
const char* const ResponseNames[] = {"Ignore", "Overlap", "Block"};

FString ListOf(const char* const* Names, size_t Count)
{
    FString Out;
    for (size_t Index = 0; Index < Count; ++Index) Out += (Index ? ", " : "") + FString(Names[Index]);
    return Out;
}

// Index of Value in Names, or -1 with a problem.
int32 ReadChoice(const FJson& Value, const char* const* Names, size_t Count, const FString& File, const FString& Where, FLoadProblems& Problems)
{
    // The match is exact, so "block" is refused; a value that is not a string falls through to the
    // same error.
    if (Value.is_string())
        for (size_t Index = 0; Index < Count; ++Index)
            if (Value.get<FString>() == Names[Index]) return int32(Index);
    Problems.Error(File, PlaceOf(Value), Where + ": expected one of " + ListOf(Names, Count) + ", got " + FContentJson::Excerpt(Value));
    return -1;
}

// Returns ECC_MAX after reporting an unknown name, so callers must not use that result as a
// channel.
ECollisionChannel ReadChannel(const FString& Name, FTextPlace Place, const FString& File, const FString& Where, FLoadProblems& Problems)
{
    const ECollisionChannel Channel = FindCollisionChannel(Name);
    if (Channel == ECC_MAX) Problems.Error(File, Place, Where + ": no collision channel named \"" + Name + "\"");
    return Channel;
}

void ReadProfile(const FJson& Entry, const FString& File, const FString& Where, FLoadProblems& Problems, TArray<FCollisionProfile>& Out)
{
    if (!Entry.is_object()) return Problems.Error(File, PlaceOf(Entry), Where + ": expected a profile object, got " + FContentJson::DescribeKind(Entry));
    // Compared again at the end, so that faults are gathered from all the fields before the entry
    // is dropped.
    const int32 Before = Problems.Num();
    FContentJson::CheckKeys(Entry, {"name", "collisionEnabled", "objectType", "default", "responses"}, File, Where, Problems, CurrentDocument);
    FCollisionProfile Profile;
    if (!Entry.contains("name") || !Entry["name"].is_string() || Entry["name"].get<FString>().empty())
        Problems.Error(File, PlaceOf(Entry.contains("name") ? Entry["name"] : Entry), FContentJson::At(Where, "name") + ": every profile needs a name");
    else
        Profile.Name = FName(Entry["name"].get<FString>());
    if (Entry.contains("collisionEnabled"))
    {
        const int32 Choice = ReadChoice(Entry["collisionEnabled"], EnabledNames, 4, File, FContentJson::At(Where, "collisionEnabled"), Problems);
        if (Choice >= 0) Profile.CollisionEnabled = ECollisionEnabled::Type(Choice);
    }
    if (Entry.contains("objectType"))
    {
        const FJson& Value = Entry["objectType"];
        if (!Value.is_string()) Problems.Error(File, PlaceOf(Value), FContentJson::At(Where, "objectType") + ": expected a channel name, got " + FContentJson::DescribeKind(Value));
        else Profile.ObjectType = ReadChannel(Value.get<FString>(), PlaceOf(Value), File, FContentJson::At(Where, "objectType"), Problems);
    }
    // Must run before "responses", because it sets every channel. With default "Block" and Pawn
    // "Ignore", all channels become Block and then Pawn alone becomes Ignore, whatever the key
    // order in the file.
    if (Entry.contains("default"))
    {
        const int32 Choice = ReadChoice(Entry["default"], ResponseNames, 3, File, FContentJson::At(Where, "default"), Problems);
        if (Choice >= 0) Profile.Responses.SetAllChannels(ECollisionResponse(Choice));
    }
    if (Entry.contains("responses"))
    {
        const FJson& Responses = Entry["responses"];
        if (!Responses.is_object())
            Problems.Error(File, PlaceOf(Responses), FContentJson::At(Where, "responses") + ": expected an object of channel: response, got " + FContentJson::DescribeKind(Responses));
        else
            for (const auto& [ChannelName, Response] : Responses.items())
            {
                const FString ResponseWhere = FContentJson::At(Where, "responses." + ChannelName);
                // The channel name is the member's key, so a bad one is placed at the key and a
                // bad response at the value; one member can report both.
                const ECollisionChannel Channel = ReadChannel(ChannelName, CurrentDocument ? CurrentDocument->KeyPlaceOf(Response) : FTextPlace{}, File, ResponseWhere, Problems);
                const int32 Choice = ReadChoice(Response, ResponseNames, 3, File, ResponseWhere, Problems);
                if (Channel != ECC_MAX && Choice >= 0) Profile.Responses.SetResponse(Channel, ECollisionResponse(Choice));
            }
    }
    // Also drops a profile whose ObjectType was left at ECC_MAX by an unknown channel name.
    if (Problems.Num() == Before) Out.Add(Profile);
}
} // namespace

FString FCollisionSettings::GetSettingsFile() { return FContentPath::GetContentRoot() + "/Config/Collision.json"; }

void FCollisionSettings::Load(const FString& File, FLoadProblems& Problems)
{
    if (!FContentJson::IsOptionalFileThere(File)) return;
    // Kept apart from Problems, so that errors the caller had already collected do not stop this
    // file's profiles.
    FLoadProblems Found;
    const std::optional<FContentDocument> Document = FContentJson::ReadObjectFile(File, "an object with \"profiles\"", Found);
    TArray<FCollisionProfile> Profiles;
    if (Document)
    {
        CurrentDocument = &*Document;
        const FJson* Root = &Document->GetRoot();
        FContentJson::CheckKeys(*Root, {"profiles"}, File, "", Found, &*Document);
        // A named object lets List be a reference in both cases. Places are looked up by address,
        // so a copy of the array would have none.
        static const FJson NoProfiles = FJson::array();
        const FJson& List = Root->contains("profiles") ? (*Root)["profiles"] : NoProfiles;
        if (!List.is_array()) Found.Error(File, PlaceOf(List), "profiles: expected an array of profiles, got " + FContentJson::DescribeKind(List));
        else
        {
            TArray<const FJson*> Entries;
            for (size_t Index = 0; Index < List.size(); ++Index)
            {
                ReadProfile(List[Index], File, "profiles[" + std::to_string(Index) + "]", Found, Profiles);
                // Keeps Entries in step with Profiles: if entry 0 is refused and entry 1 accepted,
                // Profiles[0] pairs with &List[1], and a duplicate is reported at the right place.
                if (Entries.Num() < Profiles.Num()) Entries.Add(&List[Index]);
            }
            TMap<FString, int32> Seen;
            for (int32 Index = 0; Index < Profiles.Num(); ++Index)
                if (Seen.Contains(Profiles[Index].Name.ToString()))
                    Found.Error(File, PlaceOf(*Entries[Index]), "profiles: profile \"" + Profiles[Index].Name.ToString() + "\" is defined twice");
                else Seen.Add(Profiles[Index].Name.ToString(), Index);
        }
        // Document is local to this call, so the pointer must not outlive it.
        CurrentDocument = nullptr;
    }
    Problems.Append(Found);
    if (Found.HasErrors()) return;
    for (const FCollisionProfile& Profile : Profiles) UCollisionProfile::AddProfile(Profile);
}
