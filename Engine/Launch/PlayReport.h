#pragma once
// FPlayReport: a play as one self-contained HTML page for a browser. It takes the trace's
// events as the session reports them (or as a saved trace holds them): samples give every
// actor's place and the plotted values over time, "state" events each monster's behaviour,
// "hit" events (the recorder's, or drops of the watched health between samples) the hits,
// and every event the timeline line `duskward run` prints. The level comes as the map
// picture draws it (FMapPicture, without tracks).
//
// The page needs no network: its script and styles are inline, the data is a JSON block in
// the page with every "<", ">" and "&" written as \u escapes, and the script puts text into
// the page only as text, never as markup, so a level may name its actors anything.
#include "Assets/ContentJson.h"
#include "Assets/LoadProblems.h"
#include "Launch/MapPicture.h"

#include <optional>

/// A value plotted over time: the property (or debug value) Value of the player or of each
/// monster (every actor with a behaviour state), titled Label.
struct FReportPlot
{
    enum class EWho : uint8
    {
        Player,
        Monsters,
    };
    EWho Who = EWho::Player;
    FString Value;
    FString Label;
};

class FPlayReport
{
public:
    /// Level is drawn as it stands (its tracks and hits are not used); Plots come from the
    /// run settings; HealthProperty is the property whose drop counts as a hit when the
    /// events carry no hits of their own (a saved trace).
    FPlayReport(FMapPicture InLevel, TArray<FReportPlot> InPlots, FString InHealthProperty);

    /// Takes one trace event: "sample", "state", "hit" and the script steps' events. Events
    /// come in time order; parts it cannot read (a location that is not a vector) are left out.
    void AddEvent(const FJson& Event);

    int32 GetSampleCount() const { return Times.Num(); }
    /// The page, complete.
    FString MakeHtml() const;
    /// The data the page draws, as the page embeds it.
    FJson MakeData() const;

    /// A body that moves less than this (units) from where it was first sampled counts as
    /// standing still (a crate settling on the floor), and gets no marker of its own.
    static constexpr float MoveThreshold = 1.f;

private:
    struct FActorSeries
    {
        FString Name;
        /// The actor's class as the samples name it.
        FString Class;
        /// Place and heading at each sample; none where the actor was not there.
        TArray<std::optional<FVector>> Locations;
        TArray<float> Yaws;
        /// Sampled numbers (properties, then debug values) by name, NaN where absent.
        TMap<FString, TArray<double>> Values;
        std::optional<FVector> FirstLocation;
        bool bMoves = false;
    };
    struct FStateChange
    {
        double Time = 0.0;
        FString Actor;
        FString State;
    };
    struct FHit
    {
        double Time = 0.0;
        FString Actor;
        double Health = 0.0;
        double Before = 0.0;
    };
    struct FLine
    {
        double Time = 0.0;
        FString Text;
    };

    void AddSample(const FJson& Event);
    FActorSeries& FindOrAddSeries(const FString& Name);
    /// Hits from drops of the health property between samples.
    TArray<FHit> HitsFromSamples() const;
    TArray<FString> GetMonsters() const;
    FJson MakeLevelData() const;
    FJson MakeActorData() const;
    FJson MakePlotData(const TArray<FHit>& Hits) const;
    FJson MakeTimelineData(bool bHitsFromSamples, const TArray<FHit>& Hits) const;

    FMapPicture Level;
    TArray<FReportPlot> Plots;
    FString HealthProperty;
    TArray<double> Times;
    TArray<FActorSeries> Series;
    TMap<FString, int32> SeriesIndex;
    TArray<FStateChange> States;
    TArray<FHit> Hits;
    TArray<FLine> Timeline;
};

/// A report name that could never be written (not .html, a folder, in a missing folder, no
/// right to write there) is a problem of Option, found before anything plays.
void CheckReportFile(const FString& File, const char* Option, FLoadProblems& Problems);
/// Writes the report to Path.
FStatus WritePlayReport(const FPlayReport& Report, const FString& Path);
/// The page around the data (PlayReportPage.cpp): Title in the head, Data as the JSON block.
FString MakePlayReportPage(const FString& Title, const FJson& Data);
/// Text made safe for HTML markup and attribute values.
FString EscapeHtml(const FString& Text);
/// JSON text made safe inside a <script> block: "<", ">" and "&" (which JSON holds only in
/// strings) as \u escapes, so the value is the same and nothing in it can end the block.
FString EscapeJsonForScript(const FString& Json);
