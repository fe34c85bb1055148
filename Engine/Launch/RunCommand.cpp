// `duskward run`: plays a level headless, prints a short timeline and writes the trace.
#include "Launch/BuiltinCommands.h"
#include "Launch/CommandOptions.h"
#include "Launch/PlayRecorder.h"
#include "Launch/PlayReport.h"
#include "Launch/ProgressBar.h"
#include "Launch/TraceExpectation.h"
#include "Launch/TraceSample.h"
#include "Launch/TraceWriter.h"
#include "Runtime/World.h"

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
    FString ReportFile;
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

/// The report samples every N frames: --sample's N when given, else ten times a second.
int32 ReportSampleEvery(const FSessionOptions& Options)
{
    return Options.SampleEvery > 0 ? Options.SampleEvery : std::max(1, Options.FramesPerSecond / 10);
}

/// Passes the play's events on to the report, all but the samples: the report takes its own
/// (MakeReportSample), so that it has them whether or not the trace does.
struct FReportListener : FSessionListener
{
    FPlayReport* Report = nullptr;
    void OnEvent(const FJson& Event) override
    {
        if (Report && Event.value("event", "") != "sample") Report->AddEvent(Event);
    }
};

/// A sample of the world after the frame just run, as the trace writes one (with --only and
/// --props applied).
FJson MakeReportSample(const FGameSession& Session)
{
    const FSessionOptions& Options = Session.GetOptions();
    FJson Event = FJson::object();
    Event["frame"] = Session.GetFramesRun() - 1;
    Event["time"] = FContentJson::Float(Session.GetWorld().GetTimeSeconds());
    Event["event"] = "sample";
    Event["actors"] = FTraceSample::DescribeActors(Session.GetWorld(), [&Session](const AActor& Actor) { return Session.GetTraceName(Actor); },
                                                   Options.SampleActors, Options.SampleProperties);
    return Event;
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
    const bool bReport = !Options.ReportFile.empty();
    if (Options.Session.SampleEvery > 0 && Options.TraceFile.empty() && Options.ExpectFile.empty() && !bReport)
        Problems.AddMessage("--sample: samples go to the trace; give --trace FILE, --trace - or --expect FILE");
    if (Options.Session.SampleEvery <= 0 && !bReport && !Options.Session.SampleActors.empty())
        Problems.AddMessage("--only: chooses what a sample lists; give --sample N too");
    if (Options.Session.SampleEvery <= 0 && !bReport && !Options.Session.SampleProperties.empty())
        Problems.AddMessage("--props: chooses what a sample lists; give --sample N too");
    std::unique_ptr<FGameSession> Session = FGameSession::Load(Options.Session, Problems);
    FRunSettings RunSettings = FRunSettings::Load(Problems);
    if (!Options.MapFile.empty()) CheckMapFile(Options.MapFile, Problems);
    if (bReport) CheckReportFile(Options.ReportFile, "--report", Problems);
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
    // The report's map is the level as it stands before play: crates are drawn where they
    // start, and their markers show where they went.
    if (bReport)
        if (const FStatus Spawned = Session->Spawn(); !Spawned) return PrintError(Spawned.GetError()), RunFailure;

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
    // The report takes the play's events and the recorder's hits, and samples on its own.
    std::unique_ptr<FPlayReport> Report;
    FReportListener ReportEvents;
    FListenerFanout RecorderOut;
    RecorderOut.Add(bTraceToStdout ? static_cast<FSessionListener&>(NoTimeline) : Timeline);
    const TArray<FReportPlot> Plots = RunSettings.Plots;
    const FString HealthName = RunSettings.Health.IsNone() ? FString() : RunSettings.Health.ToString();
    FPlayRecorder Recorder(*Session, std::move(RunSettings), RecorderOut, bDrawMap);
    if (bReport)
    {
        Report = std::make_unique<FPlayReport>(Recorder.MakePicture(), Plots, HealthName);
        ReportEvents.Report = Report.get();
        RecorderOut.Add(ReportEvents);
        Listeners.Add(ReportEvents);
    }
    const bool bRecord = !bTraceToStdout || bDrawMap || bReport;
    const int32 ReportEvery = ReportSampleEvery(Options.Session);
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
            if (Report && (Session->GetFramesRun() - 1) % ReportEvery == 0) Report->AddEvent(MakeReportSample(*Session));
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
    if (Report)
    {
        const FStatus Written = WritePlayReport(*Report, Options.ReportFile);
        if (!Written) return PrintError(Options.ReportFile + ": " + Written.GetError()), RunFailure;
        if (!bTraceToStdout) std::printf("Report written to %s\n", Options.ReportFile.c_str());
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
        (App.add_option("--report", Options->ReportFile, "Write the play as one page for a browser to FILE.html: map, time slider, plots, timeline")->check)(
            NonEmptyName())
            ->type_name("FILE");
        return [Options](const FLauncherContext& Context) { return Run(*Options, Context); };
    }};
    return Command;
}
