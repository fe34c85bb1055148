/*
 * Turns the command line into FPlayWindowOptions or a list of problems. CLI11 fills the fields and
 * tests single values; Parse then checks ranges, options that need or exclude each other, and the
 * files to be written. These later checks gather their problems instead of stopping at the first,
 * so one run can report several mistakes. Help is a third outcome: no options and no problem, but
 * bOutHelpShown set.
 */
#include "Launch/PlayWindowOptions.h"
#include "Launch/CommandOptions.h"

#pragma push_macro("check")
#undef check
#include <CLI/CLI.hpp>
#pragma pop_macro("check")

#include <filesystem>

namespace
{
/// A file the program writes at the end must be writable then: refuse a folder or a
/// missing parent folder before anything plays.
void CheckOutputFile(const FString& File, const char* Option, const char* Extension, FLoadProblems& Problems)
{
    // At most one of these tests reports, the first that fails. A null Extension accepts any
    // ending, and a bare file name has no parent folder to look for. The extension is what follows
    // the last dot, so "a.script.json" passes for ".json", while ".PNG" does not pass for ".png".
    // The error code keeps a failing folder query from throwing.
    const std::filesystem::path Path(File);
    std::error_code Error;
    if (Extension && Path.extension() != Extension) Problems.Add(File, Option, FString("give a file name ending in ") + Extension);
    else if (std::filesystem::is_directory(Path, Error)) Problems.Add(File, Option, "is a folder");
    else if (Path.has_parent_path() && !std::filesystem::is_directory(Path.parent_path(), Error))
        Problems.Add(File, Option, "the folder " + Path.parent_path().string() + " does not exist");
    else FCommandOptions::CheckCanBeWritten(File, Option, Problems);
}
} // namespace

// Splits at the first 'x': "1280x720" gives 1280 and 720. A missing side is refused at once, and a
// second 'x' lands in the height, where it is not a digit.
bool FPlayWindowCommandLine::ParseSize(const FString& Text, int32& OutWidth, int32& OutHeight)
{
    const size_t Cross = Text.find('x');
    if (Cross == FString::npos || Cross == 0 || Cross + 1 >= Text.size()) return false;
    const auto ReadNumber = [](const FString& Digits, int32& Out) {
        // Five digits at most keep std::stoi within range, 99999 being the largest value it can
        // meet. Signs and spaces are refused as well.
        if (Digits.empty() || Digits.size() > 5 || Digits.find_first_not_of("0123456789") != FString::npos) return false;
        Out = std::stoi(Digits);
        return Out >= 64 && Out <= 16384;
    };
    // Read into locals first, so that the caller's values stay as they were when either number is
    // wrong.
    int32 Width = 0, Height = 0;
    if (!ReadNumber(Text.substr(0, Cross), Width) || !ReadNumber(Text.substr(Cross + 1), Height)) return false;
    OutWidth = Width;
    OutHeight = Height;
    return true;
}

std::optional<FPlayWindowOptions> FPlayWindowCommandLine::Parse(int Argc, const char* const* Argv, FLoadProblems& Problems, bool& bOutHelpShown)
{
    bOutHelpShown = false;
    FPlayWindowOptions Options;
    FString Size;
    // The parentheses around each "->check" below matter: a function-like macro expands only when
    // its name is directly followed by "(", so one called check, brought back after the CLI11
    // include, leaves these calls alone.
    CLI::App App{"Duskward in a window: plays a level in first person (default: Maps/Default.json of the content folder).",
                 "duskward-play"};
    using FCommandOptions::NonEmptyName;
    (App.add_option("LEVEL", Options.LevelFile, "Level file")->check)(NonEmptyName());
    (App.add_option("--script", Options.ScriptFile, "Show a script or a recorded play (FILE.script.json) instead of playing")->check)(NonEmptyName());
    App.add_option("--fps", Options.FramesPerSecond, "Simulated frames per second")->capture_default_str();
    // Kept as text and split after parsing. The default in this help text is written by hand and
    // has to follow Width and Height in the options.
    App.add_option("--size", Size, "Window size in pixels, WxH (default 1280x720)");
    App.add_flag("--fullscreen", Options.bFullscreen, "Fill the screen");
    App.add_flag("--mute", Options.bMute, "No sound (M toggles it while playing)");
    App.add_option("--frames", Options.Frames, "Play N frames as fast as possible, draw the last and exit");
    (App.add_option("--screenshot", Options.ScreenshotFile, "With --frames: write the last frame to FILE.png (with no --script, the player holds the light)")->check)(NonEmptyName());
    (App.add_option("--record", Options.RecordFile, "Record what the player does to FILE.script.json")->check)(NonEmptyName());
    (App.add_option("--trace", Options.TraceFile, "Write the JSON Lines trace of the play to FILE (- for standard output)")->check)(NonEmptyName());
    (App.add_option("--sample", Options.SampleEvery, "With --trace: a sample of every actor at frames 0, N, 2N, ... (as duskward run)")->check)(
        FCommandOptions::AtLeastOneFrame());
    (App.add_option("--content", Options.ContentDir, "Content folder to read instead of the shipped one")->check)(NonEmptyName());
    try
    {
        App.parse(Argc, Argv);
    }
    catch (const CLI::ParseError& Error)
    {
        // CLI11 reports a request for help by throwing as well, with exit code 0; App.exit prints
        // it.
        if (Error.get_exit_code() == 0)
        {
            App.exit(Error);
            bOutHelpShown = true;
            return std::nullopt;
        }
        Problems.AddMessage(FString(Error.what()) + " (run with --help for more information)");
        return std::nullopt;
    }
    if (!Size.empty() && !ParseSize(Size, Options.Width, Options.Height))
        Problems.AddMessage("--size: expected WIDTHxHEIGHT in pixels, each from 64 to 16384 (such as 1280x720), got '" + Size + "'");
    if (Options.FramesPerSecond < 1 || Options.FramesPerSecond > 1000) Problems.AddMessage("--fps: the frame rate must be from 1 to 1000");
    if (Options.Frames < 0) Problems.AddMessage("--frames: the number of frames must be at least 1");
    if (!Options.ScreenshotFile.empty())
    {
        // Frames is 0 unless --frames sets it, so this also catches a screenshot asked for without
        // that option.
        if (Options.Frames <= 0) Problems.AddMessage("--screenshot: needs --frames N (the frame to write)");
        CheckOutputFile(Options.ScreenshotFile, "--screenshot", ".png", Problems);
    }
    if (!Options.RecordFile.empty())
    {
        if (!Options.ScriptFile.empty())
            Problems.AddMessage("--record: a play shown from --script is not the player's; record without --script");
        CheckOutputFile(Options.RecordFile, "--record", ".json", Problems);
    }
    // "-" names standard output, so there is no file to check.
    if (!Options.TraceFile.empty() && Options.TraceFile != "-") CheckOutputFile(Options.TraceFile, "--trace", nullptr, Problems);
    if (Options.SampleEvery < 0) Problems.AddMessage("--sample: the number of frames between samples must be at least 1");
    else if (Options.SampleEvery > 0 && Options.TraceFile.empty()) Problems.AddMessage("--sample: samples go to the trace; give --trace FILE");
    if (!Options.ContentDir.empty())
    {
        std::error_code Error;
        if (!std::filesystem::is_directory(Options.ContentDir, Error)) Problems.Add(Options.ContentDir, "--content", "no such content folder");
    }
    // Looks at the whole list, so a problem the caller had already put in it also makes the result
    // empty.
    if (!Problems.IsEmpty()) return std::nullopt;
    return Options;
}
