// The play report as a person sees it: the page opened in headless Chromium, which runs the
// page's own script. A probe appended to a copy of the page records script errors, moves the
// slider as a hand would (an input event), clicks a timeline entry and the play button, and
// writes what the page then shows into the document that Chromium prints.
#include "Launch/DuskwardProcess.h"
#include "Launch/PlayReport.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
const char* const Chromium = "/usr/bin/chromium";

// Errors are recorded from the moment the probe runs; the page's own script ran before it,
// so its failures show as the page's error banner, which the probe reads too.
const char* const Probe = R"JS(<script>
(function () {
  const out = {errors: []};
  window.addEventListener('error', event => out.errors.push(String(event.message)));
  const finish = () => {
    out.banner = document.getElementById('error').textContent;
    const pre = document.createElement('pre');
    pre.id = 'probe';
    pre.textContent = JSON.stringify(out);
    document.body.appendChild(pre);
  };
  try {
    const slider = document.getElementById('time');
    const move = value => { slider.value = String(value); slider.dispatchEvent(new Event('input', {bubbles: true})); };
    const player = () => { const g = document.querySelector('#actors g.actor-player'); return g ? g.getAttribute('transform') : null; };
    out.max = +slider.max;
    out.atStart = player();
    move(Math.floor(out.max / 2));
    out.atMiddle = player();
    out.clock = document.getElementById('clock').textContent;
    out.states = Array.from(document.querySelectorAll('#states li'), item => item.textContent);
    out.plots = Array.from(document.querySelectorAll('#plots svg'), svg => ({
      actor: svg.dataset.actor, value: svg.dataset.value,
      points: Array.from(svg.querySelectorAll('polyline.plot-line')).reduce((n, line) => n + line.getAttribute('points').trim().split(/\s+/).length, 0),
      hitMarks: svg.querySelectorAll('line.mark-hit').length, stateMarks: svg.querySelectorAll('line.mark-state').length}));
    out.labels = Array.from(document.querySelectorAll('#map text'), text => text.textContent);
    out.scripts = document.querySelectorAll('script').length;
    out.injected = window.injected === undefined ? null : window.injected;
    const entry = Array.from(document.querySelectorAll('#timeline button')).find(button => button.textContent.includes('is hit'));
    out.entryTime = entry ? +entry.dataset.t : -1;
    if (entry) entry.click();
    out.afterEntry = +slider.value;
    move(0);
    document.getElementById('play').click();
  } catch (failure) {
    out.errors.push(String(failure));
    return finish();
  }
  setTimeout(() => { out.afterPlay = +document.getElementById('time').value; finish(); }, 2000);
})();
</script>
)JS";

// The report's data block, as the page's script reads it.
FJson ReadReportData(const FString& Html)
{
    const FString Open = "<script type=\"application/json\" id=\"report-data\">";
    const size_t Start = Html.find(Open);
    const size_t End = Html.find("</script>", Start);
    if (Start == FString::npos || End == FString::npos) return nullptr;
    return FJson::parse(Html.substr(Start + Open.size(), End - Start - Open.size()));
}

class PlayReportInBrowser : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(Chromium)) GTEST_SKIP() << Chromium << " is not installed (scripts/install-deps test installs it): the page is not opened";
    }

    /// Opens a copy of the page with the probe in Chromium; what the probe saw, or null (with
    /// the failure recorded) when the browser printed nothing the probe wrote.
    FJson Open(const FString& Html)
    {
        FString Probed = Html;
        const size_t End = Probed.rfind("</body>");
        if (End == FString::npos) return ADD_FAILURE() << "the page has no </body>", nullptr;
        Probed.insert(End, Probe);
        const FString Page = Folder.Write("probed.html", Probed);
        const FProcessResult Browser = RunShellCommand("timeout 120 " + ShellQuote(Chromium) +
                                                       " --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir=" +
                                                       ShellQuote(Folder.PathOf("profile")) + " --virtual-time-budget=10000 --dump-dom " +
                                                       ShellQuote("file://" + Page));
        EXPECT_EQ(Browser.ExitCode, 0) << Browser.Err;
        const FString OpenTag = "<pre id=\"probe\">";
        const size_t Start = Browser.Out.find(OpenTag);
        const size_t Close = Browser.Out.find("</pre>", Start);
        if (Start == FString::npos || Close == FString::npos) return ADD_FAILURE() << "the probe wrote nothing:\n" << Browser.Out.substr(0, 2000) << Browser.Err, nullptr;
        FString Text = Browser.Out.substr(Start + OpenTag.size(), Close - Start - OpenTag.size());
        // The printed document escapes the text it holds; "&amp;" last, so "&amp;lt;" stays "&lt;".
        for (const auto& [Escaped, Plain] : {std::pair<FString, FString>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
            for (size_t At = Text.find(Escaped); At != FString::npos; At = Text.find(Escaped, At + Plain.size())) Text.replace(At, Escaped.size(), Plain);
        return FJson::parse(Text);
    }

    FTempFolder Folder{"duskward-browser"};
};

TEST_F(PlayReportInBrowser, TheSliderMovesThePlayerAndThePlotsHoldEverySample)
{
    const FString ReportFile = Folder.PathOf("play.html");
    const FProcessResult Run = RunDuskward("run --report " + ShellQuote(ReportFile));
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
    const FString Html = ReadTextFile(ReportFile);
    // One page: nothing it would load from elsewhere.
    for (const char* Outside : {"src=", "href=", "<link", "import(", "fetch(", "XMLHttpRequest"}) EXPECT_EQ(Html.find(Outside), FString::npos) << Outside;
    // The only address in it is the name of SVG's namespace, which nothing loads.
    for (size_t At = Html.find("://"); At != FString::npos; At = Html.find("://", At + 1))
        EXPECT_EQ(Html.compare(At, 22, "://www.w3.org/2000/svg"), 0) << Html.substr(At > 10 ? At - 10 : 0, 60);
    const FJson Data = ReadReportData(Html);
    ASSERT_TRUE(Data.is_object());
    // Ten samples a second of the 60 s play at 60 frames per second: frames 0, 6, ..., 3594.
    const size_t Samples = 600;
    ASSERT_EQ(Data["times"].size(), Samples);

    const FJson Seen = Open(Html);
    ASSERT_TRUE(Seen.is_object());
    EXPECT_EQ(Seen["errors"], FJson::array());
    EXPECT_EQ(Seen["banner"], "");
    EXPECT_EQ(Seen["max"], Samples - 1);
    ASSERT_TRUE(Seen["atStart"].is_string()) << "no marker for the player";
    EXPECT_NE(Seen["atStart"], Seen["atMiddle"]) << "the slider does not move the player's marker";
    EXPECT_EQ(Seen["clock"], "29.917 s"); // sample 299: frame 1794, at (1794 + 1) / 60 s
    // Each monster's state at that moment.
    EXPECT_EQ(Seen["states"], FJson({"Stalker: Wander", "Lurker: Wander"}));

    // Every plot holds one point per sample and marks both hits; the monsters' pain their
    // state changes.
    TArray<FString> Plotted;
    for (const FJson& Plot : Seen["plots"])
    {
        Plotted.Add(Plot["actor"].get<FString>() + "." + Plot["value"].get<FString>());
        EXPECT_EQ(Plot["points"], Samples) << Plot;
        EXPECT_EQ(Plot["hitMarks"], 2) << Plot;
        if (Plot["value"] == "Pain") { EXPECT_GT(Plot["stateMarks"], 0) << Plot; }
    }
    EXPECT_EQ(Plotted, (TArray<FString>{"Player.Health", "Player.LightRem", "Player.SprintRem", "Stalker.Pain", "Lurker.Pain"}));

    // A timeline entry moves the slider to the first sample at or after its time.
    const double EntryTime = Seen["entryTime"].get<double>();
    const int32 AfterEntry = Seen["afterEntry"].get<int32>();
    ASSERT_GT(AfterEntry, 0) << "no hit in the timeline, or its entry did not move the slider";
    EXPECT_GE(Data["times"][size_t(AfterEntry)].get<double>(), EntryTime - 1e-4);
    EXPECT_LT(Data["times"][size_t(AfterEntry) - 1].get<double>(), EntryTime);
    // The play button moves time on by itself.
    EXPECT_GT(Seen["afterPlay"], 0);
}

TEST_F(PlayReportInBrowser, NamesThatLookLikeMarkupShowAsText)
{
    const FString Hostile = "</script><script>window.injected = 1</script><img src=x onerror=\"window.injected = 2\">";
    FMapPicture Level;
    Level.Title = Hostile;
    Level.Markers.Add({FVector(0.f, 0.f, 0.f), FMapPicture::EMarkerKind::NavPoint, Hostile});
    FPlayReport Report(Level, {{FReportPlot::EWho::Monsters, "Pain", "pain"}}, "Health");
    Report.AddEvent({{"frame", 0}, {"time", 0.1}, {"event", "state"}, {"actor", Hostile}, {"state", Hostile}});
    for (int32 Frame = 0; Frame < 3; ++Frame)
        Report.AddEvent({{"frame", Frame},
                         {"time", 0.1 * (Frame + 1)},
                         {"event", "sample"},
                         {"actors",
                          {{"Player", {{"location", {10.0 * Frame, 0, 100}}}}, {Hostile, {{"location", {100, 50, 100}}, {"properties", {{"Pain", 0.5 * Frame}}}}}}}});

    const FJson Seen = Open(Report.MakeHtml());
    ASSERT_TRUE(Seen.is_object());
    EXPECT_EQ(Seen["errors"], FJson::array());
    EXPECT_EQ(Seen["banner"], "");
    EXPECT_EQ(Seen["injected"], nullptr) << "a name ran as script";
    EXPECT_EQ(Seen["scripts"], 3) << "the page's data, its code and the probe, and nothing a name made";
    const TArray<FString> Labels = Seen["labels"].get<TArray<FString>>();
    EXPECT_TRUE(Labels.Contains(Hostile)) << Seen["labels"];
    EXPECT_TRUE(Labels.Contains(Hostile + " \u2014 " + Hostile)) << Seen["labels"];
    EXPECT_EQ(Seen["states"], FJson({Hostile + ": " + Hostile}));
}
} // namespace
