// The window's events, its own keys, the menus and the replay bar.
#include "Launch/PlayWindow.h"
#include "Runtime/World.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

// Moves by the keys held at the moment of the call, for the seconds it is given. Forward follows
// the pitch, so W climbs while looking up; Right stays level, and E and Q go straight up and down
// in the world. Opposite keys cancel out.
void FFreeCamera::Move(const FWindowInput& Keys, double Seconds)
{
    const float Yaw = Rotation.Yaw * 3.14159265f / 180.f;
    const FVector Forward = Rotation.Vector();
    const FVector Right(-std::sin(Yaw), std::cos(Yaw), 0.f);
    const auto Held = [&](const char* Key) { return Keys.GetKeyValue(FName(Key)) != 0.f ? 1.f : 0.f; };
    // A distance for this call, not a rate: 0.02 s gives 10 units, or 32 with LeftShift.
    const float Speed = (Held("LeftShift") > 0.f ? 1600.f : 500.f) * float(Seconds);
    Location += Forward * ((Held("W") - Held("S")) * Speed);
    Location += Right * ((Held("D") - Held("A")) * Speed);
    Location.Z += (Held("E") - Held("Q")) * Speed;
}

// Drains the event queue. ImGui sees each event first, then the window's own handling, and what is
// left may reach Input. In the switch, continue ends the handling of an event, while break passes
// it on to the checks below.
void FPlayWindow::PumpEvents()
{
    SDL_Event Event;
    while (SDL_PollEvent(&Event))
    {
        ImGuiLayer->HandleEvent(Event);
        switch (Event.type)
        {
        case SDL_QUIT: bQuit = true; continue;
        case SDL_WINDOWEVENT:
            // Play stops while the window is not in front: nothing happens unseen.
            if (Event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !Options.IsScripted() && !bReplay && !bPlayEnded) OpenMenu();
            continue;
        case SDL_KEYDOWN:
            if (HandleWindowKey(Event.key.keysym.scancode, Event.key.repeat != 0)) continue;
            break;
        case SDL_MOUSEMOTION:
            if (bReplay && FreeCamera.bActive && (Event.motion.state & SDL_BUTTON_RMASK))
            {
                // At 0.2 degrees per pixel, 100 pixels turn the view by 20 degrees. Screen y grows
                // downwards, hence the minus for the pitch, whose limit of 89 stops the view short
                // of the vertical.
                FreeCamera.Rotation.Yaw += float(Event.motion.xrel) * 0.2f;
                FreeCamera.Rotation.Pitch = std::clamp(FreeCamera.Rotation.Pitch - float(Event.motion.yrel) * 0.2f, -89.f, 89.f);
            }
            break;
        default: break;
        }
        // The game hears its keys only while it is played; a replay and the free camera
        // read the device state, never the game's input.
        const bool bMouseEvent = Event.type == SDL_MOUSEMOTION || Event.type == SDL_MOUSEBUTTONDOWN || Event.type == SDL_MOUSEBUTTONUP;
        // Outside play, a mouse event that ImGui wants stays with its panels.
        if (bMouseEvent && ImGuiLayer->WantsMouse() && !IsPlaying()) continue;
        // Key releases pass even outside play: a key pressed in the game and let go in the menu
        // could otherwise stay down in Input.
        if (bReplay || IsPlaying() || Event.type == SDL_KEYUP || Event.type == SDL_MOUSEBUTTONUP || Event.type == SDL_CONTROLLERDEVICEADDED ||
            Event.type == SDL_CONTROLLERDEVICEREMOVED)
            Input->HandleEvent(Event);
    }
    // Checked after the loop, so it is noticed even when no event came in.
    if (GPlayStopSignal) bQuit = true;
}

// True means the key was used here and goes no further. Repeats of F1, M and Esc are swallowed
// without acting, so holding one down toggles once. The order matters: the open menu claims R and
// Q before the R that restarts an ended play, and the replay's keys come last.
bool FPlayWindow::HandleWindowKey(int32 Scancode, bool bRepeat)
{
    const SDL_Scancode Key = SDL_Scancode(Scancode);
    if (Key == SDL_SCANCODE_F1)
    {
        if (!bRepeat) bDebugOverlay = !bDebugOverlay;
        return true;
    }
    if (Key == SDL_SCANCODE_M)
    {
        // There may be no Audio; M then does nothing but is still used up.
        if (!bRepeat && Audio) Audio->SetMuted(!Audio->IsMuted());
        return true;
    }
    if (Key == SDL_SCANCODE_ESCAPE)
    {
        if (bRepeat) return true;
        if (bMenuOpen) CloseMenu();
        else OpenMenu();
        return true;
    }
    // The menu's buttons have keys of their own.
    if (bMenuOpen && (Key == SDL_SCANCODE_R || Key == SDL_SCANCODE_Q))
    {
        if (bRepeat) return true;
        // The comma puts both actions under the one if, so the menu closes as the restart is asked
        // for.
        if (Key == SDL_SCANCODE_R) bRestartWanted = true, CloseMenu();
        else bQuit = true;
        return true;
    }
    if (Key == SDL_SCANCODE_R && bPlayEnded && !bReplay)
    {
        bRestartWanted = true;
        return true;
    }
    if (!bReplay) return false;
    // Replay controls. Other keys go on to the window's input state, which a replay reads only
    // for the free camera: the game never hears the keyboard during a replay.
    switch (Key)
    {
    case SDL_SCANCODE_SPACE: SetPaused(!bPaused); return true;
    // The index stops at either end of Speeds instead of wrapping round.
    case SDL_SCANCODE_LEFTBRACKET: SpeedIndex = std::max(0, SpeedIndex - 1); return true;
    case SDL_SCANCODE_RIGHTBRACKET: SpeedIndex = std::min(int32(std::size(Speeds)) - 1, SpeedIndex + 1); return true;
    // A seek is only asked for here, as a frame number. Close to the start the target stops at 0.
    case SDL_SCANCODE_LEFT: SeekTarget = std::max<int64>(0, Session->GetFramesRun() - FramesIn(SeekSeconds)); return true;
    case SDL_SCANCODE_RIGHT: SeekTarget = Session->GetFramesRun() + FramesIn(SeekSeconds); return true;
    case SDL_SCANCODE_HOME: SeekTarget = 0; return true;
    default: return false;
    }
}

void FPlayWindow::OpenMenu()
{
    bMenuOpen = true;
    Input->ReleaseAll();
}

void FPlayWindow::SetPaused(bool bNewPaused)
{
    // Must be set first, since the camera's state is worked out from it. In a replay each call
    // with true puts the camera back at the player's eye, so a second one while paused would lose
    // where it had flown.
    bPaused = bNewPaused;
    // Pausing a replay hands the view to the free camera, where the player's eye was.
    FreeCamera.bActive = bPaused && bReplay;
    if (FreeCamera.bActive)
    {
        const FRenderView View = MakePlayerView(Session->GetWorld(), Previous, Current, 1.f);
        FreeCamera.Location = View.Location;
        FreeCamera.Rotation = View.Rotation;
    }
}

void FPlayWindow::DrawPanels(const FRenderView& View)
{
    const ImVec2 Centre(float(View.Width) * 0.5f, float(View.Height) * 0.5f);
    // Written pictures show the play, not the menu.
    if (bMenuOpen && !Options.IsScripted())
    {
        ImGui::SetNextWindowPos(Centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
        ImGui::Begin("Paused", nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove);
        if (ImGui::Button("Resume (Esc)", ImVec2(200.f, 0.f))) CloseMenu();
        if (ImGui::Button("Restart (R)", ImVec2(200.f, 0.f))) bRestartWanted = true, CloseMenu();
        if (ImGui::Button("Quit (Q)", ImVec2(200.f, 0.f))) bQuit = true;
        ImGui::TextDisabled("F1 debug overlay, M sound");
        ImGui::End();
    }
    else if (bPlayEnded && !bReplay)
    {
        ImGui::SetNextWindowPos(Centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
        ImGui::Begin("The end", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs);
        ImGui::SetWindowFontScale(2.f);
        // EndText goes through "%s" so that a percent sign in it is not read as a format.
        ImGui::TextColored(ImVec4(0.9f, 0.2f, 0.15f, 1.f), "%s", EndText.c_str());
        ImGui::SetWindowFontScale(1.f);
        ImGui::Text("Press R to play again, Esc for the menu");
        ImGui::End();
    }
    if (bReplay && !Options.IsScripted()) DrawReplayBar(View);
}

void FPlayWindow::DrawReplayBar(const FRenderView& View)
{
    // The pivot (0.5, 1) hangs the bar by the middle of its lower edge, 12 pixels above the bottom
    // of the picture.
    ImGui::SetNextWindowPos(ImVec2(float(View.Width) * 0.5f, float(View.Height) - 12.f), ImGuiCond_Always, ImVec2(0.5f, 1.f));
    ImGui::SetNextWindowSize(ImVec2(std::min(720.f, float(View.Width) - 24.f), 0.f));
    ImGui::Begin("Replay", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    if (ImGui::Button(bPaused ? "Play" : "Pause", ImVec2(64.f, 0.f))) SetPaused(!bPaused);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(80.f);
    // SpeedIndex picks from this list and from Speeds, which the bracket keys step through, so
    // both need the same entries in the same order.
    static const char* const SpeedNames[] = {"1/4x", "1/2x", "1x", "2x", "4x", "8x"};
    ImGui::Combo("##speed", &SpeedIndex, SpeedNames, int(std::size(SpeedNames)));
    ImGui::SameLine();
    // Without a recording the end is not known: the slider then covers at least 60 seconds and
    // grows with the frames run.
    const int64 End = Session->GetRecording() ? Session->GetRecording()->EndFrame : std::max<int64>(Session->GetFramesRun(), FramesIn(60.0));
    int Frame = int(Session->GetFramesRun());
    ImGui::SetNextItemWidth(-1.f);
    char Label[64];
    std::snprintf(Label, sizeof(Label), "%.2f / %.2f s", double(Frame) / Options.FramesPerSecond, double(End) / Options.FramesPerSecond);
    // The slider shows the moment; letting go of it jumps there.
    if (ImGui::SliderInt("##moment", &Frame, 0, int(End), Label)) SliderFrame = Frame;
    // Frame starts again from the session at each draw, so the moment chosen by dragging has to
    // live in SliderFrame until the release, which can come some pictures later.
    if (ImGui::IsItemDeactivatedAfterEdit()) SeekTarget = SliderFrame;
    ImGui::TextDisabled("Space pause   [ ] speed   Left/Right 5 s   Home start   paused: WASD QE fly, right mouse turns   F1 debug");
    ImGui::End();
}
