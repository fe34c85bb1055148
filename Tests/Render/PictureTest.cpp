// What the player sees, measured as the brightness of regions of small pictures drawn from the
// player's camera after a short play (Tests/Levels/Render): the vignette at low health, the
// player's lamp, a monster ahead, turning, and the same picture from the same play.
#include "Render/RenderedPlay.h"
#include "Support/CaseName.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

/// Writes a script of the given steps (the inside of a JSON array) and returns its path.
FString WriteScript(const FTempFolder& Folder, const FString& Steps)
{
    static int32 Written = 0;
    return Folder.Write("steps" + std::to_string(++Written) + ".json", "[" + Steps + "]");
}

FString SetHealth(float Health)
{
    return R"({"at": 0, "actor": "Player", "set": "Health", "value": )" + std::to_string(Health) + "}";
}

/// How much darker B's region is than A's, as a share of A's (0 the same, 1 black).
double Darkening(double A, double B) { return A > 0.0 ? 1.0 - B / A : 0.0; }

struct FVignetteCase
{
    const char* Name;
    float Health;
    /// Bounds on how much the border darkens against the same wall without a vignette.
    double MinBorderDarkening;
    double MaxBorderDarkening;
};

class VignetteOnScreen : public testing::TestWithParam<FVignetteCase>
{
};

TEST_P(VignetteOnScreen, DarkensTheBorderOfALitWallAsHealthFallsAndLeavesTheCentre)
{
    const FVignetteCase& Case = GetParam();
    FTempFolder Folder("dusk-vignette");
    const FString Script = WriteScript(Folder, SetHealth(Case.Health));
    const FPicture Plain = RenderPlay({RenderTestLevel("LitWall.json"), Script});
    const FPicture Vignetted = RenderPlay({RenderTestLevel("VignetteWall.json"), Script});
    ASSERT_FALSE(Plain.Rgba.empty());
    ASSERT_FALSE(Vignetted.Rgba.empty());
    ASSERT_GT(Plain.BorderLuma(), 20.0) << "the wall should be lit out to the border";

    const double Border = Darkening(Plain.BorderLuma(), Vignetted.BorderLuma());
    EXPECT_GE(Border, Case.MinBorderDarkening);
    EXPECT_LE(Border, Case.MaxBorderDarkening);
    EXPECT_LT(std::abs(Darkening(Plain.CentreLuma(), Vignetted.CentreLuma())), 0.04) << "the centre keeps its brightness";
}

INSTANTIATE_TEST_SUITE_P(Health, VignetteOnScreen,
                         testing::Values(FVignetteCase{"Full", 100.f, -0.01, 0.01}, FVignetteCase{"Grazed", 90.f, 0.01, 0.12},
                                         FVignetteCase{"Half", 50.f, 0.07, 0.3}, FVignetteCase{"Low", 10.f, 0.15, 0.6}),
                         FCaseName());

TEST(VignetteOnScreen, LowerHealthDarkensTheBorderMore)
{
    FTempFolder Folder("dusk-vignette");
    const FPicture Half = RenderPlay({RenderTestLevel("VignetteWall.json"), WriteScript(Folder, SetHealth(50.f))});
    const FPicture Low = RenderPlay({RenderTestLevel("VignetteWall.json"), WriteScript(Folder, SetHealth(10.f))});
    EXPECT_LT(Low.BorderLuma(), Half.BorderLuma() * 0.95);
}

struct FLampCase
{
    const char* Name;
    /// Script steps for the play (inside a JSON array).
    const char* Steps;
    /// Bounds on how much brighter the centre is than with the lamp off, as a share of the
    /// unlit centre's luma (0 the same).
    double MinGain;
    double MaxGain;
};

class PlayerLampOnScreen : public testing::TestWithParam<FLampCase>
{
};

TEST_P(PlayerLampOnScreen, LightsTheDarkWallItPointsAt)
{
    const FLampCase& Case = GetParam();
    FTempFolder Folder("dusk-lamp");
    const FPicture Unlit = RenderPlay({RenderTestLevel("Wall.json"), WriteScript(Folder, "")});
    const FPicture Picture = RenderPlay({RenderTestLevel("Wall.json"), WriteScript(Folder, Case.Steps)});
    ASSERT_FALSE(Unlit.Rgba.empty());
    ASSERT_FALSE(Picture.Rgba.empty());
    ASSERT_GT(Unlit.CentreLuma(), 1.0) << "the unlit wall is dim, not black";
    const double Gain = Picture.CentreLuma() / Unlit.CentreLuma() - 1.0;
    EXPECT_GE(Gain, Case.MinGain);
    EXPECT_LE(Gain, Case.MaxGain);
}

// LightRem below the content's LampFadeCharge (15 s) dims the lamp in proportion.
INSTANTIATE_TEST_SUITE_P(
    Charge, PlayerLampOnScreen,
    testing::Values(FLampCase{"Lit", R"({"at": 0, "input": "Light", "pressed": true})", 3.0, 100.0},
                    FLampCase{"FadingAtLowCharge",
                              R"({"at": 0, "actor": "Player", "set": "LightRem", "value": 3}, {"at": 0, "input": "Light", "pressed": true})", 0.3,
                              2.5},
                    FLampCase{"ReleasedAgain", R"({"at": 0, "input": "Light", "pressed": true}, {"at": 0.2, "input": "Light", "pressed": false})",
                              -0.01, 0.01},
                    FLampCase{"ChargeSpent",
                              R"({"at": 0, "actor": "Player", "set": "LightRem", "value": 0}, {"at": 0, "input": "Light", "pressed": true})", -0.01,
                              0.01}),
    FCaseName());

TEST(PlayerLampOnScreen, ShinesWhereTheViewLooksNotAcrossThePicture)
{
    FTempFolder Folder("dusk-lamp");
    const FPicture Lit = RenderPlay({RenderTestLevel("Wall.json"), WriteScript(Folder, R"({"at": 0, "input": "Light", "pressed": true})")});
    ASSERT_FALSE(Lit.Rgba.empty());
    // A cone of 20 degrees half angle in a 90-degree view: the wall's edges stay dark.
    EXPECT_GT(Lit.CentreLuma(), 4.0 * Lit.MeanLuma(0.0, 0.0, 0.12, 1.0));
    EXPECT_GT(Lit.CentreLuma(), 4.0 * Lit.MeanLuma(0.88, 0.0, 1.0, 1.0));
}

// The lamp lights the dust in the air too: above the horizon of an open floor, where no
// surface is within its reach, its beam shows as haze inside its cone and nowhere else.
TEST(PlayerLampOnScreen, ItsBeamShowsInTheOpenAirInsideItsCone)
{
    FTempFolder Folder("dusk-lamp");
    const FPicture Unlit = RenderPlay({RenderTestLevel("OpenFloor.json"), WriteScript(Folder, "")});
    const FPicture Lit = RenderPlay({RenderTestLevel("OpenFloor.json"), WriteScript(Folder, R"({"at": 0, "input": "Light", "pressed": true})")});
    ASSERT_FALSE(Unlit.Rgba.empty());
    ASSERT_FALSE(Lit.Rgba.empty());
    // Rows from the top: the horizon is the middle row, the air above it.
    const double UnlitAir = Unlit.MeanLuma(0.45, 0.3, 0.55, 0.42), LitAir = Lit.MeanLuma(0.45, 0.3, 0.55, 0.42);
    EXPECT_LT(UnlitAir, 1.0) << "without the lamp the open air is black";
    EXPECT_GT(LitAir, 12.0) << "the beam shows where it reaches no surface";
    EXPECT_LT(LitAir, 120.0) << "as a haze, not a wall of light";
    EXPECT_LT(Lit.MeanLuma(0.0, 0.0, 0.15, 0.25), 1.0) << "outside the cone the air stays black";
    EXPECT_LT(Lit.MeanLuma(0.85, 0.0, 1.0, 0.25), 1.0);
}

struct FMonsterCase
{
    const char* Name;
    /// Script steps for the play (inside a JSON array).
    const char* Steps;
    bool bSeenAhead;
};

class MonsterOnScreen : public testing::TestWithParam<FMonsterCase>
{
};

TEST_P(MonsterOnScreen, AMonsterAheadShowsInTheCentre)
{
    const FMonsterCase& Case = GetParam();
    FTempFolder Folder("dusk-monster");
    const FPicture Empty = RenderPlay({RenderTestLevel("LitWall.json"), ""});
    const FPicture WithMonster = RenderPlay({RenderTestLevel("MonsterAhead.json"), WriteScript(Folder, Case.Steps)});
    ASSERT_FALSE(Empty.Rgba.empty());
    ASSERT_FALSE(WithMonster.Rgba.empty());
    // The same lit wall either way; a monster in front of it changes the middle of the picture
    // (its body and its glowing eyes) and nothing near the sides.
    const double Middle = std::abs(WithMonster.MeanLuma(0.4, 0.25, 0.6, 0.75) - Empty.MeanLuma(0.4, 0.25, 0.6, 0.75));
    const double Sides = std::abs(WithMonster.MeanLuma(0.0, 0.0, 0.2, 1.0) - Empty.MeanLuma(0.0, 0.0, 0.2, 1.0)) +
                         std::abs(WithMonster.MeanLuma(0.8, 0.0, 1.0, 1.0) - Empty.MeanLuma(0.8, 0.0, 1.0, 1.0));
    if (Case.bSeenAhead) EXPECT_GT(Middle, 12.0);
    else EXPECT_LT(Middle, 2.0);
    EXPECT_LT(Sides, 4.0);
}

INSTANTIATE_TEST_SUITE_P(Where, MonsterOnScreen,
                         testing::Values(FMonsterCase{"Ahead", "", true},
                                         FMonsterCase{"MovedBehindThePlayer", R"({"at": 0, "actor": "M0", "move": [-350, 0, 100]})", false}),
                         FCaseName());

struct FTurnCase
{
    const char* Name;
    /// Turn axis held for the first sixth of a second (10 frames).
    float Turn;
    /// Bounds on where the brightness sits across the picture (0 left, 1 right).
    double MinCentroid;
    double MaxCentroid;
};

class TurnOnScreen : public testing::TestWithParam<FTurnCase>
{
};

TEST_P(TurnOnScreen, TurningMovesTheLitPatchTheOtherWay)
{
    const FTurnCase& Case = GetParam();
    FTempFolder Folder("dusk-turn");
    const FString Steps = R"({"at": 0, "input": "Turn", "axis": )" + std::to_string(Case.Turn) + R"(}, {"at": 0.17, "input": "Turn", "axis": 0})";
    const FPicture Picture = RenderPlay({RenderTestLevel("LitWall.json"), WriteScript(Folder, Steps)});
    ASSERT_FALSE(Picture.Rgba.empty());
    EXPECT_GE(Picture.BrightnessCentroidX(), Case.MinCentroid);
    EXPECT_LE(Picture.BrightnessCentroidX(), Case.MaxCentroid);
}

// Turning right (a positive Turn) brings what was ahead to the left of the view.
INSTANTIATE_TEST_SUITE_P(Directions, TurnOnScreen,
                         testing::Values(FTurnCase{"Still", 0.f, 0.48, 0.52}, FTurnCase{"Right", 3.f, 0.0, 0.42},
                                         FTurnCase{"Left", -3.f, 0.58, 1.0}),
                         FCaseName());

struct FRoomCase
{
    const char* Name;
    /// Where the player stands, looking along +X.
    FVector Location;
};

class ShippedRooms : public testing::TestWithParam<FRoomCase>
{
};

TEST_P(ShippedRooms, EachRoomOfTheShippedLevelReadsWithoutThePlayersLamp)
{
    const FRoomCase& Case = GetParam();
    FTempFolder Folder("dusk-rooms");
    const FString Move = R"({"at": 0, "actor": "Player", "move": [)" + std::to_string(Case.Location.X) + ", " +
                         std::to_string(Case.Location.Y) + ", " + std::to_string(Case.Location.Z) + "]}";
    const FPicture Picture = RenderPlay({FString(DUSKWARD_SOURCE_DIR) + "/Content/Maps/Default.json", WriteScript(Folder, Move)});
    ASSERT_FALSE(Picture.Rgba.empty());
    // Dim, as the mood wants, but the walls and floor can be told apart from the dark.
    EXPECT_GT(Picture.MeanLuma(0, 0, 1, 1), 12.0);
}

INSTANTIATE_TEST_SUITE_P(Rooms, ShippedRooms,
                         testing::Values(FRoomCase{"Entrance", {300.f, 500.f, 100.f}}, FRoomCase{"Hall", {2600.f, 600.f, 100.f}},
                                         FRoomCase{"Refuge", {200.f, 2400.f, 100.f}}, FRoomCase{"Store", {2600.f, 2300.f, 100.f}}),
                         FCaseName());

TEST(PictureDeterminism, TwoPlaysOfTheSameLevelAndScriptDrawTheSamePicture)
{
    // The shipped level with its companion script, at a moment the lamp is lit and the
    // monsters are about.
    FPlayRequest Request{FString(DUSKWARD_SOURCE_DIR) + "/Content/Maps/Default.json",
                         FString(DUSKWARD_SOURCE_DIR) + "/Content/Maps/Default.script.json", 900, 320, 180};
    const FPicture First = RenderPlay(Request);
    const FPicture Second = RenderPlay(Request);
    ASSERT_FALSE(First.Rgba.empty());
    EXPECT_GT(First.MeanLuma(0, 0, 1, 1), 1.0) << "something is drawn";
    EXPECT_TRUE(First.Rgba == Second.Rgba);
}
} // namespace
