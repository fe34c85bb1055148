// Samples limited to some actors and values (`run --sample N --only A,B --props X,Y`): what
// they keep equals what the full sample says, and names no sample can hold are bad input
// with the nearest known name.
#include "Launch/DuskwardProcess.h"
#include "Core/NameSuggestion.h"
#include "Support/CaseName.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

// Keeps the sample events in the order the trace has them, which lets a test pair the samples of
// two runs by index.
TArray<FJson> SamplesOf(const FString& Trace)
{
    TArray<FJson> Samples;
    for (const FJson& Event : ParseLines(Trace))
        if (Event["event"] == "sample") Samples.Add(Event);
    return Samples;
}

// Keys come in the object's own iteration order, unsorted, and arrays compare element by element,
// so a check against this list fails on a missing key, an extra one or a changed order.
TArray<FString> KeysOf(const FJson& Object)
{
    TArray<FString> Keys;
    for (auto It = Object.begin(); It != Object.end(); ++It) Keys.Add(It.key());
    return Keys;
}

// Plays the same four seconds twice, in full and limited, and takes the full trace as the truth.
// The exact key lists show that nothing extra is kept and nothing asked for is lost; the value
// comparisons show that limiting changes no value it keeps.
TEST(SampleFilterTest, KeepsOnlyTheNamedActorsAndValuesAsTheFullSampleHasThem)
{
    const FString Common = "run --seconds 4 --sample 60 --trace -";
    const FProcessResult Full = RunDuskward(Common);
    const FProcessResult Limited = RunDuskward(Common + " --only Stalker,Player --props Health,Pain,state");
    ASSERT_EQ(Full.ExitCode, 0) << Full.Err;
    ASSERT_EQ(Limited.ExitCode, 0) << Limited.Err;
    const TArray<FJson> FullSamples = SamplesOf(Full.Out);
    const TArray<FJson> LimitedSamples = SamplesOf(Limited.Out);
    // Both this check and the next stop the test on failure: the loop uses one index for both
    // arrays, and with no samples at all it would pass without comparing anything.
    ASSERT_EQ(LimitedSamples.Num(), FullSamples.Num());
    ASSERT_FALSE(LimitedSamples.empty());
    EXPECT_LT(Limited.Out.size() * 5, Full.Out.size()) << "the limited trace is much smaller";

    for (int32 Index = 0; Index < LimitedSamples.Num(); ++Index)
    {
        const FJson& Actors = LimitedSamples[Index]["actors"];
        const FJson& FullActors = FullSamples[Index]["actors"];
        // Spawn order, as the full sample lists them, whatever order --only gave.
        EXPECT_EQ(KeysOf(Actors), (TArray<FString>{"Stalker", "Player"})) << Actors.dump();
        // Pain and state are asked for too, but a name need not fit every chosen actor: each lists
        // what it has and the rest is left out without an error.
        EXPECT_EQ(KeysOf(Actors["Player"]["properties"]), TArray<FString>{"Health"});
        EXPECT_TRUE(Actors["Player"]["debug"].empty());
        EXPECT_EQ(KeysOf(Actors["Stalker"]["properties"]), TArray<FString>{"Pain"});
        // One name in --props picks from both groups, so Pain shows up here as well as among the
        // properties, while state exists only as a debug value.
        EXPECT_EQ(KeysOf(Actors["Stalker"]["debug"]), (TArray<FString>{"Pain", "state"})) << "the monster describes its pain too";
        for (const char* Actor : {"Player", "Stalker"})
        {
            // These four stay in the sample although --props names none of them; the option
            // narrows only the properties and debug values.
            for (const char* Key : {"class", "location", "rotation", "velocity"}) EXPECT_EQ(Actors[Actor][Key], FullActors[Actor][Key]) << Actor << "." << Key;
            for (const auto& [Name, Value] : Actors[Actor]["properties"].items()) EXPECT_EQ(Value, FullActors[Actor]["properties"][Name]) << Actor << "." << Name;
        }
        // The player's debug values were checked to be empty above, so only the monster has any to
        // compare.
        for (const auto& [Name, Value] : Actors["Stalker"]["debug"].items()) EXPECT_EQ(Value, FullActors["Stalker"]["debug"][Name]) << Name;
    }
}

// Crate appears in the level's script but not in its actors list, so its name and its property
// must both be accepted although no such actor exists when play starts.
TEST(SampleFilterTest, AnActorTheScriptSpawnsLaterCanBeChosen)
{
    FTempFolder Folder("duskward-sample");
    const FString Level = Folder.Write("level.json", R"({"actors": [{"class": "/Script/Engine.StaticBox", "name": "Floor",
        "location": [0, 0, -10], "extent": [500, 500, 10]}],
        "script": [{"at": 0.5, "spawn": "/Script/Engine.PhysicsBox", "name": "Crate", "location": [0, 0, 200]}]})");
    const FProcessResult Result = RunDuskward("run " + ShellQuote(Level) + " --seconds 1 --sample 20 --trace - --only Crate --props InitialLifeSpan");
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    const TArray<FJson> Samples = SamplesOf(Result.Out);
    // Three samples span the spawn at 0.5 seconds: the first falls before it and the last after
    // it. The middle one is left unchecked.
    ASSERT_EQ(Samples.Num(), 3);
    EXPECT_TRUE(Samples[0]["actors"].empty()) << "not spawned yet";
    ASSERT_TRUE(Samples[2]["actors"].contains("Crate")) << Samples[2].dump();
    EXPECT_EQ(KeysOf(Samples[2]["actors"]["Crate"]["properties"]), TArray<FString>{"InitialLifeSpan"});
}

struct FFilterErrorCase
{
    const char* Name;
    // Joined to the command line as it stands, without quoting, so one string can hold several
    // options.
    FString Arguments;
    /// Standard error; LEVEL is the shipped level's file.
    FString Expected;
};

class SampleFilterErrorTest : public testing::TestWithParam<FFilterErrorCase>
{
};

// Compares the whole of standard error, so an extra message fails as surely as a missing one. The
// trace goes to a file instead of standard output, so that the file's absence can show that play
// never began.
TEST_P(SampleFilterErrorTest, IsBadInputAndPlaysNothing)
{
    FTempFolder Folder("duskward-sample");
    const FString Trace = Folder.PathOf("trace.jsonl");
    const FString Level = FString(DUSKWARD_SOURCE_DIR) + "/Content/Maps/Default.json";
    const FProcessResult Result = RunDuskward("run " + ShellQuote(Level) + " --seconds 1 --trace " + ShellQuote(Trace) + " " + GetParam().Arguments);
    EXPECT_EQ(Result.ExitCode, 2);
    FString Expected = GetParam().Expected;
    // Puts the real path in place of each LEVEL, 5 being the length of that word. The search
    // resumes after the inserted path, not inside it; a source folder whose own path contains
    // LEVEL would otherwise be expanded without end.
    for (size_t At = Expected.find("LEVEL"); At != FString::npos; At = Expected.find("LEVEL", At + Level.size())) Expected.replace(At, 5, Level);
    EXPECT_EQ(Result.Err, Expected);
    EXPECT_TRUE(Result.Out.empty()) << Result.Out;
    EXPECT_FALSE(std::filesystem::exists(Trace)) << "nothing was played";
}

// With --only the message says "no sampled actor", since only the chosen actors' names count: Pain
// exists on Stalker, yet for Player alone it is an error and brings no suggestion. EveryMistake
// shows that a bad actor name does not hide a bad value name. WithoutSamples is refused without
// naming the level.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SampleFilterErrorTest,
    testing::Values(
        FFilterErrorCase{"MisspeltActor", "--sample 10 --only Player,Stalkr",
                         "duskward: LEVEL: --only: no actor is named \"Stalkr\" (did you mean \"Stalker\"?)\n"},
        FFilterErrorCase{"UnknownActor", "--sample 10 --only Ghost", "duskward: LEVEL: --only: no actor is named \"Ghost\"\n"},
        FFilterErrorCase{"MisspeltProperty", "--sample 10 --props helth",
                         "duskward: LEVEL: --props: no actor has a property or debug value named \"helth\" (did you mean \"Health\"?)\n"},
        FFilterErrorCase{"PropertyOfAnotherActor", "--sample 10 --only Player --props Pain",
                         "duskward: LEVEL: --props: no sampled actor has a property or debug value named \"Pain\"\n"},
        FFilterErrorCase{"EveryMistake", "--sample 10 --only Stalker,Lurkr --props Pian",
                         "duskward: LEVEL: --only: no actor is named \"Lurkr\" (did you mean \"Lurker\"?)\n"
                         "duskward: LEVEL: --props: no sampled actor has a property or debug value named \"Pian\" (did you mean \"Pain\"?)\n"},
        FFilterErrorCase{"WithoutSamples", "--only Player --props Health",
                         "duskward: --only: chooses what a sample lists; give --sample N too\n"
                         "duskward: --props: chooses what a sample lists; give --sample N too\n"}),
    FCaseName());

struct FSuggestionCase
{
    const char* Name;
    FString Given;
    // Empty when no known name is near enough to suggest.
    FString Expected;
};

class NameSuggestionTest : public testing::TestWithParam<FSuggestionCase>
{
};

TEST_P(NameSuggestionTest, FindsTheLikelySlip)
{
    // The order matters for ties: N2 is one changed character from N1 and one added character from
    // N12, and the earlier entry must win.
    const TArray<FString> Known{"Health", "Pain", "PainThreshold", "Stalker", "Lurker", "N1", "N12"};
    EXPECT_EQ(FNameSuggestion::FindNearest(GetParam().Given, Known), GetParam().Expected);
}

// Lrukre holds two swapped pairs, ru and re, and must still lead to Lurker. The last three cases
// set the other limit: a distant word, a single unrelated letter and an empty name all give an
// empty answer, not the least bad match.
INSTANTIATE_TEST_SUITE_P(
    Names, NameSuggestionTest,
    testing::Values(FSuggestionCase{"LetterCase", "health", "Health"}, FSuggestionCase{"MissingLetter", "Helth", "Health"},
                    FSuggestionCase{"SwappedLetters", "Pian", "Pain"}, FSuggestionCase{"SwappedInAShortName", "Lrukre", "Lurker"}, FSuggestionCase{"ExtraLetter", "Stalkerr", "Stalker"},
                    FSuggestionCase{"TieGoesToTheEarliest", "N2", "N1"}, FSuggestionCase{"TooFar", "Sprint", ""},
                    FSuggestionCase{"NothingInCommon", "Q", ""}, FSuggestionCase{"Empty", "", ""}),
    FCaseName());
} // namespace
