/*
 * Loads the run settings and turns a running session into timeline events and a map picture.
 * Settings name properties and volume kinds, and the recorder looks them up by reflection on
 * whatever actors it meets. Data arrives two ways: OnEvent takes state changes from the session,
 * and Observe compares each watched actor with its values from the frame before. Both add points
 * to the same track records, while hits and pushes go out through Emit. MakePicture then combines
 * the tracks and hits gathered so far with the level's present contents.
 */
#include "Launch/PlayRecorder.h"
#include "Assets/ContentJson.h"
#include "Assets/ContentPath.h"
#include "CoreUObject/PropertyAccess.h"
#include "Runtime/Physics/PhysicsActors.h"
#include "Runtime/PlaceableActors.h"
#include "Runtime/PostProcessVolume.h"
#include "Runtime/World.h"

#include <filesystem>

FString FRunSettings::GetFile() { return FContentPath::GetContentRoot() + "/Config/Run.json"; }

namespace
{
/// "#rrggbb" as 0xRRGGBB.
std::optional<uint32> ParseColor(const FJson& Value)
{
    if (!Value.is_string()) return std::nullopt;
    const FString Text = Value.get<FString>();
    // Exactly six digits must follow the hash, so a short form such as "#fff" is refused.
    if (Text.size() != 7 || Text[0] != '#') return std::nullopt;
    uint32 Rgb = 0;
    for (size_t Index = 1; Index < Text.size(); ++Index)
    {
        const char C = Text[Index];
        const int Digit = C >= '0' && C <= '9' ? C - '0' : C >= 'a' && C <= 'f' ? C - 'a' + 10 : C >= 'A' && C <= 'F' ? C - 'A' + 10 : -1;
        if (Digit < 0) return std::nullopt;
        // Each digit moves the earlier ones up by four bits. "#4db3ff" is 0x4d, or 77, after two
        // digits and 0x4db3ff after six, so the result stays within 24 bits.
        Rgb = Rgb * 16 + uint32(Digit);
    }
    return Rgb;
}

// A bad colour is reported and left out while the other entries are still taken.
void ReadStateColors(const FJson& Value, const FContentDocument& Document, FLoadProblems& Problems, TArray<FMapPicture::FStateColor>& Out)
{
    const FString& File = Document.GetFile();
    if (!Value.is_object())
    {
        Problems.Error(File, Document.PlaceOf(Value), "StateColors: expected an object of state names and colours, got " + FContentJson::DescribeKind(Value));
        return;
    }
    for (const auto& [State, Color] : Value.items())
    {
        const std::optional<uint32> Rgb = ParseColor(Color);
        if (!Rgb)
            Problems.Error(File, Document.PlaceOf(Color), "StateColors." + State + ": expected a colour \"#rrggbb\", got " +
                                                              (Color.is_string() ? FContentJson::Excerpt(Color.get<FString>()) : FContentJson::DescribeKind(Color)));
        else Out.Add({State, *Rgb});
    }
}

// An entry becomes a plot only when all three texts are present and "of" is one of the two known
// words. Anything else is reported and the loop goes on to the next entry.
void ReadPlots(const FJson& Value, const FContentDocument& Document, FLoadProblems& Problems, TArray<FReportPlot>& Out)
{
    const FString& File = Document.GetFile();
    if (!Value.is_array())
    {
        Problems.Error(File, Document.PlaceOf(Value), "Plots: expected an array of {\"of\", \"value\", \"label\"}, got " + FContentJson::DescribeKind(Value));
        return;
    }
    for (size_t Index = 0; Index < Value.size(); ++Index)
    {
        const FJson& Entry = Value[Index];
        const FString Where = "Plots[" + std::to_string(Index) + "]";
        if (!Entry.is_object())
        {
            Problems.Error(File, Document.PlaceOf(Entry), Where + ": expected an object, got " + FContentJson::DescribeKind(Entry));
            continue;
        }
        FContentJson::CheckKeys(Entry, {"of", "value", "label"}, File, Where, Problems, &Document);
        const auto Text = [&](const char* Key) -> std::optional<FString> {
            if (Entry.contains(Key) && Entry[Key].is_string() && !Entry[Key].get<FString>().empty()) return Entry[Key].get<FString>();
            if (Entry.contains(Key)) Problems.Error(File, Document.PlaceOf(Entry[Key]), Where + "." + Key + ": expected a name, got " + FContentJson::DescribeKind(Entry[Key]));
            else Problems.Error(File, Document.PlaceOf(Entry), Where + ": \"" + Key + "\" is missing");
            return std::nullopt;
        };
        // All three keys are read before any is judged, so one load reports every missing or
        // mistyped key of the entry.
        const std::optional<FString> Of = Text("of"), Plotted = Text("value"), Label = Text("label");
        // This test comes first so that a wrong "of" is reported even when another key is missing.
        // Entry["of"] exists here because Of holds a value.
        if (Of && *Of != "Player" && *Of != "monsters")
            Problems.Error(File, Document.PlaceOf(Entry["of"]), Where + ".of: expected \"Player\" or \"monsters\", got " + FContentJson::Excerpt(*Of));
        else if (Of && Plotted && Label)
            Out.Add({*Of == "Player" ? FReportPlot::EWho::Player : FReportPlot::EWho::Monsters, *Plotted, *Label});
    }
}
} // namespace

// Whatever goes wrong, the caller gets usable settings: a bad value leaves its field at the
// default and is noted in Problems, and the remaining keys are still read.
FRunSettings FRunSettings::Load(FLoadProblems& Problems)
{
    FRunSettings Settings;
    const FString File = GetFile();
    if (!FContentJson::IsOptionalFileThere(File)) return Settings;
    const std::optional<FContentDocument> Document = FContentJson::ReadObjectFile(File, "an object of settings", Problems);
    if (!Document) return Settings;
    const FJson* Root = &Document->GetRoot();
    // A new setting needs its key in this list as well as a read below, or a file that uses it is
    // reported as having an unknown key.
    FContentJson::CheckKeys(*Root, {"Health", "Links", "WanderPoints", "RunAwaySpots", "SafeZone", "Charger", "StateColors", "Plots"}, File, "", Problems, &*Document);
    const auto Read = [&](const char* Key, FName& Out) {
        if (!Root->contains(Key)) return;
        const FJson& Value = (*Root)[Key];
        if (!Value.is_string() || Value.get<FString>().empty())
            Problems.Error(File, Document->PlaceOf(Value), FString(Key) + ": expected a name, got " + FContentJson::DescribeKind(Value));
        else
            Out = FName(Value.get<FString>());
    };
    Read("Health", Settings.Health);
    Read("Links", Settings.Links);
    Read("WanderPoints", Settings.WanderPoints);
    Read("RunAwaySpots", Settings.RunAwaySpots);
    Read("SafeZone", Settings.SafeZone);
    Read("Charger", Settings.Charger);
    if (Root->contains("StateColors")) ReadStateColors((*Root)["StateColors"], *Document, Problems, Settings.StateColors);
    if (Root->contains("Plots")) ReadPlots((*Root)["Plots"], *Document, Problems, Settings.Plots);
    return Settings;
}

namespace
{
/// The actors a reference property holds: one reference or an array of them.
TArray<AActor*> ReadReferences(const AActor& Actor, FName Property)
{
    // An unnamed property, one the actor lacks, and one that holds no references all give an empty
    // list, so callers can ask any actor without checking first.
    TArray<AActor*> Out;
    if (Property.IsNone()) return Out;
    TResult<FPropertyValue> Value = GetPropertyValue(&Actor, Property);
    if (!Value) return Out;
    if (UObject* const* One = std::get_if<UObject*>(&*Value))
    {
        if (AActor* Target = Cast<AActor>(*One)) Out.Add(Target);
    }
    else if (const TArray<UObject*>* Many = std::get_if<TArray<UObject*>>(&*Value))
    {
        // Order and repeats are kept, and entries that are not actors are dropped. Callers that
        // want each target once have to filter.
        for (UObject* Object : *Many)
            if (AActor* Target = Cast<AActor>(Object)) Out.Add(Target);
    }
    return Out;
}

// Tells an actor that has the property but refers to nobody from one without it, which an empty
// result of ReadReferences cannot do.
bool HasProperty(const AActor& Actor, FName Property) { return !Property.IsNone() && GetPropertyValue(&Actor, Property).IsOk(); }

/// A volume kind the run settings leave unnamed marks nothing.
bool IsVolume(const AActor& Actor, FName Kind) { return !Kind.IsNone() && IsVolumeOfKind(Actor, Kind); }

// Only the root component counts; a simulating part attached below it does not make the actor
// simulated.
bool IsSimulated(const AActor& Actor)
{
    const auto* Root = Cast<UPrimitiveComponent>(Actor.GetRootComponent());
    return Root && Root->IsSimulatingPhysics();
}

/// A static box whose top lies at floor height is ground, not a wall.
constexpr float FloorTop = 1.f;
} // namespace

// Session and timeline are held by reference and must outlive the recorder; the settings are its
// own copy.
FPlayRecorder::FPlayRecorder(const FGameSession& InSession, FRunSettings InSettings, FSessionListener& InTimeline, bool bInDrawsMap)
    : Session(InSession), Settings(std::move(InSettings)), Timeline(InTimeline), bDrawsMap(bInDrawsMap)
{
}

// Called from both OnEvent and Observe because the pawn may not exist yet. It tries again until
// there is one, then takes the starting point at once and does nothing from then on.
void FPlayRecorder::EnsurePlayerTrack()
{
    if (bPlayerTrackAdded) return;
    AActor* Pawn = Session.GetPlayerPawn();
    if (!Pawn) return;
    bPlayerTrackAdded = true;
    AddTrackPoint(FindOrAddTrack(*Pawn));
}

void FPlayRecorder::WatchNewActors(const UWorld& World)
{
    // Actors spawned during play (crates from a script, say) are watched from their first
    // frame. Spawning changes the world's component list, so an unchanged list means no
    // new actor.
    if (bWatching && World.GetComponentListVersion() == WatchedVersion) return;
    bWatching = true;
    WatchedVersion = World.GetComponentListVersion();
    for (AActor* Actor : World.GetAllActorsIncludingPendingKill())
    {
        if (Actor->IsPendingKill()) continue;
        const int32 Index = Actor->GetUniqueID();
        // Index in the upper half, serial in the lower: index 5 with serial 3 gives
        // 0x0000000500000003. The casts to uint32 stop a negative value from spreading its sign
        // bits into the other half.
        const uint64 Key = (uint64(uint32(Index)) << 32) | uint32(FUObjectArray::GetSerial(Index));
        // A changed list brings back every actor, old ones included. Without this test they would
        // be watched twice and each hit reported twice.
        if (!Seen.insert(Key).second) continue;
        FWatched Entry;
        Entry.Actor = Actor;
        // The cast gives null when the class has no such property or it is not a float, and the
        // actor's health is then not watched.
        if (!Settings.Health.IsNone())
            Entry.Health = dynamic_cast<const UFloatProperty*>(Actor->GetClass()->FindPropertyByName(Settings.Health));
        // Present values become the baseline, so an actor that appears already hurt or moving
        // causes no event by itself.
        Entry.LastHealth = Entry.Health ? Entry.Health->GetValue(Actor) : 0.f;
        // Whether the body is simulated is decided once, here, and not looked at again.
        Entry.bSimulated = IsSimulated(*Actor);
        Entry.Speed = Actor->GetVelocity().Size();
        if (Entry.Health || Entry.bSimulated) Watched.Add(Entry);
    }
}

void FPlayRecorder::OnEvent(const FJson& Event)
{
    // States only colour the tracks.
    if (!bDrawsMap) return;
    EnsurePlayerTrack();
    if (Event.value("event", "") != "state" || !Event.contains("actor")) return;
    AActor* Actor = Session.GetWorld().FindActorByName(FName(Event["actor"].get<FString>()));
    if (!Actor) return;
    FTrackRecord& Record = FindOrAddTrack(*Actor);
    // A state that is not a string is shown as its JSON text, so the number 3 becomes "3".
    Record.State = Event["state"].is_string() ? Event["state"].get<FString>() : Event["state"].dump();
    // The new state is stored before the point is taken. The picture colours a segment by the
    // sample it starts from, so the colour changes where the state did and not at the next regular
    // point.
    AddTrackPoint(Record);
}

// The returned reference points into Tracks, and a later addition may move the array, so use it
// before adding another track.
FPlayRecorder::FTrackRecord& FPlayRecorder::FindOrAddTrack(AActor& Actor)
{
    for (FTrackRecord& Record : Tracks)
        if (Record.Actor.Get() == &Actor) return Record;
    FTrackRecord& Record = Tracks.Emplace_GetRef();
    Record.Actor = &Actor;
    // Name and player flag are settled when the track is made, so the track can still be drawn and
    // labelled after its actor is gone.
    Record.Track.Name = Session.GetTraceName(Actor);
    Record.Track.bPlayer = &Actor == Session.GetPlayerPawn();
    return Record;
}

void FPlayRecorder::AddTrackPoint(FTrackRecord& Record)
{
    const AActor* Actor = Record.Actor.Get();
    // A destroyed actor's track stops growing but keeps the points it has.
    if (!Actor) return;
    Record.Simplifier.Add(Record.Track.Samples, Actor->GetActorLocation(), Record.State);
}

void FPlayRecorder::Emit(int64 Frame, const char* Kind, const AActor& Actor, const FJson& Fields)
{
    FJson Out = FJson::object();
    Out["frame"] = Frame;
    Out["time"] = FContentJson::Float(Session.GetWorld().GetTimeSeconds());
    Out["event"] = Kind;
    Out["actor"] = Session.GetTraceName(Actor);
    // Fields are copied last, so one named like a header key, "time" for instance, would replace
    // it.
    for (const auto& [Key, Value] : Fields.items()) Out[Key] = Value;
    Timeline.OnEvent(Out);
}

// Call it once per frame, after the frame has run: hits and pushes are differences between two
// calls. New actors are added before the comparison, so they match their own baseline now and can
// first report at the next call.
void FPlayRecorder::Observe(int64 Frame)
{
    UWorld& World = Session.GetWorld();
    if (bDrawsMap) EnsurePlayerTrack();
    WatchNewActors(World);

    for (FWatched& Entry : Watched)
    {
        AActor* Actor = Entry.Actor.Get();
        if (!Actor) continue;
        if (Entry.Health)
        {
            const float Health = Entry.Health->GetValue(Actor);
            // Only a drop counts. Going from 100 to 75 sends health 75 with before 100; healing
            // back to 100 sends nothing.
            if (Health < Entry.LastHealth)
            {
                Emit(Frame, "hit", *Actor, {{"health", FContentJson::Float(Health)}, {"before", FContentJson::Float(Entry.LastHealth)}});
                if (bDrawsMap) Hits.Add({Actor->GetActorLocation(), Session.GetTraceName(*Actor)});
            }
            // Stored after rises too, so the next drop is measured from the healed value: 50, 80,
            // 60 reports a hit from 80 to 60.
            Entry.LastHealth = Health;
        }
        if (Entry.bSimulated)
        {
            const float Speed = Actor->GetVelocity().Size();
            // The difference is signed, so slowing down never counts. From 20 to 200 is a gain of
            // 180 and is reported; from 200 to 320 is 120 and is not.
            if (Speed - Entry.Speed > PushSpeedJump) Emit(Frame, "pushed", *Actor, {{"speed", FContentJson::Float(Speed)}});
            Entry.Speed = Speed;
        }
    }

    // Regular points fall on frames 0, 6, 12 and so on, for all tracks together.
    if (bDrawsMap && Frame % TrackEvery == 0)
        for (FTrackRecord& Record : Tracks) AddTrackPoint(Record);
}

void FPlayRecorder::AddStaticContent(FMapPicture& Picture) const
{
    const UWorld& World = Session.GetWorld();
    TArray<AActor*> WanderTargets;
    TArray<AActor*> RunAwayTargets;
    // Targets are gathered from all actors before anything is added, so a place that several
    // actors refer to gets one marker.
    for (AActor* Actor : World.GetActors())
    {
        for (AActor* Target : ReadReferences(*Actor, Settings.WanderPoints)) WanderTargets.AddUnique(Target);
        for (AActor* Target : ReadReferences(*Actor, Settings.RunAwaySpots)) RunAwayTargets.AddUnique(Target);
    }

    for (AActor* Actor : World.GetActors())
    {
        const FVector Location = Actor->GetActorLocation();
        const float Yaw = Actor->GetActorRotation().Yaw;
        if (const auto* Static = Cast<AStaticBox>(Actor))
        {
            const FVector Extent = Static->Box->BoxExtent;
            // A box centred at -50 with a half height of 50 has its top at 0 and is left out as
            // ground; one whose top is at 200 is drawn.
            if (Location.Z + Extent.Z > FloorTop) Picture.Boxes.Add({Location, Extent, Yaw, FMapPicture::EBoxKind::Wall});
        }
        else if (const auto* Crate = Cast<APhysicsBox>(Actor))
            Picture.Boxes.Add({Location, Crate->Box->BoxExtent, Yaw, FMapPicture::EBoxKind::Crate});
        else if (const auto* Trigger = Cast<ATriggerBox>(Actor))
        {
            // A trigger that matches both kinds is drawn as a safe zone, because that test comes
            // first.
            const FMapPicture::EBoxKind Kind = IsVolume(*Actor, Settings.SafeZone)  ? FMapPicture::EBoxKind::SafeZone
                                               : IsVolume(*Actor, Settings.Charger) ? FMapPicture::EBoxKind::Charger
                                                                                    : FMapPicture::EBoxKind::Volume;
            Picture.Boxes.Add({Location, Trigger->Box->BoxExtent, Yaw, Kind});
        }
        else if (Actor->IsA<APlayerStart>())
            Picture.Markers.Add({Location, FMapPicture::EMarkerKind::PlayerStart, Actor->GetName()});

        // Stands outside the chain above, so an actor already drawn as a box or player start is
        // still checked for links.
        const TArray<AActor*> Links = ReadReferences(*Actor, Settings.Links);
        // The marker depends on having the property, not on its contents, so a navigation point
        // without outgoing links still appears.
        if (HasProperty(*Actor, Settings.Links)) Picture.Markers.Add({Location, FMapPicture::EMarkerKind::NavPoint, Actor->GetName()});
        for (AActor* Target : Links)
            if (Target != Actor) Picture.Links.Add({Location, Target->GetActorLocation()});
    }
    // Targets that are navigation points already carry their name.
    const auto Label = [this](const AActor& Target) { return HasProperty(Target, Settings.Links) ? FString() : Target.GetName(); };
    // Added after the navigation points and drawn in array order, so the rings and triangles lie
    // over the dots they share a place with.
    for (AActor* Target : WanderTargets) Picture.Markers.Add({Target->GetActorLocation(), FMapPicture::EMarkerKind::WanderPoint, Label(*Target)});
    for (AActor* Target : RunAwayTargets) Picture.Markers.Add({Target->GetActorLocation(), FMapPicture::EMarkerKind::RunAwaySpot, Label(*Target)});
}

// Copies what has been recorded and leaves the recorder unchanged, so it can be called in the
// middle of a play and again later. Boxes stand where they are at the time of the call.
FMapPicture FPlayRecorder::MakePicture() const
{
    FMapPicture Picture;
    Picture.Title = std::filesystem::path(Session.GetLevelFile()).filename().string();
    Picture.StateColors = Settings.StateColors;
    AddStaticContent(Picture);
    for (const FTrackRecord& Record : Tracks) Picture.Tracks.Add(Record.Track);
    Picture.Hits = Hits;
    return Picture;
}
