#pragma once
// The window's overlays, drawn with Dear ImGui over the picture: the player's resources
// (health, light charge, sprint charge, exhaustion) and the debug overlay (navigation points
// and their links, each monster's route and behaviour state, frame and step times).
#include "Launch/GameSession.h"
#include "Launch/PlayWindowSettings.h"
#include "Render/Renderer.h"

struct FFrameTimes
{
    /// Real time between the last two pictures, and the time the last simulated step took.
    double FrameMilliseconds = 0.0;
    double StepMilliseconds = 0.0;
    /// Simulated steps per picture, on average.
    double StepsPerFrame = 0.0;
};

namespace FPlayWindowOverlay
{
/// Bars for health, light and sprint charge, and "Exhausted" while sprint is not available.
void DrawPlayer(const FPlayerVitals& Vitals, const FPlayWindowSettings& Settings, const FRenderView& View);
/// The navigation graph, the monsters' routes and states, and the timings.
void DrawDebug(const FGameSession& Session, const FPlayWindowSettings& Settings, const FRenderView& View, const FFrameTimes& Times);

/// Where a world point lands on the picture of View, in pixels from the top left; false
/// when it is behind the eye.
bool Project(const FRenderView& View, const FVector& Point, float& OutX, float& OutY);
} // namespace FPlayWindowOverlay
