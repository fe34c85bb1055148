// The scene's queries: line traces, sweeps, overlap and penetration tests.
#include "Runtime/Physics/ExactSweep.h"
#include "Runtime/Physics/FloorSweep.h"
#include "Runtime/Physics/PhysSceneImpl.h"
#include "Runtime/Physics/PlainOverlap.h"
#include "Runtime/Physics/PointInShape.h"
#include "Runtime/Physics/RayTests.h"
#include "Runtime/Physics/TurnedBoxClearance.h"
#include "Runtime/Actor.h"

#include <algorithm>

using namespace DuskPhysics;

namespace
{
/// How far apart (metres) a capsule and a turned box must plainly be for their contact test
/// to be left out: Bullet's distances are never short by anything near it.
constexpr btScalar ClearBand = 0.001f;
} // namespace

const std::vector<FContactCollector::FContact>& FPhysScene::FImpl::ProbeContacts(const FCollisionShape& Shape, const FVector& Location,
                                                                                 const FRotator& Rotation, const FQueryFilter& Filter, bool bBlockingOnly)
{
    FContactCollector Collector(&ContactProbe, Filter, bBlockingOnly);
    // The contacts are gathered in the kept list, which keeps its storage from call to call.
    ContactsFound.clear();
    Collector.Contacts.swap(ContactsFound);
    btConvexShape* ConvexShape = QueryShapes.Get(Shape);
    if (!ConvexShape) return ContactsFound;
    btCollisionObject& Probe = ContactProbe;
    Probe.setCollisionShape(ConvexShape);
    Probe.setWorldTransform(Transform(Location, Rotation));
    btVector3 ProbeMin, ProbeMax;
    BoundsOf(*ConvexShape, Probe.getWorldTransform(), ProbeMin, ProbeMax);
    // Each body near the probe is tested as Bullet's contact test tests the bodies its
    // broadphase finds; only contacts at zero distance or closer count, so a body whose
    // bounds lie clear of the probe's, or which plainly does not touch it (a character's
    // floor a couple of centimetres under its feet, a wall beside it), is left out. Contacts
    // come in the order the bodies were added. The pair tests are contactPairTest's own
    // (ContactPairTester.h), with the probe's and each body's contact thresholds, which never
    // change for a shape, read once.
    Index.NearWithin(ProbeMin, ProbeMax, GrowByClearance(ProbeMax), ContactCandidates);
    const FPlainProbe Plain(*ConvexShape, Probe.getWorldTransform());
    if (!SameShape(ContactProbeShape, Shape))
    {
        ContactProbeShape = Shape;
        ContactProbeThreshold = FContactPairTester::ShapeBreakingThreshold(*ConvexShape);
    }
    for (FPhysicsBody* Body : ContactCandidates)
    {
        const ECollisionResponse Response = Filter.ResponseOf(*Body);
        if (bBlockingOnly ? Response != ECR_Block : Response == ECR_Ignore) continue;
        btCollisionObject& Object = *Body->Object;
        const std::optional<bool> Touches = Plain.Touches(*Object.getCollisionShape(), Object.getWorldTransform());
        if (Touches && !*Touches) continue;
        // A character against a turned crate: plainly clear of it, by a millimetre, along an
        // axis of either.
        if (!Touches && CapsuleClearOfBox(*ConvexShape, Probe.getWorldTransform(), *Object.getCollisionShape(), Object.getWorldTransform(), ClearBand))
            continue;
        TestContact(Probe, ContactProbeThreshold, *Body, Collector);
    }
    ContactsFound.swap(Collector.Contacts);
    return ContactsFound;
}

void FPhysScene::FImpl::TestContact(btCollisionObject& Probe, btScalar ProbeThreshold, FPhysicsBody& Body, FContactCollector& Collector)
{
    btCollisionObject& Object = *Body.Object;
    if (Body.BreakingThreshold < 0.f) Body.BreakingThreshold = FContactPairTester::ShapeBreakingThreshold(*Object.getCollisionShape());
    ContactTests.Test(DynamicsWorld, Probe, Object, ContactTests.PairBreakingThreshold(ProbeThreshold, Body.BreakingThreshold), Collector);
}

const FPhysicsBody* FPhysScene::FImpl::BlockingBodyAt(const btVector3& Point, const FQueryFilter& Filter,
                                                      const std::vector<FPhysicsBody*>& Candidates) const
{
    // Bodies in the order they were added: the first that holds the point answers.
    for (const FPhysicsBody* Body : Candidates)
        if (BoundsOverlap(Point, Point, Body->BoundsMin, Body->BoundsMax, 0.f) && Filter.ResponseOf(*Body) == ECR_Block &&
            ShapeContainsPoint(*Body->Object->getCollisionShape(), Body->Object->getWorldTransform(), Point))
            return Body;
    return nullptr;
}

bool FPhysScene::LineTraceSingle(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel Channel,
                                 const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams) const
{
    OutHit = FHitResult(Start, End);
    const FQueryFilter Filter{Channel, Params, ResponseParams};
    const btVector3 From = ToBullet(Start), To = ToBullet(End);
    // The bodies the segment passes near, looked up once: they take in every body whose
    // bounds hold the start (its leaf holds the bounds, and the segment starts inside).
    Impl->Index.AlongSegmentWithin(From, To, Impl->TraceCandidates);
    // A trace that starts inside a blocking solid is blocked where it starts, however short.
    if (const FPhysicsBody* Inside = Impl->BlockingBodyAt(From, Filter, Impl->TraceCandidates))
    {
        FillStartInsideHit(OutHit, Start, End, *Inside);
        return true;
    }
    if (Start == End) return false;
    const FPhysicsBody* Closest = nullptr;
    FRayHit ClosestHit;
    // The nearest hit; of two at the same distance, the body added first.
    for (const FPhysicsBody* Body : Impl->TraceCandidates)
    {
        if (Filter.ResponseOf(*Body) != ECR_Block) continue;
        const std::optional<FRayHit> Hit = RayTest(*Body->Object, From, To);
        if (Hit && (!Closest || Hit->Fraction < ClosestHit.Fraction))
        {
            Closest = Body;
            ClosestHit = *Hit;
        }
    }
    if (!Closest) return false;
    btVector3 Point;
    Point.setInterpolate3(From, To, ClosestHit.Fraction);
    FillHit(OutHit, Start, End, float(ClosestHit.Fraction), ClosestHit.Normal, Point, Closest->Object.get());
    return true;
}

bool FPhysScene::SweepSingle(FHitResult& OutHit, const FVector& Start, const FVector& End, const FRotator& Rotation, ECollisionChannel Channel,
                             const FCollisionShape& Shape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams) const
{
    if (Shape.Shape == FCollisionShape::EShape::Line) return LineTraceSingle(OutHit, Start, End, Channel, Params, ResponseParams);
    OutHit = FHitResult(Start, End);
    if (Start == End) return false;
    btConvexShape* ConvexShape = Impl->QueryShapes.Get(Shape);
    const FQueryFilter Filter{Channel, Params, ResponseParams};
    const btMatrix3x3 Basis = Impl->Bases.Get(Rotation);
    const btTransform From(Basis, ToBullet(Start));
    const btTransform To(Basis, ToBullet(End));
    btVector3 SweptMin, SweptMax;
    SweptBounds(*ConvexShape, Basis, From.getOrigin(), To.getOrigin(), SweptMin, SweptMax);

    // The bodies near the sweep, looked up once: those within twice the query clearance
    // where a memo is found, which take in every body the sweep goes on to test.
    std::vector<FPhysicsBody*>& Candidates = Impl->SweepCandidates;
    bool bListed = false;
    // The very same sweep where nothing changed since gives the very same answer (a
    // character standing still looks for its floor every frame).
    if (FSweepMemo* Memo = Impl->SweepMemos.Find(Start, End, Rotation, Channel, Shape, Params, ResponseParams))
    {
        // Settings written straight into a body the sweep may reach, since the last overlap
        // pass, are logged first, so that they count as a change in the region.
        Impl->Index.NearBounds(SweptMin, SweptMax, 2.f * QueryClearance, Candidates);
        bListed = true;
        for (FPhysicsBody* Body : Candidates) Impl->CatchUpOnCollision(*Body);
        if (Impl->Changes.RegionUnchangedSince(Memo->Mark, SweptMin, SweptMax))
        {
            Memo->Mark = Impl->Changes.GetCount();
            Impl->SweepMemos.Touch(*Memo);
            OutHit = Memo->Hit;
            return Memo->bHit;
        }
        Impl->SweepMemos.Drop(*Memo);
    }

    FClosestSweep Callback(From.getOrigin(), To.getOrigin(), SweptMin, SweptMax, Filter);
    // Only the bodies the callback would let through can be reported; each is tested alone,
    // in the order the bodies were added, and the nearest hit is kept (of two at the same
    // fraction, the first). A box's flat top under an upright capsule dropped straight down
    // (a character looking for its floor), and spheres and upright capsules against
    // unrotated boxes, upright capsules and spheres, are worked out in closed form (within a
    // couple of millimetres of touching, by the general sweep's own steps over the
    // closed-form distance); Bullet's general sweep takes the rest. The index lists only
    // the bodies whose bounds come within the query clearance of the sweep's, and what the
    // closed forms need of the cast is worked out once, for every body.
    if (bListed)
        std::erase_if(Candidates, [&](const FPhysicsBody* Body) {
            return !GrownBoundsOverlap(SweptMin, Callback.SweptMaxGrown, Body->BoundsMin, Body->BoundsMaxGrown);
        });
    else Impl->Index.NearWithin(SweptMin, SweptMax, Callback.SweptMaxGrown, Candidates);
    const bool bDrop = IsStraightDrop(*ConvexShape, From, To);
    FSweepCast Cast = SweepCastOf(*ConvexShape, From, To);
    // The first actor left out is nearly always the one that sweeps, whose own body is among
    // the candidates of every sweep it makes: the filter would ignore it.
    const AActor* const FirstIgnored = Params.IgnoredActors.Num() > 0 ? Params.IgnoredActors[0] : nullptr;
    for (const FPhysicsBody* Body : Candidates)
    {
        if (FirstIgnored && Body->Component->GetOwner() == FirstIgnored) continue;
        const btCollisionObject& Object = *Body->Object;
        // A character or a sphere the cast plainly passes by adds nothing, whatever its
        // response: told first, as most bodies near a character in a crowd are passed by.
        if (PassesWideOfUpright(Cast, Object)) continue;
        if (Filter.ResponseOf(*Body) != ECR_Block) continue;
        if (bDrop && DropStraightOntoBoxTop(*ConvexShape, From, To, Object, Callback)) continue;
        std::optional<std::optional<FSweepHit>> Exact = ExactSweep(Cast, Object, true);
        if (!Exact) Exact = BandSweep(Cast, *ConvexShape, From, To, Object, &Impl->Turns);
        if (Exact)
        {
            if (*Exact && (*Exact)->Fraction < Callback.m_closestHitFraction)
            {
                Callback.m_closestHitFraction = (*Exact)->Fraction;
                Callback.m_hitNormalWorld = (*Exact)->Normal;
                Callback.m_hitPointWorld = (*Exact)->Point;
                Callback.m_hitCollisionObject = &Object;
            }
        }
        // A turned box (a crate) the cast plainly passes clear of, by more than the band and
        // the turns the general sweep reads, is a miss there: left out.
        else if (!SweepClearOfBox(Cast, Basis, Object, Impl->Turns, SweepContactBand))
            btCollisionWorld::objectQuerySingle(ConvexShape, From, To, Body->Object.get(), Object.getCollisionShape(), Object.getWorldTransform(),
                                                Callback, 0.f);
        if (Callback.m_closestHitFraction <= 0.f) break;
    }
    const bool bHit = Callback.hasHit();
    if (bHit)
    {
        FillHit(OutHit, Start, End, float(Callback.m_closestHitFraction), Callback.m_hitNormalWorld, Callback.m_hitPointWorld,
                Callback.m_hitCollisionObject);
        OutHit.bStartPenetrating = Callback.m_closestHitFraction <= 0.f;
    }
    // Kept only for a start asked for before: the answers of moving callers are never asked again.
    if (Impl->SweepMemos.SeenBefore(Start))
        Impl->SweepMemos.Store(Start, End, Rotation, Channel, Shape, Params, ResponseParams, Impl->Changes.GetCount(), bHit, OutHit);
    return bHit;
}

TArray<UPrimitiveComponent*> FPhysScene::OverlapMulti(const FVector& Location, const FRotator& Rotation, ECollisionChannel Channel,
                                                      const FCollisionShape& Shape, const FCollisionQueryParams& Params,
                                                      const FCollisionResponseParams& ResponseParams) const
{
    const FQueryFilter Filter{Channel, Params, ResponseParams};
    std::vector<FPhysicsBody*> Bodies;
    for (const auto& Contact : Impl->ProbeContacts(Shape, Location, Rotation, Filter, false))
        if (std::find(Bodies.begin(), Bodies.end(), Contact.Body) == Bodies.end()) Bodies.push_back(Contact.Body);
    std::sort(Bodies.begin(), Bodies.end(), [](const FPhysicsBody* A, const FPhysicsBody* B) { return A->Order < B->Order; });
    TArray<UPrimitiveComponent*> Result;
    for (FPhysicsBody* Body : Bodies) Result.Add(Body->Component);
    return Result;
}

bool FPhysScene::ComputePenetration(FVector& OutAdjustment, const FVector& Location, const FRotator& Rotation, ECollisionChannel Channel,
                                    const FCollisionShape& Shape, const FCollisionQueryParams& Params,
                                    const FCollisionResponseParams& ResponseParams) const
{
    OutAdjustment = FVector::ZeroVector;
    const FQueryFilter Filter{Channel, Params, ResponseParams};
    const std::vector<FContactCollector::FContact>& Contacts = Impl->ProbeContacts(Shape, Location, Rotation, Filter, true);
    if (Contacts.empty()) return false;
    // The deepest contact decides; callers repeat the test after moving.
    const auto Deepest = std::max_element(Contacts.begin(), Contacts.end(), [](const auto& A, const auto& B) { return A.Depth < B.Depth; });
    OutAdjustment = FromBulletDirection(Deepest->PushDirection) * (float(Deepest->Depth) * ToUnits);
    return Deepest->Depth > 0.f;
}
