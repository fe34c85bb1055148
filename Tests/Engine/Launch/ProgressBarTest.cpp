// The run's progress bar: drawn in place once the play has taken a while, wiped at the end,
// never drawn without a terminal or for a play that is over quickly.
#include "Launch/ProgressBar.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
// Runs FProgressBar against a temporary file in place of a terminal and compares the text it
// wrote, which Drawn reads back from the start. Two tests move time by hand through FakeNow and
// the shared FakeTime, which each resets before making its bar. A bar wipes itself when destroyed,
// so the first test lets it go out of scope before reading.
FString Drawn(std::FILE* File)
{
    std::fflush(File);
    std::rewind(File);
    FString Text;
    char Buffer[256];
    // Reading on to the end of the file also lets a bar that is still alive write again
    // afterwards, behind the text already there.
    for (size_t Read; (Read = std::fread(Buffer, 1, sizeof(Buffer), File)) > 0;) Text.append(Buffer, Read);
    return Text;
}

TEST(ProgressBar, DrawsTheShareDoneInPlaceAndWipesItselfAtTheEnd)
{
    std::FILE* File = std::tmpfile();
    ASSERT_NE(File, nullptr);
    {
        FProgressBar Bar(200, File, std::chrono::seconds(0));
        // 50 of 200 is a quarter, hence 10 of the 40 cells filled.
        Bar.Update(50);
    }
    const FString Text = Drawn(File);
    const FString Bar = "\r[" + FString(10, '#') + FString(30, '-') + "]  25%";
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    ASSERT_EQ(Text.rfind(Bar, 0), 0u) << Text;
    EXPECT_EQ(Text.substr(Bar.size()), "\r" + FString(FProgressBar::Width + 8, ' ') + "\r") << "wiped, so the summary starts a clean line";
    std::fclose(File);
}

// A clock the test moves by hand.
FProgressBar::FClock::time_point FakeTime;
FProgressBar::FClock::time_point FakeNow() { return FakeTime; }

TEST(ProgressBar, RedrawsAtMostTenTimesASecond)
{
    std::FILE* File = std::tmpfile();
    ASSERT_NE(File, nullptr);
    FakeTime = {};
    {
        FProgressBar Bar(100, File, std::chrono::seconds(0), &FakeNow);
        // A hundred updates, 30 ms apart: three seconds, so thirty draws at ten a second.
        for (int64 Done = 1; Done <= 100; ++Done)
        {
            Bar.Update(Done);
            // Updates 1, 5, 9 and so on to 97 are drawn: three steps make 90 ms, too soon, and
            // four make 120 ms.
            FakeTime += std::chrono::milliseconds(30);
        }
        Bar.Clear();
    }
    size_t Draws = 0;
    for (const char C : Drawn(File)) Draws += C == '%';
    EXPECT_EQ(Draws, 25u) << "the first update, then every fourth: 120 ms apart";
    std::fclose(File);
}

TEST(ProgressBar, AppearsOnlyOnceThePlayHasTakenAWhile)
{
    std::FILE* File = std::tmpfile();
    ASSERT_NE(File, nullptr);
    FakeTime = {};
    {
        FProgressBar Bar(100, File, std::chrono::seconds(2), &FakeNow);
        FakeTime += std::chrono::milliseconds(1999);
        Bar.Update(10);
        EXPECT_EQ(Drawn(File), "") << "not yet two seconds";
        // Exactly 2000 ms have now passed, which already counts as long enough.
        FakeTime += std::chrono::milliseconds(1);
        Bar.Update(20);
        EXPECT_NE(Drawn(File).find("]  20%"), FString::npos);
    }
    std::fclose(File);
}

TEST(ProgressBar, ShortPlaysAndPlaysWithoutATerminalShowNothing)
{
    struct FCase
    {
        const char* Name;
        bool bTerminal;
        int64 Total;
        std::chrono::seconds ShowAfter;
    };
    const FCase Cases[] = {
        {"NoTerminal", false, 100, std::chrono::seconds(0)},
        {"OverBeforeTheBarWouldHelp", true, 100, std::chrono::seconds(3600)},
        {"NothingToPlay", true, 0, std::chrono::seconds(0)},
    };
    for (const FCase& Case : Cases)
    {
        std::FILE* File = std::tmpfile();
        ASSERT_NE(File, nullptr);
        {
            // A null file stands for having no terminal, and both updates have to accept it.
            FProgressBar Bar(Case.Total, Case.bTerminal ? File : nullptr, Case.ShowAfter);
            Bar.Update(Case.Total / 2);
            Bar.Update(Case.Total);
        }
        EXPECT_EQ(Drawn(File), "") << Case.Name;
        std::fclose(File);
    }
}
} // namespace
