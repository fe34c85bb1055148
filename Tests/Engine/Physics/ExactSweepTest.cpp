// The closed-form sweeps (spheres and upright capsules against unrotated boxes, upright
// capsules and spheres) against Bullet's general sweep (btCollisionWorld::objectQuerySingle:
// conservative advancement over GJK distances), on generated sweeps. The general sweep
// stops once the shapes are within a millimetre of each other; where they meet face to
// face it lands on the contact, where they meet at a rounded part it may stop up to that
// millimetre short. Now and then (about one hit in four hundred, cores nearly parallel)
// its GJK distance is off and it stops a few millimetres inside instead. So, checked on
// every case:
// - hit or miss alike, wherever the closed form answers (it leaves sweeps that start,
//   end or graze within SweepContactBand of touching to the general sweep);
// - the closed form's contact is a true contact: the shapes' distance there is nil, and
//   where the general sweep stopped they are at most a millimetre apart and at most
//   GeneralOvershoot into each other;
// - where the approach is square enough for that millimetre to matter little, the two
//   fractions agree to within the distance covered while closing a millimetre, and the
//   normals agree; the contact point lies on both surfaces.
// The distance used is worked out independently: a vertical segment against an
// axis-aligned box is apart along each axis on its own. Counters prove every kind of case
// was met.
#include "Runtime/Physics/ExactSweep.h"

#include <LinearMath/btTransformUtil.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace DuskPhysics;

/// Bullet's conservative advancement stops within this distance of contact (metres).
constexpr btScalar GeneralStop = 0.001f;
/// How far past contact the general sweep has been seen to stop, on near-parallel cores.
constexpr btScalar GeneralOvershoot = 0.006f;
constexpr btScalar Slack = 2.e-5f;

enum class ETarget
{
    Box,
    Capsule,
    Sphere,
    Count
};

/// A shape as a core (half sizes of an axis-aligned box; an upright segment when X and Y
/// are 0) grown by a radius.
struct FCore
{
    btVector3 Half;
    btScalar Radius;
};

/// The gap between two rounded cores, Cast's about CastCentre and Target's about
/// TargetCentre, whose cores are a vertical segment and a box: apart along each axis alone.
btScalar Gap(const FCore& Cast, const btVector3& CastCentre, const FCore& Target, const btVector3& TargetCentre)
{
    btScalar Squared = 0;
    for (int Axis = 0; Axis < 3; ++Axis)
    {
        const btScalar Apart = std::max(btScalar(0), btFabs(CastCentre[Axis] - TargetCentre[Axis]) - Cast.Half[Axis] - Target.Half[Axis]);
        Squared += Apart * Apart;
    }
    return btSqrt(Squared) - Cast.Radius - Target.Radius;
}

/// How far Point lies outside the rounded core about Centre (negative inside).
btScalar Outside(const FCore& Core, const btVector3& Centre, const btVector3& Point)
{
    return Gap(FCore{btVector3(0, 0, 0), 0}, Point, Core, Centre);
}

/// A generated shape and its rounded core.
struct FGeneratedShape
{
    std::unique_ptr<btConvexShape> Shape;
    FCore Core;
};

/// Draws shapes for the generated sweeps: the same draws, in the same order, for every test.
struct FShapeDraws
{
    std::mt19937& Random;
    std::uniform_real_distribution<btScalar> Unit{0.f, 1.f}, Signed{-1.f, 1.f};

    /// The cast: a projectile-sized sphere or a character-sized capsule (radius from 0.1 to
    /// 0.1 + CapsuleRadiusSpan), and its turn about the vertical.
    FGeneratedShape Cast(bool bSphere, btScalar CapsuleRadiusSpan, btMatrix3x3& OutBasis)
    {
        FGeneratedShape Made;
        if (bSphere)
        {
            const btScalar Radius = 0.02f + Unit(Random) * 0.3f;
            Made.Shape = std::make_unique<btSphereShape>(Radius);
            Made.Core = {btVector3(0, 0, 0), Radius};
        }
        else
        {
            const btScalar Radius = 0.1f + Unit(Random) * CapsuleRadiusSpan, Half = Unit(Random) * 0.8f;
            Made.Shape = std::make_unique<btCapsuleShapeZ>(Radius, 2.f * Half);
            Made.Core = {btVector3(0, 0, Half), Radius};
        }
        OutBasis.setEulerZYX(0, 0, Signed(Random) * 3.14159f);
        return Made;
    }

    /// The target of Kind; a capsule is turned about the vertical in InOutTransform.
    FGeneratedShape Target(ETarget Kind, btScalar CapsuleRadiusSpan, btTransform& InOutTransform)
    {
        FGeneratedShape Made;
        if (Kind == ETarget::Box)
        {
            const btVector3 Half(0.05f + Unit(Random) * 3.f, 0.05f + Unit(Random) * 3.f, 0.05f + Unit(Random) * 1.5f);
            auto Box = std::make_unique<btBoxShape>(Half);
            Made.Core = {Box->getHalfExtentsWithoutMargin(), Box->getMargin()};
            Made.Shape = std::move(Box);
        }
        else if (Kind == ETarget::Capsule)
        {
            const btScalar Radius = 0.1f + Unit(Random) * CapsuleRadiusSpan, Half = Unit(Random) * 0.8f;
            Made.Shape = std::make_unique<btCapsuleShapeZ>(Radius, 2.f * Half);
            Made.Core = {btVector3(0, 0, Half), Radius};
            InOutTransform.getBasis().setEulerZYX(0, 0, Signed(Random) * 3.14159f);
        }
        else
        {
            const btScalar Radius = 0.02f + Unit(Random) * 0.5f;
            Made.Shape = std::make_unique<btSphereShape>(Radius);
            Made.Core = {btVector3(0, 0, 0), Radius};
        }
        return Made;
    }
};

struct FCounts
{
    int Hits = 0, Misses = 0, LeftToGeneral = 0, Square = 0, Grazing = 0, Edges = 0;
};

TEST(ExactSweep, AgreesWithTheGeneralSweep)
{
    std::mt19937 Random(1231);
    std::uniform_real_distribution<btScalar> Unit(0.f, 1.f), Signed(-1.f, 1.f);
    FShapeDraws Draw{Random};
    FCounts Counts[int(ETarget::Count)][2];
    for (int Case = 0; Case < 12000; ++Case)
    {
        const ETarget Kind = ETarget(Case % int(ETarget::Count));
        const bool bSphereCast = (Case / int(ETarget::Count)) % 4 == 0;
        const std::string Where = "case " + std::to_string(Case) + " target " + std::to_string(int(Kind)) + (bSphereCast ? " sphere" : " capsule") + " style " + std::to_string(Case % 7);
        FCounts& Count = Counts[int(Kind)][bSphereCast ? 1 : 0];

        // The cast: a projectile-sized sphere or a character-sized capsule, turned about the vertical.
        btMatrix3x3 CastBasis;
        const FGeneratedShape CastMade = Draw.Cast(bSphereCast, 0.4f, CastBasis);
        const std::unique_ptr<btConvexShape>& Cast = CastMade.Shape;
        const FCore CastCore = CastMade.Core;

        // The target about a random place.
        btTransform TargetTransform = btTransform::getIdentity();
        const btVector3 TargetCentre(Signed(Random) * 5.f, Signed(Random) * 5.f, Signed(Random) * 2.f);
        TargetTransform.setOrigin(TargetCentre);
        const FGeneratedShape TargetMade = Draw.Target(Kind, 0.4f, TargetTransform);
        const std::unique_ptr<btConvexShape>& Shape = TargetMade.Shape;
        const FCore TargetCore = TargetMade.Core;
        btCollisionObject Object;
        Object.setCollisionShape(Shape.get());
        Object.setWorldTransform(TargetTransform);

        // Sweeps from around the target: aimed at a point near it, along an axis, or
        // sliding past a side at about touching distance.
        const btVector3 Reach = TargetCore.Half + btVector3(1, 1, 1) * (TargetCore.Radius + CastCore.Radius) + CastCore.Half;
        btVector3 Start = TargetCentre + btVector3(Signed(Random), Signed(Random), Signed(Random)) * Reach * 2.f;
        btVector3 End;
        const int Style = Case % 7;
        if (Style < 4)
        {
            const btVector3 Aim = TargetCentre + btVector3(Signed(Random), Signed(Random), Signed(Random)) * Reach * 1.1f;
            End = Start + (Aim - Start) * (0.2f + Unit(Random) * 1.6f);
        }
        else if (Style == 4)
        {
            btVector3 Step(0, 0, 0);
            Step[int(Random() % 3)] = Signed(Random) * 3.f;
            End = Start + Step;
        }
        else
        {
            // Sliding along a side: the cast's centre at about touching distance off the
            // target's +X side, moving across it.
            Start = TargetCentre + btVector3(Reach.x() + Signed(Random) * 0.004f, Signed(Random) * Reach.y() * 2.f, Signed(Random) * 0.5f * Reach.z());
            End = Start + btVector3(Signed(Random) * 0.01f, Signed(Random) * 3.f, Signed(Random) * 0.2f);
        }
        const btTransform From(CastBasis, Start), To(CastBasis, End);

        btCollisionWorld::ClosestConvexResultCallback General(Start, End);
        btCollisionWorld::objectQuerySingle(Cast.get(), From, To, &Object, Shape.get(), TargetTransform, General, 0.f);
        const std::optional<std::optional<FSweepHit>> Exact = ExactSweep(*Cast, From, To, Object);
        if (!Exact)
        {
            ++Count.LeftToGeneral;
            continue;
        }
        ASSERT_EQ(Exact->has_value(), General.hasHit()) << Where;
        if (!*Exact)
        {
            ++Count.Misses;
            // A miss keeps clear of the target all the way.
            EXPECT_GT(Gap(CastCore, End, TargetCore, TargetCentre), 0.f) << Where;
            continue;
        }
        ++Count.Hits;
        const FSweepHit& Hit = **Exact;
        const btVector3 Move = End - Start;
        const btScalar Length = Move.length();
        const btVector3 AtContact = Start + Move * Hit.Fraction;
        const btVector3 AtGeneral = Start + Move * General.m_closestHitFraction;
        EXPECT_NEAR(Gap(CastCore, AtContact, TargetCore, TargetCentre), 0.f, Slack) << Where;
        const btScalar GeneralGap = Gap(CastCore, AtGeneral, TargetCore, TargetCentre);
        EXPECT_GE(GeneralGap, -GeneralOvershoot) << Where;
        EXPECT_LE(GeneralGap, GeneralStop + Slack) << Where;
        // The contact point is on the target's surface and on the cast's where they touch.
        EXPECT_NEAR(Outside(TargetCore, TargetCentre, Hit.Point), 0.f, Slack) << Where;
        EXPECT_NEAR(Outside(CastCore, AtContact, Hit.Point), 0.f, Slack) << Where;
        EXPECT_NEAR(Hit.Normal.length(), 1.f, 1.e-5f) << Where;

        const btScalar Closing = -Hit.Normal.dot(Move) / Length;
        if (Closing < 0.1f)
        {
            ++Count.Grazing;
            continue;
        }
        ++Count.Square;
        // Closing the general sweep's gap takes about this much of the sweep (a quarter more
        // where the surface curves away as the shapes close).
        const btScalar Closed = 1.25f * std::max(GeneralStop, btFabs(GeneralGap)) / Closing + Slack;
        EXPECT_LE(btFabs(Hit.Fraction - General.m_closestHitFraction), Closed / Length) << Where;
        const btVector3 GeneralNormal = General.m_hitNormalWorld.normalized();
        // A millimetre short of a rounded part of radius R, the normal may turn by about
        // sqrt(2 mm / R) for a glancing approach; square ones turn far less.
        EXPECT_LT((GeneralNormal - Hit.Normal).length(), 0.02f / Closing) << Where;
        EXPECT_LE(Outside(TargetCore, TargetCentre, General.m_hitPointWorld), GeneralStop + Slack) << Where;
        bool bEdge = false;
        for (int Axis = 0; Axis < 2; ++Axis) bEdge |= btFabs(Hit.Normal[Axis]) > 0.05f && btFabs(Hit.Normal[Axis]) < 0.95f;
        if (Kind == ETarget::Box && bEdge) ++Count.Edges;
    }
    for (int Kind = 0; Kind < int(ETarget::Count); ++Kind)
        for (int Sphere = 0; Sphere < 2; ++Sphere)
        {
            const FCounts& Count = Counts[Kind][Sphere];
            SCOPED_TRACE("target " + std::to_string(Kind) + (Sphere ? ", sphere cast" : ", capsule cast"));
            EXPECT_GT(Count.Hits, 100);
            EXPECT_GT(Count.Misses, 100);
            EXPECT_GT(Count.Square, 50);
            EXPECT_GT(Count.Grazing, 0);
            EXPECT_GT(Count.LeftToGeneral, 0);
            // The closed form answers most sweeps itself.
            EXPECT_LT(Count.LeftToGeneral, Count.Hits + Count.Misses);
            if (Kind == int(ETarget::Box))
            {
                EXPECT_GT(Count.Edges, 10);
            }
        }
}

/// A place for the cast's centre at distance Gap from the target, out from the target's
/// centre along Direction (the gap grows along such a line).
btVector3 AtGap(const FCore& Cast, const FCore& Target, const btVector3& Centre, const btVector3& Direction, btScalar Wanted)
{
    btScalar Near = 0.f, Far = 20.f;
    for (int Step = 0; Step < 60; ++Step)
    {
        const btScalar Mid = 0.5f * (Near + Far);
        (Gap(Cast, Centre + Direction * Mid, Target, Centre) < Wanted ? Near : Far) = Mid;
    }
    return Centre + Direction * Far;
}

// Sweeps that start, end or slide within a few millimetres of touching, which ExactSweep
// leaves, answered by BandSweep: the general sweep's own steps over the closed-form distance.
// Tolerances: hit or miss identical, except (fewer than 20 in 9,000) sweeps that stay
// within the band all along, sliding about touching, where the general sweep's GJK normal
// decides whether they close in; every stop is one the general sweep's rule allows (within
// its millimetre, inside only where the sweep starts inside), and the contact point lies on
// the target's surface within 0.02 mm; in all but one hit in a hundred, the fractions agree
// to within the distance covered over 0.02 mm and the normals within 0.002 (the rest are
// the general sweep's GJK off by up to GeneralOvershoot on nearly parallel cores, or its
// normal off by about 0.01 with the shapes a little into each other).
TEST(BandSweep, AgreesWithTheGeneralSweepAboutTouching)
{
    std::mt19937 Random(4471);
    std::uniform_real_distribution<btScalar> Unit(0.f, 1.f), Signed(-1.f, 1.f);
    FShapeDraws Draw{Random};
    int Hits = 0, Misses = 0, AtStart = 0, LeftToGeneral = 0, Disagreements = 0, Apart = 0;
    int Styles[3] = {};
    for (int Case = 0; Case < 9000; ++Case)
    {
        const ETarget Kind = ETarget(Case % int(ETarget::Count));
        const int Style = (Case / int(ETarget::Count)) % 3;
        const bool bSphereCast = Case % 5 == 0;
        const std::string Where = "case " + std::to_string(Case) + " target " + std::to_string(int(Kind)) + " style " + std::to_string(Style);
        btMatrix3x3 CastBasis;
        const FGeneratedShape CastMade = Draw.Cast(bSphereCast, 0.3f, CastBasis);
        const std::unique_ptr<btConvexShape>& Cast = CastMade.Shape;
        const FCore CastCore = CastMade.Core;
        btTransform TargetTransform = btTransform::getIdentity();
        const btVector3 TargetCentre(Signed(Random) * 5.f, Signed(Random) * 5.f, Signed(Random) * 2.f);
        TargetTransform.setOrigin(TargetCentre);
        const FGeneratedShape TargetMade = Draw.Target(Kind, 0.3f, TargetTransform);
        const std::unique_ptr<btConvexShape>& Shape = TargetMade.Shape;
        const FCore TargetCore = TargetMade.Core;
        btCollisionObject Object;
        Object.setCollisionShape(Shape.get());
        Object.setWorldTransform(TargetTransform);

        // A place a few millimetres either side of touching; characters' moves of a few
        // centimetres, now and then longer.
        const btVector3 Out = btVector3(Signed(Random), Signed(Random), Signed(Random) * 0.7f).normalized();
        const btVector3 Touching = AtGap(CastCore, TargetCore, TargetCentre, Out, Signed(Random) * 0.003f);
        const btScalar Length = Case % 4 == 0 ? 0.1f + Unit(Random) : 0.005f + Unit(Random) * 0.08f;
        btVector3 Start, End;
        if (Style == 0)
        {
            // From about touching, any way.
            Start = Touching;
            End = Start + btVector3(Signed(Random), Signed(Random), Signed(Random)).normalized() * Length;
        }
        else if (Style == 1)
        {
            // Towards the target, ending about touching.
            End = Touching;
            Start = End + (Out + btVector3(Signed(Random), Signed(Random), Signed(Random)) * 0.8f).normalized() * Length;
        }
        else
        {
            // Sliding along the target at about touching distance.
            const btVector3 Across = Out.cross(btVector3(Signed(Random), Signed(Random), Signed(Random))).normalized();
            Start = Touching;
            End = Start + (Across + Out * (Signed(Random) * 0.05f)) * Length;
        }
        ++Styles[Style];
        const btTransform From(CastBasis, Start), To(CastBasis, End);
        btCollisionWorld::ClosestConvexResultCallback General(Start, End);
        btCollisionWorld::objectQuerySingle(Cast.get(), From, To, &Object, Shape.get(), TargetTransform, General, 0.f);
        const std::optional<std::optional<FSweepHit>> Band = BandSweep(*Cast, From, To, Object);
        if (!Band)
        {
            ++LeftToGeneral;
            continue;
        }
        const btScalar StartGap = Gap(CastCore, Start, TargetCore, TargetCentre), EndGap = Gap(CastCore, End, TargetCore, TargetCentre);
        if (Band->has_value() != General.hasHit())
        {
            // Only a sweep that stays about touching all along, where the general sweep's
            // GJK normal decides whether it closes in or slides by.
            ++Disagreements;
            EXPECT_LE(std::max(btFabs(StartGap), btFabs(EndGap)), SweepContactBand + Slack) << Where;
            continue;
        }
        if (!*Band)
        {
            ++Misses;
            continue;
        }
        ++Hits;
        const FSweepHit& Hit = **Band;
        const btVector3 Move = End - Start;
        // A stop the general sweep's rule allows: within its millimetre, never inside unless
        // the sweep starts there.
        if (Hit.Fraction == 0.f)
        {
            ++AtStart;
            EXPECT_LE(StartGap, GeneralStop + Slack) << Where;
        }
        else
        {
            const btScalar StopGap = Gap(CastCore, Start + Move * Hit.Fraction, TargetCore, TargetCentre);
            EXPECT_GE(StopGap, -Slack) << Where;
            EXPECT_LE(StopGap, GeneralStop + Slack) << Where;
        }
        if (General.m_closestHitFraction > 0.f)
        {
            EXPECT_GE(Gap(CastCore, Start + Move * General.m_closestHitFraction, TargetCore, TargetCentre), -GeneralOvershoot) << Where;
        }
        EXPECT_NEAR(Outside(TargetCore, TargetCentre, Hit.Point), 0.f, Slack) << Where;
        EXPECT_NEAR(Hit.Normal.length(), 1.f, 1.e-5f) << Where;
        // Most answers are the general sweep's to within its GJK's accuracy.
        const bool bSameFraction = btFabs(Hit.Fraction - General.m_closestHitFraction) * Move.length() <= 2.e-5f;
        const bool bSameNormal = (Hit.Normal - General.m_hitNormalWorld.normalized()).length() < 0.002f;
        if (!bSameFraction || !bSameNormal) ++Apart;
    }
    // The general sweep's GJK is off now and then (nearly parallel cores, shapes a little
    // into each other): rarely, never by much.
    EXPECT_LT(Disagreements, 20);
    EXPECT_LT(Apart, Hits / 100);
    EXPECT_GT(Hits, 1000);
    EXPECT_GT(Misses, 1000);
    EXPECT_GT(AtStart, 300);
    // Cores within a couple of millimetres of each other are rare at these sizes.
    EXPECT_LT(LeftToGeneral, 50);
    for (const int Count : Styles) EXPECT_GT(Count, 2000);
}

bool SameAnswer(const std::optional<std::optional<FSweepHit>>& A, const std::optional<std::optional<FSweepHit>>& B)
{
    if (A.has_value() != B.has_value()) return false;
    if (!A) return true;
    if (A->has_value() != B->has_value()) return false;
    if (!*A) return true;
    const FSweepHit &HitA = **A, &HitB = **B;
    return std::memcmp(&HitA.Fraction, &HitB.Fraction, sizeof(btScalar)) == 0 && std::memcmp(HitA.Normal.m_floats, HitB.Normal.m_floats, 3 * sizeof(btScalar)) == 0 &&
           std::memcmp(HitA.Point.m_floats, HitB.Point.m_floats, 3 * sizeof(btScalar)) == 0;
}

// A scene sweep works its cast out once (SweepCastOf) and tests it against every body near
// it, BandSweep keeping the cast's velocities for the next body and taking the turns read
// from bases from the scene's memo of them. Each answer must be the
// one the cast gives worked out for that body alone, bit for bit: casts of every kind
// (boxes and tilted capsules too, which the closed forms leave), against bodies near their
// path, some about touching, in turn. A body not passed wide of answers the same when the
// closed form is told so.
TEST(SweepCast, OneCastWorkedOutOnceAnswersEveryBodyAsItsOwnWould)
{
    std::mt19937 Random(90017);
    std::uniform_real_distribution<btScalar> Unit(0.f, 1.f), Signed(-1.f, 1.f);
    FShapeDraws Draw{Random};
    int Hits = 0, Misses = 0, Left = 0;
    // The turns read from the bases, remembered over every case as a scene remembers them.
    FTurnMemo Turns;
    int PassedWide = 0;
    for (int Case = 0; Case < 600; ++Case)
    {
        const std::string Where = "case " + std::to_string(Case);
        btMatrix3x3 CastBasis;
        FGeneratedShape CastMade = Draw.Cast(Case % 3 == 0, 0.3f, CastBasis);
        if (Case % 11 == 0) CastBasis.setEulerZYX(0.3f, 0.f, 0.f);
        if (Case % 13 == 0) CastMade.Shape = std::make_unique<btBoxShape>(btVector3(0.2f, 0.3f, 0.4f));
        const btVector3 Start(Signed(Random) * 3.f, Signed(Random) * 3.f, Signed(Random));
        const btVector3 End = Case % 17 == 0 ? Start : Start + btVector3(Signed(Random), Signed(Random), Signed(Random) * 0.3f) * (Case % 2 ? 0.1f : 2.f);
        const btTransform From(CastBasis, Start), To(CastBasis, End);
        FSweepCast Cast = SweepCastOf(*CastMade.Shape, From, To);
        for (int Body = 0; Body < 8; ++Body)
        {
            btTransform TargetTransform = btTransform::getIdentity();
            // About the path, or about touching its start.
            const btVector3 Along = Start + (End - Start) * Unit(Random);
            TargetTransform.setOrigin(Along + btVector3(Signed(Random), Signed(Random), Signed(Random)) * 0.8f);
            const FGeneratedShape TargetMade = Draw.Target(ETarget(Body % int(ETarget::Count)), 0.3f, TargetTransform);
            if (Body == 7)
                TargetTransform.setOrigin(AtGap(CastMade.Core, TargetMade.Core, Start, btVector3(Signed(Random), Signed(Random), 0.f).normalized(),
                                                Signed(Random) * 0.002f));
            btCollisionObject Object;
            Object.setCollisionShape(TargetMade.Shape.get());
            Object.setWorldTransform(TargetTransform);
            const auto Exact = ExactSweep(Cast, Object);
            EXPECT_TRUE(SameAnswer(Exact, ExactSweep(*CastMade.Shape, From, To, Object))) << Where << " body " << Body;
            // The scene leaves out a body the cast plainly passes by before asking anything else,
            // and asks the closed form of the rest without that test again.
            if (PassesWideOfUpright(Cast, Object))
            {
                ++PassedWide;
                EXPECT_TRUE(Exact && !*Exact) << Where << " body " << Body << " passed wide of, not missed";
            }
            else EXPECT_TRUE(SameAnswer(Exact, ExactSweep(Cast, Object, true))) << Where << " body " << Body << " (told not passed wide)";
            const auto Band = BandSweep(Cast, *CastMade.Shape, From, To, Object, Body % 2 ? &Turns : nullptr);
            EXPECT_TRUE(SameAnswer(Band, BandSweep(*CastMade.Shape, From, To, Object))) << Where << " body " << Body << " (band)";
            if (!Exact) ++Left;
            else if (*Exact) ++Hits;
            else ++Misses;
        }
    }
    EXPECT_GT(Hits, 100);
    EXPECT_GT(Misses, 100);
    EXPECT_GT(Left, 100);
    EXPECT_GT(PassedWide, 100);
}

// The scene's memo of turns read from bases gives what Bullet's calculateVelocity reads from
// two poses of the basis, bit for bit: bases turned every way and about the vertical alone,
// the identity and bases far off rotations, each asked for again later (after others have
// taken its place or not).
TEST(TurnMemo, GivesTheTurnCalculateVelocityReads)
{
    std::mt19937 Random(3371);
    std::uniform_real_distribution<btScalar> Signed(-1.f, 1.f);
    std::vector<btMatrix3x3> Bases;
    for (int Made = 0; Made < 300; ++Made)
    {
        btMatrix3x3 Basis;
        if (Made % 4 == 0) Basis.setEulerZYX(0.f, 0.f, Signed(Random) * 3.14159f);
        else if (Made % 4 == 1) Basis.setEulerZYX(Signed(Random) * 3.14159f, Signed(Random) * 3.14159f, Signed(Random) * 3.14159f);
        else if (Made % 4 == 2) Basis.setIdentity();
        else
        {
            // Far off a true rotation (two rows nearly alike), where the reading is a turn.
            for (int Row = 0; Row < 3; ++Row) Basis[Row] = btVector3(Signed(Random), Signed(Random), Signed(Random));
            Basis[1] = Basis[0] + Basis[1] * 1.e-4f;
        }
        Bases.push_back(Basis);
    }
    FTurnMemo Turns;
    int NonZero = 0;
    for (int Ask = 0; Ask < 3000; ++Ask)
    {
        const btMatrix3x3& Basis = Bases[Ask < 300 ? Ask : Random() % Bases.size()];
        const btTransform From(Basis, btVector3(Signed(Random), 0.f, 2.f)), To(Basis, btVector3(0.f, Signed(Random), -1.f));
        btVector3 Linear, Angular;
        btTransformUtil::calculateVelocity(From, To, btScalar(1), Linear, Angular);
        const btVector3& Remembered = Turns.Of(Basis);
        EXPECT_EQ(std::memcmp(Remembered.m_floats, Angular.m_floats, 3 * sizeof(btScalar)), 0) << "ask " << Ask;
        if (Angular.length2() > 0.f) ++NonZero;
    }
    // Rounding reads a turn from some bases and none from others: both kinds were met.
    EXPECT_GT(NonZero, 0);
    EXPECT_LT(NonZero, 3000);
}
// Bases alike in the numbers the memo is keyed by but not in the others (the same first row
// and the same first number of the last, the rest turned) are told apart: each gets the turn
// calculateVelocity reads from its own poses, asked for in turn, again and again.
TEST(TurnMemo, TellsApartBasesAlikeInPart)
{
    std::mt19937 Random(9127);
    std::uniform_real_distribution<btScalar> Signed(-1.f, 1.f);
    FTurnMemo Turns;
    int Differing = 0;
    for (int Pair = 0; Pair < 200; ++Pair)
    {
        btMatrix3x3 First;
        if (Pair % 2) First.setEulerZYX(Signed(Random) * 3.14159f, Signed(Random) * 3.14159f, Signed(Random) * 3.14159f);
        else
            for (int Row = 0; Row < 3; ++Row) First[Row] = btVector3(Signed(Random), Signed(Random), Signed(Random));
        btMatrix3x3 Second = First;
        Second[1] = btVector3(Signed(Random), Signed(Random), Signed(Random));
        Second[2] = btVector3(First[2][0], Signed(Random), Signed(Random));
        btVector3 Expected[2], Linear;
        btTransformUtil::calculateVelocity(btTransform(First), btTransform(First), btScalar(1), Linear, Expected[0]);
        btTransformUtil::calculateVelocity(btTransform(Second), btTransform(Second), btScalar(1), Linear, Expected[1]);
        if (std::memcmp(Expected[0].m_floats, Expected[1].m_floats, 3 * sizeof(btScalar)) != 0) ++Differing;
        for (int Ask = 0; Ask < 6; ++Ask)
        {
            const btVector3& Remembered = Turns.Of(Ask % 2 ? Second : First);
            EXPECT_EQ(std::memcmp(Remembered.m_floats, Expected[Ask % 2].m_floats, 3 * sizeof(btScalar)), 0) << "pair " << Pair << ", ask " << Ask;
        }
    }
    // Most twins read differently, so a twin given the other's turn would have been seen.
    EXPECT_GT(Differing, 30);
}
} // namespace
