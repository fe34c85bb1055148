// `duskward report TRACE.jsonl -o FILE.html [--level FILE]`: the play report of a saved
// trace. The trace must hold samples (`duskward run --trace FILE --sample N`); the level it
// was played on (the shipped one unless --level names another) draws the map, since a trace
// holds where actors were but not the shapes of the walls. A trace that does not fit the
// level (an actor of the level's sampled as another class, a wall of the level sampled
// elsewhere, or none of its actors at all) is refused rather than drawn over the wrong walls.
#include "Launch/BuiltinCommands.h"
#include "Launch/CommandOptions.h"
#include "Launch/PlayRecorder.h"
#include "Launch/PlayReport.h"
#include "Launch/TraceWriter.h"
#include "Runtime/PlaceableActors.h"
#include "Runtime/World.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

namespace
{
struct FReportOptions
{
    FString TraceFile;
    FString ReportFile;
    FString LevelFile;
};

/// The deepest nesting a trace line may have; the trace writer's own lines stay far below it.
constexpr int32 MaxLineDepth = 64;

/// How deep a line's arrays and objects nest (outside strings), without parsing it.
int32 NestingDepth(const FString& Line)
{
    int32 Depth = 0, Deepest = 0;
    bool bInString = false, bEscaped = false;
    for (const char C : Line)
    {
        if (bInString)
        {
            if (bEscaped) bEscaped = false;
            else if (C == '\\') bEscaped = true;
            else if (C == '"') bInString = false;
            continue;
        }
        if (C == '"') bInString = true;
        else if (C == '[' || C == '{') Deepest = std::max(Deepest, ++Depth);
        else if (C == ']' || C == '}') --Depth;
    }
    return Deepest;
}

/// Reads the trace line by line into the report, checking each event as it goes: problems
/// name the file and the line. The level's actors (name and class) tell whether the trace
/// was played on it.
class FTraceReader
{
public:
    FTraceReader(const FString& InFile, const FGameSession& InSession, FPlayReport& InReport, FLoadProblems& InProblems)
        : File(InFile), Session(InSession), Report(InReport), Problems(InProblems)
    {
        for (AActor* Actor : Session.GetWorld().GetActors())
        {
            std::optional<FVector> Fixed;
            if (Actor->IsA<AStaticBox>()) Fixed = Actor->GetActorLocation();
            LevelActors.Add(Actor->GetName(), {Actor->GetClass()->GetName(), Fixed});
        }
    }

    void Read()
    {
        std::error_code Error;
        if (!std::filesystem::is_regular_file(File, Error))
            return Problems.Error(File, std::filesystem::exists(File, Error) ? "is not a regular file" : "no such file");
        std::ifstream In(File, std::ios::binary);
        if (!In) return Problems.Error(File, "cannot be read");
        FString Line;
        for (int32 Number = 1; std::getline(In, Line); ++Number)
        {
            if (Line.find_first_not_of(" \t\r") == FString::npos) continue;
            ReadLine(Line, Number);
        }
        if (In.bad()) return Problems.Error(File, "cannot be read to the end");
        // A broken line says what is wrong already; what follows from it would only repeat it.
        if (bLineFailed) return;
        if (Samples == 0)
            Problems.Error(File, "the trace holds no samples, so the report has nothing to move: record it with run --trace FILE --sample N");
        else if (Known == 0)
            Problems.Error(File, "none of the sampled actors is one of the level's: give the level the trace was played on with --level FILE");
    }

private:
    void Fail(int32 Line, int32 Column, const FString& What)
    {
        bLineFailed = true;
        Problems.Error(File, FTextPlace{Line, std::max(1, Column)}, What);
    }

    void ReadLine(const FString& Line, int32 Number)
    {
        if (NestingDepth(Line) > MaxLineDepth) return Fail(Number, 1, "nests deeper than " + std::to_string(MaxLineDepth) + " levels: not a trace event");
        FJson Event;
        try
        {
            Event = FJson::parse(Line);
        }
        catch (const FJson::parse_error& Failure)
        {
            return Fail(Number, int32(Failure.byte), "not JSON: a trace holds one JSON object a line");
        }
        catch (const FJson::out_of_range&)
        {
            // The reader's other refusal: a number beyond any double (1e400).
            return Fail(Number, 1, "a number beyond any double: not a trace event");
        }
        if (!Event.is_object() || !Event.contains("event") || !Event["event"].is_string() || !Event.contains("time") || !Event["time"].is_number())
            return Fail(Number, 1, "not a trace event: expected an object with \"event\" and \"time\"");
        const double Time = Event["time"].get<double>();
        if (Time < LastTime)
            return Fail(Number, 1, "the time goes back (" + FContentJson::Float(float(Time)).dump() + " s after " + FContentJson::Float(float(LastTime)).dump() +
                                       " s): a trace holds one play");
        LastTime = Time;
        if (Event["event"] == "sample" && !CheckSample(Event, Number)) return;
        Report.AddEvent(Event);
    }

    bool CheckSample(const FJson& Event, int32 Number)
    {
        if (!Event.contains("actors") || !Event["actors"].is_object())
            return Fail(Number, 1, "a sample's \"actors\" must be an object of actors by name"), false;
        for (const auto& [Name, Actor] : Event["actors"].items())
        {
            if (!Actor.is_object()) return Fail(Number, 1, "sample of \"" + Name + "\": expected an object, got " + FContentJson::DescribeKind(Actor)), false;
            if (Actor.contains("location") && !FContentJson::ReadVector(Actor["location"]))
                return Fail(Number, 1, "sample of \"" + Name + "\": location: expected [x, y, z]"), false;
            // The player is in every play; it tells nothing of which level this was.
            if (Name == FScriptNames::PlayerName) ++Known;
            const FLevelActor* Placed = LevelActors.Find(Name);
            if (!Placed) continue;
            ++Known;
            if (bMismatchReported) continue;
            const FString Class = Actor.contains("class") && Actor["class"].is_string() ? Actor["class"].get<FString>() : FString();
            const std::optional<FVector> Location = Actor.contains("location") ? std::optional<FVector>(*FContentJson::ReadVector(Actor["location"])) : std::nullopt;
            FString Misfit;
            if (!Class.empty() && Class != Placed->Class) Misfit = "is a " + Class + " in the trace but a " + Placed->Class + " in the level";
            // Walls never move: one sampled elsewhere is a wall of another level.
            else if (Placed->Fixed && Location && FVector::Dist(*Placed->Fixed, *Location) > FPlayReport::MoveThreshold)
                Misfit = "stands at " + FContentJson::Vector(*Location).dump() + " in the trace but at " + FContentJson::Vector(*Placed->Fixed).dump() + " in the level";
            if (Misfit.empty()) continue;
            bMismatchReported = true;
            Fail(Number, 1, "\"" + Name + "\" " + Misfit + ": give the level the trace was played on with --level FILE");
        }
        ++Samples;
        return true;
    }

    const FString& File;
    const FGameSession& Session;
    FPlayReport& Report;
    FLoadProblems& Problems;
    struct FLevelActor
    {
        FString Class;
        /// Where a wall of the level stands (walls never move); none for other actors.
        std::optional<FVector> Fixed;
    };
    TMap<FString, FLevelActor> LevelActors;
    double LastTime = -std::numeric_limits<double>::infinity();
    int32 Samples = 0;
    int64 Known = 0;
    bool bMismatchReported = false;
    bool bLineFailed = false;
};

int WriteReport(const FReportOptions& Options, const FLauncherContext& Context)
{
    using namespace FLauncherOutput;
    FLoadProblems Problems = Context.StartupProblems;
    FSessionOptions SessionOptions;
    SessionOptions.LevelFile = Options.LevelFile;
    // The map only: the level's actors where it places them, no script, no player.
    SessionOptions.bLevelOnly = true;
    const std::unique_ptr<FGameSession> Session = FGameSession::Load(SessionOptions, Problems);
    FRunSettings Run = FRunSettings::Load(Problems);
    CheckReportFile(Options.ReportFile, "--output", Problems);
    if (!Session || !Problems.IsEmpty()) return ReportProblems(Problems);
    if (const FStatus Spawned = Session->Spawn(); !Spawned) return PrintError(Spawned.GetError()), BadInput;

    const TArray<FReportPlot> Plots = Run.Plots;
    const FString Health = Run.Health.IsNone() ? FString() : Run.Health.ToString();
    FListenerFanout Nowhere;
    const FPlayRecorder Level(*Session, std::move(Run), Nowhere, false);
    FPlayReport Report(Level.MakePicture(), Plots, Health);
    FTraceReader(Options.TraceFile, *Session, Report, Problems).Read();
    if (!Problems.IsEmpty()) return ReportProblems(Problems);

    const FStatus Written = WritePlayReport(Report, Options.ReportFile);
    if (!Written) return PrintError(Options.ReportFile + ": " + Written.GetError()), RunFailure;
    std::printf("Report of %d samples written to %s\n", Report.GetSampleCount(), Options.ReportFile.c_str());
    return Success;
}
} // namespace

FLauncherCommand MakeReportCommand()
{
    FLauncherCommand Command{"report", "Write the play report (one HTML page) of a saved trace", [](CLI::App& App) -> FLauncherCommandHandler {
        auto Options = std::make_shared<FReportOptions>();
        using FCommandOptions::NonEmptyName;
        (App.add_option("TRACE", Options->TraceFile, "A trace written by run --trace FILE --sample N")->required()->check)(NonEmptyName())->type_name("FILE");
        (App.add_option("-o,--output", Options->ReportFile, "The report to write, FILE.html")->required()->check)(NonEmptyName())->type_name("FILE");
        (App.add_option("--level", Options->LevelFile, "The level the trace was played on (default: Maps/Default.json in the content folder)")->check)(NonEmptyName())
            ->type_name("FILE");
        return [Options](const FLauncherContext& Context) { return WriteReport(*Options, Context); };
    }};
    return Command;
}
