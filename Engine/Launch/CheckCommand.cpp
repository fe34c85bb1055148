// `duskward check LEVEL`: loads a level, its assets, its script and the project settings,
// spawns it without playing so its actors can report their own set-up problems, and reports
// every problem found; "ok" when there is none.
#include "Launch/BuiltinCommands.h"
#include "Launch/CommandOptions.h"
#include "Launch/GameSession.h"

#include <memory>

FLauncherCommand MakeCheckCommand()
{
    FLauncherCommand Command{"check", "Load a level and its assets and report every problem", [](CLI::App& App) -> FLauncherCommandHandler {
        auto Level = std::make_shared<FString>();
        (App.add_option("LEVEL", *Level, "Level file")->required()->check)(FCommandOptions::NonEmptyName());
        return [Level](const FLauncherContext& Context) {
            FLoadProblems Problems = Context.StartupProblems;
            FSessionOptions Options;
            Options.LevelFile = *Level;
            const std::unique_ptr<FGameSession> Session = FGameSession::Load(Options, Problems);
            if (!Session || !Problems.IsEmpty()) return FLauncherOutput::ReportProblems(Problems);
            // Placed actors judge their own set-up once the level stands (before play).
            const FStatus Spawned = Session->Spawn();
            if (!Spawned) Problems.AddMessage(Spawned.GetError());
            else Session->CheckActors(Problems);
            if (!Problems.IsEmpty()) return FLauncherOutput::ReportProblems(Problems);
            std::printf("ok\n");
            return FLauncherOutput::Success;
        };
    }};
    return Command;
}
