/*
 * Loads collision profiles from an optional JSON settings file and adds them to UCollisionProfile.
 * Load reads each array entry through ReadProfile, which turns names into enum values and gathers
 * problems in a list local to the load. Profiles are added only after the whole file has been read
 * without a problem, so one mistake keeps all of them out.
 */
#include "Content/CollisionSettings.h"
#include "Content/ContentJson.h"
#include "Content/ContentPath.h"


namespace
{
// The position of a name is cast straight to its enum value, so both lists must keep the order of
// ECollisionEnabled and ECollisionResponse. "PhysicsOnly" gives 2, for example. The counts 4 and 3
// passed to ReadChoice must match the list lengths.
const char* const EnabledNames[] = {"NoCollision", "QueryOnly", "PhysicsOnly", "QueryAndPhysics"};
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
    // The match is exact, including case. A value that is not a string falls through to the same
    // message as an unknown name.
    if (Value.is_string())
        for (size_t Index = 0; Index < Count; ++Index)
            if (Value.get<FString>() == Names[Index]) return int32(Index);
    Problems.Add(File, Where, "expected one of " + ListOf(Names, Count) + ", got " + Value.dump());
    return -1;
}

// ECC_MAX stands for "not found" and must not be used as a channel; the problem added here keeps
// the profile out.
ECollisionChannel ReadChannel(const FString& Name, const FString& File, const FString& Where, FLoadProblems& Problems)
{
    const ECollisionChannel Channel = FindCollisionChannel(Name);
    if (Channel == ECC_MAX) Problems.Add(File, Where, "no collision channel named \"" + Name + "\"");
    return Channel;
}

void ReadProfile(const FJson& Entry, const FString& File, const FString& Where, FLoadProblems& Problems, TArray<FCollisionProfile>& Out)
{
    if (!Entry.is_object()) return Problems.Add(File, Where, "expected a profile object, got " + FContentJson::DescribeKind(Entry));
    // Problems is shared by all entries, so the count on entry is what tells this profile's
    // problems from earlier ones.
    const int32 Before = Problems.Num();
    FContentJson::CheckKeys(Entry, {"name", "collisionEnabled", "objectType", "default", "responses"}, File, Where, Problems);
    FCollisionProfile Profile;
    if (!Entry.contains("name") || !Entry["name"].is_string() || Entry["name"].get<FString>().empty())
        Problems.Add(File, FContentJson::At(Where, "name"), "every profile needs a name");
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
        if (!Value.is_string()) Problems.Add(File, FContentJson::At(Where, "objectType"), "expected a channel name, got " + FContentJson::DescribeKind(Value));
        else Profile.ObjectType = ReadChannel(Value.get<FString>(), File, FContentJson::At(Where, "objectType"), Problems);
    }
    if (Entry.contains("default"))
    {
        // The default overwrites every channel, so it has to come before "responses". With default
        // "Block" and one channel set to "Ignore", that channel ends as Ignore and the rest as
        // Block; the other way round the exception would be lost.
        const int32 Choice = ReadChoice(Entry["default"], ResponseNames, 3, File, FContentJson::At(Where, "default"), Problems);
        if (Choice >= 0) Profile.Responses.SetAllChannels(ECollisionResponse(Choice));
    }
    if (Entry.contains("responses"))
    {
        const FJson& Responses = Entry["responses"];
        if (!Responses.is_object())
            Problems.Add(File, FContentJson::At(Where, "responses"), "expected an object of channel: response, got " + FContentJson::DescribeKind(Responses));
        else
            for (const auto& [ChannelName, Response] : Responses.items())
            {
                const FString ResponseWhere = FContentJson::At(Where, "responses." + ChannelName);
                // Channel and response are both read before either is tested, so an entry wrong in
                // both gives two problems.
                const ECollisionChannel Channel = ReadChannel(ChannelName, File, ResponseWhere, Problems);
                const int32 Choice = ReadChoice(Response, ResponseNames, 3, File, ResponseWhere, Problems);
                if (Channel != ECC_MAX && Choice >= 0) Profile.Responses.SetResponse(Channel, ECollisionResponse(Choice));
            }
    }
    // A profile with any problem is dropped whole, though its remaining keys were still checked.
    if (Problems.Num() == Before) Out.Add(Profile);
}
} // namespace

FString FCollisionSettings::GetSettingsFile() { return FContentPath::GetContentRoot() + "/Config/Collision.json"; }

void FCollisionSettings::Load(const FString& File, FLoadProblems& Problems)
{
    // An absent file is no problem and adds nothing. If the existence check itself fails, the file
    // counts as there, and the read below can report why.
    if (!FContentJson::IsOptionalFileThere(File)) return;
    FLoadProblems Found;
    const std::optional<FJson> Root = FContentJson::ReadObjectFile(File, "an object with \"profiles\"", Found);
    TArray<FCollisionProfile> Profiles;
    if (Root)
    {
        FContentJson::CheckKeys(*Root, {"profiles"}, File, "", Found);
        // A missing "profiles" key counts as an empty list.
        const FJson& List = Root->contains("profiles") ? (*Root)["profiles"] : FJson::array();
        if (!List.is_array()) Found.Add(File, "profiles", "expected an array of profiles, got " + FContentJson::DescribeKind(List));
        else
            for (size_t Index = 0; Index < List.size(); ++Index) ReadProfile(List[Index], File, "profiles[" + std::to_string(Index) + "]", Found, Profiles);
        // Compares each pair once, so a name used three times is reported three times. Profiles
        // dropped by ReadProfile are not in the list and take no part.
        for (int32 A = 0; A < Profiles.Num(); ++A)
            for (int32 B = A + 1; B < Profiles.Num(); ++B)
                if (Profiles[A].Name == Profiles[B].Name) Found.Add(File, "profiles", "profile \"" + Profiles[A].Name.ToString() + "\" is defined twice");
    }
    // The problems are handed over before the early return, so the caller sees them even though no
    // profile is added.
    Problems.Append(Found);
    if (!Found.IsEmpty()) return;
    for (const FCollisionProfile& Profile : Profiles) UCollisionProfile::AddProfile(Profile);
}
