// What the content does to a monster: GetHurt and pain, DetectPlayer, the wander choice,
// and the debug description.
#include "Assets/PropertyJson.h"
#include "CoreUObject/PropertyAccess.h"
#include "Monster/AgroState.h"
#include "Monster/StateIds.h"
#include "Monster/WanderState.h"
#include "MonsterTestWorld.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

/// The shared fixture: two wander points, a run-away spot, the player and one monster.
class MonsterSenses : public FLinkedPointsMonsterTest
{
protected:
    // Fetches the monster's own wander state whichever state is current, so a test can read
    // PlayerDetected there after the monster has moved on to Agro.
    WanderState* Wander() const { return WanderOf(Monster); }
};

// --- GetHurt ------------------------------------------------------------------------------------

struct FHurtCase
{
    const char* Name;
    float StartPain;
    bool bStartFlag;
    // Seconds handed to GetHurt. A negative value is accepted and takes pain away.
    float DeltaSeconds;
    float ExpectedPain;
    bool bExpectedFlag;
};

class MonsterGetHurt : public MonsterSenses, public testing::WithParamInterface<FHurtCase>
{
};

TEST_P(MonsterGetHurt, PainAndItsFlag)
{
    const FHurtCase& Case = GetParam();
    // With a rate of 10 per second, each case can be worked out by hand: 6 pain plus 0.5 s x 10
    // gives 11, which is over the threshold of 10.
    Monster->PainPerSecond = 10.f;
    Monster->PainThreshold = 10.f;
    // Pain and the flag are set directly, not through earlier calls, so a case can start from any
    // history, such as 20 pain with the flag already up.
    Monster->Pain = Case.StartPain;
    Monster->PainOverThreshold = Case.bStartFlag;
    // Called as the content calls it: by name, with its parameter by name.
    TResult<FFunctionCall> Call = FFunctionCall::Prepare(Monster, "GetHurt");
    // Call is dereferenced on the next lines, so the test must stop here if no function of that
    // name was found.
    ASSERT_TRUE(Call);
    ASSERT_TRUE(Call->SetParam("deltaSeconds", Case.DeltaSeconds));
    Call->Invoke();
    EXPECT_FLOAT_EQ(Monster->Pain, Case.ExpectedPain);
    EXPECT_EQ(Monster->PainOverThreshold, Case.bExpectedFlag);
}

// Two rules stand out in these cases. The threshold itself is not over it: exactly 10 leaves the
// flag down, 10.1 raises it. And the flag stays up once raised: 20 pain less 15 leaves 5, below
// the threshold, with the flag still set.
INSTANTIATE_TEST_SUITE_P(Cases, MonsterGetHurt,
                         testing::Values(FHurtCase{"BelowTheThreshold", 0.f, false, 0.5f, 5.f, false},
                                         FHurtCase{"ExactlyOnTheThresholdIsNotOver", 0.f, false, 1.f, 10.f, false},
                                         FHurtCase{"JustAboveSetsTheFlag", 0.f, false, 1.01f, 10.1f, true},
                                         FHurtCase{"AddsToEarlierPain", 6.f, false, 0.5f, 11.f, true},
                                         FHurtCase{"NegativeTimeLowersPainButKeepsTheFlag", 20.f, true, -1.5f, 5.f, true},
                                         FHurtCase{"NoUpperLimit", 1.e6f, true, 100.f, 1.001e6f, true},
                                         FHurtCase{"NoLowerLimit", 0.f, false, -3.f, -30.f, false}),
                         FCaseName());

TEST_F(MonsterSenses, PainDoesNotDecayAndOnlyResetPainClearsIt)
{
    W.BeginPlay();
    Monster->GetHurt(2.f);
    // Five seconds cover many behaviour updates, so decay over time or a reset by Wander's updates
    // would show in the pain read next.
    W.World.Simulate(5.f);
    EXPECT_EQ(Monster->Pain, 20.f);
    EXPECT_TRUE(Monster->PainOverThreshold);
    EXPECT_EQ(StateName(Monster), "Wander") << "pain alone does nothing while wandering";
    // ResetPain has to clear both values, because lowering the pain alone leaves the flag up.
    Monster->ResetPain();
    EXPECT_EQ(Monster->Pain, 0.f);
    EXPECT_FALSE(Monster->PainOverThreshold);
}

TEST_F(MonsterSenses, PainIsReadOnlyToTheContent)
{
    EXPECT_TRUE(GetPropertyValueAs<float>(Monster, "Pain"));
    const UProperty* Pain = Monster->GetClass()->FindPropertyByName("Pain");
    ASSERT_TRUE(Pain);
    // Reading by name succeeds above, while each kind of writer is refused with a reason of its
    // own, so the two are checked separately.
    EXPECT_EQ(WhyNotWritable(*Pain, EPropertyWriter::Blueprint), "Pain is Blueprint read-only");
    EXPECT_EQ(WhyNotWritable(*Pain, EPropertyWriter::Instance), "Pain is not editable") << "nor can a level set it";
    EXPECT_FALSE(Monster->GetClass()->FindPropertyByName("FollowingPath")) << "internal fields are not reflected";
    EXPECT_FALSE(Monster->GetClass()->FindPropertyByName("Player"));
}

// --- DetectPlayer -------------------------------------------------------------------------------------

TEST_F(MonsterSenses, DetectPlayerBeforeStartOfPlayDoesNothing)
{
    TResult<FFunctionCall> Call = FFunctionCall::Prepare(Monster, "DetectPlayer");
    ASSERT_TRUE(Call);
    Call->Invoke();
    // The flag is checked at once, and again through the state after two updates, since a
    // detection kept elsewhere would only show after play starts.
    EXPECT_FALSE(Wander()->PlayerDetected);
    W.BeginPlay();
    W.StepBehaviourUpdates(Monster, 2);
    EXPECT_EQ(StateName(Monster), "Wander") << "nothing was remembered";
}

TEST_F(MonsterSenses, DetectPlayerByNameWhileWandering)
{
    W.BeginPlay();
    TResult<FFunctionCall> Call = FFunctionCall::Prepare(Monster, "DetectPlayer");
    ASSERT_TRUE(Call);
    Call->Invoke();
    EXPECT_TRUE(Wander()->PlayerDetected);
}

TEST_F(MonsterSenses, DetectPlayerDuringTheChaseDoesNothing)
{
    W.BeginPlay();
    Monster->DetectPlayer();
    // DetectPlayer only raises a flag on the wander state; the change to Agro happens at the next
    // behaviour update, so the chase has to be stepped to.
    W.StepToBehaviourUpdate(Monster);
    ASSERT_EQ(StateName(Monster), "Agro::Run to Player");
    Monster->DetectPlayer();
    // False here shows two things: the first detection's flag was cleared on the way out of
    // Wander, and the second call did not raise it again.
    EXPECT_FALSE(Wander()->PlayerDetected);
}

/// A state of its own class that calls itself "Wander": not a wander state.
class FLookalikeWander : public State
{
public:
    // Name, owner and machine match those of a real wander state, so only the class is left to
    // tell them apart.
    explicit FLookalikeWander(AMonster* InOwner) : State("Wander", InOwner, &InOwner->TopMachine) {}
    void Enter() override {}
    void Update() override {}
    void Exit() override {}
};

/// A wander state of a class derived from it: still a wander state.
class FDerivedWander : public WanderState
{
public:
    explicit FDerivedWander(AMonster* InOwner) : WanderState(InOwner, &InOwner->TopMachine) {}
};

struct FDetectionCase
{
    const char* Name;
    /// The top-level state: one of the monster's, by id, or (with -1) none.
    int32 StateId;
    // Whether PlayerDetected is expected to be set on the monster's own wander state after the
    // call.
    bool bTaken;
};

class MonsterDetection : public MonsterSenses, public testing::WithParamInterface<FDetectionCase>
{
};

TEST_P(MonsterDetection, OnlyTheWanderStateTakesIt)
{
    W.BeginPlay();
    // Current is assigned directly, so no Enter or Exit runs and Agro's sub-states can stand at
    // the top level too. The id -1 becomes a null state and never reaches GetState.
    Monster->TopMachine.Current = GetParam().StateId < 0 ? nullptr : Monster->GetState(GetParam().StateId);
    Monster->DetectPlayer();
    EXPECT_EQ(Wander()->PlayerDetected, GetParam().bTaken);
}

INSTANTIATE_TEST_SUITE_P(States, MonsterDetection,
                         testing::Values(FDetectionCase{"Wander", MonsterStateId::Wander, true},
                                         FDetectionCase{"Agro", MonsterStateId::Agro, false},
                                         FDetectionCase{"RunAway", MonsterStateId::RunAway, false},
                                         FDetectionCase{"RunToPlayer", MonsterStateId::RunToPlayer, false},
                                         FDetectionCase{"WaitToHitPlayer", MonsterStateId::WaitToHitPlayer, false},
                                         FDetectionCase{"HitPlayer", MonsterStateId::HitPlayer, false},
                                         FDetectionCase{"None", -1, false}),
                         FCaseName());

TEST_F(MonsterSenses, DetectPlayerTellsAWanderStateByItsClassNotItsName)
{
    W.BeginPlay();
    FLookalikeWander Lookalike(Monster);
    Monster->TopMachine.Current = &Lookalike;
    Monster->DetectPlayer();
    EXPECT_FALSE(Wander()->PlayerDetected) << "a state named Wander of another class takes nothing";

    FDerivedWander Derived(Monster);
    Monster->TopMachine.Current = &Derived;
    Monster->DetectPlayer();
    EXPECT_TRUE(Derived.PlayerDetected) << "a state derived from the wander state takes it";
    // Lookalike and Derived are locals of this test. Current must point back at a state the
    // monster owns before they are destroyed, or it would dangle while the fixture is torn down.
    Monster->TopMachine.Current = Wander();
}

// --- The wander choice ---------------------------------------------------------------------------------

TEST_F(MonsterSenses, WanderChoicesFromAFreshWorldFollowThePlatformsFirstDraws)
{
    // The world's stream starts at state 1: its first draws are 41, 18467, 6334, 26500 and
    // 19169. With n points the index is draw x n / 32768, truncated.
    struct FChoice
    {
        int32 Draw;
        int32 IndexOfSeven;
        int32 IndexOfTwo;
    };
    const FChoice Choices[] = {
        {41, 0, 0},    // 0.0088 and 0.0025
        {18467, 3, 1}, // 3.945 and 1.127
        {6334, 1, 0},  // 1.353 and 0.387
        {26500, 5, 1}, // 5.661 and 1.617
        {19169, 4, 1}, // 4.095 and 1.170
    };
    TArray<ANavPoint*> Row;
    // Each point has its own location, from X = -300 to X = -2100, so the goal of a route
    // identifies the index that was chosen.
    for (int32 Index = 0; Index < 7; ++Index) Row.Add(W.AddPoint(FVector(-300.f * (Index + 1), -500.f, 50.f)));
    // Each point is linked straight to A, so the planner can find a route to whichever one is
    // drawn.
    for (int32 Index = 0; Index < 7; ++Index) FMonsterTestWorld::Chain({A, Row[Index]});
    for (int32 Count : {7, 2})
    {
        SCOPED_TRACE(Count);
        // The pass with seven points uses up five draws. Seeding again makes the pass with two
        // points meet the same draws from the start, in the order of the table.
        W.World->GetRuntimeRand().Seed(FRuntimeRand::UnseededState);
        Monster->WanderPoints.Empty();
        for (int32 Index = 0; Index < Count; ++Index) Monster->WanderPoints.Add(Row[Index]);
        for (const FChoice& Choice : Choices)
        {
            SCOPED_TRACE(Choice.Draw);
            Monster->ChooseWanderTarget();
            const int32 Expected = Count == 7 ? Choice.IndexOfSeven : Choice.IndexOfTwo;
            ASSERT_EQ(Monster->RemainingPath.Num(), 1);
            EXPECT_EQ(Monster->RemainingPath[0], Row[Expected]->GetActorLocation());
            EXPECT_EQ(Monster->MoveInputScale, Monster->WalkSpeed);
        }
    }
}

TEST_F(MonsterSenses, OneWanderPointIsChosenWhateverTheDraw)
{
    Monster->WanderPoints.Empty();
    // With one entry the index is draw / 32768, which stays below 1 even for the largest draw,
    // 32767, and so truncates to 0.
    Monster->WanderPoints.Add(C);
    for (uint32 Seed : {0u, 1u, 0x7FFF0000u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(Seed);
        W.World->GetRuntimeRand().Seed(Seed);
        Monster->ChooseWanderTarget();
        ASSERT_FALSE(Monster->RemainingPath.empty());
        EXPECT_EQ(Monster->RemainingPath[0], C->GetActorLocation());
    }
}

TEST_F(MonsterSenses, TheWanderIndexIsRoundedAsA32BitFloatProduct)
{
    // With 545 entries and the draw 32287, the exact index 32287 x 545 / 32768 is
    // 536.99997, which a 32-bit product rounds up to 537; integer or double arithmetic
    // gives 536. Entries up to 536 name C, the rest B, so the route's goal tells them apart.
    constexpr int32 Count = 545;
    constexpr int32 Draw = 32287;
    constexpr int32 FloatIndex = 537;
    // The exact product is 17596415, one short of 537 x 32768 = 17596416. Above 2^24 a 32-bit
    // float holds only even whole numbers, so this odd product is a tie and rounds to 17596416,
    // which divides to exactly 537.
    static_assert(int64{Draw} * Count / 32768 == FloatIndex - 1);
    // A state whose next draw is 32287: any seed that the generator's step takes to a
    // state with those fifteen bits.
    uint32 Seed = 0;
    // The search has no upper bound and relies on some seed producing this draw. It tries seeds on
    // a separate generator, so the world's own stream is not advanced.
    for (;; ++Seed)
    {
        FRuntimeRand Probe;
        Probe.Seed(Seed);
        if (Probe.Rand() == Draw) break;
    }

    Monster->WanderPoints.Empty();
    for (int32 Index = 0; Index < Count; ++Index) Monster->WanderPoints.Add(Index < FloatIndex ? C : B);
    W.World->GetRuntimeRand().Seed(Seed);
    Monster->ChooseWanderTarget();
    ASSERT_FALSE(Monster->RemainingPath.empty());
    EXPECT_EQ(Monster->RemainingPath[0], B->GetActorLocation()) << "index 537, not 536";
}

TEST_F(MonsterSenses, AnEmptyWanderEntryGivesNoRouteAndWanderTriesAgain)
{
    Monster->WanderPoints.Empty();
    // The empty entry sits at index 0. A fresh stream's draws pick 0, 1, 0, 1, 1 from two entries,
    // so both branches below are met within the six updates.
    Monster->WanderPoints.Add(nullptr);
    Monster->WanderPoints.Add(B);
    W.BeginPlay();
    for (int32 Update = 0; Update < 6; ++Update)
    {
        W.StepToBehaviourUpdate(Monster);
        EXPECT_EQ(StateName(Monster), "Wander");
        // Whichever entry was drawn: a route to B, or none at all from the empty entry.
        if (Monster->FollowingPath)
        {
            EXPECT_EQ(Monster->CurrentWaypoint, B->GetActorLocation());
        }
        else
        {
            EXPECT_TRUE(Monster->RemainingPath.empty());
        }
        // Ends the route to B so that the next update has to choose again; a monster still walking
        // would keep its route and draw nothing.
        Monster->StopMoving();
    }
    TArray<FString> Problems;
    Monster->CheckForErrors(Problems);
    ASSERT_EQ(Problems.Num(), 1);
    EXPECT_NE(Problems[0].find("WanderPoints[0] is empty"), FString::npos) << Problems[0];
}

// --- Debug description ---------------------------------------------------------------------------------

TEST_F(MonsterSenses, TheDebugDescriptionNamesTheFullStateAndTheRoute)
{
    W.BeginPlay();
    Monster->DetectPlayer();
    W.StepBehaviourUpdates(Monster, 2);
    // A quarter second at 10 per second adds 2.5 pain, too little to raise the flag, so the state
    // stays in the chase.
    Monster->GetHurt(0.25f);
    FDebugDescription Description;
    Monster->GetDebugDescription(Description);
    TMap<FString, FDebugValue> ByKey;
    // The map loses the order of the entries, so the keys are also kept in a list to check the
    // order in which they are described.
    TArray<FString> Keys;
    for (const auto& [Key, Value] : Description)
    {
        ByKey.Add(Key, Value);
        Keys.Add(Key);
    }
    EXPECT_EQ(Keys, (TArray<FString>{"state", "Pain", "PainOverThreshold", "FollowingPath", "CurrentWaypoint", "RemainingPath"}));
    // std::get throws if the variant holds another type, so these lines check the type of each
    // value as well as its content.
    EXPECT_EQ(std::get<FString>(ByKey.at("state")), "Agro::Run to Player");
    EXPECT_EQ(std::get<float>(ByKey.at("Pain")), 2.5f);
    EXPECT_EQ(std::get<bool>(ByKey.at("PainOverThreshold")), false);
    EXPECT_EQ(std::get<bool>(ByKey.at("FollowingPath")), Monster->FollowingPath);
    EXPECT_EQ(std::get<FVector>(ByKey.at("CurrentWaypoint")), Monster->CurrentWaypoint);
    EXPECT_EQ(std::get<TArray<FVector>>(ByKey.at("RemainingPath")), Monster->RemainingPath);
}

TEST_F(MonsterSenses, TheDebugStateFollowsEveryChangeOfTheCurrentStates)
{
    // The states are set directly, one level at a time, so that each change of the chain of
    // current states (top level, Agro's sub-state, none) is met on its own; the one value is
    // filled again each time, as a tool that watches every frame does.
    auto* Agro = static_cast<AgroState*>(Monster->GetState(MonsterStateId::Agro));
    State* Run = Monster->GetState(MonsterStateId::RunToPlayer);
    State* Wait = Monster->GetState(MonsterStateId::WaitToHitPlayer);
    // Some steps leave a sub-state set while the top state is Wander, RunAway or null, and one
    // repeats the step before it, so stale sub-states and unchanged states are both covered.
    const struct
    {
        State* Top;
        State* Sub;
    } Steps[] = {{nullptr, nullptr}, {Wander(), nullptr}, {Agro, Run},  {Agro, Wait},   {Agro, nullptr}, {Agro, Run},
                 {Wander(), Run},    {nullptr, Run},      {Agro, Run},  {Agro, Run},    {Monster->GetState(MonsterStateId::RunAway), Run}};
    // Starts as a number, so the first named step has to change the type of the value and not just
    // refill a string.
    FDebugValue Watched = 7;
    for (const auto& Step : Steps)
    {
        Monster->TopMachine.Current = Step.Top;
        Agro->SubMachine.Current = Step.Sub;
        const bool bNamed = Monster->GetDebugState(Watched);
        const FString Expected = Monster->GetBehaviourStateName();
        EXPECT_EQ(bNamed, Step.Top != nullptr) << Expected;
        // Without a top state GetDebugState returns false, and what is left in Watched is not
        // examined.
        if (!bNamed) continue;
        ASSERT_TRUE(std::holds_alternative<FString>(Watched)) << Expected;
        EXPECT_EQ(std::get<FString>(Watched), Expected);
        // A new value has nothing left over from earlier steps. If refilling kept part of a longer
        // name, as when "Agro::Wait to Hit Player" gives way to a shorter one, the two would
        // differ.
        FDebugValue Fresh;
        ASSERT_TRUE(Monster->GetDebugState(Fresh));
        EXPECT_EQ(Fresh, Watched) << "a fresh value and a refilled one agree";
    }
}
} // namespace
