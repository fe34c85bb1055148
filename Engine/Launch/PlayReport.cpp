/*
 * Gathers trace events into per-actor series, state changes, hits and timeline lines, then turns
 * them into the JSON that a browser page draws. AddEvent routes each event by its kind, and
 * samples go on to AddSample, which lines up every actor's arrays with Times by index. The Make
 * functions are const and read what has gathered so far, so the page can be built after any event.
 * MakeData settles the hit list once and hands the same list to the plots and the timeline. The
 * file check stands apart from the writing, so it can run before there is a report.
 */
#include "Launch/PlayReport.h"
#include "Assets/ScriptStep.h"
#include "Launch/CommandOptions.h"
#include "Launch/TraceWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

namespace
{
// Marks a gap in the arrays of doubles. Number turns it into a JSON null, and any comparison with
// it is false, which HitsFromSamples relies on.
constexpr double Absent = std::numeric_limits<double>::quiet_NaN();

// Goes to the nearest multiple of Step, halves away from zero: 12.34 with Step 0.1 gives 123.4,
// then 123, then about 12.3. Step must not be 0.
double Round(double Value, double Step) { return std::round(Value / Step) * Step; }

// JSON has no NaN or infinity, so both become null, which the page's script draws as a gap.
FJson Number(double Value, double Step)
{
    if (!std::isfinite(Value)) return nullptr;
    return Round(Value, Step);
}

double ReadTime(const FJson& Event)
{
    // The const operator[] of the JSON library needs the key to exist, so contains comes first
    // here and in the readers below.
    const FJson* Time = Event.contains("time") ? &Event["time"] : nullptr;
    return Time && Time->is_number() ? Time->get<double>() : 0.0;
}

// A missing key gives empty text; a value that is not a string gives its JSON text, so the number
// 3 reads as "3".
FString ReadText(const FJson& Event, const char* Key)
{
    if (!Event.contains(Key)) return {};
    const FJson& Value = Event[Key];
    return Value.is_string() ? Value.get<FString>() : Value.dump();
}

/// A sampled number or bool (bools plot as 0 and 1); NaN for anything else.
double ReadValue(const FJson& Actor, const FString& Name)
{
    // Properties win over debug values of the same name, but a property that is neither number nor
    // bool lets the search go on to the debug group.
    for (const char* Group : {"properties", "debug"})
    {
        if (!Actor.contains(Group) || !Actor[Group].is_object() || !Actor[Group].contains(Name)) continue;
        const FJson& Value = Actor[Group][Name];
        if (Value.is_number()) return Value.get<double>();
        if (Value.is_boolean()) return Value.get<bool>() ? 1.0 : 0.0;
    }
    return Absent;
}

// The page builds the CSS class from this name ("box-crate") and sorts walls and crates into their
// own layer by it, so a changed name must change there too.
const char* BoxKindName(FMapPicture::EBoxKind Kind)
{
    switch (Kind)
    {
    case FMapPicture::EBoxKind::Wall: return "wall";
    case FMapPicture::EBoxKind::Crate: return "crate";
    case FMapPicture::EBoxKind::SafeZone: return "safezone";
    case FMapPicture::EBoxKind::Charger: return "charger";
    case FMapPicture::EBoxKind::Volume: return "volume";
    }
    // With no default case above, a compiler can warn about a new enumerator; this return covers a
    // value outside the enum.
    return "wall";
}

const char* MarkerKindName(FMapPicture::EMarkerKind Kind)
{
    switch (Kind)
    {
    case FMapPicture::EMarkerKind::NavPoint: return "navpoint";
    case FMapPicture::EMarkerKind::WanderPoint: return "wander";
    case FMapPicture::EMarkerKind::RunAwaySpot: return "runaway";
    case FMapPicture::EMarkerKind::PlayerStart: return "start";
    }
    return "navpoint";
}

FString ColorText(uint32 Rgb)
{
    // Room for "#", six hex digits and the closing zero. The mask keeps the number to six digits:
    // 0x0000ff becomes "#0000ff".
    char Text[8];
    std::snprintf(Text, sizeof(Text), "#%06x", Rgb & 0xffffffu);
    return Text;
}
} // namespace

FPlayReport::FPlayReport(FMapPicture InLevel, TArray<FReportPlot> InPlots, FString InHealthProperty)
    : Level(std::move(InLevel)), Plots(std::move(InPlots)), HealthProperty(std::move(InHealthProperty))
{
}

void FPlayReport::AddEvent(const FJson& Event)
{
    if (!Event.is_object()) return;
    const FString Kind = ReadText(Event, "event");
    // Samples leave here, so they give no timeline line; the kinds below go on to FormatEvent.
    if (Kind == "sample") return AddSample(Event);
    const double Time = ReadTime(Event);
    if (Kind == "state") States.Add({Time, ReadText(Event, "actor"), ReadText(Event, "state")});
    if (Kind == "hit")
        Hits.Add({Time, ReadText(Event, "actor"), Event.value("health", 0.0), Event.value("before", 0.0)});
    const FString Line = FTimeline::FormatEvent(Event);
    // An event for which FormatEvent returns no text gets no line.
    if (!Line.empty()) Timeline.Add({Time, Line});
}

// The map holds positions rather than pointers, because Series may move its elements as it grows.
// For the same reason the returned reference is good only until another series is added.
FPlayReport::FActorSeries& FPlayReport::FindOrAddSeries(const FString& Name)
{
    if (const int32* Index = SeriesIndex.Find(Name)) return Series[*Index];
    SeriesIndex.Add(Name, Series.Num());
    FActorSeries& Added = Series.Emplace_GetRef();
    Added.Name = Name;
    return Added;
}

void FPlayReport::AddSample(const FJson& Event)
{
    // Returning before Times grows keeps a sample without an actors object from taking up an
    // index.
    if (!Event.contains("actors") || !Event["actors"].is_object()) return;
    Times.Add(ReadTime(Event));
    const size_t Count = size_t(Times.Num());
    TArray<FString> Wanted;
    // The player and the monsters may plot the same value. Listed twice, it would be appended
    // twice per sample and its array would run ahead of Times.
    for (const FReportPlot& Plot : Plots) Wanted.AddUnique(Plot.Value);
    if (!HealthProperty.empty()) Wanted.AddUnique(HealthProperty);

    for (const auto& [Name, Actor] : Event["actors"].items())
    {
        if (!Actor.is_object()) continue;
        FActorSeries& Entry = FindOrAddSeries(Name);
        if (Entry.Class.empty()) Entry.Class = ReadText(Actor, "class");
        // Fills the samples the actor missed, so that index N means Times[N]. An actor first seen
        // in the third sample has Count 3: two empty places are made, then its own goes in at
        // index 2.
        Entry.Locations.resize(Count - 1);
        Entry.Yaws.resize(Count - 1, 0.f);
        const TResult<FVector> Location = Actor.contains("location") ? FContentJson::ReadVector(Actor["location"]) : TResult<FVector>(FError{"none"});
        const TResult<FRotator> Rotation = Actor.contains("rotation") ? FContentJson::ReadRotator(Actor["rotation"]) : TResult<FRotator>(FError{"none"});
        if (Location)
        {
            // Distance is taken from the first place, not the previous one, so slow drift adds up:
            // steps of 0.4 reach 1.2 on the third and pass MoveThreshold. Once set, bMoves stays
            // set.
            if (!Entry.FirstLocation) Entry.FirstLocation = *Location;
            else if (FVector::Dist(*Entry.FirstLocation, *Location) > MoveThreshold) Entry.bMoves = true;
            Entry.Locations.Add(*Location);
        }
        else
            Entry.Locations.Add(std::nullopt);
        Entry.Yaws.Add(Rotation ? Rotation->Yaw : 0.f);
        for (const FString& Value : Wanted)
        {
            const double Read = ReadValue(Actor, Value);
            // A value gets an array only at its first readable sample, so one that an actor never
            // has leaves no plot. After that, gaps are stored as NaN.
            if (std::isnan(Read) && !Entry.Values.Contains(Value)) continue;
            TArray<double>& Values = Entry.Values.FindOrAdd(Value);
            Values.resize(Count - 1, Absent);
            Values.Add(Read);
        }
    }
}

TArray<FPlayReport::FHit> FPlayReport::HitsFromSamples() const
{
    TArray<FHit> Found;
    for (const FActorSeries& Entry : Series)
    {
        const TArray<double>* Health = Entry.Values.Find(HealthProperty);
        if (!Health) continue;
        // Health of 100, 100, 75 gives one hit at the third time, with 100 before and 75 after.
        // Several blows between two samples merge into one hit, and a NaN on either side gives
        // none.
        for (size_t Index = 1; Index < Health->size(); ++Index)
            if ((*Health)[Index] < (*Health)[Index - 1]) Found.Add({Times[Index], Entry.Name, (*Health)[Index], (*Health)[Index - 1]});
    }
    // Hits were gathered actor by actor, so they need sorting by time; equal times keep the order
    // of Series.
    std::stable_sort(Found.begin(), Found.end(), [](const FHit& A, const FHit& B) { return A.Time < B.Time; });
    return Found;
}

FJson FPlayReport::MakeLevelData() const
{
    FJson Out = FJson::object();
    Out["title"] = Level.Title;
    FJson Boxes = FJson::array();
    for (const FMapPicture::FBox& Box : Level.Boxes)
        Boxes.push_back({{"kind", BoxKindName(Box.Kind)}, {"x", Round(Box.Center.X, 0.1)}, {"y", Round(Box.Center.Y, 0.1)},
                         {"ex", Round(Box.Extent.X, 0.1)}, {"ey", Round(Box.Extent.Y, 0.1)}, {"yaw", Round(Box.Yaw, 0.01)}});
    Out["boxes"] = Boxes;
    FJson Markers = FJson::array();
    for (const FMapPicture::FMarker& Marker : Level.Markers)
        Markers.push_back({{"kind", MarkerKindName(Marker.Kind)}, {"x", Round(Marker.Location.X, 0.1)}, {"y", Round(Marker.Location.Y, 0.1)}, {"label", Marker.Label}});
    Out["markers"] = Markers;
    // Each link becomes a bare array of four numbers, from X, Y and to X, Y, which the script
    // reads by position.
    FJson Links = FJson::array();
    for (const FMapPicture::FLink& Link : Level.Links)
        Links.push_back({Round(Link.From.X, 0.1), Round(Link.From.Y, 0.1), Round(Link.To.X, 0.1), Round(Link.To.Y, 0.1)});
    Out["links"] = Links;
    FJson Colors = FJson::object();
    for (const FMapPicture::FStateColor& Color : Level.StateColors) Colors[Color.State] = ColorText(Color.Rgb);
    Out["stateColors"] = Colors;
    return Out;
}

TArray<FString> FPlayReport::GetMonsters() const
{
    // One state event is enough to make an actor a monster. The order of first state changes is
    // also the order of the plots.
    TArray<FString> Monsters;
    for (const FStateChange& Change : States) Monsters.AddUnique(Change.Actor);
    return Monsters;
}

FJson FPlayReport::MakeActorData() const
{
    const TArray<FString> Monsters = GetMonsters();
    FJson Out = FJson::array();
    for (const FActorSeries& Entry : Series)
    {
        const bool bPlayer = Entry.Name == FScriptNames::PlayerName;
        const bool bMonster = Monsters.Contains(Entry.Name);
        // Things that stayed put are left out.
        if (!bPlayer && !bMonster && !Entry.bMoves) continue;
        FJson X = FJson::array(), Y = FJson::array(), Yaw = FJson::array();
        // Runs over Times, not over the actor's own arrays, which end at its last sample. With
        // five samples and an actor gone after three, the last two entries are null.
        for (size_t Index = 0; Index < size_t(Times.Num()); ++Index)
        {
            const bool bThere = Index < Entry.Locations.size() && Entry.Locations[Index].has_value();
            X.push_back(bThere ? Number(Entry.Locations[Index]->X, 0.1) : FJson());
            Y.push_back(bThere ? Number(Entry.Locations[Index]->Y, 0.1) : FJson());
            Yaw.push_back(bThere ? Number(Entry.Yaws[Index], 0.1) : FJson());
        }
        FJson StateList = FJson::array();
        for (const FStateChange& Change : States)
            if (Change.Actor == Entry.Name) StateList.push_back({{"t", Change.Time}, {"state", Change.State}});
        Out.push_back({{"name", Entry.Name}, {"class", Entry.Class}, {"kind", bPlayer ? "player" : bMonster ? "monster" : "thing"},
                       {"x", X}, {"y", Y}, {"yaw", Yaw}, {"states", StateList}});
    }
    return Out;
}

FJson FPlayReport::MakePlotData(const TArray<FHit>& HitList) const
{
    const TArray<FString> Monsters = GetMonsters();
    FJson Out = FJson::array();
    // Adds nothing when the actor was never sampled or never had the value.
    const auto AddPlot = [&](const FString& Actor, const FReportPlot& Plot) {
        const int32* Index = SeriesIndex.Find(Actor);
        if (!Index) return;
        const TArray<double>* Values = Series[*Index].Values.Find(Plot.Value);
        if (!Values) return;
        FJson Points = FJson::array();
        for (size_t Sample = 0; Sample < size_t(Times.Num()); ++Sample) Points.push_back(Sample < Values->size() ? Number((*Values)[Sample], 0.001) : FJson());
        // Every hit shows on every plot (a monster's pain beside the blow it dealt); state
        // changes on the plots of their own actor, and on the player's of every monster.
        FJson Marks = FJson::array();
        for (const FHit& Hit : HitList) Marks.push_back({{"t", Hit.Time}, {"kind", "hit"}, {"text", Hit.Actor + " is hit"}});
        for (const FStateChange& Change : States)
            if (Change.Actor == Actor) Marks.push_back({{"t", Change.Time}, {"kind", "state"}, {"text", Change.Actor + " is now " + Change.State}, {"state", Change.State}});
        Out.push_back({{"label", Actor + ": " + Plot.Label}, {"actor", Actor}, {"value", Plot.Value}, {"values", Points}, {"marks", Marks}});
    };
    for (const FReportPlot& Plot : Plots)
    {
        if (Plot.Who == FReportPlot::EWho::Player) AddPlot(FScriptNames::PlayerName, Plot);
        else
            for (const FString& Monster : Monsters) AddPlot(Monster, Plot);
    }
    return Out;
}

FJson FPlayReport::MakeTimelineData(bool bHitsFromSamples, const TArray<FHit>& HitList) const
{
    // A copy, so that the added hits do not stay in the report.
    TArray<FLine> Lines = Timeline;
    // A saved trace holds no hits of its own: the ones read from the samples join the story.
    if (bHitsFromSamples)
    {
        for (const FHit& Hit : HitList)
            Lines.Add({Hit.Time, FTimeline::FormatEvent({{"time", Hit.Time}, {"event", "hit"}, {"actor", Hit.Actor}, {"health", Hit.Health}, {"before", Hit.Before}})});
        // The hits were appended last, and the stable sort keeps them after other lines of the
        // same time.
        std::stable_sort(Lines.begin(), Lines.end(), [](const FLine& A, const FLine& B) { return A.Time < B.Time; });
    }
    FJson Out = FJson::array();
    for (const FLine& Line : Lines) Out.push_back({{"t", Line.Time}, {"text", Line.Text}});
    return Out;
}

FJson FPlayReport::MakeData() const
{
    // A single recorded hit turns off the reading from samples; using both would count the same
    // blow twice.
    const bool bHitsFromSamples = Hits.empty();
    const TArray<FHit> HitList = bHitsFromSamples ? HitsFromSamples() : Hits;
    FJson Data = FJson::object();
    Data["level"] = MakeLevelData();
    FJson TimeList = FJson::array();
    for (double Time : Times) TimeList.push_back(Round(Time, 0.0001));
    Data["times"] = TimeList;
    Data["actors"] = MakeActorData();
    Data["plots"] = MakePlotData(HitList);
    FJson HitData = FJson::array();
    for (const FHit& Hit : HitList) HitData.push_back({{"t", Hit.Time}, {"actor", Hit.Actor}, {"health", Hit.Health}, {"before", Hit.Before}});
    Data["hits"] = HitData;
    Data["timeline"] = MakeTimelineData(bHitsFromSamples, HitList);
    return Data;
}

FString FPlayReport::MakeHtml() const { return MakePlayReportPage(Level.Title, MakeData()); }

void CheckReportFile(const FString& File, const char* Option, FLoadProblems& Problems)
{
    const std::filesystem::path Path(File);
    std::error_code Error;
    // Only the first failing test is reported. The extension must match in case, and a bare
    // "play.html" has no parent path, so its folder is not tested.
    if (Path.extension() != ".html") Problems.Add(File, Option, "the report is an HTML file: give a name ending in .html");
    else if (std::filesystem::is_directory(Path, Error)) Problems.Add(File, Option, "is a directory");
    else if (Path.has_parent_path() && !std::filesystem::is_directory(Path.parent_path(), Error))
        Problems.Add(File, Option, "the folder " + Path.parent_path().string() + " does not exist");
    else FCommandOptions::CheckCanBeWritten(File, Option, Problems);
}

FStatus WritePlayReport(const FPlayReport& Report, const FString& Path)
{
    const FString Html = Report.MakeHtml();
    // Binary mode keeps Windows from rewriting line ends.
    std::FILE* Out = std::fopen(Path.c_str(), "wb");
    if (!Out) return FError{"cannot be written"};
    const bool bWritten = std::fwrite(Html.data(), 1, Html.size(), Out) == Html.size();
    // Closing flushes the buffer, so a full disk may show only here. The write result is stored
    // first so that the file is closed either way.
    const bool bClosed = std::fclose(Out) == 0;
    if (!bWritten || !bClosed) return FError{"the report could not be written completely"};
    return {};
}
