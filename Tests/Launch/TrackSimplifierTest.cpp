// The recorder's tracks stay small as they grow and look the same: straight stretches and
// standing still fold into one segment, turns and state changes are kept, and no kept
// segment strays from the points it replaced by more than the tolerance.
#include "Launch/PlayRecorder.h"
#include "Launch/TraceWriter.h"
#include "Launch/TrackSimplifier.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using DuskTests::PrintTo;

using FSample = FTrackSimplifier::FSample;

struct FTrackCase
{
    const char* Name;
    TArray<FSample> Points;
    /// The samples kept, in order.
    TArray<FSample> Kept;
};

class TrackSimplifierTest : public testing::TestWithParam<FTrackCase>
{
};

TEST_P(TrackSimplifierTest, KeepsTheTurnsAndStateChanges)
{
    FTrackSimplifier Simplifier(1.f);
    TArray<FSample> Samples;
    for (const FSample& Point : GetParam().Points) Simplifier.Add(Samples, Point.first, Point.second);
    EXPECT_EQ(Samples, GetParam().Kept);
}

FSample At(float X, float Y, const char* State = "Wander") { return {FVector(X, Y, 50.f), State}; }

INSTANTIATE_TEST_SUITE_P(
    Tracks, TrackSimplifierTest,
    testing::Values(
        FTrackCase{"OnePoint", {At(0, 0)}, {At(0, 0)}},
        FTrackCase{"AStraightWalkKeepsItsEnds", {At(0, 0), At(10, 0), At(20, 0), At(30, 0.5f), At(40, 0)}, {At(0, 0), At(40, 0)}},
        FTrackCase{"StandingStillKeepsOnePoint", {At(5, 5), At(5, 5), At(5.5f, 5), At(5, 5)}, {At(5, 5)}},
        FTrackCase{"ATurnIsKept", {At(0, 0), At(10, 0), At(20, 0), At(20, 10), At(20, 20)}, {At(0, 0), At(20, 0), At(20, 20)}},
        // Going back over the same line is a turn too: the far end stays.
        FTrackCase{"TurningBackKeepsTheFarEnd", {At(0, 0), At(10, 0), At(20, 0), At(10, 0), At(0, 0)}, {At(0, 0), At(20, 0), At(0, 0)}},
        FTrackCase{"AStateChangeOnAStraightLineIsKept",
                   {At(0, 0), At(10, 0), At(20, 0, "Agro::Run to Player"), At(30, 0, "Agro::Run to Player"), At(40, 0, "Agro::Run to Player")},
                   {At(0, 0), At(20, 0, "Agro::Run to Player"), At(40, 0, "Agro::Run to Player")}},
        // A gentle curve: each point is within the tolerance of the chord only for a while;
        // the points dropped before count too, not only the last.
        FTrackCase{"AGentleCurveKeepsEnoughPoints",
                   // y = x^2 / 400: the chord to (50, 6.25) passes 0.99 from (40, 4) but 1.49
                   // from (20, 1), folded in before.
                   {At(0, 0), At(10, 0.25f), At(20, 1), At(30, 2.25f), At(40, 4), At(50, 6.25f)},
                   {At(0, 0), At(40, 4), At(50, 6.25f)}}),
    [](const testing::TestParamInfo<FTrackCase>& Info) { return std::string(Info.param.Name); });

TEST(TrackSimplifier, AWanderingTrackStaysWithinTheToleranceOfEveryPointItDropped)
{
    // A walk around a circle and back, sampled finely, with a little sideways wobble.
    TArray<FVector> Points;
    for (int32 Step = 0; Step < 2000; ++Step)
    {
        const float Angle = float(Step) * 0.01f;
        Points.Add(FVector(1000.f * std::cos(Angle) + 0.3f * std::sin(float(Step)), 1000.f * std::sin(Angle), 50.f));
    }
    FTrackSimplifier Simplifier(1.f);
    TArray<FSample> Samples;
    for (const FVector& Point : Points) Simplifier.Add(Samples, Point, "Wander");
    EXPECT_LT(Samples.Num(), Points.Num() / 4) << "far fewer points";
    EXPECT_EQ(Samples[0].first, Points[0]);
    EXPECT_EQ(Samples.Last().first, Points.Last());
    for (const FVector& Point : Points)
    {
        float Nearest = 1e9f;
        for (int32 Index = 1; Index < Samples.Num(); ++Index)
            Nearest = std::min(Nearest, FTrackSimplifier::DistanceToSegment(Point, Samples[Index - 1].first, Samples[Index].first));
        ASSERT_LE(Nearest, 1.0001f) << Point.X << ", " << Point.Y;
    }
}
} // namespace

namespace
{
class FQuiet : public FSessionListener
{
public:
    void OnEvent(const FJson&) override {}
};
} // namespace

TEST(TrackSimplifier, TenMinutesOfTheShippedLevelKeepFewPointsPerTrack)
{
    // Before, a track kept a point every TrackEvery frames: 6,000 each for ten minutes, and
    // a ten-hour play held 127 MB of them.
    FSessionOptions Options;
    Options.Seconds = 600.0;
    FLoadProblems Problems;
    std::unique_ptr<FGameSession> Session = FGameSession::Load(Options, Problems);
    ASSERT_NE(Session, nullptr) << Problems.ToString();
    FRunSettings Settings = FRunSettings::Load(Problems);
    ASSERT_TRUE(Problems.IsEmpty()) << Problems.ToString();
    FQuiet Timeline;
    FPlayRecorder Recorder(*Session, std::move(Settings), Timeline);
    FListenerFanout Listeners;
    Listeners.Add(Recorder);
    ASSERT_TRUE(Session->Play(Listeners, [&] { Recorder.Observe(Session->GetFramesRun() - 1); }));
    const int64 Taken = Session->GetFramesRun() / FPlayRecorder::TrackEvery;
    const FMapPicture Picture = Recorder.MakePicture();
    ASSERT_FALSE(Picture.Tracks.empty());
    for (const FMapPicture::FTrack& Track : Picture.Tracks)
    {
        SCOPED_TRACE(Track.Name);
        EXPECT_LT(Track.Samples.Num(), Taken / 10);
    }
}
