// The monster's senses (MonsterSight, MonsterContact, MonsterLightPain) in
// Levels/Content/Senses.json: the monster M0 stands at its only wander point, facing +X,
// and a wall "Screen" (x 600, y 400..800) hides some places from the origin.
// Levels/Content/Overrides.json is the same open floor without the wall, its monster and
// player overriding the Blueprints' numbers (sight, reach, light), so each graph must read
// them from the actor rather than assume the Blueprint's.
#include "ContentGraphSession.h"
#include "Runtime/GameFramework/Character.h"
#include "Runtime/GameFramework/Pawn.h"
#include "Support/CaseName.h"

namespace
{
using DuskTests::PrintTo;

using S_ = FContentGraphSession;

/// The session with the monster (and its wander point, so it stays) at MonsterAt, the
/// player at PlayerAt looking along Yaw.
void PlaceBoth(S_& S, const FVector& MonsterAt, const FVector& PlayerAt, float Yaw)
{
    S_::Place(S.Find("Lair"), MonsterAt);
    S_::Place(S.Find("M0"), MonsterAt);
    S_::Place(S.Player(), PlayerAt, Yaw);
    S.Aim(Yaw);
}

// --- Sight --------------------------------------------------------------------------------

struct FSightCase
{
    const char* Name;
    FVector Player;
    bool bNoticed;
    const char* Level = "Senses";
};

class MonsterSight : public testing::TestWithParam<FSightCase>
{
};

TEST_P(MonsterSight, NoticesAPlayerInItsViewConeWithinReachAndInTheOpen)
{
    S_ S(GetParam().Level);
    ASSERT_TRUE(S.IsReady());
    PlaceBoth(S, {0.f, 0.f, 100.f}, GetParam().Player, 180.f);
    S.Start();
    S.Step(21);
    EXPECT_EQ(S_::StateOf(S.Find("M0")), GetParam().bNoticed ? "Agro::Run to Player" : "Wander");
}

// SightRadius 1500, SightAngle 60 on the monster Blueprint; 600 and 20 in Overrides.
INSTANTIATE_TEST_SUITE_P(Places, MonsterSight,
                         testing::Values(FSightCase{"Ahead", {1000.f, 0.f, 100.f}, true},
                                         FSightCase{"AheadNearTheRadius", {1450.f, 0.f, 100.f}, true},
                                         FSightCase{"BeyondTheRadius", {1600.f, 0.f, 100.f}, false},
                                         FSightCase{"InsideTheCone", {800.f, -700.f, 100.f}, true},
                                         FSightCase{"OutsideTheCone", {300.f, 800.f, 100.f}, false},
                                         FSightCase{"Behind", {-500.f, 0.f, 100.f}, false},
                                         FSightCase{"BehindAWall", {1000.f, 1000.f, 100.f}, false},
                                         FSightCase{"WithinAShorterSight", {500.f, 0.f, 100.f}, true, "Overrides"},
                                         FSightCase{"BeyondAShorterSight", {800.f, 0.f, 100.f}, false, "Overrides"},
                                         FSightCase{"WideOfANarrowerCone", {500.f, 250.f, 100.f}, false, "Overrides"},
                                         FSightCase{"WithinTheDefaultCone", {500.f, 250.f, 100.f}, true}),
                         FCaseName());

// --- Contact ------------------------------------------------------------------------------

struct FContactCase
{
    const char* Name;
    FVector Player;
    bool bContact;
    const char* Level = "Senses";
};

class MonsterContact : public testing::TestWithParam<FContactCase>
{
};

TEST_P(MonsterContact, KeepsIsIntersectingWithPlayerWhileTheCapsulesMeet)
{
    S_ S(GetParam().Level);
    ASSERT_TRUE(S.IsReady());
    // Behind the monster, out of its sight, so it stays where it is.
    PlaceBoth(S, {0.f, 0.f, 100.f}, GetParam().Player, 0.f);
    S.Start();
    EXPECT_EQ(S_::GetBool(S.Find("M0"), "IsIntersectingWithPlayer"), GetParam().bContact) << "at start of play";
    S.Step(10);
    EXPECT_EQ(S_::GetBool(S.Find("M0"), "IsIntersectingWithPlayer"), GetParam().bContact);
    EXPECT_EQ(S_::StateOf(S.Find("M0")), "Wander");

    S_::Place(S.Player(), GetParam().bContact ? FVector(-400.f, 0.f, 90.f) : FVector(-80.f, 0.f, 90.f));
    S.Step();
    EXPECT_EQ(S_::GetBool(S.Find("M0"), "IsIntersectingWithPlayer"), !GetParam().bContact) << "after the player moved";
}

// Both capsules have radius 34 and half height 88; ContactMargin is 16 (40 in Overrides):
// contact up to 84 (108) units apart, and while the capsules overlap in height.
INSTANTIATE_TEST_SUITE_P(Distances, MonsterContact,
                         testing::Values(FContactCase{"Touching", {-70.f, 0.f, 100.f}, true},
                                         FContactCase{"WithinReach", {-83.f, 0.f, 100.f}, true},
                                         FContactCase{"BesideWithinReach", {-20.f, -80.f, 100.f}, true},
                                         FContactCase{"JustOutOfReach", {-86.f, 0.f, 100.f}, false},
                                         FContactCase{"FarAway", {-1000.f, 0.f, 100.f}, false},
                                         FContactCase{"AboveItsHead", {-20.f, 0.f, 400.f}, false},
                                         FContactCase{"WithinAWiderReach", {-100.f, 0.f, 100.f}, true, "Overrides"},
                                         FContactCase{"BeyondAWiderReach", {-112.f, 0.f, 100.f}, false, "Overrides"}),
                         FCaseName());

// --- The player's light ---------------------------------------------------------------------

struct FLightCase
{
    const char* Name;
    FVector Monster;
    float Yaw;
    bool bFiring;
    bool bHurt;
    const char* Level = "Senses";
    int32 FramesPerSecond = 60;
};

class MonsterLightPain : public testing::TestWithParam<FLightCase>
{
};

TEST_P(MonsterLightPain, GetsHurtEveryFrameItStandsInTheLight)
{
    S_ S(GetParam().Level, 60.0, {}, GetParam().FramesPerSecond);
    ASSERT_TRUE(S.IsReady());
    // The monster faces away from the player (+X), so it does not notice the player.
    PlaceBoth(S, GetParam().Monster, {0.f, 0.f, 100.f}, GetParam().Yaw);
    S_::Set(S.Player(), "Firing", GetParam().bFiring);
    S.Start();
    S.Step(30);
    // PainPerSecond 1: one unit of pain per second of light, whatever the frame rate.
    EXPECT_NEAR(S_::GetFloat(S.Find("M0"), "Pain"), GetParam().bHurt ? 30.f / float(GetParam().FramesPerSecond) : 0.f, 1e-4f);
    EXPECT_EQ(S_::StateOf(S.Find("M0")), "Wander");
}

// LightRange 1000, LightConeAngle 20 on the character Blueprint; 400 and 5 in Overrides.
INSTANTIATE_TEST_SUITE_P(Places, MonsterLightPain,
                         testing::Values(FLightCase{"Lit", {600.f, 0.f, 100.f}, 0.f, true, true},
                                         FLightCase{"LightOff", {600.f, 0.f, 100.f}, 0.f, false, false},
                                         FLightCase{"CloseUp", {80.f, 0.f, 100.f}, 0.f, true, true},
                                         FLightCase{"BeyondTheRange", {1100.f, 0.f, 100.f}, 0.f, true, false},
                                         FLightCase{"InsideTheCone", {580.f, 155.f, 100.f}, 0.f, true, true},
                                         FLightCase{"OutsideTheCone", {544.f, 254.f, 100.f}, 0.f, true, false},
                                         FLightCase{"BehindAWall", {650.f, 650.f, 100.f}, 45.f, true, false},
                                         FLightCase{"LitAtThirtyFramesPerSecond", {600.f, 0.f, 100.f}, 0.f, true, true, "Senses", 30},
                                         FLightCase{"WithinTheDefaultCone", {300.f, 60.f, 100.f}, 0.f, true, true},
                                         FLightCase{"WithinAShorterRange", {300.f, 0.f, 100.f}, 0.f, true, true, "Overrides"},
                                         FLightCase{"BeyondAShorterRange", {600.f, 0.f, 100.f}, 0.f, true, false, "Overrides"},
                                         FLightCase{"WideOfANarrowerCone", {300.f, 60.f, 100.f}, 0.f, true, false, "Overrides"}),
                         FCaseName());

// --- A player without the character Blueprint ------------------------------------------------

TEST(MonsterGraphs, APlayerWithoutLightVariablesHurtsNothingAndIsReportedOnce)
{
    FLogCapture Log;
    FContentGraphSession S("NativePlayer");
    ASSERT_TRUE(S.IsReady());
    S.Aim(0.f);
    S.Start();
    S.Step(30);
    EXPECT_EQ(S_::GetFloat(S.Find("M0"), "Pain"), 0.f);
    EXPECT_EQ(Log.Count("content graph MonsterLightPain on M0: the player's light cannot be seen: "), 1) << Log.Text;
    EXPECT_TRUE(S_::GetBool(S.Player(), "Firing")) << "no graph of the plain character touches it";
}
// --- Whose player: the graphs ask for the player of their own world every frame ---------------

/// A new pawn of Class at Location in the session's world, possessed by player 0's controller.
APawn* PossessNew(S_& S, UClass* Class, const FVector& Location)
{
    auto* Pawn = S.World().SpawnActor<APawn>(Class, Location, FRotator::ZeroRotator);
    if (Pawn) S.Controller()->Possess(Pawn);
    return Pawn;
}

TEST(MonsterGraphs, FollowThePawnPlayerZeroPossessesFromFrameToFrame)
{
    S_ S("Senses");
    ASSERT_TRUE(S.IsReady());
    // The first player touches the monster from behind (out of its sight).
    PlaceBoth(S, {0.f, 0.f, 100.f}, {-70.f, 0.f, 100.f}, 0.f);
    S.Start();
    S.Step(2);
    AActor* Monster = S.Find("M0");
    ASSERT_TRUE(S_::GetBool(Monster, "IsIntersectingWithPlayer"));

    // Another character is possessed far away while the first one still stands there.
    UClass* CharacterClass = S.Player()->GetClass();
    APawn* Second = PossessNew(S, CharacterClass, {-1000.f, 0.f, 100.f});
    ASSERT_NE(Second, nullptr);
    S.Step();
    EXPECT_FALSE(S_::GetBool(Monster, "IsIntersectingWithPlayer")) << "the first character is no longer the player";

    // A pawn that is not a character is no player character: the light graph does not look
    // for its lamp (and report that it has none).
    {
        FLogCapture Log;
        PossessNew(S, APawn::StaticClass(), {1000.f, 0.f, 100.f});
        S.Step(21);
        EXPECT_EQ(Log.Count("the player's light cannot be seen"), 0) << Log.Text;
        EXPECT_EQ(S_::StateOf(Monster), "Wander");
    }

    // The second character again, now touching; then it is destroyed and a third one,
    // possessed in view ahead of the monster, is noticed.
    S.Controller()->Possess(Second);
    S_::Place(Second, {-80.f, 20.f, 100.f});
    S.Step();
    EXPECT_TRUE(S_::GetBool(Monster, "IsIntersectingWithPlayer"));
    Second->Destroy();
    S.Step();
    EXPECT_FALSE(S_::GetBool(Monster, "IsIntersectingWithPlayer")) << "the player was destroyed";
    ASSERT_NE(PossessNew(S, CharacterClass, {1000.f, 0.f, 100.f}), nullptr);
    S.Step(21);
    EXPECT_EQ(S_::StateOf(Monster), "Agro::Run to Player");
}

/// Starts the session with the player 600 units from the monster, which faces away, and
/// its lamp lit on the monster for half a second; the monster's pain after that.
float LightTheMonster(S_& S)
{
    PlaceBoth(S, {600.f, 0.f, 100.f}, {0.f, 0.f, 100.f}, 0.f);
    S_::Set(S.Player(), "Firing", true);
    S.Start();
    S.Step(30);
    return S_::GetFloat(S.Find("M0"), "Pain");
}

TEST(MonsterGraphs, TheLightIsBlockedByTheCharacterThatWasThePlayerBefore)
{
    S_ S("Senses");
    ASSERT_TRUE(S.IsReady());
    const float PainWhileLit = LightTheMonster(S);
    ASSERT_GT(PainWhileLit, 0.f);
    AActor* Monster = S.Find("M0");

    // A second character behind the first takes over the lamp: the first, now just a
    // character in the way, stands between its light and the monster.
    APawn* Second = PossessNew(S, S.Player()->GetClass(), {-300.f, 0.f, 100.f});
    ASSERT_NE(Second, nullptr);
    S.Aim(0.f);
    S_::Set(Second, "Firing", true);
    S.Step(30);
    EXPECT_EQ(S_::GetFloat(Monster, "Pain"), PainWhileLit) << "the line from the new player's lamp leaves out only it and the monster";
}

TEST(MonsterGraphs, TheLightIsThatOfAPlayerMadeAfterTheFirstWasFreed)
{
    S_ S("Senses");
    ASSERT_TRUE(S.IsReady());
    const float PainWhileLit = LightTheMonster(S);
    ASSERT_GT(PainWhileLit, 0.f);
    AActor* Monster = S.Find("M0");

    // The player is destroyed and freed; one of the same class (quite possibly in the freed
    // one's memory) takes its place, its lamp lit but turned away: its own camera decides.
    UClass* CharacterClass = S.Player()->GetClass();
    S.Player()->Destroy();
    S.Step();
    APawn* Next = PossessNew(S, CharacterClass, {0.f, 0.f, 100.f});
    ASSERT_NE(Next, nullptr);
    S_::Set(Next, "Firing", true);
    S.Aim(180.f);
    S.Step(30);
    EXPECT_EQ(S_::GetFloat(Monster, "Pain"), PainWhileLit) << "the new player's light points away";
    S.Aim(0.f);
    S.Step(30);
    EXPECT_GT(S_::GetFloat(Monster, "Pain"), PainWhileLit) << "and now at the monster";

    // A character without the light's variables in its place is reported, and hurts nothing.
    FLogCapture Log;
    Next->Destroy();
    S.Step();
    const float PainBefore = S_::GetFloat(Monster, "Pain");
    ASSERT_NE(PossessNew(S, ACharacter::StaticClass(), {0.f, 0.f, 100.f}), nullptr);
    S.Step(30);
    EXPECT_EQ(S_::GetFloat(Monster, "Pain"), PainBefore);
    EXPECT_EQ(Log.Count("content graph MonsterLightPain on M0: the player's light cannot be seen: "), 1) << Log.Text;
}

TEST(MonsterGraphs, InTwoWorldsEachMonsterSensesThePlayerOfItsOwn)
{
    // Two levels at once, stepped in turn: one player touches its monster, the other stands
    // ahead of its monster in plain view.
    S_ Near("Senses");
    S_ Seen("Senses");
    ASSERT_TRUE(Near.IsReady() && Seen.IsReady());
    PlaceBoth(Near, {0.f, 0.f, 100.f}, {-70.f, 0.f, 100.f}, 0.f);
    PlaceBoth(Seen, {0.f, 0.f, 100.f}, {1000.f, 0.f, 100.f}, 180.f);
    Near.Start();
    Seen.Start();
    for (int32 Frame = 0; Frame < 21; ++Frame)
    {
        Near.Step();
        Seen.Step();
    }
    EXPECT_TRUE(S_::GetBool(Near.Find("M0"), "IsIntersectingWithPlayer"));
    EXPECT_FALSE(S_::GetBool(Seen.Find("M0"), "IsIntersectingWithPlayer"));
    EXPECT_EQ(S_::StateOf(Near.Find("M0")), "Wander") << "its player stands behind it";
    EXPECT_EQ(S_::StateOf(Seen.Find("M0")), "Agro::Run to Player");
}
} // namespace
