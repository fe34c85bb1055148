// The play report: the data a page is made of (hits, plots, escaping of content text), and
// the two ways to get one, `duskward run --report` and `duskward report TRACE`, with the
// traces and file names they refuse.
#include "Launch/DuskwardProcess.h"
#include "Launch/PlayReport.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The report's data block, as the page's script reads it.
FJson ReadReportData(const FString& Html)
{
    // The opening tag is searched for byte for byte, so a change to the id, the order of the
    // attributes or the spacing in the page makes this helper return null, and the tests that use
    // it then stop at their is_object() check.
    const FString Open = "<script type=\"application/json\" id=\"report-data\">";
    const size_t Start = Html.find(Open);
    // The block ends at the first closing tag after the opening one, as it would in a browser. An
    // unescaped closing tag inside the data would cut the JSON short and make the parse throw.
    // When Start is npos this search gives npos too.
    const size_t End = Html.find("</script>", Start);
    // A page without the block gives a null value rather than an exception. Callers must assert
    // is_object() before they index the result.
    if (Start == FString::npos || End == FString::npos) return nullptr;
    return FJson::parse(Html.substr(Start + Open.size(), End - Start - Open.size()));
}

// Builds one sample event holding only the player. The time is that of the frame's end at 60
// frames per second, so frame 0 is at 1/60 s and frame 12 at 13/60 s.
FJson PlayerSample(int32 Frame, double X, double Health)
{
    // In a brace list, the JSON library makes an object only when every element is a pair that
    // starts with a string, and an array otherwise. That is why the single actor has a second pair
    // of braces round it, while the three numbers of the location become an array.
    return {{"frame", Frame},
            {"time", (Frame + 1) / 60.0},
            {"event", "sample"},
            {"actors",
             {{"Player",
               {{"class", "FirstPersonCharacter_C"}, {"location", {X, 0.0, 100.0}}, {"rotation", {0, 0, 0}}, {"properties", {{"Health", Health}}}, {"debug", FJson::object()}}}}}};
}

TEST(PlayReportData, ContentTextCannotEndTheDataBlockOrTheTitle)
{
    // A level may name its actors and a Blueprint its states anything at all.
    const FString Hostile = "</script><script>alert(1)</script> & <b>";
    // The same hostile text goes in by every route the test knows: level title, marker label, plot
    // label, actor name, class and state. A new text field that reaches the page belongs here as
    // well.
    FMapPicture Level;
    Level.Title = Hostile;
    Level.Markers.Add({FVector(0.f, 0.f, 0.f), FMapPicture::EMarkerKind::NavPoint, Hostile});
    FPlayReport Report(Level, {{FReportPlot::EWho::Monsters, "Pain", Hostile}}, "Health");
    // The state event gives the actor an entry in its list of states and a line in the timeline.
    // The sample after it gives the Pain value that the monster plot needs.
    Report.AddEvent({{"frame", 0}, {"time", 0.5}, {"event", "state"}, {"actor", Hostile}, {"state", Hostile}});
    Report.AddEvent({{"frame", 0}, {"time", 0.5}, {"event", "sample"}, {"actors", {{Hostile, {{"class", Hostile}, {"location", {0, 0, 0}}, {"properties", {{"Pain", 1.0}}}}}}}});
    const FString Html = Report.MakeHtml();
    EXPECT_EQ(Html.find("<script>alert"), FString::npos);
    // This looks through the whole page, so the page's own markup may not use a bare b tag either.
    EXPECT_EQ(Html.find("<b>"), FString::npos);
    // The ampersand must be escaped once only. Replacing it after the angle brackets would turn
    // &lt; into &amp;lt; and fail here.
    EXPECT_NE(Html.find("<title>Play report: &lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt; &amp; &lt;b&gt;</title>"), FString::npos);
    // The page's own markup has exactly its two script blocks: the data and the code.
    size_t Scripts = 0;
    // The search restarts one character past each match, or it would find the same tag for ever.
    // Closing tags are counted because they are what ends a block early; giving the page a third
    // script block means changing the expected 2.
    for (size_t At = Html.find("</script>"); At != FString::npos; At = Html.find("</script>", At + 1)) ++Scripts;
    EXPECT_EQ(Scripts, 2u);

    // The text reaches the page's script unchanged.
    const FJson Data = ReadReportData(Html);
    // This has to be an ASSERT: the lines below index into Data, which is const, and a const
    // lookup in a null value throws instead of failing one check.
    ASSERT_TRUE(Data.is_object());
    EXPECT_EQ(Data["level"]["title"], Hostile);
    EXPECT_EQ(Data["level"]["markers"][0]["label"], Hostile);
    EXPECT_EQ(Data["actors"][0]["name"], Hostile);
    EXPECT_EQ(Data["actors"][0]["states"][0]["state"], Hostile);
    // A plot is labelled with the actor's name, a colon and the label of its plot request. Both
    // parts are the hostile text here, so it appears twice.
    EXPECT_EQ(Data["plots"][0]["label"], Hostile + ": " + Hostile);
    // The timeline text also carries the time and other words, so the name is searched for rather
    // than compared whole.
    EXPECT_NE(Data["timeline"][0]["text"].get<FString>().find(Hostile), FString::npos);
}

TEST(PlayReportData, EscapingKeepsTheTextAndLeavesNoMarkup)
{
    // Each case gives one text and its two escaped forms, since the HTML form and the script form
    // follow different rules.
    struct FCase
    {
        FString Text;
        FString Html;
        FString Script;
    };
    const FCase Cases[] = {
        {"plain", "plain", "plain"},
        {"</script>", "&lt;/script&gt;", "\\u003c/script\\u003e"},
        {"a & \"b\" 'c'", "a &amp; &quot;b&quot; &#39;c&#39;", "a \\u0026 \"b\" 'c'"},
        {"<!-- x -->", "&lt;!-- x --&gt;", "\\u003c!-- x --\\u003e"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(EscapeHtml(Case.Text), Case.Html) << Case.Text;
        EXPECT_EQ(EscapeJsonForScript(Case.Text), Case.Script) << Case.Text;
        // As JSON in a script block, the escaped text still reads as the same string.
        EXPECT_EQ(FJson::parse(EscapeJsonForScript(FJson(Case.Text).dump())), Case.Text);
    }
}

TEST(PlayReportData, ASavedTraceGetsItsHitsFromHealthDrops)
{
    // A saved trace holds no "hit" events (the recorder tells them to the timeline only).
    FPlayReport Report(FMapPicture{}, {{FReportPlot::EWho::Player, "Health", "health"}}, "Health");
    // Only a fall from one sample to the next is a hit: 100 to 100 is none, 100 to 80 is the
    // first, 80 to 85 is healing, and 85 to 60 is the second.
    const double Healths[] = {100, 100, 80, 85, 60};
    // The samples lie six frames apart, at frames 0, 6, 12, 18 and 24.
    for (int32 Index = 0; Index < 5; ++Index) Report.AddEvent(PlayerSample(Index * 6, Index * 10.0, Healths[Index]));
    const FJson Data = Report.MakeData();
    ASSERT_EQ(Data["hits"].size(), 2u) << Data["hits"].dump();
    // A hit found this way gets the time of the sample that first shows the lower health. That is
    // the third one, frame 12, at 13/60 s.
    EXPECT_DOUBLE_EQ(Data["hits"][0]["t"].get<double>(), 13 / 60.0);
    EXPECT_EQ(Data["hits"][0]["before"], 100);
    EXPECT_EQ(Data["hits"][0]["health"], 80);
    // The health before a hit is that of the sample just before it, so the healing counts: 85, not
    // the 80 left by the first hit.
    EXPECT_EQ(Data["hits"][1]["before"], 85);
    EXPECT_EQ(Data["hits"][1]["health"], 60);
    ASSERT_EQ(Data["plots"].size(), 1u);
    // The plot has one value for each sample, including those where nothing changed, and one mark
    // for each of the two hits.
    EXPECT_EQ(Data["plots"][0]["values"], FJson({100, 100, 80, 85, 60}));
    EXPECT_EQ(Data["plots"][0]["marks"].size(), 2u);
    // ... and they join the timeline as the run would have printed them.
    ASSERT_EQ(Data["timeline"].size(), 2u);
    // The time 13/60 s is rounded to three decimals and padded on the left to nine characters. The
    // comparison is exact, so the spacing counts too.
    EXPECT_EQ(Data["timeline"][0]["text"], "    0.217  Player  is hit: health 100 -> 80");
}

TEST(PlayReportData, OnlyWhatMovesGetsAMarker)
{
    // The player and the monsters always; other actors only when they leave where they
    // started (a crate pushed), not for settling on the floor.
    FPlayReport Report(FMapPicture{}, {}, "Health");
    // M0 never moves and its samples name no class. This state event is all that sets it apart
    // from Wall, and it is what makes it a monster in the report.
    Report.AddEvent({{"time", 0.1}, {"event", "state"}, {"actor", "M0"}, {"state", "Wander"}});
    // Over the three samples Settling sinks by 0.4 units in all (20 to 19.6), Pushed slides 80
    // units (100 to 180), and Wall stays put. The samples carry no class, rotation or properties,
    // so the report must do without them.
    for (int32 Frame = 0; Frame < 3; ++Frame)
        Report.AddEvent({{"frame", Frame},
                         {"time", (Frame + 1) / 60.0},
                         {"event", "sample"},
                         {"actors",
                          {{"Player", {{"location", {0, 0, 100}}}},
                           {"M0", {{"location", {0, 0, 100}}}},
                           {"Settling", {{"location", {50, 50, 20.0 - 0.2 * Frame}}}},
                           {"Pushed", {{"location", {100.0 + 40 * Frame, 0, 20}}}},
                           {"Wall", {{"location", {0, 500, 150}}}}}}});
    const FJson Data = Report.MakeData();
    TArray<FString> Shown;
    for (const FJson& Actor : Data["actors"]) Shown.Add(Actor["name"].get<FString>() + ":" + Actor["kind"].get<FString>());
    // The order is compared as well: Player comes before M0 although M0's state event was added
    // first.
    EXPECT_EQ(Shown, (TArray<FString>{"Player:player", "M0:monster", "Pushed:thing"}));
}

class PlayReportCommand : public testing::Test
{
protected:
    FProcessResult Run(const FString& Arguments) const { return RunDuskward(Arguments); }
    FString Quoted(const FString& Name) const { return ShellQuote(Folder.PathOf(Name)); }

    // The test framework builds a new fixture object for each test, so each test starts with its
    // own folder and cannot find another test's output.
    FTempFolder Folder{"duskward-report"};
};

TEST_F(PlayReportCommand, ASavedTraceGivesTheReportOfTheRun)
{
    const FString Trace = Folder.PathOf("play.jsonl");
    // 20 seconds at 60 frames per second are 1200 frames, and a sample every 6 frames makes the
    // 200 samples expected below. The report and the trace come from the same run, so both
    // describe one play.
    const FProcessResult Played = Run("run --seconds 20 --sample 6 --report " + Quoted("run.html") + " --trace " + ShellQuote(Trace));
    ASSERT_EQ(Played.ExitCode, 0) << Played.Err;
    EXPECT_NE(Played.Out.find("Report written to " + Folder.PathOf("run.html")), FString::npos) << Played.Out;
    const FProcessResult Report = Run("report " + ShellQuote(Trace) + " -o " + Quoted("saved.html"));
    ASSERT_EQ(Report.ExitCode, 0) << Report.Err;
    EXPECT_EQ(Report.Out, "Report of 200 samples written to " + Folder.PathOf("saved.html") + "\n");

    const FJson FromRun = ReadReportData(Folder.ReadFile("run.html"));
    const FJson FromTrace = ReadReportData(Folder.ReadFile("saved.html"));
    ASSERT_TRUE(FromRun.is_object() && FromTrace.is_object());
    EXPECT_EQ(FromRun["times"].size(), 200u);
    EXPECT_EQ(FromRun["level"], FromTrace["level"]);
    // Times and actor data are compared exactly, so numbers must come back from the trace file
    // without any rounding.
    EXPECT_EQ(FromRun["times"], FromTrace["times"]);
    EXPECT_EQ(FromRun["actors"], FromTrace["actors"]);
    EXPECT_EQ(FromRun["plots"].size(), FromTrace["plots"].size());
    // The check on the sizes above does not stop the test, so the loop is bounded by both lists.
    // Only the values are compared: the trace's hits are worked out from samples six frames apart,
    // so their marks may differ from the run's.
    for (size_t Index = 0; Index < FromRun["plots"].size() && Index < FromTrace["plots"].size(); ++Index)
        EXPECT_EQ(FromRun["plots"][Index]["values"], FromTrace["plots"][Index]["values"]) << FromRun["plots"][Index]["label"];
    // The run's timeline is the one it printed, line for line.
    TArray<FString> Printed;
    for (const FJson& Line : FromRun["timeline"]) Printed.Add(Line["text"].get<FString>());
    // With the newline added, a timeline text must reach the end of a printed line. A text that is
    // cut short at its end would not match.
    for (const FString& Line : Printed) EXPECT_NE(Played.Out.find(Line + "\n"), FString::npos) << Line;
    // Without this check an empty timeline would pass the loop above without comparing anything.
    EXPECT_FALSE(Printed.empty());
}

TEST_F(PlayReportCommand, TheReportNeedsNoTraceAndKeepsWhatOnlyAndPropsKeep)
{
    // Without --sample the report samples ten times a second; --only and --props shape it.
    const FProcessResult Played = Run("run --seconds 5 --only Player,Stalker --props Health,Pain --report " + Quoted("small.html"));
    ASSERT_EQ(Played.ExitCode, 0) << Played.Err;
    const FJson Data = ReadReportData(Folder.ReadFile("small.html"));
    ASSERT_TRUE(Data.is_object());
    // 5 seconds at ten samples a second.
    EXPECT_EQ(Data["times"].size(), 50u);
    TArray<FString> Actors, Plots;
    for (const FJson& Actor : Data["actors"]) Actors.Add(Actor["name"]);
    for (const FJson& Plot : Data["plots"]) Plots.Add(Plot["label"]);
    // The actors do not follow the order given to --only, where Player comes first, and the plots
    // below have an order of their own, with the player's ahead of the monster's.
    EXPECT_EQ(Actors, (TArray<FString>{"Stalker", "Player"}));
    EXPECT_EQ(Plots, (TArray<FString>{"Player: health", "Stalker: pain"}));
}

TEST_F(PlayReportCommand, RefusesTracesItCannotShowAndWritesNothing)
{
    struct FCase
    {
        const char* Name;
        FString Text;
        // The text that must follow the trace's path in the message. It starts with the line and
        // column when the problem has a place in the file.
        FString Expected;
    };
    const FString State = R"({"frame": 0, "time": 0.017, "event": "state", "actor": "Stalker", "state": "Wander"})";
    const FString Sample = R"({"frame": 0, "time": 0.017, "event": "sample", "actors": {"Player": {"location": [0, 0, 100]}}})";
    // Faults in the syntax are reported where reading stopped: the broken second line is 19
    // characters long, so its column is 20, where the colon is missing. Faults in the meaning of
    // an event point to column 1 of its line, and faults of the trace as a whole have no place at
    // all.
    const FCase Cases[] = {
        {"nosamples.jsonl", State + "\n", ": the trace holds no samples"},
        {"empty.jsonl", "", ": the trace holds no samples"},
        {"broken.jsonl", State + "\n{\"frame\": 1, \"time\"\n", ":2:20: error: not JSON: a trace holds one JSON object a line"},
        {"notevent.jsonl", State + "\n[1, 2]\n", ":2:1: error: not a trace event: expected an object with \"event\" and \"time\""},
        {"backwards.jsonl", R"({"frame": 9, "time": 0.5, "event": "state", "actor": "Stalker", "state": "Wander"})" "\n" + Sample + "\n",
         ":2:1: error: the time goes back (0.017 s after 0.5 s): a trace holds one play"},
        {"badactors.jsonl", R"({"frame": 0, "time": 0.017, "event": "sample", "actors": [1]})" "\n",
         ":1:1: error: a sample's \"actors\" must be an object of actors by name"},
        {"badplace.jsonl", R"({"frame": 0, "time": 0.017, "event": "sample", "actors": {"Player": {"location": "here"}}})" "\n",
         ":1:1: error: sample of \"Player\": location: expected [x, y, z]"},
        {"deep.jsonl", FString(100, '[') + FString(100, ']') + "\n", ":1:1: error: nests deeper than 64 levels"},
        {"huge.jsonl", R"({"frame": 0, "time": 1e400, "event": "sample", "actors": {}})" "\n", ":1:1: error: a number beyond any double: not a trace event"},
        {"otherlevel.jsonl", State + "\n" + R"({"frame": 0, "time": 0.017, "event": "sample", "actors": {"Stalker": {"class": "StaticBox"}}})" "\n",
         ":2:1: error: \"Stalker\" is a StaticBox in the trace but a Monster_C in the level: give the level the trace was played on with --level FILE"},
        {"wallelsewhere.jsonl", R"({"frame": 0, "time": 0.017, "event": "sample", "actors": {"Floor": {"class": "StaticBox", "location": [0, 0, -10]}}})" "\n",
         ":1:1: error: \"Floor\" stands at [0.0,0.0,-10.0] in the trace but at [1800.0,1400.0,-10.0] in the level: give the level"},
        {"nothingknown.jsonl", R"({"frame": 0, "time": 0.017, "event": "sample", "actors": {"Gremlin": {}}})" "\n",
         ": none of the sampled actors is one of the level's"},
    };
    for (const FCase& Case : Cases)
    {
        const FString Trace = Folder.Write(Case.Name, Case.Text);
        const FProcessResult Result = Run("report " + ShellQuote(Trace) + " -o " + Quoted("r.html"));
        EXPECT_EQ(Result.ExitCode, 2) << Case.Name;
        // Only the start of the message is compared, so an expected text may stop early, as the
        // one for the moved floor does.
        EXPECT_TRUE(Result.Err.starts_with("duskward: " + Trace + Case.Expected)) << Case.Name << ": " << Result.Err;
        // One problem, without knock-on ones ("no samples" after a broken sample).
        EXPECT_EQ(std::count(Result.Err.begin(), Result.Err.end(), '\n'), 1) << Case.Name << ": " << Result.Err;
        EXPECT_TRUE(Result.Out.empty()) << Case.Name << ": " << Result.Out;
    }
    const FProcessResult Missing = Run("report " + Quoted("missing.jsonl") + " -o " + Quoted("r.html"));
    EXPECT_EQ(Missing.ExitCode, 2);
    EXPECT_EQ(Missing.Err, "duskward: " + Folder.PathOf("missing.jsonl") + ": no such file\n");
    // Writing a file inside it makes folder.jsonl a folder, whose name still looks like a trace's.
    Folder.Write("folder.jsonl/inside", "");
    const FProcessResult AFolder = Run("report " + Quoted("folder.jsonl") + " -o " + Quoted("r.html"));
    EXPECT_EQ(AFolder.ExitCode, 2);
    EXPECT_EQ(AFolder.Err, "duskward: " + Folder.PathOf("folder.jsonl") + ": is not a regular file\n");
    // Every command above was given this same output name, so one check at the end covers them
    // all.
    EXPECT_FALSE(std::filesystem::exists(Folder.PathOf("r.html")));
}

TEST_F(PlayReportCommand, AReportThatCouldNotBeWrittenIsRefusedBeforeThePlay)
{
    // A sound trace, so that the report command can fail only because of the output name.
    const FString Trace = Folder.Write("play.jsonl", R"({"frame": 0, "time": 0.017, "event": "sample", "actors": {"Player": {"location": [0, 0, 100]}}})" "\n");
    // This folder's name ends in .html, so it passes the check of the ending and must be caught by
    // a check of its own.
    Folder.Write("folder.html/inside", "");
    struct FCase
    {
        FString File;
        FString Expected;
    };
    const FCase Cases[] = {
        {Folder.PathOf("r.png"), "the report is an HTML file: give a name ending in .html"},
        {Folder.PathOf("nowhere/r.html"), "the folder " + Folder.PathOf("nowhere") + " does not exist"},
        {Folder.PathOf("folder.html"), "is a directory"},
    };
    for (const FCase& Case : Cases)
    {
        const FProcessResult Played = Run("run --report " + ShellQuote(Case.File));
        EXPECT_EQ(Played.ExitCode, 2) << Case.File;
        // The two commands share the reasons for refusing and differ only in the option they name:
        // --report here, and --output below, even though the short form -o was typed.
        EXPECT_EQ(Played.Err, "duskward: " + Case.File + ": --report: " + Case.Expected + "\n");
        EXPECT_TRUE(Played.Out.empty()) << "nothing was played: " << Played.Out;
        const FProcessResult Report = Run("report " + ShellQuote(Trace) + " -o " + ShellQuote(Case.File));
        EXPECT_EQ(Report.ExitCode, 2) << Case.File;
        EXPECT_EQ(Report.Err, "duskward: " + Case.File + ": --output: " + Case.Expected + "\n");
    }
}
} // namespace
