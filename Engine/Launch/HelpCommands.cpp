// `duskward help [COMMAND]` and `duskward completion bash`: the program describing itself
// from its own command definitions.
#include "Launch/BuiltinCommands.h"
#include "Core/NameSuggestion.h"
#include "Launch/ShellCompletion.h"

#include <memory>

namespace
{
// Writes the bytes as they are and adds no newline, so the text must bring its own line ends; a
// percent sign in it is not taken as a format.
void PrintText(const FString& Text) { std::fwrite(Text.data(), 1, Text.size(), stdout); }
} // namespace

FLauncherCommand MakeHelpCommand()
{
    FLauncherCommand Command{"help", "Describe a command, as COMMAND --help does (or the program, without one)", [](CLI::App& App) -> FLauncherCommandHandler {
        // The option keeps a reference to this string and fills it during parsing, after this
        // setup has returned; the handler's copy of the pointer keeps it alive until then.
        auto Name = std::make_shared<FString>();
        App.add_option("COMMAND", *Name, "The command to describe")->type_name("COMMAND");
        // Only the pointer is taken here: commands are still being added while setup runs, so the
        // list must be read in the handler. The parent is the App on RunLauncher's stack, which
        // outlives the handler call.
        const CLI::App* Program = App.get_parent();
        return [Name, Program](const FLauncherContext&) {
            if (Name->empty())
            {
                // Calls the formatter directly because App::help() passes on to the subcommand
                // that was parsed, which is "help" itself, and would describe that instead of the
                // program.
                PrintText(Program->get_formatter()->make_help(Program, Program->get_name(), CLI::AppFormatMode::Normal));
                return FLauncherOutput::Success;
            }
            TArray<FString> Names;
            // With a filter CLI11 goes through all defined subcommands; without one it would
            // return just those parsed on this command line.
            for (const CLI::App* Command : Program->get_subcommands([](const CLI::App*) { return true; }))
            {
                if (Command->get_name() == *Name)
                {
                    // As CLI11 prints it for "COMMAND --help": the program's name before the command's.
                    PrintText(Command->help(Program->get_name()));
                    return FLauncherOutput::Success;
                }
                Names.Add(Command->get_name());
            }
            FLauncherOutput::PrintError("help: no command \"" + *Name + "\"" + FNameSuggestion::DidYouMean(*Name, Names) + "; the commands are " +
                                        [&] {
                                            FString List;
                                            for (const FString& Each : Names) List += (List.empty() ? "" : ", ") + Each;
                                            return List;
                                        }());
            return FLauncherOutput::BadInput;
        };
    }};
    return Command;
}

FLauncherCommand MakeCompletionCommand()
{
    FLauncherCommand Command{"completion", "Print a shell completion script: source <(duskward completion bash)", [](CLI::App& App) -> FLauncherCommandHandler {
        auto Shell = std::make_shared<FString>();
        // Parsing fails on a missing shell or one other than bash, so the handler has no need to
        // look at the value.
        CLI::Option* ShellOption = App.add_option("SHELL", *Shell, "The shell (bash)")->required();
        (ShellOption->check)(CLI::IsMember({"bash"}));
        const CLI::App* Program = App.get_parent();
        // The handler keeps the shell's name alive: the parser writes it after this returns.
        return [Program, Shell](const FLauncherContext&) {
            PrintText(FShellCompletion::MakeBashScript(*Program, Program->get_name()));
            return FLauncherOutput::Success;
        };
    }};
    return Command;
}
