#pragma once
// A top-down picture of a level and of what happened in it: walls, crates and volumes,
// markers and their links, the tracks actors took (coloured by what they were doing) and
// marks where something happened. Written as a PNG with cairo.
#include "Core/CoreMinimal.h"

struct FMapPicture
{
    enum class EBoxKind : uint8
    {
        Wall,
        Crate,
        SafeZone,
        Charger,
        Volume,
    };
    struct FBox
    {
        FVector Center;
        FVector Extent;
        float Yaw = 0.f;
        EBoxKind Kind = EBoxKind::Wall;
    };

    enum class EMarkerKind : uint8
    {
        NavPoint,
        WanderPoint,
        RunAwaySpot,
        PlayerStart,
    };
    struct FMarker
    {
        FVector Location;
        EMarkerKind Kind = EMarkerKind::NavPoint;
        FString Label;
    };

    /// A one-way link, drawn with an arrow head at To.
    struct FLink
    {
        FVector From;
        FVector To;
    };

    /// Where an actor was at each sample, and its state there ("" for none).
    struct FTrack
    {
        FString Name;
        bool bPlayer = false;
        TArray<TPair<FVector, FString>> Samples;
    };

    struct FMark
    {
        FVector Location;
        FString Label;
    };

    /// Track colours for behaviour states (0xRRGGBB); other states get spare colours.
    struct FStateColor
    {
        FString State;
        uint32 Rgb = 0;
    };

    FString Title;
    TArray<FStateColor> StateColors;
    TArray<FBox> Boxes;
    TArray<FMarker> Markers;
    TArray<FLink> Links;
    TArray<FTrack> Tracks;
    /// Hits on the player, drawn as crosses.
    TArray<FMark> Hits;
};

/// Draws the picture into a PNG of the given width (the height follows the level's shape).
FStatus WriteMapPng(const FMapPicture& Picture, const FString& Path, int32 Width = 1400);
