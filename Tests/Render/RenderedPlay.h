#pragma once
// FRenderedPlay: plays a level headless for a number of frames, as the window does, and draws
// its last frame from the player's camera into an offscreen context; FPicture measures the
// brightness of regions of what was drawn (never whole golden images).
#include "Render/OffscreenContext.h"
#include "Render/Renderer.h"

#include "Launch/GameSession.h"

#include <memory>

/// An RGBA8 picture, top row first, and brightness statistics over its regions.
struct FPicture
{
    int32 Width = 0;
    int32 Height = 0;
    TArray<uint8> Rgba;

    /// Mean luma (0-255) of the rectangle of fractions [X0, X1) x [Y0, Y1) of the picture.
    double MeanLuma(double X0, double Y0, double X1, double Y1) const;
    /// The centre ninth and the outer tenth around the picture.
    double CentreLuma() const { return MeanLuma(1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3); }
    double BorderLuma() const;
    /// The luma-weighted mean column, as a fraction of the width (0.5 for a balanced picture).
    double BrightnessCentroidX() const;
};

struct FPlayRequest
{
    FString LevelFile;
    /// Extra script steps (a JSON array), or empty.
    FString ScriptFile;
    /// Frames of game time to play before the picture is drawn.
    int32 Frames = 30;
    int32 Width = 320;
    int32 Height = 180;
};

/// Plays Request and draws its last frame; fails the calling test (and returns an empty
/// picture) when the level cannot load or the renderer cannot start.
FPicture RenderPlay(const FPlayRequest& Request);

/// The folder of the renderer's test levels.
FString RenderTestLevel(const FString& Name);
