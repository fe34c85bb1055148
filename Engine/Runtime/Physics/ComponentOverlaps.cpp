// The scene's half of the overlap pass (OverlapEvents.h): which components a body's shape
// touches, remembered from pass to pass while the body stays where it was.
#include "Runtime/Physics/OverlapEvents.h"
#include "Runtime/Physics/PhysSceneImpl.h"
#include "Runtime/Physics/PlainOverlap.h"
#include "Runtime/Physics/QueryBounds.h"

#include <algorithm>
#include <optional>

using namespace DuskPhysics;

namespace
{
/// Past this many bodies changed since the last pass, a query that keeps its memo looks up
/// the bodies near its probe rather than asking each changed one (a look-up costs about as
/// much as asking a few dozen).
constexpr size_t ChangedToLookUp = 32;
} // namespace

void FPhysScene::UpdateOverlaps() { FOverlapTracker::UpdateOverlaps(Impl->World); }

FOverlapPassState& FPhysScene::GetOverlapPassState()
{
    if (!OverlapState) OverlapState = std::make_unique<FOverlapPassState>();
    return *OverlapState;
}

void FPhysScene::FindComponentOverlaps(const UPrimitiveComponent& Source, const FOverlapQuery* Queries, int32 Count)
{
    for (int32 Index = 0; Index < Count; ++Index) Queries[Index].Out->Reset();
    FPhysicsBody* SourceBody = Source.GetPhysicsBody();
    if (!SourceBody) return;
    const FVector Location = Source.GetComponentLocation();
    const FRotator Rotation = Source.GetComponentRotation();
    const FCollisionShape Shape = Source.GetCollisionShape();
    const uint64 Search = OverlapState ? OverlapState->Search : 0;
    // Within a search the body's settings are its component's (BeginOverlapPass).
    FBodyCollisionState ReadCollision;
    const FBodyCollisionState& Collision = Search != 0 ? SourceBody->Collision : (ReadCollision = FBodyCollisionState::Of(Source));
    // Within a search every other body's plain-test form is worked out once, by the first
    // probe that meets it; asked outside one, each is worked out afresh.
    FPlainForm FreshForm;
    const auto FormOf = [&](FPhysicsBody& Other) -> const FPlainForm& {
        const btCollisionObject& OtherObject = *Other.Object;
        if (Search == 0)
        {
            FreshForm = FPlainForm::Of(*OtherObject.getCollisionShape(), OtherObject.getWorldTransform());
            return FreshForm;
        }
        if (Other.FormSearch != Search)
        {
            Other.OverlapForm = FPlainForm::Of(*OtherObject.getCollisionShape(), OtherObject.getWorldTransform());
            Other.FormSearch = Search;
        }
        return Other.OverlapForm;
    };

    struct FSlotWork
    {
        const FOverlapQuery* Query = nullptr;
        FOverlapMemo* Memo = nullptr;
        btConvexShape* ConvexShape = nullptr;
        bool bReuse = false;
    };
    FSlotWork Work[2];
    int32 WorkCount = 0;
    // The probes' place, worked out once for all the queries that need it; a rotation the
    // body already had keeps the basis worked out for it then.
    btTransform Placed;
    bool bPlaced = false;
    const auto Place = [&](const FOverlapMemo& Memo) -> const btTransform& {
        if (bPlaced) return Placed;
        if (Memo.Pass != 0 && SameBits(Memo.Rotation, Rotation)) Placed = btTransform(Memo.ProbeTransform.getBasis(), ToBullet(Location));
        else Placed = Impl->Transform(Location, Rotation);
        bPlaced = true;
        return Placed;
    };
    // The queries that cannot reuse their memo look up the bodies near all of their probes
    // at once: a body near one probe is near their joint bounds, and each query then tests
    // the bounds of its own probe as if it had looked alone. When all of them accept only
    // pawns and bodies with an Overlap response, they look among those alone.
    bool bLookUp = false, bPairableOnly = true;
    btVector3 LookUpMin, LookUpMax;
    for (int32 Index = 0; Index < Count && WorkCount < 2; ++Index)
    {
        const FOverlapQuery& Query = Queries[Index];
        if (Query.Slot < 0 || Query.Slot > 1) continue;
        FOverlapMemo& Memo = SourceBody->Memo[Query.Slot];
        const float Grow = Query.Grow;
        // The memo holds if it was made for the last pass with the very same probe; only the
        // bodies that changed since then are tested again.
        const bool bReuse = Memo.Pass + 1 == Impl->OverlapPass && Memo.Epoch == Impl->MemoEpoch && SameBits(Memo.Location, Location) &&
                            SameBits(Memo.Rotation, Rotation) && SameShape(Memo.Shape, Shape) && SameBits(Memo.Grow, Grow) && Memo.Collision == Collision;

        // The probe's query shape: the one the memo keeps while its shape and growth are the
        // same and the cache has kept it, otherwise the cache's.
        btConvexShape* ConvexShape = Memo.ProbeShape;
        if (!ConvexShape || Memo.ShapeDrops != Impl->QueryShapes.GetDrops() || !(bReuse || (SameShape(Memo.Shape, Shape) && SameBits(Memo.Grow, Grow))))
        {
            FCollisionShape ProbeShape = Shape;
            if (Grow > 0.f)
            {
                ProbeShape.HalfExtent += FVector(Grow, Grow, Grow);
                ProbeShape.Radius += Grow;
                ProbeShape.HalfHeight += Grow;
            }
            ConvexShape = Impl->QueryShapes.Get(ProbeShape);
            Memo.ProbeShape = ConvexShape;
            Memo.ShapeDrops = Impl->QueryShapes.GetDrops();
            Memo.Shape = Shape;
            Memo.Grow = Grow;
        }
        if (!ConvexShape)
        {
            Memo.Pass = 0;
            continue;
        }
        if (!bReuse)
        {
            Memo.ProbeTransform = Place(Memo);
            Memo.Location = Location;
            Memo.Rotation = Rotation;
            Memo.Collision = Collision;
            BoundsOf(*ConvexShape, Memo.ProbeTransform, Memo.ProbeMin, Memo.ProbeMax);
            Memo.Overlapping.clear();
            bPairableOnly = bPairableOnly && Query.bPairableOnly;
            if (!bLookUp)
            {
                LookUpMin = Memo.ProbeMin;
                LookUpMax = Memo.ProbeMax;
                bLookUp = true;
            }
            else
            {
                LookUpMin.setMin(Memo.ProbeMin);
                LookUpMax.setMax(Memo.ProbeMax);
            }
        }
        Memo.Pass = Impl->OverlapPass;
        Memo.Epoch = Impl->MemoEpoch;
        Work[WorkCount++] = {&Query, &Memo, ConvexShape, bReuse};
    }
    if (bLookUp)
    {
        if (bPairableOnly && Search != 0 && OverlapState->Pairable.Takes(LookUpMin, LookUpMax))
            OverlapState->Pairable.Near(LookUpMin, GrowByClearance(LookUpMax), Impl->OverlapCandidates);
        else Impl->Index.Near(LookUpMin, LookUpMax, QueryClearance, Impl->OverlapCandidates);
    }

    for (int32 Index = 0; Index < WorkCount; ++Index)
    {
        const FSlotWork& Slot = Work[Index];
        FOverlapMemo& Memo = *Slot.Memo;
        const FOverlapFilter& Accept = *Slot.Query->Accept;
        btConvexShape* const ConvexShape = Slot.ConvexShape;
        bool bProbeReady = false;
        btScalar ProbeThreshold = 0.f;
        std::optional<FPlainProbe> Plain;
        const btVector3 ProbeMaxGrown = GrowByClearance(Memo.ProbeMax);
        // The cheap tests first, on what the body holds: its bounds, and its collision settings
        // as this pass began (BeginOverlapPass brought them up to date and nothing changes them
        // while the pass searches).
        auto MayTouch = [&](const FPhysicsBody& Other) {
            return &Other != SourceBody && GrownBoundsOverlap(Memo.ProbeMin, ProbeMaxGrown, Other.BoundsMin, Other.BoundsMaxGrown) &&
                   Accept.MayAccept(Other.Collision.Enabled, Other.Collision.ObjectType, Other.Collision.Responses);
        };
        auto Touches = [&](FPhysicsBody& Other) {
            if (!Accept.Accepts(*Other.Component)) return false;
            if (!Plain) Plain.emplace(*ConvexShape, Memo.ProbeTransform);
            if (const std::optional<bool> Plainly = Plain->Touches(FormOf(Other))) return *Plainly;
            btCollisionObject& Probe = Impl->OverlapProbe;
            if (!bProbeReady)
            {
                Probe.setCollisionShape(ConvexShape);
                Probe.setWorldTransform(Memo.ProbeTransform);
                ProbeThreshold = FContactPairTester::ShapeBreakingThreshold(*ConvexShape);
                bProbeReady = true;
            }
            // The pair is tested as the scene's contact test tests each body it finds.
            static const FCollisionQueryParams NoParams;
            const FQueryFilter Unused{ECC_WorldStatic, NoParams, FCollisionResponseParams::DefaultResponseParam};
            FContactCollector Collector(&Probe, Unused, false);
            Impl->TestContact(Probe, ProbeThreshold, Other, Collector);
            return !Collector.Contacts.empty();
        };
        if (Slot.bReuse)
        {
            // Changed bodies are judged afresh; the others keep their answer. When many bodies
            // changed (a crowd on the move, around a zone that stays), those near the probe
            // are looked up instead of all of them being asked.
            std::erase_if(Memo.Overlapping, [](const FPhysicsBody* Other) { return Other->bChangedSincePass; });
            if (Search != 0 && Impl->Changed.size() > ChangedToLookUp)
            {
                std::vector<FPhysicsBody*>& Near = OverlapState->Candidates;
                if (Slot.Query->bPairableOnly && OverlapState->Pairable.Takes(Memo.ProbeMin, Memo.ProbeMax))
                    OverlapState->Pairable.Near(Memo.ProbeMin, ProbeMaxGrown, Near);
                else Impl->Index.Near(Memo.ProbeMin, Memo.ProbeMax, QueryClearance, Near);
                for (FPhysicsBody* Other : Near)
                    if (Other->bChangedSincePass && MayTouch(*Other) && Touches(*Other)) Memo.Overlapping.push_back(Other);
            }
            else
            {
                for (FPhysicsBody* Other : Impl->Changed)
                    if (MayTouch(*Other) && Touches(*Other)) Memo.Overlapping.push_back(Other);
            }
        }
        else
        {
            for (FPhysicsBody* Other : Impl->OverlapCandidates)
                if (MayTouch(*Other) && Touches(*Other)) Memo.Overlapping.push_back(Other);
        }
        std::sort(Memo.Overlapping.begin(), Memo.Overlapping.end(), [](const FPhysicsBody* A, const FPhysicsBody* B) { return A->Order < B->Order; });
        TArray<UPrimitiveComponent*>& Out = *Slot.Query->Out;
        for (FPhysicsBody* Other : Memo.Overlapping) Out.Add(Other->Component);
    }
}

void FPhysScene::BeginOverlapPass()
{
    FOverlapPassState& State = GetOverlapPassState();
    State.Search = ++State.LastSearch;
    // Settings may have been written straight into a component, so every body's are read;
    // the few that changed are caught up (and marked changed) by the scene.
    for (const auto& Body : Impl->Bodies)
        if (!Body->Collision.Matches(*Body->Component)) Impl->CatchUpOnCollision(*Body);
    // The bodies that pawns can pair with are chosen again when bodies were made or went
    // away, or settings changed; then, or not, they are sorted as they are now.
    const std::array<uint64, 3> From{Impl->NextOrder, Impl->MemoEpoch, Impl->CollisionCatchUps};
    if (!State.bPairableChosen || State.PairableFrom != From)
    {
        State.Pairable.Reset();
        for (const auto& Body : Impl->Bodies)
        {
            const FBodyCollisionState& Collision = Body->Collision;
            if (IsPairable(Collision.Enabled, Collision.ObjectType, Collision.bOverlapResponse)) State.Pairable.Add(*Body);
        }
        State.PairableFrom = From;
        State.bPairableChosen = true;
    }
    State.Pairable.Finish();
}

void FPhysScene::EndOverlapPass()
{
    for (FPhysicsBody* Body : Impl->Changed) Body->bChangedSincePass = false;
    Impl->Changed.clear();
    ++Impl->OverlapPass;
    if (OverlapState) OverlapState->Search = 0;
}
