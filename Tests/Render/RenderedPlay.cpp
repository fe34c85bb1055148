/*
 * Plays a level through a game session frame by frame, draws the final state once into an
 * offscreen framebuffer and averages the brightness of the pixels read back. RenderPlay reports a
 * failure to the running test and hands back an empty picture, so callers check Rgba before
 * measuring. The GL context is made only after the play, and has to outlive the renderer.
 */
#include "Render/RenderedPlay.h"

#include "Assets/LoadProblems.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class FIgnoreEvents : public FSessionListener
{
public:
    void OnEvent(const FJson& Event) override { (void)Event; }
};
} // namespace

double FPicture::MeanLuma(double X0, double Y0, double X1, double Y1) const
{
    // Fractions are truncated to whole pixels: at width 320, 0 to 0.12 ends at 38.4, so it covers
    // columns 0 to 37. The end is exclusive, so adjoining regions share no pixel; an empty
    // rectangle gives 0.
    const int32 Left = static_cast<int32>(X0 * Width), Right = static_cast<int32>(X1 * Width);
    const int32 Top = static_cast<int32>(Y0 * Height), Bottom = static_cast<int32>(Y1 * Height);
    double Sum = 0.0;
    int64 Count = 0;
    for (int32 Y = Top; Y < Bottom; ++Y)
        for (int32 X = Left; X < Right; ++X)
        {
            const uint8* P = &Rgba[(static_cast<size_t>(Y) * Width + X) * 4];
            Sum += 0.2126 * P[0] + 0.7152 * P[1] + 0.0722 * P[2];
            ++Count;
        }
    return Count ? Sum / static_cast<double>(Count) : 0.0;
}

double FPicture::BorderLuma() const
{
    // Four strips a tenth deep, the corners counted once.
    const double Top = MeanLuma(0, 0, 1, 0.1), Bottom = MeanLuma(0, 0.9, 1, 1);
    const double Left = MeanLuma(0, 0.1, 0.1, 0.9), Right = MeanLuma(0.9, 0.1, 1, 0.9);
    // Each strip's mean is weighted by its area: 1 x 0.1 for top and bottom, 0.1 x 0.8 for the
    // sides, 0.36 in all. With 50 above and below and 100 at the sides this gives 26 / 0.36, about
    // 72, not the plain mean of 75.
    return (Top * 0.1 + Bottom * 0.1 + Left * 0.08 + Right * 0.08) / 0.36;
}

double FPicture::BrightnessCentroidX() const
{
    double Weighted = 0.0, Total = 0.0;
    for (int32 Y = 0; Y < Height; ++Y)
        for (int32 X = 0; X < Width; ++X)
        {
            const uint8* P = &Rgba[(static_cast<size_t>(Y) * Width + X) * 4];
            const double Luma = 0.2126 * P[0] + 0.7152 * P[1] + 0.0722 * P[2];
            Weighted += Luma * (X + 0.5);
            Total += Luma;
        }
    // Columns count from their centres, so light only in the first of 4 columns gives 0.5 / 4 =
    // 0.125. A black picture has no centroid and counts as balanced.
    return Total > 0.0 ? Weighted / Total / Width : 0.5;
}

FString RenderTestLevel(const FString& Name) { return FString(DUSKWARD_SOURCE_DIR) + "/Tests/Levels/Render/" + Name; }

namespace
{
/// With DUSKWARD_TEST_PICTURES naming a folder, every picture a test draws is also written
/// there as <suite>.<test>-<n>.png, so that a person can look at what the test measured.
void KeepForLooking(const FPicture& Picture)
{
    const char* Folder = std::getenv("DUSKWARD_TEST_PICTURES");
    const testing::TestInfo* Test = testing::UnitTest::GetInstance()->current_test_info();
    if (!Folder || !*Folder || !Test) return;
    // The counter runs on over the whole process, so a test that draws twice gets two files.
    static int32 Drawn = 0;
    FString Name = FString(Test->test_suite_name()) + "." + Test->name() + "-" + std::to_string(++Drawn) + ".png";
    // Parameterised tests have slashes in their names, which the path would take as folders.
    for (char& C : Name)
        if (C == '/') C = '_';
    FString Error;
    if (!WritePng(FString(Folder) + "/" + Name, Picture.Width, Picture.Height, Picture.Rgba, Error)) ADD_FAILURE() << Error;
}
} // namespace

FPicture RenderPlay(const FPlayRequest& Request)
{
    // The wander choice reads the C runtime's generator: start where a fresh program does.
    std::srand(1);
    FSessionOptions Options;
    Options.LevelFile = Request.LevelFile;
    Options.ScriptFile = Request.ScriptFile;
    Options.FramesPerSecond = 60;
    Options.Seconds = Request.Frames / 60.0;
    FLoadProblems Problems;
    std::unique_ptr<FGameSession> Session = FGameSession::Load(Options, Problems);
    if (!Session)
    {
        ADD_FAILURE() << Problems.ToString();
        return {};
    }
    const FStatus Started = Session->Start();
    if (!Started)
    {
        ADD_FAILURE() << Started.GetError();
        return {};
    }
    FIgnoreEvents Listener;
    FWorldPose Previous = FWorldPose::Capture(Session->GetWorld()), Current = Previous;
    for (int32 Frame = 0; Frame < Request.Frames; ++Frame)
    {
        const FStatus Ran = Session->RunFrame(Listener);
        if (!Ran)
        {
            ADD_FAILURE() << Ran.GetError();
            return {};
        }
        // After the loop Current is the last frame's pose and Previous the one before it; with 0
        // frames both are the starting pose.
        Previous = std::move(Current);
        Current = FWorldPose::Capture(Session->GetWorld());
    }

    FOffscreenContext Context(Request.Width, Request.Height);
    if (!Context.IsReady())
    {
        ADD_FAILURE() << Context.GetError();
        return {};
    }
    FString Error;
    std::unique_ptr<FRenderer> Renderer = FRenderer::Create(Error);
    if (!Renderer)
    {
        ADD_FAILURE() << Error;
        return {};
    }
    FRenderView View = MakePlayerView(Session->GetWorld(), Previous, Current, 1.f);
    View.Width = Request.Width;
    View.Height = Request.Height;
    Renderer->Draw(Session->GetWorld(), Previous, Current, 1.f, View);
    FPicture Picture{Request.Width, Request.Height, Renderer->ReadPixels(Request.Width, Request.Height)};
    Renderer.reset();
    KeepForLooking(Picture);
    return Picture;
}
