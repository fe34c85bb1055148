/*
 * Draws the player's readings and the debug view over the picture with ImGui. Marks in the world
 * are taken through the view and the projection into pixels and go to the background draw list,
 * under the panels; Project and DrawWorldLine use the same conversion and near plane, so dots and
 * lines meet. The panels take no input and are placed from the edges of the picture. Nothing is
 * kept between calls, so everything is drawn anew from the arguments, within an ImGui frame.
 */
#include "Launch/PlayWindowOverlay.h"
#include "CoreUObject/PropertyAccess.h"
#include "Render/RenderMath.h"
#include "Runtime/World.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

namespace
{
// Points nearer than this to the eye are not drawn: they would fill the screen.
constexpr float NearPlane = 5.f;

ImU32 Colour(int R, int G, int B, int A = 255) { return IM_COL32(R, G, B, A); }

/// A line between two world points, cut where it passes behind the eye.
void DrawWorldLine(ImDrawList& List, const FRenderView& View, FVector A, FVector B, ImU32 LineColour, float Thickness)
{
    // The cut is made in view space, before projecting: a point behind the eye would come out of
    // the perspective division mirrored and send the line the wrong way.
    const FMatrix44 ViewMatrix = FMatrix44::View(View.Location, View.Rotation);
    FVector VA = ViewMatrix.TransformPosition(A), VB = ViewMatrix.TransformPosition(B);
    // View space looks down -Z: a point is in front when its z is below -NearPlane.
    if (VA.Z > -NearPlane && VB.Z > -NearPlane) return;
    if (VA.Z > -NearPlane || VB.Z > -NearPlane)
    {
        // The share of the way from A to B at which the line meets the near plane. With z of -105
        // and 95 it is 100 / 200 = 0.5, and the cut lies at -5. The ends are on different sides
        // here, so the divisor is not zero.
        const float T = (-NearPlane - VA.Z) / (VB.Z - VA.Z);
        const FVector Cut = VA + (VB - VA) * T;
        (VA.Z > -NearPlane ? VA : VB) = Cut;
    }
    const FMatrix44 Projection = FMatrix44::Perspective(View.FieldOfViewDegrees, float(View.Width) / float(View.Height), NearPlane, 100000.f);
    const FVector PA = Projection.TransformPosition(VA), PB = Projection.TransformPosition(VB);
    // Projected x and y run from -1 to 1 across the picture, with y upwards while pixels count
    // downwards. In 1280 by 720, (0.5, 0.5) lands at (960, 180).
    const auto Screen = [&](const FVector& P) { return ImVec2((P.X + 1.f) * 0.5f * float(View.Width), (1.f - P.Y) * 0.5f * float(View.Height)); };
    List.AddLine(Screen(PA), Screen(PB), LineColour, Thickness);
}

// The bar's fill is held between empty and full, but the text shows the numbers as they are: 120
// of 100 is a full bar reading "120 / 100". A Max of 0 gives an empty bar instead of a division by
// zero.
void Bar(const char* Label, float Value, float Max, const ImVec4& Fill, const char* Note = nullptr)
{
    const float Fraction = Max > 0.f ? std::clamp(Value / Max, 0.f, 1.f) : 0.f;
    char Text[64];
    std::snprintf(Text, sizeof(Text), "%.0f / %.0f", Value, Max);
    ImGui::TextUnformatted(Label);
    ImGui::SameLine(64.f);
    // ImGui takes the fill of a progress bar from its histogram colour. The push needs its
    // matching pop, or later widgets would be tinted too.
    ImGui::PushStyleColor(ImGuiCol_PlotHistogram, Fill);
    ImGui::ProgressBar(Fraction, ImVec2(180.f, 0.f), Text);
    ImGui::PopStyleColor();
    if (Note)
    {
        ImGui::SameLine();
        ImGui::TextColored(ImVec4(1.f, 0.35f, 0.3f, 1.f), "%s", Note);
    }
}

// Returns a pointer into Description, good only as long as that description lives unchanged, or
// null when no entry has the name.
const FDebugValue* FindEntry(const FDebugDescription& Description, const char* Name)
{
    for (const auto& [Key, Value] : Description)
        if (Key == Name) return &Value;
    return nullptr;
}
} // namespace

// False means the point is behind the eye or too near, and OutX and OutY are then left unset. A
// point off to the side still gives true, with pixels outside the picture.
bool FPlayWindowOverlay::Project(const FRenderView& View, const FVector& Point, float& OutX, float& OutY)
{
    const FVector InView = FMatrix44::View(View.Location, View.Rotation).TransformPosition(Point);
    if (InView.Z > -NearPlane) return false;
    const FMatrix44 Projection = FMatrix44::Perspective(View.FieldOfViewDegrees, float(View.Width) / float(View.Height), NearPlane, 100000.f);
    const FVector P = Projection.TransformPosition(InView);
    OutX = (P.X + 1.f) * 0.5f * float(View.Width);
    OutY = (1.f - P.Y) * 0.5f * float(View.Height);
    return true;
}

void FPlayWindowOverlay::DrawPlayer(const FPlayerVitals& Vitals, const FPlayWindowSettings& Settings, const FRenderView& View)
{
    // The pivot (0, 1) fixes the lower left corner, so the panel grows upwards as bars are added.
    ImGui::SetNextWindowPos(ImVec2(16.f, float(View.Height) - 16.f), ImGuiCond_Always, ImVec2(0.f, 1.f));
    ImGui::SetNextWindowBgAlpha(0.45f);
    const ImGuiWindowFlags Flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("Player", nullptr, Flags))
    {
        // A bar appears only when its readings were found, so a pawn without a light or sprint
        // simply shows fewer bars.
        if (Vitals.Health) Bar("Health", *Vitals.Health, Settings.MaxHealth, ImVec4(0.75f, 0.15f, 0.12f, 1.f));
        if (Vitals.Light && Vitals.MaxLight)
            Bar("Light", *Vitals.Light, *Vitals.MaxLight, ImVec4(0.95f, 0.8f, 0.3f, 1.f), Vitals.LightOn && *Vitals.LightOn ? "on" : nullptr);
        if (Vitals.Sprint && Vitals.MaxSprint)
            Bar("Sprint", *Vitals.Sprint, *Vitals.MaxSprint, ImVec4(0.3f, 0.6f, 0.9f, 1.f), Vitals.CanSprint && !*Vitals.CanSprint ? "Exhausted" : nullptr);
    }
    // ImGui wants End after each Begin, even one that returned false, so it stands outside the if.
    ImGui::End();
    // A small cross in the middle: where the light and a throw go.
    ImDrawList& List = *ImGui::GetBackgroundDrawList();
    const ImVec2 Centre(float(View.Width) * 0.5f, float(View.Height) * 0.5f);
    List.AddLine(ImVec2(Centre.x - 6.f, Centre.y), ImVec2(Centre.x + 6.f, Centre.y), Colour(220, 220, 220, 160), 1.5f);
    List.AddLine(ImVec2(Centre.x, Centre.y - 6.f), ImVec2(Centre.x, Centre.y + 6.f), Colour(220, 220, 220, 160), 1.5f);
}

// Goes through the actors twice: first for the marks in the world, then for the text panel. The
// panel therefore also lists actors whose label is out of sight.
void FPlayWindowOverlay::DrawDebug(const FGameSession& Session, const FPlayWindowSettings& Settings, const FRenderView& View, const FFrameTimes& Times)
{
    ImDrawList& List = *ImGui::GetBackgroundDrawList();
    const UWorld& World = Session.GetWorld();
    for (const AActor* Actor : World.GetActors())
    {
        // Navigation points: a ring at each, a line to each neighbour with a dot at its far end.
        if (!Settings.Links.IsNone())
            if (TResult<FPropertyValue> Links = GetPropertyValue(Actor, Settings.Links))
                if (const TArray<UObject*>* Targets = std::get_if<TArray<UObject*>>(&*Links))
                {
                    // The links are drawn before the test for a debug state below, because an
                    // actor with links need not have one.
                    const FVector From = Actor->GetActorLocation();
                    float X, Y;
                    if (Project(View, From, X, Y)) List.AddCircle(ImVec2(X, Y), 6.f, Colour(90, 200, 255), 12, 2.f);
                    for (const UObject* Target : *Targets)
                    {
                        const AActor* To = Cast<AActor>(const_cast<UObject*>(Target));
                        if (!To) continue;
                        const FVector End = To->GetActorLocation();
                        // Stopping at 92 percent of the way shows the direction: for a neighbour
                        // 500 units off, the dot sits at 460. A link that runs both ways has a dot
                        // near each end.
                        DrawWorldLine(List, View, From, From + (End - From) * 0.92f, Colour(90, 200, 255, 200), 1.5f);
                        if (Project(View, From + (End - From) * 0.92f, X, Y)) List.AddCircleFilled(ImVec2(X, Y), 3.f, Colour(90, 200, 255));
                    }
                }
        // Monsters: the route still ahead and the behaviour state above the head.
        FDebugValue State;
        if (!Actor->GetDebugState(State)) continue;
        FDebugDescription Description;
        Actor->GetDebugDescription(Description);
        // The end of the route drawn so far. It moves from the actor to the current waypoint and
        // on through the remaining points; without a waypoint the route starts at the actor.
        FVector Last = Actor->GetActorLocation();
        if (const FDebugValue* Waypoint = FindEntry(Description, "CurrentWaypoint"))
            if (const FVector* Point = std::get_if<FVector>(Waypoint))
            {
                DrawWorldLine(List, View, Last, *Point, Colour(255, 150, 40), 2.5f);
                Last = *Point;
            }
        if (const FDebugValue* Remaining = FindEntry(Description, "RemainingPath"))
            if (const TArray<FVector>* Path = std::get_if<TArray<FVector>>(Remaining))
                // The route is kept goal first and walked from its end.
                for (auto Point = Path->rbegin(); Point != Path->rend(); ++Point)
                {
                    // A path stored as goal, B, A is drawn to A, then B, then the goal.
                    DrawWorldLine(List, View, Last, *Point, Colour(255, 150, 40), 2.5f);
                    Last = *Point;
                }
        float X, Y;
        // The label sits 110 units above the actor's location and is left out when that point is
        // behind the eye.
        if (Project(View, Actor->GetActorLocation() + FVector(0.f, 0.f, 110.f), X, Y))
        {
            const FString* Name = std::get_if<FString>(&State);
            // A state that is not held as text shows as "?".
            const FString Label = Actor->GetName() + ": " + (Name ? *Name : FString("?"));
            const ImVec2 Size = ImGui::CalcTextSize(Label.c_str());
            // The draw list paints in order, so the dark backing has to be added before the text.
            // It reaches 4 pixels past the text at the sides and 2 above and below.
            List.AddRectFilled(ImVec2(X - Size.x * 0.5f - 4.f, Y - 2.f), ImVec2(X + Size.x * 0.5f + 4.f, Y + Size.y + 2.f), Colour(0, 0, 0, 150), 3.f);
            List.AddText(ImVec2(X - Size.x * 0.5f, Y), Colour(255, 210, 120), Label.c_str());
        }
    }

    // The pivot (1, 0) fixes the upper right corner, so longer lines widen the panel to the left.
    ImGui::SetNextWindowPos(ImVec2(float(View.Width) - 16.f, 16.f), ImGuiCond_Always, ImVec2(1.f, 0.f));
    ImGui::SetNextWindowBgAlpha(0.55f);
    if (ImGui::Begin("Debug", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoNav))
    {
        ImGui::Text("frame %lld   game time %.2f s", static_cast<long long>(Session.GetFramesRun()), World.GetTimeSecondsDouble());
        // Frames run as fast as they go (--frames) draw one picture at the end: no picture rate.
        if (Times.FrameMilliseconds > 0.0)
        {
            // A picture time of 20 ms reads as 50 per second; the test above keeps zero out of the
            // division.
            ImGui::Text("picture %.2f ms (%.0f per second)", Times.FrameMilliseconds, 1000.0 / Times.FrameMilliseconds);
            ImGui::Text("step %.3f ms, %.2f steps per picture", Times.StepMilliseconds, Times.StepsPerFrame);
        }
        else ImGui::Text("step %.3f ms (frames run without pictures)", Times.StepMilliseconds);
        for (const AActor* Actor : World.GetActors())
        {
            FDebugValue State;
            if (!Actor->GetDebugState(State)) continue;
            const FString* Name = std::get_if<FString>(&State);
            ImGui::Text("%s: %s", Actor->GetName().c_str(), Name ? Name->c_str() : "?");
        }
    }
    ImGui::End();
}
