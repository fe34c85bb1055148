// The safe-zone graphs (PlayerSafeZone, MonsterSafeZone) in Levels/Content/Volumes.json: two
// overlapping safe zones (West x 700..1300, East x 1200..1800), a plain trigger box and a
// monster standing in the East zone; a third zone, "Refuge", is one by its tag alone.
#include "ContentGraphSession.h"
#include "Support/CaseName.h"

namespace
{
using DuskTests::PrintTo;

struct FStartCase
{
    const char* Name;
    FVector Location;
    bool bSafe;
};

class PlayerSafeZoneAtStart : public testing::TestWithParam<FStartCase>
{
};

TEST_P(PlayerSafeZoneAtStart, FollowsTheActualOverlapNotTheClassDefault)
{
    FContentGraphSession S("Volumes");
    ASSERT_TRUE(S.IsReady());
    FContentGraphSession::Place(S.Player(), GetParam().Location);
    S.Start();
    EXPECT_EQ(FContentGraphSession::GetBool(S.Player(), "IsInSafeZone"), GetParam().bSafe) << "at start of play";
    S.Step(2);
    EXPECT_EQ(FContentGraphSession::GetBool(S.Player(), "IsInSafeZone"), GetParam().bSafe) << "after the first overlap passes";
}

INSTANTIATE_TEST_SUITE_P(Places, PlayerSafeZoneAtStart,
                         testing::Values(FStartCase{"OutsideEveryVolume", {0.f, 0.f, 100.f}, false},
                                         FStartCase{"InsideOneZone", {1000.f, 0.f, 100.f}, true},
                                         FStartCase{"WhereTwoZonesOverlap", {1250.f, 0.f, 100.f}, true},
                                         FStartCase{"InAPlainTriggerBox", {-1000.f, 0.f, 100.f}, false},
                                         FStartCase{"InAZoneKnownByItsTag", {-1000.f, -1500.f, 100.f}, true},
                                         FStartCase{"JustOutsideTheEdge", {650.f, 0.f, 100.f}, false}),
                         FCaseName());

TEST(PlayerSafeZone, EnteringAndLeavingZonesSetsAndClearsTheFlag)
{
    FContentGraphSession S("Volumes");
    ASSERT_TRUE(S.IsReady());
    S.Start();
    const struct
    {
        FVector Location;
        bool bSafe;
    } Walk[] = {
        {{1000.f, 0.f, 90.f}, true},  // into West
        {{1250.f, 0.f, 90.f}, true},  // into East as well
        {{1600.f, 0.f, 90.f}, true},  // out of West, still in East
        {{2500.f, 0.f, 90.f}, false}, // out of both
        {{1600.f, 0.f, 90.f}, true},  // back into East alone
        {{-1000.f, 0.f, 90.f}, false}, // a trigger box that is no safe zone
    };
    for (const auto& Step : Walk)
    {
        FContentGraphSession::Place(S.Player(), Step.Location);
        S.Step();
        EXPECT_EQ(FContentGraphSession::GetBool(S.Player(), "IsInSafeZone"), Step.bSafe) << Step.Location.X;
    }
}

TEST(PlayerSafeZone, BetweenEntriesAndExitsAScriptMaySetTheFlag)
{
    FContentGraphSession S("Volumes");
    ASSERT_TRUE(S.IsReady());
    S.Start();
    S.Step();
    FContentGraphSession::Set(S.Player(), "IsInSafeZone", true);
    S.Step(10);
    EXPECT_TRUE(FContentGraphSession::GetBool(S.Player(), "IsInSafeZone")) << "no zone was entered or left";
    FContentGraphSession::Place(S.Player(), {1000.f, 0.f, 90.f});
    S.Step();
    FContentGraphSession::Place(S.Player(), {0.f, 0.f, 90.f});
    S.Step();
    EXPECT_FALSE(FContentGraphSession::GetBool(S.Player(), "IsInSafeZone")) << "leaving the zone clears it";
}

TEST(MonsterSafeZone, KeepsInSafeZoneFromStartOfPlayOn)
{
    for (const auto& [Location, bSafe] : {std::pair{FVector(1500.f, 0.f, 100.f), true}, std::pair{FVector(3000.f, 0.f, 100.f), false}})
    {
        FContentGraphSession S("Volumes");
        ASSERT_TRUE(S.IsReady());
        // The monster's only wander point goes with it, so it stays where it is put.
        FContentGraphSession::Place(S.Find("Lair"), Location);
        FContentGraphSession::Place(S.Find("M0"), Location);
        S.Start();
        EXPECT_EQ(FContentGraphSession::GetBool(S.Find("M0"), "InSafeZone"), bSafe) << Location.X;
        S.Step(5);
        EXPECT_EQ(FContentGraphSession::GetBool(S.Find("M0"), "InSafeZone"), bSafe) << Location.X;
        FContentGraphSession::Place(S.Find("M0"), bSafe ? FVector(3000.f, 0.f, 90.f) : FVector(1500.f, 0.f, 90.f));
        FContentGraphSession::Place(S.Find("Lair"), bSafe ? FVector(3000.f, 0.f, 90.f) : FVector(1500.f, 0.f, 90.f));
        S.Step();
        EXPECT_EQ(FContentGraphSession::GetBool(S.Find("M0"), "InSafeZone"), !bSafe) << "after moving from " << Location.X;
    }
}
} // namespace
