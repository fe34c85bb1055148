// The everyday habits of the command line: --version, `help COMMAND`, the bash completion
// made from the command definitions (loaded into a real bash and asked to complete), and
// file arguments shown as FILE.
#include "Launch/DuskwardProcess.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace
{
// std::getline drops the line ends, so a final newline adds no empty entry, while empty lines
// inside the text are kept. Empty text gives an empty array.
TArray<FString> Lines(const FString& Text)
{
    TArray<FString> Out;
    std::istringstream Stream(Text);
    for (FString Line; std::getline(Stream, Line);) Out.Add(Line);
    return Out;
}

// The commands as `duskward --help` lists them: the first word of each line under
// "Subcommands:".
TArray<FString> CommandsInHelp()
{
    const FProcessResult Help = RunDuskward("--help");
    TArray<FString> Commands;
    bool bInList = false;
    for (const FString& Line : Lines(Help.Out))
    {
        // rfind with position 0 can match only at the start of the line, so this is a "starts
        // with" test.
        if (Line.rfind("Subcommands:", 0) == 0) { bInList = true; continue; }
        // bInList is not cleared again, so every indented line after the heading counts as a
        // command; lines that are empty or start at the margin are skipped.
        if (!bInList || Line.empty() || Line[0] != ' ') continue;
        std::istringstream Words(Line);
        FString First;
        Words >> First;
        Commands.Add(First);
    }
    return Commands;
}

// The long options a command's help shows (--seconds, --help, ...).
std::set<FString> OptionsInHelp(const FString& Command)
{
    const FString Help = RunDuskward(Command + " --help").Out;
    std::set<FString> Options;
    // Group 2 is the option itself. Group 1 demands a line start, a space or a comma before it, so
    // in "-h,--help" the long form is found and the short one is not.
    const std::regex Option("(^|[ ,])(--[a-z][a-z-]*)");
    for (const FString& Line : Lines(Help))
    {
        // What follows this heading belongs to nested commands, not to the command asked about.
        if (Line.find("Subcommands:") != FString::npos) break;
        // position(2) is the option's column in the line. In "  -h,--help" it is 5 and the option
        // is kept; a "--trace" mentioned in a description at column 30 is dropped.
        for (std::sregex_iterator It(Line.begin(), Line.end(), Option), End; It != End; ++It)
            if ((*It).position(2) < 8) Options.insert((*It)[2].str()); // the option column, not the descriptions
    }
    return Options;
}

// What bash's completion of the program offers for the words typed so far (the last one
// being completed), after loading the script the program prints.
TArray<FString> Complete(const TArray<FString>& Words)
{
    // The first entry of COMP_WORDS is the program's own name, so COMP_CWORD equals the number of
    // words passed in. Complete({"run", "--seconds", ""}) gives four entries and index 3, the
    // empty word under the cursor.
    FString Array = ShellQuote("duskward");
    for (const FString& Word : Words) Array += " " + ShellQuote(Word);
    // The script starts in the source folder because the tests complete relative paths such as
    // Content/Maps. Sourcing from <(...) needs bash, so the whole script is quoted once more and
    // handed to bash -c.
    const FString Script = "cd " + ShellQuote(DUSKWARD_SOURCE_DIR) + " && source <(" + ShellQuote(DUSKWARD_EXECUTABLE) + " completion bash) && " +
                           "COMP_WORDS=(" + Array + ") && COMP_CWORD=" + std::to_string(Words.Num()) + " && _duskward && " +
                           "printf '%s\\n' \"${COMPREPLY[@]}\"";
    const FProcessResult Result = RunShellCommand("bash -c " + ShellQuote(Script));
    EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    TArray<FString> Offered;
    // With no completions printf still prints one empty line, since its format is used once
    // without arguments. Dropping empty lines turns that into an empty list.
    for (const FString& Line : Lines(Result.Out))
        if (!Line.empty()) Offered.Add(Line);
    return Offered;
}

bool Offers(const TArray<FString>& Offered, const FString& Word) { return std::find(Offered.begin(), Offered.end(), Word) != Offered.end(); }

TEST(CommandLineHabitsTest, VersionIsTheProjectVersion)
{
    const FProcessResult Result = RunDuskward("--version");
    EXPECT_EQ(Result.ExitCode, 0);
    EXPECT_EQ(Result.Out, FString("duskward ") + DUSKWARD_VERSION + "\n");
}

TEST(CommandLineHabitsTest, HelpOfACommandIsItsOwnHelp)
{
    const TArray<FString> Commands = CommandsInHelp();
    // These names also guard the loop below, which would pass without checking anything if the
    // help were parsed into an empty list.
    for (const char* Expected : {"run", "check", "classes", "schema", "path", "help", "completion"}) EXPECT_TRUE(Offers(Commands, Expected)) << Expected;
    for (const FString& Command : Commands)
    {
        const FProcessResult Help = RunDuskward("help " + Command);
        const FProcessResult Own = RunDuskward(Command + " --help");
        EXPECT_EQ(Help.ExitCode, 0) << Command << ": " << Help.Err;
        EXPECT_EQ(Help.Out, Own.Out) << Command;
        // Equal output alone would not show that the help is about this command, so its name must
        // appear too.
        EXPECT_NE(Help.Out.find("duskward " + Command), FString::npos) << Help.Out;
    }
    EXPECT_EQ(RunDuskward("help").Out, RunDuskward("--help").Out);
}

TEST(CommandLineHabitsTest, HelpOfAnUnknownCommandIsBadInput)
{
    const FProcessResult Result = RunDuskward("help rnu");
    EXPECT_EQ(Result.ExitCode, 2);
    EXPECT_EQ(Result.Out, "");
    // Only the start of the message is compared, so commands listed after classes don't matter
    // here.
    EXPECT_EQ(Result.Err.rfind("duskward: help: no command \"rnu\" (did you mean \"run\"?); the commands are run, check, classes", 0), 0u) << Result.Err;
}

TEST(CommandLineHabitsTest, FileArgumentsShowAsFile)
{
    const FString Run = RunDuskward("run --help").Out;
    for (const char* Option : {"--script FILE", "--trace FILE", "--expect FILE", "--map FILE"}) EXPECT_NE(Run.find(Option), FString::npos) << Option << "\n" << Run;
    EXPECT_NE(Run.find("LEVEL FILE"), FString::npos) << Run;
    EXPECT_NE(RunDuskward("path --help").Out.find("LEVEL FILE"), FString::npos);
    const FString Check = RunDuskward("help check").Out;
    for (const char* Argument : {"LEVEL FILE", "--script FILE"}) EXPECT_NE(Check.find(Argument), FString::npos) << Argument << "\n" << Check;
}

TEST(CommandLineHabitsTest, CompletionLoadsInBash)
{
    const FProcessResult Result =
        RunShellCommand("bash -c " + ShellQuote("source <(" + ShellQuote(DUSKWARD_EXECUTABLE) + " completion bash); complete -p duskward"));
    EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    // The registered function is the same _duskward that Complete calls directly. With "-o
    // filenames" bash treats the offers as file names, for example adding a slash after a
    // directory.
    EXPECT_EQ(Result.Out, "complete -o filenames -F _duskward duskward\n");
    EXPECT_EQ(RunDuskward("completion zsh").ExitCode, 2);
}

TEST(CommandLineHabitsTest, CompletionOffersEveryCommandAndEachOfItsOptions)
{
    const TArray<FString> Commands = CommandsInHelp();
    ASSERT_FALSE(Commands.empty());
    const TArray<FString> All = Complete({""});
    for (const FString& Command : Commands)
    {
        EXPECT_TRUE(Offers(All, Command)) << Command;
        // Two letters may fit several commands, so the command only has to be among the offers:
        // "classes" is asked for as "cl".
        EXPECT_TRUE(Offers(Complete({Command.substr(0, 2)}), Command)) << Command;
        const std::set<FString> Options = OptionsInHelp(Command);
        // Every command has --help, so its absence means the help text was not read properly and
        // the loop below would check too little.
        EXPECT_TRUE(Options.count("--help")) << Command;
        const TArray<FString> Offered = Complete({Command, "--"});
        for (const FString& Option : Options) EXPECT_TRUE(Offers(Offered, Option)) << Command << " " << Option;
    }
    // With no command typed yet, the offers are the program's own options.
    EXPECT_TRUE(Offers(Complete({"--"}), "--version"));
    EXPECT_TRUE(Offers(Complete({"--"}), "--content"));
}

// Most of these compare the whole list, so an additional offer or a different order fails too.
TEST(CommandLineHabitsTest, CompletionCompletesValuesByKind)
{
    // Files for FILE values and level arguments, listed choices, command names, nothing for numbers.
    EXPECT_EQ(Complete({"run", "--script", "Content/Maps/Def"}), (TArray<FString>{"Content/Maps/Default.json", "Content/Maps/Default.script.json"}));
    // "Default.j" leaves out Default.script.json, which differs at the letter after the dot; the
    // --script case above offers both files because its prefix fits both.
    EXPECT_EQ(Complete({"run", "Content/Maps/Default.j"}), TArray<FString>{"Content/Maps/Default.json"});
    // The folder is offered without a slash, which bash adds itself because of "-o filenames".
    EXPECT_EQ(Complete({"path", "Content/Ma"}), TArray<FString>{"Content/Maps"});
    EXPECT_EQ(Complete({"check", "Content/Maps/Default.j"}), TArray<FString>{"Content/Maps/Default.json"});
    EXPECT_EQ(Complete({"check", "--script", "Content/Maps/Default.s"}), TArray<FString>{"Content/Maps/Default.script.json"});
    EXPECT_EQ(Complete({"schema", ""}), (TArray<FString>{"level", "script"}));
    EXPECT_EQ(Complete({"completion", ""}), TArray<FString>{"bash"});
    EXPECT_EQ(Complete({"help", "cl"}), TArray<FString>{"classes"});
    EXPECT_TRUE(Complete({"run", "--seconds", ""}).empty());
    EXPECT_EQ(Complete({"--content", "Con"}), TArray<FString>{"Content"});
}
} // namespace
