// `duskward check LEVEL [--script FILE] [--seconds S] [--fps F] [--json] [--werror]`: loads
// everything `run` loads (the project settings, the level, its Blueprints, the run settings
// and the script), spawns the level without playing, and reports every load problem as an
// error and what would go wrong in play (FLevelCheck) as a warning. Exit 0 with warnings
// only ("ok" when there is nothing at all), 2 with errors, or with warnings under --werror.
#include "Launch/BuiltinCommands.h"
#include "Launch/CheckReport.h"
#include "Launch/CommandOptions.h"
#include "Launch/GameSession.h"
#include "Launch/LevelCheck.h"
#include "Launch/PlayRecorder.h"

#include <memory>

namespace
{
struct FCheckOptions
{
    FSessionOptions Session;
    bool bJson = false;
    bool bWarningsFail = false;
};

// Loads and spawns what `run` would play; the findings of the spawned level go to Report.
void CheckLevel(const FCheckOptions& Options, const FLauncherContext& Context, FCheckReport& Report)
{
    FLoadProblems Problems = Context.StartupProblems;
    const std::unique_ptr<FGameSession> Session = FGameSession::Load(Options.Session, Problems);
    const FRunSettings Run = FRunSettings::Load(Problems);
    if (!Session || !Problems.IsEmpty()) return Report.AddProblems(Problems);
    // Placed actors judge their own set-up once the level stands (before play).
    const FStatus Spawned = Session->Spawn();
    if (!Spawned) Problems.AddMessage(Spawned.GetError());
    else Session->CheckActors(Problems);
    if (!Problems.IsEmpty()) return Report.AddProblems(Problems);

    const FLevel& Level = Session->GetLevel();
    const FLevelCheckInput Input{Level,
                                 Session->GetWorld(),
                                 Session->GetPlayerPawn(),
                                 bool(Level.Names.Find(FScriptNames::PlayerName)),
                                 Run,
                                 Session->GetScript(),
                                 Session->GetRecording().has_value(),
                                 double(Session->GetFrameCount()) / double(Options.Session.FramesPerSecond)};
    for (const FCheckFinding& Finding : FLevelCheck::Run(Input)) Report.AddWarning(Finding);
}
} // namespace

FLauncherCommand MakeCheckCommand()
{
    FLauncherCommand Command{"check", "Load a level and everything it plays with, and report what is wrong or would go wrong in play", [](CLI::App& App) -> FLauncherCommandHandler {
        auto Options = std::make_shared<FCheckOptions>();
        (App.add_option("LEVEL", Options->Session.LevelFile, "Level file")->required()->check)(FCommandOptions::NonEmptyName())->type_name("FILE");
        (App.add_option("--script", Options->Session.ScriptFile, "Further script steps, as for run")->check)(FCommandOptions::NonEmptyName())
            ->type_name("FILE");
        App.add_option("--seconds", Options->Session.Seconds, "The play's length, for steps after its end")
            ->capture_default_str()
            ->each([Options](const std::string&) { Options->Session.bSecondsGiven = true; });
        App.add_option("--fps", Options->Session.FramesPerSecond, "Frames per second of game time")->capture_default_str();
        App.add_flag("--json", Options->bJson, "Print the problems as a JSON array on standard output");
        App.add_flag("--werror", Options->bWarningsFail, "Fail (exit 2) on warnings too");
        return [Options](const FLauncherContext& Context) {
            FCheckReport Report;
            CheckLevel(*Options, Context, Report);
            Report.Print(Options->bJson);
            const bool bFails = Report.HasErrors() || (Options->bWarningsFail && Report.HasWarnings());
            return bFails ? FLauncherOutput::BadInput : FLauncherOutput::Success;
        };
    }};
    return Command;
}
