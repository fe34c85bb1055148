#pragma once
// The window's renderer: draws a world through OpenGL 3.3 core (libepoxy) from the player's
// camera, lit by the world's light components, with the vignette of the post-process volume
// the camera stands in. It only reads the world: drawing never changes game state.
//
// The window steps the simulation on a fixed step and draws between steps: it captures an
// FWorldPose after every step and draws the last two blended by how far real time has run
// into the next step (Alpha 0 = the older pose, 1 = the newer).
#include "Core/CoreMinimal.h"
#include "CoreUObject/WeakObjectPtr.h"

#include <memory>

class AActor;
class UWorld;

/// What the renderer needs of one simulated moment: every drawn actor's transform and the
/// player's point of view. Captured after each fixed step; the view blends the last two.
class FWorldPose
{
public:
    /// The transforms of World's live actors (their root components) and the player's camera.
    static FWorldPose Capture(const UWorld& World);

    struct FActorPose
    {
        TWeakObjectPtr<const AActor> Actor;
        FVector Location;
        FRotator Rotation;
    };
    /// The captured pose of Actor, or none when it was not in the world at the capture.
    const FActorPose* Find(const AActor& Actor) const;
    const TArray<FActorPose>& GetActors() const { return Actors; }

    /// Whether the world had a player camera to look through at the capture.
    bool HasView() const { return bHasView; }
    const FVector& GetViewLocation() const { return ViewLocation; }
    const FRotator& GetViewRotation() const { return ViewRotation; }
    /// Game time of the capture, in seconds.
    double GetTimeSeconds() const { return TimeSeconds; }

private:
    TArray<FActorPose> Actors;
    /// Actor addresses to their entry; an entry counts only while its weak pointer still
    /// leads to the same actor, so a new actor at a freed address never inherits a pose.
    TMap<const AActor*, int32> Index;
    bool bHasView = false;
    FVector ViewLocation;
    FRotator ViewRotation;
    double TimeSeconds = 0.0;
};

/// Blends two captured transforms: locations linearly, each rotation axis the short way round.
FVector BlendLocation(const FVector& Previous, const FVector& Current, float Alpha);
FRotator BlendRotation(const FRotator& Previous, const FRotator& Current, float Alpha);

/// Where the picture is seen from and how large it is.
struct FRenderView
{
    /// Eye position in world units and the direction of view (pitch, yaw, roll in degrees).
    FVector Location;
    FRotator Rotation;
    /// Horizontal field of view in degrees.
    float FieldOfViewDegrees = 90.f;
    /// The size of the picture in pixels.
    int32 Width = 1280;
    int32 Height = 720;
};

/// The player's camera component (its field of view and eye height), blended between two
/// poses. Without a player camera the view stays at the origin, looking along +X.
FRenderView MakePlayerView(const UWorld& World, const FWorldPose& Previous, const FWorldPose& Current, float Alpha);

class FRenderer
{
public:
    /// Needs a current OpenGL 3.3 core context; null with the reason when it cannot start.
    static std::unique_ptr<FRenderer> Create(FString& OutError);
    ~FRenderer();
    FRenderer(const FRenderer&) = delete;
    FRenderer& operator=(const FRenderer&) = delete;

    /// Draws the world as blended between the two poses (Alpha 0 = Previous, 1 = Current) into
    /// the framebuffer bound when it is called, over View.Width x View.Height pixels, with the
    /// post-process vignette of the volume that contains the camera.
    void Draw(const UWorld& World, const FWorldPose& Previous, const FWorldPose& Current, float Alpha, const FRenderView& View);
    /// Reads back the last frame from the framebuffer it was drawn into (RGBA8, top row first).
    TArray<uint8> ReadPixels(int32 Width, int32 Height) const;

private:
    class FImpl;
    explicit FRenderer(std::unique_ptr<FImpl> InImpl);
    std::unique_ptr<FImpl> Impl;
};

/// Writes RGBA8 pixels (top row first) as a PNG through cairo; false with a reason.
bool WritePng(const FString& File, int32 Width, int32 Height, const TArray<uint8>& Rgba, FString& OutError);
