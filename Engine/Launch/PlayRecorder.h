#pragma once
// FPlayRecorder: watches a headless play frame by frame for what the timeline and the map
// tell a person: hits (a watched health property dropping), crates pushed (a simulated body
// suddenly moving faster), and where the player and every actor with a behaviour state went.
// What to watch is content: Config/Run.json names the reflected properties and volume tags,
//
//     {"Health": "Health", "Links": "Neighbors", "WanderPoints": "WanderPoints",
//      "RunAwaySpots": "RunAwaySpot", "SafeZone": "SafeZone", "Charger": "Charger",
//      "StateColors": {"Wander": "#4db3ff"},
//      "Plots": [{"of": "Player", "value": "Health", "label": "health"},
//                {"of": "monsters", "value": "Pain", "label": "pain"}]}
//
// so the launcher never needs the game's headers. Every key is optional; a missing file
// watches nothing beyond behaviour states and draws boxes and markers only.
#include "Launch/GameSession.h"
#include "Launch/MapPicture.h"
#include "Launch/PlayReport.h"
#include "Launch/TrackSimplifier.h"

#include <unordered_set>

class FLoadProblems;

struct FRunSettings
{
    /// A float property whose drop counts as a hit on its actor.
    FName Health;
    /// An array property of actor references drawn as one-way links (navigation points).
    FName Links;
    /// Properties (an actor or an array of actors) whose targets are drawn as wander points
    /// and run-away spots.
    FName WanderPoints;
    FName RunAwaySpots;
    /// Tags (or name prefixes of trigger boxes) of the volumes drawn as safe zones and chargers.
    FName SafeZone;
    FName Charger;
    /// Track colours by behaviour state name, "#rrggbb" in the file.
    TArray<FMapPicture::FStateColor> StateColors;
    /// The values the play report plots over time: a sampled property or debug value of the
    /// player ("of": "Player") or of each monster ("of": "monsters").
    TArray<FReportPlot> Plots;

    /// <content root>/Config/Run.json.
    static FString GetFile();
    /// Reads the file when it exists; unknown keys and values that are not names are problems.
    static FRunSettings Load(FLoadProblems& Problems);
};

class FPlayRecorder : public FSessionListener
{
public:
    /// Events the recorder adds for the timeline (never to the trace):
    ///   {"event": "hit", "actor", "health", "before"}   a watched health dropped
    ///   {"event": "pushed", "actor", "speed"}           a simulated body was knocked into motion
    /// Without bInDrawsMap it watches for the timeline only: no tracks or hit marks are kept.
    FPlayRecorder(const FGameSession& InSession, FRunSettings InSettings, FSessionListener& InTimeline, bool bInDrawsMap = true);

    /// Takes the session's own events: behaviour states colour the tracks.
    void OnEvent(const FJson& Event) override;
    /// Looks at the world after a frame has run; Frame counts from 0.
    void Observe(int64 Frame);

    /// Everything seen so far as a top-down picture of the level (the level alone when the
    /// recorder does not draw the map).
    FMapPicture MakePicture() const;

    /// A body counts as pushed when its speed grows by more than this in one frame: far
    /// above what gravity adds in a frame, far below a projectile's knock.
    static constexpr float PushSpeedJump = 150.f;
    /// Tracks take a point every this many frames (and at every state change).
    static constexpr int64 TrackEvery = 6;
    /// How far, in units, a point of a track may be from the line drawn in its place: a
    /// quarter of a pixel on the shipped level's map, so a long play keeps one point per turn
    /// and its picture looks the same.
    static constexpr float TrackTolerance = 1.f;

private:
    struct FWatched
    {
        TWeakObjectPtr<AActor> Actor;
        /// The watched health property, when the actor's class has one.
        const UFloatProperty* Health = nullptr;
        float LastHealth = 0.f;
        float Speed = 0.f;
        bool bSimulated = false;
    };
    struct FTrackRecord
    {
        TWeakObjectPtr<AActor> Actor;
        FMapPicture::FTrack Track;
        FString State;
        FTrackSimplifier Simplifier{TrackTolerance};
    };

    /// A timeline event of Kind on Actor after Frame, with Fields after the usual header.
    void Emit(int64 Frame, const char* Kind, const AActor& Actor, const FJson& Fields);
    FTrackRecord& FindOrAddTrack(AActor& Actor);
    void AddTrackPoint(FTrackRecord& Record);
    void AddStaticContent(FMapPicture& Picture) const;
    void EnsurePlayerTrack();
    void WatchNewActors(const UWorld& World);

    const FGameSession& Session;
    FRunSettings Settings;
    FSessionListener& Timeline;
    bool bDrawsMap;
    TArray<FWatched> Watched;
    TArray<FTrackRecord> Tracks;
    TArray<FMapPicture::FMark> Hits;
    /// Every actor looked at once, by object index and serial (indices are reused).
    std::unordered_set<uint64> Seen;
    bool bPlayerTrackAdded = false;
    bool bWatching = false;
    uint64 WatchedVersion = 0;
};
