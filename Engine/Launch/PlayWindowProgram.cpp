#include "Launch/PlayWindowProgram.h"
#include "Assets/CollisionSettings.h"
#include "Assets/ContentJson.h"
#include "Assets/ContentPath.h"
#include "Assets/InputSettingsReader.h"
#include "Launch/PlayWindow.h"
#include "Platform/WindowKeys.h"
#include "Render/GlDriver.h"
#include "Runtime/Engine.h"

#include <filesystem>

using namespace FPlayWindowExit;

namespace
{
void OnStopSignal(int Signal) { GPlayStopSignal = Signal; }

/// An interrupt or a termination ends the play the way quitting does: what was recorded and
/// traced is written completely. Caught from the program's first moment, so a signal while it
/// starts ends it as soon as it can rather than killing it.
class FStopSignals
{
public:
    FStopSignals()
    {
        GPlayStopSignal = 0;
        PreviousInterrupt = std::signal(SIGINT, OnStopSignal);
        PreviousTerminate = std::signal(SIGTERM, OnStopSignal);
    }
    ~FStopSignals()
    {
        std::signal(SIGINT, PreviousInterrupt);
        std::signal(SIGTERM, PreviousTerminate);
    }
    FStopSignals(const FStopSignals&) = delete;
    FStopSignals& operator=(const FStopSignals&) = delete;

private:
    void (*PreviousInterrupt)(int) = SIG_DFL;
    void (*PreviousTerminate)(int) = SIG_DFL;
};
void PrintError(const FString& Message) { PrintPlayError(Message); }

/// The project settings every play reads before the engine starts; false with the problems reported.
bool ReadProjectSettings(const FPlayWindowOptions& Options, FPlayWindowSettings& OutSettings)
{
    FLoadProblems Problems;
    // The content root must be set before the engine builds the class defaults: their
    // constructors look content up. Collision profiles too: constructors set them.
    if (!Options.ContentDir.empty())
        FContentPath::SetContentRoot(std::filesystem::absolute(Options.ContentDir).lexically_normal().string());
    FCollisionSettings::Load(FCollisionSettings::GetSettingsFile(), Problems);
    const FString InputFile = FInputSettingsReader::GetProjectSettingsPath(FContentPath::GetContentRoot());
    if (FContentJson::IsOptionalFileThere(InputFile))
    {
        // Every key the settings name must be one the window can feed.
        if (FInputSettingsReader::LoadProjectSettings(FContentPath::GetContentRoot(), Problems))
            if (FStatus Mappable = FWindowKeys::CheckMappable(*FInputSettingsReader::GetProjectSettings(), InputFile); !Mappable)
                Problems.AddMessage(Mappable.GetError());
    }
    OutSettings = FPlayWindowSettings::Load(Problems);
    for (const FString& Message : Problems.GetMessages()) PrintError(Message);
    return Problems.IsEmpty();
}
} // namespace

int RunPlayWindow(int Argc, const char* const* Argv, const FPlayWindowHooks& Hooks)
{
    const FStopSignals Signals;
    FLoadProblems Problems;
    bool bHelpShown = false;
    std::optional<FPlayWindowOptions> Options = FPlayWindowCommandLine::Parse(Argc, Argv, Problems, bHelpShown);
    if (bHelpShown) return Success;
    if (!Options)
    {
        for (const FString& Message : Problems.GetMessages()) PrintError(Message);
        return BadInput;
    }
    FPlayWindowSettings Settings;
    if (!ReadProjectSettings(*Options, Settings)) return BadInput;
    KeepGlDriverLoaded();
    FEngine::Initialize();
    FPlayWindow Play(std::move(*Options), std::move(Settings), Hooks);
    return Play.Run();
}
