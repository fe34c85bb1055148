// `duskward run`: plays a level headless, prints a short timeline and writes the trace.
#include "Launch/BuiltinCommands.h"
#include "Launch/CommandOptions.h"
#include "Launch/PlayRecorder.h"
#include "Launch/ProgressBar.h"
#include "Launch/TraceExpectation.h"
#include "Launch/TraceWriter.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cerrno>
#include <cstring>
#include <memory>

namespace
{
struct FRunOptions
{
    FSessionOptions Session;
    FString TraceFile;
    FString MapFile;
    /// A stored trace the play's must equal, event for event.
    FString ExpectFile;
};

using FClock = std::chrono::steady_clock;

/// "A,B,C" as its names, in order; an empty name between commas stays, to be reported.
TArray<FString> SplitList(const FString& List)
{
    TArray<FString> Names;
    for (size_t Start = 0;;)
    {
        const size_t Comma = List.find(',', Start);
        Names.Add(List.substr(Start, Comma == FString::npos ? FString::npos : Comma - Start));
        if (Comma == FString::npos) return Names;
        Start = Comma + 1;
    }
}

/// The picture is written after the play; a name it could never be written to is refused
/// before anything runs.
void CheckMapFile(const FString& File, FLoadProblems& Problems)
{
    const std::filesystem::path Path(File);
    std::error_code Error;
    if (Path.extension() != ".png") Problems.Add(File, "--map", "the picture is a PNG file: give a name ending in .png");
    else if (std::filesystem::is_directory(Path, Error)) Problems.Add(File, "--map", "is a directory");
    else if (Path.has_parent_path() && !std::filesystem::is_directory(Path.parent_path(), Error))
        Problems.Add(File, "--map", "the folder " + Path.parent_path().string() + " does not exist");
    else FCommandOptions::CheckCanBeWritten(File, "--map", Problems);
}

void PrintSummary(const FGameSession& Session, double WallSeconds)
{
    const double GameSeconds = double(Session.GetFramesRun()) / double(Session.GetOptions().FramesPerSecond);
    const double Rate = WallSeconds > 0.0 ? double(Session.GetFramesRun()) / WallSeconds : 0.0;
    const FString Ending = Session.HasEnded() ? " (the play ended: " + Session.GetEnding() + ")" : FString();
    std::printf("Played %.3f s of game time in %lld frames%s: %.3f s of wall time, %.0f frames per second\n", GameSeconds,
                static_cast<long long>(Session.GetFramesRun()), Ending.c_str(), WallSeconds, Rate);
}

int Run(const FRunOptions& Options, const FLauncherContext& Context)
{
    using namespace FLauncherOutput;
    FLoadProblems Problems = Context.StartupProblems;
    if (Options.Session.SampleEvery > 0 && Options.TraceFile.empty() && Options.ExpectFile.empty())
        Problems.AddMessage("--sample: samples go to the trace; give --trace FILE, --trace - or --expect FILE");
    if (Options.Session.SampleEvery <= 0 && !Options.Session.SampleActors.empty())
        Problems.AddMessage("--only: chooses what a sample lists; give --sample N too");
    if (Options.Session.SampleEvery <= 0 && !Options.Session.SampleProperties.empty())
        Problems.AddMessage("--props: chooses what a sample lists; give --sample N too");
    std::unique_ptr<FGameSession> Session = FGameSession::Load(Options.Session, Problems);
    FRunSettings RunSettings = FRunSettings::Load(Problems);
    if (!Options.MapFile.empty()) CheckMapFile(Options.MapFile, Problems);
    std::unique_ptr<FTraceExpectation> Expectation;
    if (!Options.ExpectFile.empty())
    {
        TResult<std::unique_ptr<FTraceExpectation>> Opened = FTraceExpectation::Open(Options.ExpectFile);
        if (Opened) Expectation = std::move(*Opened);
        else Problems.Add(Options.ExpectFile, "--expect", Opened.GetError());
    }
    if (!Session || !Problems.IsEmpty()) return ReportProblems(Problems);
    // The names a sample is limited to are those of the level as play starts (a monster
    // describes its state only once it has one).
    if (!Options.Session.SampleActors.empty() || !Options.Session.SampleProperties.empty())
    {
        if (const FStatus Started = Session->Start(); !Started) return PrintError(Started.GetError()), RunFailure;
        Session->CheckSampleFilter(Problems);
        if (!Problems.IsEmpty()) return ReportProblems(Problems);
    }

    // With the trace on standard output, standard output holds nothing else.
    const bool bTraceToStdout = Options.TraceFile == "-";
    std::FILE* TraceOut = bTraceToStdout ? stdout : nullptr;
    if (!Options.TraceFile.empty() && !bTraceToStdout)
    {
        TraceOut = std::fopen(Options.TraceFile.c_str(), "w");
        if (!TraceOut) return PrintError(Options.TraceFile + ": cannot be written: " + std::strerror(errno)), BadInput;
    }

    FListenerFanout Listeners;
    FTraceWriter Trace(TraceOut);
    FTimeline Timeline(stdout);
    // With the trace on standard output, standard output holds the trace alone: the
    // recorder watches only for the map, and its timeline lines go nowhere.
    FListenerFanout NoTimeline;
    const bool bDrawMap = !Options.MapFile.empty();
    FPlayRecorder Recorder(*Session, std::move(RunSettings), bTraceToStdout ? static_cast<FSessionListener&>(NoTimeline) : Timeline, bDrawMap);
    const bool bRecord = !bTraceToStdout || bDrawMap;
    if (TraceOut) Listeners.Add(Trace);
    if (!bTraceToStdout)
    {
        Listeners.Add(Timeline);
        std::printf("Playing %s for %g s at %d frames per second\n", Session->GetLevelFile().c_str(),
                    double(Session->GetFrameCount()) / double(Options.Session.FramesPerSecond), Options.Session.FramesPerSecond);
        if (!Session->GetNote().empty()) std::printf("Note: %s\n", Session->GetNote().c_str());
    }
    if (bRecord) Listeners.Add(Recorder);
    if (Expectation) Listeners.Add(*Expectation);

    const auto WallStart = FClock::now();
    FStatus Played;
    {
        // On a terminal only: logs and pipes never see the bar.
        const bool bTerminal = isatty(STDOUT_FILENO) && isatty(STDERR_FILENO);
        FProgressBar Progress(Session->GetFrameCount(), bTerminal ? stderr : nullptr);
        Played = Session->Play(Listeners, [&] {
            if (bRecord) Recorder.Observe(Session->GetFramesRun() - 1);
            Timeline.Flush();
            Progress.Update(Session->GetFramesRun());
        });
    }
    const double WallSeconds = std::chrono::duration<double>(FClock::now() - WallStart).count();
    // The last buffered lines are written only as the file closes (or the stream is
    // flushed): a failure there loses the trace as surely as one during play.
    bool bTraceGood = !TraceOut || Trace.IsGood();
    if (TraceOut && !bTraceToStdout) bTraceGood = std::fclose(TraceOut) == 0 && bTraceGood;
    else if (TraceOut) bTraceGood = std::fflush(TraceOut) == 0 && bTraceGood;

    if (!Played) return PrintError(Played.GetError()), RunFailure;
    if (!bTraceGood) return PrintError(Options.TraceFile + ": the trace could not be written completely"), RunFailure;
    if (!bTraceToStdout) PrintSummary(*Session, WallSeconds);
    if (Expectation)
    {
        const FString Difference = Expectation->Finish();
        if (!Difference.empty()) return PrintError(Difference), RunFailure;
        if (!bTraceToStdout)
            std::printf("The trace matches %s (%lld events)\n", Options.ExpectFile.c_str(), static_cast<long long>(Expectation->GetMatched()));
    }
    if (bDrawMap)
    {
        const FStatus Drawn = WriteMapPng(Recorder.MakePicture(), Options.MapFile);
        if (!Drawn) return PrintError(Options.MapFile + ": " + Drawn.GetError()), RunFailure;
        if (!bTraceToStdout) std::printf("Map written to %s\n", Options.MapFile.c_str());
    }
    return Success;
}
} // namespace

FLauncherCommand MakeRunCommand()
{
    FLauncherCommand Command{"run", "Play a level headless and print a short timeline (the default command)", [](CLI::App& App) -> FLauncherCommandHandler {
        auto Options = std::make_shared<FRunOptions>();
        using FCommandOptions::NonEmptyName;
        (App.add_option("LEVEL", Options->Session.LevelFile, "Level file (default: Maps/Default.json in the content folder)")->check)(NonEmptyName())->type_name("FILE");
        App.add_option("--seconds", Options->Session.Seconds, "Game seconds to play (a recording plays its own length)")
            ->capture_default_str()
            ->each([Options](const std::string&) { Options->Session.bSecondsGiven = true; });
        App.add_option("--fps", Options->Session.FramesPerSecond, "Frames per second of game time")->capture_default_str();
        (App.add_option("--script", Options->Session.ScriptFile, "Further script steps: a JSON array of steps, or a recording made in the window")->check)(NonEmptyName())
            ->type_name("FILE");
        (App.add_option("--trace", Options->TraceFile, "Write the JSON Lines trace to FILE, or to standard output with -")->check)(NonEmptyName())->type_name("FILE");
        (App.add_option("--sample", Options->Session.SampleEvery, "Add a sample of every actor at frames 0, N, 2N, ...")->check)(FCommandOptions::AtLeastOneFrame())
            ->type_name("N");
        App.add_option_function<std::string>("--only", [Options](const std::string& List) { Options->Session.SampleActors = SplitList(List); },
                                             "Sample only these actors (Player,Stalker)")
            ->type_name("ACTOR,...");
        App.add_option_function<std::string>("--props", [Options](const std::string& List) { Options->Session.SampleProperties = SplitList(List); },
                                             "Sample only these properties and debug values (Health,Pain)")
            ->type_name("NAME,...");
        (App.add_option("--expect", Options->ExpectFile, "Compare the trace with a stored one (FILE.jsonl); a difference fails the run")->check)(NonEmptyName())
            ->type_name("FILE");
        (App.add_option("--map", Options->MapFile, "Draw a top-down picture of the level and the play to FILE.png")->check)(NonEmptyName())->type_name("FILE");
        return [Options](const FLauncherContext& Context) { return Run(*Options, Context); };
    }};
    return Command;
}
