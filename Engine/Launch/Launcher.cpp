#include "Launch/Launcher.h"
#include "Launch/BuiltinCommands.h"
#include "Launch/CommandOptions.h"
#include "Assets/CollisionSettings.h"
#include "Assets/ContentJson.h"
#include "Assets/ContentPath.h"
#include "Assets/InputSettingsReader.h"
#include "Runtime/Engine.h"

#include <filesystem>

namespace
{
struct FCommandSlot
{
    FString Name;
    CLI::App* App;
    FLauncherCommandHandler Handler;
    bool bBuiltin;
};

TArray<FCommandSlot> AddCommands(CLI::App& Program)
{
    TArray<FCommandSlot> Slots;
    auto Add = [&](const FLauncherCommand& Command, bool bBuiltin) {
        for (const FCommandSlot& Slot : Slots)
            if (Slot.Name == Command.Name) return;
        CLI::App* Sub = Program.add_subcommand(Command.Name, Command.Description);
        Slots.Add({Command.Name, Sub, Command.Setup(*Sub), bBuiltin});
    };
    // "run" first: it is also what the program does without a command.
    for (const FLauncherCommand& Builtin : {MakeRunCommand(), MakeCheckCommand(), MakeClassesCommand(), MakeSchemaCommand(), MakeReportCommand(), MakeHelpCommand(), MakeCompletionCommand()}) Add(Builtin, true);
    for (const FLauncherCommand& Command : GetLauncherCommands()) Add(Command, false);
    return Slots;
}
} // namespace

int RunLauncher(int Argc, const char* const* Argv)
{
    using namespace FLauncherOutput;
    CLI::App Program{"Duskward: plays levels headless, checks content and lists the game's classes.", "duskward"};
    // Options of the program (--content) may follow the command's name.
    Program.fallthrough();
    Program.require_subcommand(0, 1);
    FString ContentDir;
    (Program.add_option("--content", ContentDir, "Content folder to read instead of the shipped one")->check)(FCommandOptions::NonEmptyName())->type_name("FOLDER");
    Program.set_version_flag("--version", FString("duskward ") + DUSKWARD_VERSION, "Print the program's version and exit");
    TArray<FCommandSlot> Slots = AddCommands(Program);

    try
    {
        Program.parse(Argc, Argv);
    }
    catch (const CLI::ParseError& Error)
    {
        if (Error.get_exit_code() == 0) return Program.exit(Error);
        PrintError(Error.what());
        std::fprintf(stderr, "Run with --help for more information.\n");
        return BadInput;
    }

    // The content root must be set before the engine builds the class defaults: their
    // constructors look content up.
    if (!ContentDir.empty())
    {
        std::error_code Ignored;
        if (!std::filesystem::is_directory(ContentDir, Ignored)) return PrintError(ContentDir + ": no such content folder"), BadInput;
        FContentPath::SetContentRoot(std::filesystem::absolute(ContentDir).lexically_normal().string());
    }
    // Collision profiles too: constructors set them on their components.
    FLauncherContext Context;
    FCollisionSettings::Load(FCollisionSettings::GetSettingsFile(), Context.StartupProblems);
    // Input settings are read up front too, so a broken file is reported before play
    // rather than leaving the player without keys.
    // A content folder without input settings simply has no keys mapped.
    const FString InputFile = FInputSettingsReader::GetProjectSettingsPath(FContentPath::GetContentRoot());
    if (FContentJson::IsOptionalFileThere(InputFile))
        FInputSettingsReader::LoadProjectSettings(FContentPath::GetContentRoot(), Context.StartupProblems);
    FEngine::Initialize();

    const FCommandSlot* Chosen = &Slots[0];
    for (const FCommandSlot& Slot : Slots)
        if (Slot.App->parsed()) Chosen = &Slot;
    // Built-in commands report the startup problems with their own (or, like classes, read
    // no content); any other command gets them reported before it runs.
    if (!Chosen->bBuiltin && !Context.StartupProblems.IsEmpty())
        return ReportProblems(Context.StartupProblems);
    return Chosen->Handler(Context);
}
