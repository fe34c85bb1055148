/*
 * Works out which components overlap at the time of a pass and turns the difference from the last
 * pass into begin and end events. Components are numbered in the world's actor order, so pairs are
 * sorted by number and events fire in an order that does not depend on addresses. UpdateOverlaps
 * compares the current pairs with those in the components' OverlappingComponents lists, ends the
 * lost ones, begins the new ones, then clears what handlers destroyed. Those lists carry the state
 * from one pass to the next, and both sides of a pair must list each other.
 */
#include "Runtime/OverlapEvents.h"
#include "Runtime/PhysScene.h"
#include "Runtime/PrimitiveComponent.h"
#include "Runtime/World.h"

#include <algorithm>
#include <set>

namespace
{
using FPairKey = TPair<int32, int32>;

/// Every primitive component of the world (destroyed actors' included, as they may still be
/// listed as overlapping), numbered in the pass's fixed order.
struct FComponentIndex
{
    TArray<UPrimitiveComponent*> Components;
    TMap<const UPrimitiveComponent*, int32> Keys;

    explicit FComponentIndex(const UWorld& World)
    {
        for (AActor* Actor : World.GetAllActorsIncludingPendingKill())
            for (UActorComponent* Component : Actor->GetComponents())
                if (auto* Primitive = Cast<UPrimitiveComponent>(Component)) Keys.Add(Primitive, Components.Add(Primitive));
    }
    const int32* Find(const UPrimitiveComponent* Component) const { return Keys.Find(Component); }
};

// The smaller key goes first, so a pair found from either side is one entry: (7, 3) and (3, 7)
// both become (3, 7).
FPairKey MakeKey(int32 A, int32 B) { return A < B ? FPairKey(A, B) : FPairKey(B, A); }

bool AllowsQuery(ECollisionEnabled::Type Enabled) { return Enabled == ECollisionEnabled::QueryOnly || Enabled == ECollisionEnabled::QueryAndPhysics; }

bool IsAlive(const UPrimitiveComponent& Component)
{
    const AActor* Owner = Component.GetOwner();
    return Owner && !Owner->IsPendingKill() && !Component.IsPendingKill();
}

/// Whether the component can overlap anything at this moment.
bool TakesPart(const UPrimitiveComponent& Component)
{
    return IsAlive(Component) && Component.IsRegistered() && Component.GetPhysicsBody() && AllowsQuery(Component.GetCollisionEnabled());
}

ECollisionResponse MutualResponse(const UPrimitiveComponent& A, const UPrimitiveComponent& B)
{
    // The weaker of the two answers wins, which relies on the enum running from ignore through
    // overlap to block: a blocker meeting an overlapper gives overlap.
    return std::min(A.GetCollisionResponseToChannel(B.GetCollisionObjectType()), B.GetCollisionResponseToChannel(A.GetCollisionObjectType()));
}

bool HasOverlapResponse(const UPrimitiveComponent& Component)
{
    for (int32 Channel = 0; Channel < ECC_MAX; ++Channel)
        if (Component.GetCollisionResponseToChannel(ECollisionChannel(Channel)) == ECR_Overlap) return true;
    return false;
}

bool IsPawn(const UPrimitiveComponent& Component) { return Component.GetCollisionObjectType() == ECC_Pawn; }

FCollisionShape Inflate(FCollisionShape Shape, float Distance)
{
    Shape.HalfExtent += FVector(Distance, Distance, Distance);
    Shape.Radius += Distance;
    Shape.HalfHeight += Distance;
    return Shape;
}

/// Components of other actors that Source's shape (grown by Grow) touches and does not ignore.
TArray<UPrimitiveComponent*> QueryOverlaps(const UWorld& World, const UPrimitiveComponent& Source, float Grow)
{
    FCollisionQueryParams Params;
    Params.AddIgnoredActor(Source.GetOwner());
    FCollisionResponseParams Responses;
    Responses.CollisionResponse = Source.BodyInstance.Responses;
    const FCollisionShape Shape = Grow > 0.f ? Inflate(Source.GetCollisionShape(), Grow) : Source.GetCollisionShape();
    return World.GetPhysicsScene().OverlapMulti(Source.GetComponentLocation(), Source.GetComponentRotation(), Source.GetCollisionObjectType(), Shape,
                                                Params, Responses);
}

/// The pairs that overlap now, by the rules in the header.
std::set<FPairKey> FindCurrentPairs(const UWorld& World, const FComponentIndex& Index)
{
    std::set<FPairKey> Pairs;
    auto Collect = [&](int32 SourceKey, const TArray<UPrimitiveComponent*>& Found, ECollisionResponse Wanted, bool bPawnsOnly) {
        const UPrimitiveComponent& Source = *Index.Components[SourceKey];
        for (UPrimitiveComponent* Other : Found)
        {
            const int32* OtherKey = Index.Find(Other);
            // The index lookup comes first, so a component outside the index is skipped before it
            // is dereferenced.
            if (!OtherKey || !TakesPart(*Other) || (bPawnsOnly && !IsPawn(*Other))) continue;
            if (MutualResponse(Source, *Other) == Wanted) Pairs.insert(MakeKey(SourceKey, *OtherKey));
        }
    };
    for (int32 Key = 0; Key < Index.Components.Num(); ++Key)
    {
        const UPrimitiveComponent& Source = *Index.Components[Key];
        if (!TakesPart(Source)) continue;
        const bool bPawn = IsPawn(Source);
        // A mutual response is overlap only if at least one side answers overlap, so a non-pawn
        // that never does can skip its query: the other side looks for the pair.
        if (bPawn || HasOverlapResponse(Source)) Collect(Key, QueryOverlaps(World, Source, 0.f), ECR_Overlap, false);
        // Pawns that block each other also count when within TouchTolerance, since blocking bodies
        // can touch without their exact shapes overlapping.
        if (bPawn) Collect(Key, QueryOverlaps(World, Source, FOverlapTracker::TouchTolerance), ECR_Block, true);
    }
    return Pairs;
}

bool ActorsOverlap(const AActor& A, const AActor& B)
{
    // Looking from A's side is enough because BeginPair and EndPair change both components' lists
    // together.
    for (UActorComponent* Component : A.GetComponents())
    {
        const auto* Primitive = Cast<UPrimitiveComponent>(Component);
        if (Primitive && Primitive->IsOverlappingActor(&B)) return true;
    }
    return false;
}
} // namespace

void FOverlapTracker::BeginPair(UPrimitiveComponent& A, UPrimitiveComponent& B)
{
    AActor& OwnerA = *A.GetOwner();
    AActor& OwnerB = *B.GetOwner();
    // Asked before the lists change, or this pair itself would count. When two components of a
    // pawn enter one trigger, the first pair fires the actor events and the second only the
    // component events.
    const bool bFirstForActors = !ActorsOverlap(OwnerA, OwnerB);
    A.OverlappingComponents.Add(&B);
    B.OverlappingComponents.Add(&A);
    // The lists are already updated, so a handler that asks about overlaps sees the new pair.
    A.OnComponentBeginOverlap.Broadcast({&OwnerB, &B});
    B.OnComponentBeginOverlap.Broadcast({&OwnerA, &A});
    if (!bFirstForActors) return;
    // Checked separately for each owner, because the handlers just run may have destroyed either.
    if (!OwnerA.IsPendingKill()) OwnerA.ReceiveActorBeginOverlap(OwnerB);
    if (!OwnerB.IsPendingKill()) OwnerB.ReceiveActorBeginOverlap(OwnerA);
}

void FOverlapTracker::EndPair(UPrimitiveComponent& A, UPrimitiveComponent& B)
{
    // Removed before ActorsOverlap is asked, so that its answer tells whether another pair still
    // joins the two actors.
    A.OverlappingComponents.Remove(&B);
    B.OverlappingComponents.Remove(&A);
    AActor& OwnerA = *A.GetOwner();
    AActor& OwnerB = *B.GetOwner();
    const bool bLastForActors = !ActorsOverlap(OwnerA, OwnerB);
    // Bound handlers of a destroyed object are skipped by the delegate itself.
    A.OnComponentEndOverlap.Broadcast({&OwnerB, &B});
    B.OnComponentEndOverlap.Broadcast({&OwnerA, &A});
    if (!bLastForActors) return;
    if (!OwnerA.IsPendingKill()) OwnerA.ReceiveActorEndOverlap(OwnerB);
    if (!OwnerB.IsPendingKill()) OwnerB.ReceiveActorEndOverlap(OwnerA);
}

void FOverlapTracker::UpdateOverlaps(UWorld& World)
{
    const FComponentIndex Index(World);
    // Fixed before any handler runs, so the new position of something a handler moves is picked up
    // by the next pass.
    const std::set<FPairKey> Current = FindCurrentPairs(World, Index);

    std::set<FPairKey> Previous;
    for (int32 Key = 0; Key < Index.Components.Num(); ++Key)
    {
        UPrimitiveComponent& Component = *Index.Components[Key];
        // Loops over a copy because the body may remove entries from the real list.
        for (UPrimitiveComponent* Other : TArray<UPrimitiveComponent*>(Component.OverlappingComponents))
        {
            if (const int32* OtherKey = Index.Find(Other)) Previous.insert(MakeKey(Key, *OtherKey));
            else Component.OverlappingComponents.Remove(Other); // not in this world: never dereferenced
        }
    }

    // Handlers run between the pairs and may destroy, move or switch off anything, so each
    // pair is checked again just before its events.
    for (const FPairKey& Pair : Previous)
    {
        UPrimitiveComponent& A = *Index.Components[Pair.first];
        UPrimitiveComponent& B = *Index.Components[Pair.second];
        if (!Current.count(Pair) && A.IsOverlappingComponent(&B)) EndPair(A, B);
    }
    for (const FPairKey& Pair : Current)
    {
        UPrimitiveComponent& A = *Index.Components[Pair.first];
        UPrimitiveComponent& B = *Index.Components[Pair.second];
        if (!Previous.count(Pair) && TakesPart(A) && TakesPart(B) && !A.IsOverlappingComponent(&B)) BeginPair(A, B);
    }

    // Whatever a handler destroyed during this pass is freed at the end of the frame, so its
    // overlaps end now rather than in the next pass.
    for (bool bEnded = true; bEnded;)
    {
        // Sweeps repeat until one ends nothing, since an end handler may destroy a component
        // already passed. A visit ends one pair: three overlaps left on a single destroyed
        // component take three sweeps, and a fourth finds none.
        bEnded = false;
        for (UPrimitiveComponent* Component : Index.Components)
        {
            if (IsAlive(*Component) || Component->OverlappingComponents.empty()) continue;
            EndPair(*Component, *Component->OverlappingComponents[0]);
            bEnded = true;
        }
    }
}
