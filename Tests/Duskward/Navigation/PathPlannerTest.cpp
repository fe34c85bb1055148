// The path planner on small hand-built levels: attaching start and goal to the nearest
// points, the A* tie rules, the goal test, rebuilding and smoothing the route, the trace's
// ignore list, and points that are missing, untagged, late or destroyed.
#include "CoreUObject/Field.h"
#include "CoreUObject/PropertyAccess.h"
#include "Navigation/NavPoint.h"
#include "Navigation/PathPlanner.h"
#include "Runtime/GameFramework/Character.h"
#include "Runtime/GameFramework/PlayerController.h"
#include "Support/CaseName.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

using FPath = TArray<FVector>;

// Each case builds a small graph with Point and Link, then asks one planner that is spawned on
// first use, so later searches in a case meet whatever that planner remembered. Routes are written
// goal first: the goal, the point it attached to, the points between, the start's point, then the
// start. A route over n points therefore has n + 2 entries, index 1 is the goal's point and the
// last but one is the start's.
class PathPlannerTest : public testing::Test
{
protected:
    // The order of these calls is the world order that decides ties between equally near points,
    // so reordering them in a case can change its expected route.
    ANavPoint* Point(const FVector& Location) { return World.Spawn<ANavPoint>(Location); }
    // Replaces the whole list of outgoing links and leaves the target points alone, so the link
    // can be walked from From to To but not back.
    static void Link(ANavPoint* From, std::initializer_list<ANavPoint*> To) { From->Neighbors = To; }
    static void LinkBothWays(ANavPoint* A, ANavPoint* B)
    {
        A->Neighbors.Add(B);
        B->Neighbors.Add(A);
    }
    // Spawning the planner collects nothing; that waits for the first search. A case may therefore
    // call this before or after placing its points.
    APathPlanner* Planner()
    {
        if (!PlannerActor) PlannerActor = World.Spawn<APathPlanner>();
        return PlannerActor;
    }
    // A planner takes its picture of the links on its first search and takes it again only
    // when it hears of a change; Link writes the field natively and tells no one, so a
    // case that relinks asks a new planner.
    void UseNewPlanner() { PlannerActor = nullptr; }
    // The route before smoothing, which shows the points the search went through even where the
    // line from goal to start is clear.
    FPath Raw(const FVector& Start, const FVector& Goal) { return Planner()->FindUnsmoothedPath(Start, Goal); }
    FPath Smoothed(const FVector& Start, const FVector& Goal, AActor* Requester = nullptr)
    {
        return Planner()->FindPath(Requester, Start, Goal);
    }

    FTestWorld World;
    APathPlanner* PlannerActor = nullptr;
};

TEST(PathPlannerClass, NeverTicks)
{
    UClass* Class = APathPlanner::StaticClass();
    EXPECT_FALSE(static_cast<AActor*>(Class->GetDefaultObject())->PrimaryActorTick.bCanEverTick);
}

TEST_F(PathPlannerTest, ARouteRunsFromGoalToStartThroughTheLinkedPoints)
{
    ANavPoint* A = Point({0, 0, 0});
    ANavPoint* B = Point({500, 0, 0});
    ANavPoint* C = Point({500, 500, 0});
    Link(A, {B});
    Link(B, {C});
    const FVector Start(-20, 10, 0), Goal(520, 530, 0);
    // Start lies about 22 units from A and Goal about 36 from C, so those are the ends. The given
    // positions themselves stay in the route, outside the two points.
    EXPECT_EQ(Raw(Start, Goal), (FPath{Goal, C->GetActorLocation(), B->GetActorLocation(), A->GetActorLocation(), Start}));
    EXPECT_EQ(Planner()->GetNavPoints(), (TArray<ANavPoint*>{A, B, C})) << "collected on the first search, in world order";
}

TEST_F(PathPlannerTest, StartAndGoalAtOnePoint)
{
    ANavPoint* Only = Point({100, 0, 0});
    const FVector Start(0, 0, 0), Goal(200, 0, 0);
    // Only is 100 units from both ends. When start and goal attach to the same point, it appears
    // once, which gives three entries instead of four.
    EXPECT_EQ(Raw(Start, Goal), (FPath{Goal, Only->GetActorLocation(), Start}));
    EXPECT_EQ(Smoothed(Start, Goal), (FPath{Goal, Start})) << "nothing blocks the trace from goal to start";
    // The wall covers x from 145 to 155. It blocks the trace from goal to start, which would have
    // removed Only. It also stands between the goal and Only, but neighbouring positions are not
    // tested against one another.
    World.SpawnBox({150, 0, 0}, {5, 100, 100});
    EXPECT_EQ(Smoothed(Start, Goal), (FPath{Goal, Only->GetActorLocation(), Start}));
}

TEST_F(PathPlannerTest, NoRouteOverLinksThatPointTheOtherWay)
{
    ANavPoint* A = Point({0, 0, 0});
    ANavPoint* B = Point({500, 0, 0});
    Link(B, {A});
    // The goal attaches to B, but A has no outgoing link, so the search runs dry and the result is
    // an empty array, not a partial route.
    EXPECT_TRUE(Raw({0, 0, 0}, {500, 0, 0}).empty());
    EXPECT_TRUE(Smoothed({0, 0, 0}, {500, 0, 0}).empty());
    EXPECT_EQ(Raw({500, 0, 0}, {0, 0, 0}).Num(), 4) << "the link works in its own direction";
}

TEST_F(PathPlannerTest, DeadEndsAndEmptyEntriesEndNothingButTheirOwnBranch)
{
    ANavPoint* A = Point({0, 0, 0});
    ANavPoint* Dead = Point({100, 100, 0});
    ANavPoint* B = Point({200, 0, 0});
    ANavPoint* C = Point({400, 0, 0});
    // Null entries stand both before and after the real links, so skipping one must not end the
    // walk over the rest of the list.
    Link(A, {nullptr, Dead, B, nullptr});
    Link(B, {C});
    EXPECT_EQ(Raw({0, 0, 0}, {400, 0, 0}), (FPath{{400, 0, 0}, C->GetActorLocation(), B->GetActorLocation(), A->GetActorLocation(), {0, 0, 0}}));
    EXPECT_TRUE(Raw({100, 100, 0}, {400, 0, 0}).empty()) << "a point without links reaches nothing";
}

TEST_F(PathPlannerTest, TheEarlierPointWinsAtEqualDistance)
{
    // All three points are exactly 100 units from the origin, which leaves the spawn order to
    // decide.
    ANavPoint* First = Point({-100, 0, 0});
    ANavPoint* Second = Point({100, 0, 0});
    ANavPoint* Third = Point({0, 100, 0});
    EXPECT_EQ(Planner()->FindNearestNavPoint({0, 0, 0}), nullptr) << "nothing collected before the first search";
    (void)Raw({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Planner()->FindNearestNavPoint({0, 0, 0}), First);
    // One unit towards Third makes it 99 away against about 100.005 for the other two, so a small
    // real difference outweighs the order.
    EXPECT_EQ(Planner()->FindNearestNavPoint({0, 1, 0}), Third) << "(0, 1) is nearer to Third";
    EXPECT_EQ(Planner()->FindNearestNavPoint({1, 0, 0}), Second);
    EXPECT_EQ(Raw({0, 0, 0}, {0, 0, 0}), (FPath{{0, 0, 0}, First->GetActorLocation(), {0, 0, 0}}));
}

TEST_F(PathPlannerTest, OfTwoEqualRoutesTheOneFoundFirstStays)
{
    // A to D over B or over C: both exactly 2 * 500 long.
    ANavPoint* A = Point({0, 0, 0});
    // Each leg is the long side of a 300-400-500 triangle, so the two routes are equal without
    // rounding and the tie is a real one.
    ANavPoint* B = Point({300, 400, 0});
    ANavPoint* C = Point({300, -400, 0});
    ANavPoint* D = Point({600, 0, 0});
    Link(B, {D});
    Link(C, {D});
    struct FCase
    {
        TArray<ANavPoint*> FromA;
        ANavPoint* Via;
    };
    // The same graph is searched with A's links in both orders. The winner changes with the list
    // although B comes first in the world both times, so link order settles this tie.
    for (const FCase& Case : {FCase{{B, C}, B}, FCase{{C, B}, C}})
    {
        A->Neighbors = Case.FromA;
        UseNewPlanner();
        // Index 2 is the point after the goal and D, which is the one the route passes on its way
        // from A.
        EXPECT_EQ(Raw({0, 0, 0}, {600, 0, 0})[2], Case.Via->GetActorLocation());
    }
}

TEST_F(PathPlannerTest, AStrictlyShorterRouteReplacesTheKnownOne)
{
    // D is first reached straight from A (long), then over B (shorter).
    ANavPoint* A = Point({0, 0, 0});
    ANavPoint* B = Point({500, 10, 0});
    ANavPoint* D = Point({1000, 0, 0});
    ANavPoint* E = Point({3000, 0, 0});
    // A has no direct link to D. Over E the route is 3000 + 2000 = 5000 long, over B about 1000.2,
    // and E is listed first so that list order cannot explain the result.
    Link(A, {E, B});
    Link(E, {D});
    Link(B, {D});
    EXPECT_EQ(Raw({0, 0, 0}, {1000, 0, 0}), (FPath{{1000, 0, 0}, D->GetActorLocation(), B->GetActorLocation(), A->GetActorLocation(), {0, 0, 0}}));
}

TEST_F(PathPlannerTest, SelfLinksAndRepeatedLinksChangeNoRoute)
{
    ANavPoint* A = Point({0, 0, 0});
    ANavPoint* B = Point({300, 100, 0});
    ANavPoint* C = Point({300, -100, 0});
    ANavPoint* D = Point({600, 0, 0});
    Link(A, {B, C});
    Link(B, {D});
    Link(C, {D});
    const FPath Plain = Raw({0, 0, 0}, {600, 0, 0});
    // The routes over B and C are equally long, about 632, so the first one found stays. B still
    // comes before C here, which keeps that tie as it was and leaves the self-links and repeats as
    // the only difference.
    Link(A, {A, B, C, B, A});
    Link(B, {B, D, D});
    UseNewPlanner();
    EXPECT_EQ(Raw({0, 0, 0}, {600, 0, 0}), Plain);
}

TEST_F(PathPlannerTest, AnUntaggedPointIsNeverAnEndButCanBeOnTheWay)
{
    ANavPoint* A = Point({0, 0, 0});
    ANavPoint* Hidden = Point({500, 0, 0});
    ANavPoint* C = Point({1000, 0, 0});
    // The tag has to go before the first search, because that search collects the list of possible
    // ends. Links are followed without regard to the tag.
    Hidden->Tags.Remove(ANavPoint::NavPointTag);
    Link(A, {Hidden});
    Link(Hidden, {C});
    EXPECT_EQ(Raw({0, 0, 0}, {1000, 0, 0}), (FPath{{1000, 0, 0}, C->GetActorLocation(), Hidden->GetActorLocation(), A->GetActorLocation(), {0, 0, 0}}));
    // Hidden would be 10 units from this goal. Of the tagged points C is 490 away and A 510, so C
    // is taken.
    EXPECT_EQ(Raw({0, 0, 0}, {510, 0, 0}).at(1), C->GetActorLocation()) << "the goal attaches to a tagged point";
    EXPECT_EQ(Planner()->GetNavPoints(), (TArray<ANavPoint*>{A, C}));
}

TEST_F(PathPlannerTest, AnotherActorCarryingTheTagIsNotANavigationPoint)
{
    ANavPoint* A = Point({0, 0, 0});
    ANavPoint* B = Point({1000, 0, 0});
    LinkBothWays(A, B);
    // The marker stands exactly on the start used below, while A is 10 units off. If the tag alone
    // counted, the marker would win.
    ATargetPoint* Marker = World.Spawn<ATargetPoint>(FVector(10, 0, 0));
    Marker->Tags.Add(ANavPoint::NavPointTag);
    EXPECT_EQ(Raw({10, 0, 0}, {1000, 0, 0}), (FPath{{1000, 0, 0}, B->GetActorLocation(), A->GetActorLocation(), {10, 0, 0}}));
    EXPECT_EQ(Planner()->GetNavPoints(), (TArray<ANavPoint*>{A, B})) << "a tagged marker has no links to search";
}

TEST_F(PathPlannerTest, APointPlacedAfterTheFirstSearchIsNeverAnEnd)
{
    ANavPoint* A = Point({0, 0, 0});
    ANavPoint* B = Point({1000, 0, 0});
    LinkBothWays(A, B);
    // This search fixes the planner's list at A and B, before Late exists.
    ASSERT_FALSE(Raw({0, 0, 0}, {1000, 0, 0}).empty());
    ANavPoint* Late = Point({500, 0, 0});
    // The start is 500 units from both A and B, and A wins as the earlier one. Late would be at
    // distance zero.
    EXPECT_EQ(Raw({500, 0, 0}, {1000, 0, 0}).end()[-2], A->GetActorLocation()) << "the start still attaches to A, not to Late";
    EXPECT_EQ(Planner()->FindNearestNavPoint({500, 0, 0}), A);
    (void)Late;
}

TEST_F(PathPlannerTest, AWorldWithoutPointsGivesNoRouteUntilPointsAppear)
{
    World.SpawnBox({0, 0, -10}, {100, 100, 10});
    // Start and goal are not joined directly when there is no point to attach to, even with
    // nothing standing between them.
    EXPECT_TRUE(Smoothed({0, 0, 0}, {100, 0, 0}).empty());
    EXPECT_TRUE(Raw({0, 0, 0}, {100, 0, 0}).empty());
    ANavPoint* A = Point({50, 0, 0});
    EXPECT_EQ(Raw({0, 0, 0}, {100, 0, 0}), (FPath{{100, 0, 0}, A->GetActorLocation(), {0, 0, 0}}))
        << "an empty list is collected again at the next search";
}

TEST_F(PathPlannerTest, AnyPointAtTheGoalLocationEndsTheSearch)
{
    // Twin shares the goal point's location but comes later in the world, so the goal
    // attaches to Goal. The start reaches only Twin. The search ends on Twin and the route
    // is rebuilt from Goal, which was never reached: the route holds Goal's location and
    // the start, as the rebuilding rule gives it.
    ANavPoint* StartPoint = Point({0, 0, 0});
    ANavPoint* Goal = Point({1000, 0, 0});
    ANavPoint* Twin = Point({1000, 0, 0});
    ANavPoint* Middle = Point({500, 300, 0});
    Link(StartPoint, {Middle});
    Link(Middle, {Twin});
    EXPECT_EQ(Raw({0, 0, 0}, {1000, 0, 0}), (FPath{{1000, 0, 0}, Goal->GetActorLocation(), {0, 0, 0}}));

    // Once Goal is reached too, the route runs over Goal's own came-from chain.
    Link(Middle, {Twin, Goal});
    UseNewPlanner();
    // Expanding Middle records where both Twin and Goal were reached from. The chain from Goal is
    // therefore complete even if the search stops on Twin.
    EXPECT_EQ(Raw({0, 0, 0}, {1000, 0, 0}),
              (FPath{{1000, 0, 0}, Goal->GetActorLocation(), Middle->GetActorLocation(), StartPoint->GetActorLocation(), {0, 0, 0}}));
}

TEST_F(PathPlannerTest, DestroyedPointsDropOutAtOnce)
{
    ANavPoint* A = Point({0, 0, 0});
    ANavPoint* B = Point({500, 0, 0});
    ANavPoint* Detour = Point({500, 800, 0});
    ANavPoint* C = Point({1000, 0, 0});
    Link(A, {B, Detour});
    Link(B, {C});
    Link(Detour, {C});
    // Over B the route is 1000 long and over Detour about 1887, so B is used as long as it exists.
    ASSERT_EQ(Raw({0, 0, 0}, {1000, 0, 0})[2], B->GetActorLocation());

    B->Destroy();
    // A's link list still names B at this moment, and the world has not stepped yet. The search
    // has to notice the destruction itself and not wait for the object to be freed.
    EXPECT_EQ(Raw({0, 0, 0}, {1000, 0, 0})[2], Detour->GetActorLocation()) << "in the frame it was destroyed";
    World.Step();
    EXPECT_EQ(Raw({0, 0, 0}, {1000, 0, 0})[2], Detour->GetActorLocation()) << "after it was freed";
    EXPECT_EQ(Planner()->FindNearestNavPoint({500, 0, 0}), A) << "A and C tie; B is gone";
    EXPECT_EQ(Planner()->GetNavPoints(), (TArray<ANavPoint*>{A, Detour, C}));

    C->Destroy();
    // C is gone, A is 1000 away and Detour about 943. The lookup filters destroyed points on its
    // own, without a search to tidy the list first.
    EXPECT_EQ(Planner()->FindNearestNavPoint({1000, 0, 0}), Detour) << "also before the next search";
    EXPECT_EQ(Raw({0, 0, 0}, {1000, 0, 0}).at(1), Detour->GetActorLocation()) << "the goal attaches to the nearest survivor";
    Detour->Destroy();
    A->Destroy();
    World.Step();
    EXPECT_TRUE(Raw({0, 0, 0}, {1000, 0, 0}).empty());
    ANavPoint* Fresh = Point({700, 0, 0});
    // A list that has lost some points is kept, as the check on GetNavPoints above shows; one with
    // no survivors counts as empty and is collected again. Fresh is the sole point, so it serves
    // both ends.
    EXPECT_EQ(Raw({0, 0, 0}, {1000, 0, 0}).at(1), Fresh->GetActorLocation()) << "with every point gone the list is collected anew";
}

TEST_F(PathPlannerTest, APointMovedAfterASearchIsSeenAtItsNewPlace)
{
    ANavPoint* A = Point({0, 0, 0});
    ANavPoint* B = Point({500, 100, 0});
    ANavPoint* C = Point({500, -200, 0});
    ANavPoint* D = Point({1000, 0, 0});
    Link(A, {B, C});
    Link(B, {D});
    Link(C, {D});
    ASSERT_EQ(Raw({0, 0, 0}, {1000, 0, 0})[2], B->GetActorLocation());

    // Before the move B gives about 1020 and C about 1077. Afterwards B gives about 2236, so C
    // must win. No new planner and no report are needed, since positions are not part of the
    // remembered links.
    B->SetActorLocation({500, 1000, 0});
    EXPECT_EQ(Raw({0, 0, 0}, {1000, 0, 0})[2], C->GetActorLocation()) << "the link lengths are B's new ones";
    EXPECT_EQ(Raw({0, 0, 0}, {500, 950, 0}), (FPath{{500, 950, 0}, {500, 1000, 0}, {0, 0, 0}, {0, 0, 0}})) << "the goal attaches to B at its new place";
    EXPECT_EQ(Planner()->FindNearestNavPoint({500, 950, 0}), B);
}

TEST_F(PathPlannerTest, LinksWrittenByNameOrReportedAreSeenByTheNextSearch)
{
    ANavPoint* A = Point({0, 0, 0});
    ANavPoint* B = Point({500, 0, 0});
    ANavPoint* C = Point({1000, 0, 0});
    Link(A, {B});
    // This search makes the planner remember that B has no links. The steps below test how that
    // memory is renewed, so they must keep the same planner.
    ASSERT_TRUE(Raw({0, 0, 0}, {1000, 0, 0}).empty());

    // A content graph or a script's set step writes by name.
    ASSERT_TRUE(SetPropertyValue(B, "Neighbors", TArray<UObject*>{C}));
    // Start and goal lie exactly on A and C, so both locations appear twice; equal neighbours in a
    // route are not merged.
    EXPECT_EQ(Raw({0, 0, 0}, {1000, 0, 0}), (FPath{{1000, 0, 0}, {1000, 0, 0}, {500, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
    ASSERT_TRUE(SetPropertyValue(B, "Neighbors", TArray<UObject*>{}));
    EXPECT_TRUE(Raw({0, 0, 0}, {1000, 0, 0}).empty()) << "a link taken away is gone too";

    // Native code writes the field and reports the change.
    Link(A, {C});
    // Without this call the planner would go on using its remembered links, because the native
    // write above told it nothing.
    A->NoteGraphChanged();
    EXPECT_EQ(Raw({0, 0, 0}, {1000, 0, 0}), (FPath{{1000, 0, 0}, {1000, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
}

TEST_F(PathPlannerTest, SeveralSearchesAndPlannersAgree)
{
    ANavPoint* A = Point({0, 0, 0});
    ANavPoint* B = Point({400, 300, 0});
    ANavPoint* C = Point({800, 0, 0});
    Link(A, {B});
    Link(B, {C, A});
    Link(C, {B});
    APathPlanner* Other = World.Spawn<APathPlanner>();
    const FPath First = Raw({0, 0, 0}, {800, 0, 0});
    // The links form cycles, A with B and B with C, and the search still ends. The five entries
    // are the goal, three points and the start.
    EXPECT_TRUE(Raw({800, 0, 0}, {0, 0, 0}).Num() == 5);
    // Asking again after the opposite search shows that costs and came-from entries of one search
    // do not leak into the next.
    EXPECT_EQ(Raw({0, 0, 0}, {800, 0, 0}), First);
    EXPECT_EQ(Other->FindUnsmoothedPath({0, 0, 0}, {800, 0, 0}), First);
}

// Smoothing, on hand-made routes: each case lists the positions before smoothing, the
// walls, and the positions that must stay.
struct FSmoothingCase
{
    const char* Name;
    FPath Before;
    TArray<TPair<FVector, FVector>> Walls; // centre, half size
    FPath After;
};

// The smoothing step is tested alone: no points and no planner, just a world with walls and a list
// of positions.
class PathSmoothingTest : public testing::TestWithParam<FSmoothingCase>
{
};

TEST_P(PathSmoothingTest, KeepsExactlyThePositionsTheTracesRequire)
{
    const FSmoothingCase& Case = GetParam();
    FTestWorld World;
    for (const auto& [Centre, Extent] : Case.Walls) World.SpawnBox(Centre, Extent);
    FPath Path = Case.Before;
    // SmoothPath edits the array in place. The query names no actor to ignore, so every wall of
    // the case counts.
    APathPlanner::SmoothPath(*World, FCollisionQueryParams(NAME_None, false), Path);
    EXPECT_EQ(Path, Case.After);
}

// The line from P0 to P2 passes (200, 0) and the one from P0 to P3 passes (0, 200). The walls
// below stand on these midpoints, and at z = 50 the traces run through the middle of their height.
const FVector P0(0, 0, 50), P1(200, 200, 50), P2(400, 0, 50), P3(0, 400, 50), P4(600, 400, 50);

// The rule traced by these cases: a position is tested against the one after next. If the trace is
// clear, the middle one goes and the same position is tested again; if blocked, the middle one
// stays and testing moves on to it. In the first case P0 sees P2, so P1 goes, then P0 sees P3, so
// P2 goes. The first and last positions are never candidates.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathSmoothingTest,
    testing::Values(
        FSmoothingCase{"NothingInTheWay", {P0, P1, P2, P3}, {}, {P0, P3}},
        FSmoothingCase{"TwoPositionsStayAsTheyAre", {P0, P2}, {{{200, 0, 50}, {10, 10, 100}}}, {P0, P2}},
        // P0 -> P2 is blocked, so P1 stays, although P0 -> P3 is clear; then P1 -> P3 is
        // clear and P2 goes.
        FSmoothingCase{"ABlockedTraceKeepsTheMiddleEvenIfALaterOneIsVisible", {P0, P1, P2, P3}, {{{200, 0, 50}, {10, 10, 100}}}, {P0, P1, P3}},
        // P0 -> P2 is clear (P1 goes); P0 is then tested against P3, which moved up: blocked,
        // so P2 stays; P2 -> P4 is clear, P3 goes.
        FSmoothingCase{"AfterARemovalTheSamePositionIsTestedAgain",
                       {P0, P1, P2, P3, P4},
                       {{{0, 200, 50}, {10, 10, 100}}},
                       {P0, P2, P4}},
        FSmoothingCase{"EverythingBlockedKeepsEverything",
                       {P0, P1, P2},
                       {{{200, 0, 50}, {10, 10, 100}}},
                       {P0, P1, P2}}),
    FCaseName());

TEST_F(PathPlannerTest, TheRequesterAndThePlayersCharacterNeverBlockTheTraces)
{
    Point({100, 0, 0});
    const FVector Start(0, 0, 0), Goal(200, 0, 0);
    // The box stands between the point and the goal, so three positions remain until something
    // takes it off the trace.
    AStaticBox* Blocker = World.SpawnBox({150, 0, 0}, {5, 100, 100});
    EXPECT_EQ(Smoothed(Start, Goal).Num(), 3);
    EXPECT_EQ(Smoothed(Start, Goal, Blocker).Num(), 2) << "the requester is left out";

    auto* Controller = World.Spawn<APlayerController>();
    World->AddPlayerController(Controller);
    // Lifts the box to z 400 to 600, clear of the traces at z = 0, so that the character is the
    // one obstacle left.
    Blocker->SetActorLocation({150, 0, 500});
    auto* Character = World.Spawn<ACharacter>({150, 0, 0});
    ASSERT_EQ(Smoothed(Start, Goal).Num(), 3) << "a character nobody controls blocks";
    Controller->Possess(Character);
    // No requester is passed here, so the character is ignored purely because player 0 now
    // controls it.
    EXPECT_EQ(Smoothed(Start, Goal).Num(), 2) << "the character of player 0 is left out";
}
} // namespace
