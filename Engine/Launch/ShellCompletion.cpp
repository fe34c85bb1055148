/*
 * Turns the definition of a CLI11 app into the text of a bash completion function. MakeBashScript
 * writes the frame: a loop that looks for a command among the words already typed, then a case
 * with one arm per command and a last arm for the program itself. CommandArm fills each arm by
 * walking the app's options twice, first for named options that take a value, then for positional
 * arguments. What a value may be is read from the option's type name, so the spelling of type
 * names decides what Tab offers.
 */
#include "Launch/ShellCompletion.h"

#include <algorithm>
#include <cctype>

namespace
{
// The filter that accepts everything matters: without a filter, get_subcommands gives the commands
// parsed from the current command line, not the declared ones.
TArray<const CLI::App*> CommandsOf(const CLI::App& Program)
{
    TArray<const CLI::App*> Commands;
    for (const CLI::App* Command : Program.get_subcommands([](const CLI::App*) { return true; })) Commands.Add(Command);
    return Commands;
}

// The choices a value's type lists, as CLI11 shows a member check: "TEXT:{level,script}".
TArray<FString> ChoicesOf(const CLI::Option& Option)
{
    TArray<FString> Choices;
    const FString Type = Option.get_type_name();
    const size_t Open = Type.find('{');
    const size_t Close = Type.find('}', Open);
    // No braces means no listed choices; callers take the empty list as the sign to look at the
    // type name instead.
    if (Open == FString::npos || Close == FString::npos) return Choices;
    const FString List = Type.substr(Open + 1, Close - Open - 1);
    // For "level,script" (12 characters) the comma at 5 gives "level" and Start 6; then no comma
    // is left, so Comma is 12, "script" is added and Start 13 ends the loop.
    for (size_t Start = 0; Start <= List.size();)
    {
        // Without the min, a missing comma would give npos, and npos + 1 wraps to 0, so the loop
        // would start over forever.
        const size_t Comma = std::min(List.find(',', Start), List.size());
        if (Comma > Start) Choices.Add(List.substr(Start, Comma - Start));
        Start = Comma + 1;
    }
    return Choices;
}

// rfind from position 0 is a prefix test, so a type name with more text after "FILE" still counts.
bool TakesFile(const CLI::Option& Option) { return Option.get_type_name().rfind("FILE", 0) == 0; }
bool TakesFolder(const CLI::Option& Option) { return Option.get_type_name().rfind("FOLDER", 0) == 0; }

FString Join(const TArray<FString>& Words)
{
    FString Out;
    for (const FString& Word : Words) Out += (Out.empty() ? "" : " ") + Word;
    return Out;
}

// Every spelling of the app's named options (--seconds, -h, ...).
TArray<FString> OptionWords(const CLI::App& App)
{
    TArray<FString> Words;
    for (const CLI::Option* Option : App.get_options())
    {
        // An option can have both a positional name and dashed names; just the purely positional
        // ones are skipped, since they have no spelling to offer.
        if (Option->get_positional() && !Option->nonpositional()) continue;
        for (const std::string& Long : Option->get_lnames()) Words.Add("--" + Long);
        for (const std::string& Short : Option->get_snames()) Words.Add("-" + Short);
    }
    return Words;
}

// The case arm of one command: what follows an option that takes a value, else options
// after a dash, else what the command's arguments take (and the words of Extra).
FString CommandArm(const CLI::App& App, const TArray<FString>& CommandNames, const TArray<FString>& Extra, const FString& Indent)
{
    // Options without listed choices share one arm per kind of value, while each option with
    // choices needs its own arm in ChoiceArms, because its words differ.
    TArray<FString> FileOptions, FolderOptions, ValueOptions;
    FString ChoiceArms;
    for (const CLI::Option* Option : App.get_options())
    {
        // An expected maximum of 0 marks a flag: no value follows it, so the next word is
        // completed as if the flag were not there.
        if (!Option->nonpositional() || Option->get_items_expected_max() == 0) continue;
        TArray<FString> Names;
        for (const std::string& Long : Option->get_lnames()) Names.Add("--" + Long);
        for (const std::string& Short : Option->get_snames()) Names.Add("-" + Short);
        const TArray<FString> Choices = ChoicesOf(*Option);
        FString Pattern;
        for (const FString& Name : Names) Pattern += (Pattern.empty() ? "" : "|") + Name;
        if (!Choices.empty())
            ChoiceArms += Indent + "        " + Pattern + ") COMPREPLY=($(compgen -W \"" + Join(Choices) + "\" -- \"$cur\")); return ;;\n";
        else
            for (const FString& Name : Names) (TakesFile(*Option) ? FileOptions : TakesFolder(*Option) ? FolderOptions : ValueOptions).Add(Name);
    }

    // Arguments: listed choices, the command names for COMMAND, files otherwise.
    TArray<FString> ArgumentWords = Extra;
    // The arguments are pooled without regard to their position. When some of them list words and
    // others take files, the words win and no file names are offered.
    bool bFiles = false;
    for (const CLI::Option* Option : App.get_options())
    {
        if (!Option->get_positional() || Option->nonpositional()) continue;
        const TArray<FString> Choices = ChoicesOf(*Option);
        if (!Choices.empty()) ArgumentWords.insert(ArgumentWords.end(), Choices.begin(), Choices.end());
        else if (Option->get_type_name() == "COMMAND") ArgumentWords.insert(ArgumentWords.end(), CommandNames.begin(), CommandNames.end());
        else bFiles = true;
    }

    auto Alternatives = [](const TArray<FString>& Words) {
        FString Out;
        for (const FString& Word : Words) Out += (Out.empty() ? "" : "|") + Word;
        return Out;
    };
    FString Arm;
    // Bash runs this case on the previous word first, and each arm returns, so an option's value
    // is never completed as an option or an argument. With no such options the whole case is left
    // out.
    if (!FileOptions.empty() || !FolderOptions.empty() || !ValueOptions.empty() || !ChoiceArms.empty())
    {
        Arm += Indent + "    case \"$prev\" in\n";
        if (!FileOptions.empty()) Arm += Indent + "        " + Alternatives(FileOptions) + ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
        if (!FolderOptions.empty()) Arm += Indent + "        " + Alternatives(FolderOptions) + ") COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n";
        // A free value such as a number gets an empty reply: nothing useful can be offered, and
        // the return keeps the argument words away from it.
        if (!ValueOptions.empty()) Arm += Indent + "        " + Alternatives(ValueOptions) + ") COMPREPLY=(); return ;;\n";
        Arm += ChoiceArms;
        Arm += Indent + "    esac\n";
    }
    Arm += Indent + "    if [[ \"$cur\" == -* ]]; then\n";
    Arm += Indent + "        COMPREPLY=($(compgen -W \"" + Join(OptionWords(App)) + "\" -- \"$cur\"))\n";
    // With neither words nor files the script gets no else branch, and a word without a dash gets
    // no suggestions.
    if (!ArgumentWords.empty())
    {
        Arm += Indent + "    else\n";
        Arm += Indent + "        COMPREPLY=($(compgen -W \"" + Join(ArgumentWords) + "\" -- \"$cur\"))\n";
    }
    else if (bFiles)
    {
        Arm += Indent + "    else\n";
        Arm += Indent + "        COMPREPLY=($(compgen -f -- \"$cur\"))\n";
    }
    Arm += Indent + "    fi\n";
    return Arm;
}
} // namespace

// The order of the pieces is the order in which bash runs them: find the command, choose its arm,
// then register the function at the end.
FString FShellCompletion::MakeBashScript(const CLI::App& Program, const FString& ProgramName)
{
    TArray<FString> CommandNames;
    for (const CLI::App* Command : CommandsOf(Program)) CommandNames.Add(Command->get_name());
    FString Function = "_";
    // Characters other than letters and digits become underscores, so "my-tool" gives the function
    // "_my_tool". The cast is needed because isalnum is undefined for negative char values.
    for (const char C : ProgramName) Function += std::isalnum(static_cast<unsigned char>(C)) ? C : '_';

    FString Script = "# bash completion for " + ProgramName + ", made by `" + ProgramName + " completion bash` from its commands.\n";
    Script += "# Load it with: source <(" + ProgramName + " completion bash)\n";
    Script += Function + "()\n{\n";
    Script += "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\" command=\"\" i\n";
    // The loop starts at 1 to pass over the program's name and stops before the word under the
    // cursor, so a command still being typed does not count as chosen.
    Script += "    for ((i = 1; i < COMP_CWORD; i++)); do\n";
    Script += "        case \"${COMP_WORDS[i]}\" in\n";
    FString Pattern;
    for (const FString& Name : CommandNames) Pattern += (Pattern.empty() ? "" : "|") + Name;
    // The break leaves the for loop, so the first word that matches a command name decides the
    // arm.
    Script += "            " + Pattern + ") command=\"${COMP_WORDS[i]}\"; break ;;\n";
    Script += "        esac\n";
    Script += "    done\n";
    Script += "    case \"$command\" in\n";
    for (const CLI::App* Command : CommandsOf(Program))
    {
        Script += "    " + Command->get_name() + ")\n";
        Script += CommandArm(*Command, CommandNames, {}, "    ");
        Script += "        ;;\n";
    }
    // Before a command: the program's own options, or a command's name.
    Script += "    *)\n";
    // This arm must stay last, since bash takes the first pattern that matches. The names go in
    // twice: once to serve a COMMAND argument, once as Extra so that they are offered even if the
    // program declares none.
    Script += CommandArm(Program, CommandNames, CommandNames, "    ");
    Script += "        ;;\n";
    Script += "    esac\n";
    Script += "}\n";
    Script += "complete -o filenames -F " + Function + " " + ProgramName + "\n";
    return Script;
}
