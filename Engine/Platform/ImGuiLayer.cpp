/*
 * Sets up Dear ImGui with its SDL2 and OpenGL 3 backends and runs its frame. The constructor needs
 * a window whose GL context is current; after that, events go in through HandleEvent, and each
 * BeginFrame is paired with an EndFrame that draws what was built in between.
 */
#include "Platform/ImGuiLayer.h"
#include "Platform/PlatformWindow.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

FImGuiLayer::FImGuiLayer(FPlatformWindow& InWindow) : Window(InWindow)
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& IO = ImGui::GetIO();
    // No imgui.ini beside the game: the overlays sit where the game puts them.
    IO.IniFilename = nullptr;
    IO.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    ImGui::StyleColorsDark();
    ImGuiStyle& Style = ImGui::GetStyle();
    Style.WindowRounding = 4.f;
    Style.FrameRounding = 3.f;
    Style.Colors[ImGuiCol_WindowBg].w = 0.72f;
    ImGui_ImplSDL2_InitForOpenGL(Window.GetSdlWindow(), Window.GetGlContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

FImGuiLayer::~FImGuiLayer()
{
    // The backends go before the ImGui context they are attached to, and the GL context must still
    // be current here.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void FImGuiLayer::HandleEvent(const SDL_Event& Event) { ImGui_ImplSDL2_ProcessEvent(&Event); }

bool FImGuiLayer::WantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }

void FImGuiLayer::BeginFrame()
{
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void FImGuiLayer::EndFrame()
{
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}
