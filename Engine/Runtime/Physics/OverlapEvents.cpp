#include "Runtime/Physics/OverlapEvents.h"
#include "Runtime/Physics/PhysScene.h"
#include "Runtime/Physics/PhysicsBody.h"
#include "Runtime/PrimitiveComponent.h"
#include "Runtime/World.h"

#include <algorithm>

namespace
{
using FPairKey = TPair<int32, int32>;

/// The world's primitive components in the pass's fixed order (actors in spawn order, their
/// components in creation order), numbered again only when the world's list changed.
/// True when they were numbered again.
bool IndexComponents(const UWorld& World, FOverlapPassState& State)
{
    if (State.bBuilt && State.Version == World.GetComponentListVersion()) return false;
    State.Components.Reset();
    State.Keys.clear();
    for (AActor* Actor : World.GetAllActorsIncludingPendingKill())
        for (UObject* Subobject : Actor->GetOwnedSubobjects())
            if (auto* Primitive = Cast<UPrimitiveComponent>(Subobject)) State.Keys.emplace_back(Primitive, State.Components.Add(Primitive));
    std::sort(State.Keys.begin(), State.Keys.end(), [](const auto& A, const auto& B) { return std::less<const UPrimitiveComponent*>()(A.first, B.first); });
    State.Version = World.GetComponentListVersion();
    State.bBuilt = true;
    return true;
}

const int32* FindKey(const FOverlapPassState& Index, const UPrimitiveComponent* Component)
{
    const auto It = std::lower_bound(Index.Keys.begin(), Index.Keys.end(), Component, [](const auto& Entry, const UPrimitiveComponent* Wanted) {
        return std::less<const UPrimitiveComponent*>()(Entry.first, Wanted);
    });
    return It != Index.Keys.end() && It->first == Component ? &It->second : nullptr;
}

FPairKey MakeKey(int32 A, int32 B) { return A < B ? FPairKey(A, B) : FPairKey(B, A); }

uint64 PackKey(const FPairKey& Pair) { return (uint64(uint32(Pair.first)) << 32) | uint32(Pair.second); }

bool IsFound(const FOverlapPassState& State, const FPairKey& Pair) { return State.Finders.contains(PackKey(Pair)); }

/// One more query finds the pair; a pair found for the first time is looked at for events.
void Hold(FOverlapPassState& State, const FPairKey& Pair)
{
    if (++State.Finders[PackKey(Pair)] == 1) State.Changed.push_back(Pair);
}

/// One query fewer finds the pair; a pair no longer found is looked at for events.
void Release(FOverlapPassState& State, const FPairKey& Pair)
{
    const auto It = State.Finders.find(PackKey(Pair));
    if (It == State.Finders.end() || --It->second > 0) return;
    State.Finders.erase(It);
    State.Changed.push_back(Pair);
}

/// Replaces what a query of the component numbered SourceKey found last (Last) by what it
/// finds now (Now, of which only numbered components count), holding the pairs it finds
/// anew and releasing the ones it lost.
void SettleChanged(FOverlapPassState& State, int32 SourceKey, std::vector<UPrimitiveComponent*>& Last, const TArray<UPrimitiveComponent*>& Now)
{
    std::vector<UPrimitiveComponent*>& Before = State.Before;
    std::vector<UPrimitiveComponent*>& After = State.After;
    Before.assign(Last.begin(), Last.end());
    After.assign(Now.begin(), Now.end());
    const auto ByAddress = std::less<const UPrimitiveComponent*>();
    std::sort(Before.begin(), Before.end(), ByAddress);
    std::sort(After.begin(), After.end(), ByAddress);
    Last.clear();
    for (UPrimitiveComponent* Other : Now)
    {
        const bool bHeld = std::binary_search(Before.begin(), Before.end(), Other, ByAddress);
        const int32* OtherKey = bHeld ? nullptr : FindKey(State, Other);
        if (bHeld || OtherKey) Last.push_back(Other);
        if (OtherKey) Hold(State, MakeKey(SourceKey, *OtherKey));
    }
    // Whatever Last held was numbered when it was found, and the numbering has not changed since.
    for (UPrimitiveComponent* Other : Before)
        if (!std::binary_search(After.begin(), After.end(), Other, ByAddress)) Release(State, MakeKey(SourceKey, *FindKey(State, Other)));
}

inline void Settle(FOverlapPassState& State, int32 SourceKey, std::vector<UPrimitiveComponent*>& Last, const TArray<UPrimitiveComponent*>& Now)
{
    if (!std::equal(Last.begin(), Last.end(), Now.begin(), Now.end())) SettleChanged(State, SourceKey, Last, Now);
}

using ECollisionEnabled::AllowsQuery;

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

/// Whether a query of Other's has found Source in the pass under way: Other has been visited
/// (its finds are this pass's) and found it. A component the pass does not visit has found
/// nothing (only those that found something are held for the next pass, and all held ones
/// are visited), and one that has yet to be visited is not asked.
bool FoundInThisPass(const FOverlapPassState& State, const UPrimitiveComponent& Other, const UPrimitiveComponent& Source)
{
    const int32 Key = Other.GetPhysicsBody()->OverlapKey;
    if (Key < 0 || Key >= State.Components.Num() || State.Components[Key] != &Other || State.Visit[size_t(Key)]) return false;
    for (const std::vector<UPrimitiveComponent*>& Found : State.Finds[size_t(Key)])
        if (std::find(Found.begin(), Found.end(), &Source) != Found.end()) return true;
    return false;
}

/// Finds the pairs that overlap now, by the rules in the header: State.Finders is brought up
/// to date, and the pairs found anew or no longer found are added to State.Changed.
void FindCurrentPairs(UWorld& World, FOverlapPassState& State)
{
    FPhysScene& Scene = World.GetPhysicsScene();
    struct FPairFilter final : FPhysScene::FOverlapFilter
    {
        const UPrimitiveComponent& Source;
        ECollisionResponse Wanted;
        bool bPawnsOnly;
        /// Set for a source that moved or changed since the last pass: a pair is found while
        /// any query finds it, so a component whose own queries found Source already in this
        /// pass needs no test from Source's side, and is passed over (PassedOver). Source's
        /// memo then lacks it and is not kept for the next pass.
        const FOverlapPassState* FoundBy = nullptr;
        mutable bool bPassedOver = false;
        FPairFilter(const UPrimitiveComponent& InSource, ECollisionResponse InWanted, bool bInPawnsOnly, const FOverlapPassState* InFoundBy)
            : Source(InSource), Wanted(InWanted), bPawnsOnly(bInPawnsOnly), FoundBy(InFoundBy)
        {
        }
        // Other can form a pair of the wanted kind with Source when it belongs to another
        // actor, takes part (TakesPart), is a pawn if only pawns are wanted, and the weaker of
        // the two sides' responses to each other is the wanted one. This is asked before
        // their shapes are compared, so that bodies which could never count (the floor under
        // a pawn, which blocks it) cost nothing.
        bool MayAccept(ECollisionEnabled::Type Enabled, ECollisionChannel ObjectType, const FCollisionResponseContainer& Responses) const override
        {
            // The parts that the settings alone decide.
            return AllowsQuery(Enabled) && (!bPawnsOnly || ObjectType == ECC_Pawn) &&
                   std::min(Source.GetCollisionResponseToChannel(ObjectType), Responses.GetResponse(Source.GetCollisionObjectType())) == Wanted;
        }
        bool Accepts(const UPrimitiveComponent& Other) const override
        {
            // Asked only after MayAccept, whose settings are the component's own while the
            // pass searches: the rest.
            if (!(Other.GetOwner() != Source.GetOwner() && IsAlive(Other) && Other.IsRegistered() && Other.GetPhysicsBody())) return false;
            if (!FoundBy || !FoundInThisPass(*FoundBy, Other, Source)) return true;
            bPassedOver = true;
            return false;
        }
    };
    static const TArray<UPrimitiveComponent*> NoneFound;
    Scene.BeginOverlapPass();
    // Only the components whose bodies' settings let them start a search (Pairable's) and
    // those that found something last time can have anything to do; the others are passed by.
    for (FPhysicsBody* Body : State.Pairable.GetMembers())
    {
        int32 Key = Body->OverlapKey;
        if (Key < 0 || Key >= State.Components.Num() || State.Components[Key] != Body->Component)
        {
            const int32* Numbered = FindKey(State, Body->Component);
            if (!Numbered) continue;
            Key = Body->OverlapKey = *Numbered;
        }
        if (!State.Visit[Key]) State.Visit[Key] = 1, State.VisitKeys.push_back(Key);
    }
    for (const int32 Key : State.Holding)
        if (!State.Visit[Key]) State.Visit[Key] = 1, State.VisitKeys.push_back(Key);
    State.NextHolding.clear();
    // In number order: the marked numbers sorted when they are few, else every number asked.
    const bool bFew = State.VisitKeys.size() * 8 < size_t(State.Components.Num());
    if (bFew) std::sort(State.VisitKeys.begin(), State.VisitKeys.end());
    const int32 VisitCount = bFew ? int32(State.VisitKeys.size()) : State.Components.Num();
    for (int32 Visited = 0; Visited < VisitCount; ++Visited)
    {
        const int32 Key = bFew ? State.VisitKeys[size_t(Visited)] : Visited;
        if (!State.Visit[Key]) continue;
        State.Visit[Key] = 0;
        const UPrimitiveComponent& Source = *State.Components[Key];
        auto& Finds = State.Finds[Key];
        // Whether the component starts a search, by the rules in the header: its body's
        // settings first (BeginOverlapPass made them the component's own), then whether it
        // takes part at all.
        FPhysicsBody* Body = Source.GetPhysicsBody();
        const FBodyCollisionState* Settings = Body ? &Body->Collision : nullptr;
        const bool bPawn = Settings && Settings->ObjectType == ECC_Pawn;
        const bool bOverlaps = Settings && AllowsQuery(Settings->Enabled) && (bPawn || Settings->bOverlapResponse) && IsAlive(Source) && Source.IsRegistered();
        if (!bOverlaps)
        {
            for (int32 Slot = 0; Slot < 2; ++Slot)
                if (!Finds[Slot].empty()) Settle(State, Key, Finds[Slot], NoneFound);
            continue;
        }
        // A source that stayed as it was keeps its memos whole; one that moved makes them
        // afresh anyway.
        const FOverlapPassState* FoundBy = Body->bChangedSincePass ? &State : nullptr;
        const FPairFilter OverlapFilter(Source, ECR_Overlap, false, FoundBy);
        const FPairFilter TouchFilter(Source, ECR_Block, true, FoundBy);
        // Without an Overlap response of its own, the component can pair only with pawns and
        // bodies that have one (IsPairable).
        const bool bPairableOnly = !Settings->bOverlapResponse;
        const FPhysScene::FOverlapQuery Queries[2] = {{0, 0.f, &OverlapFilter, &State.Found[0], bPairableOnly},
                                                      {1, FOverlapTracker::TouchTolerance, &TouchFilter, &State.Found[1], bPairableOnly}};
        Scene.FindComponentOverlaps(Source, Queries, bPawn ? 2 : 1);
        if (!bPawn) State.Found[1].Reset();
        const FPairFilter* const Filters[2] = {&OverlapFilter, &TouchFilter};
        for (int32 Slot = 0; Slot < 2; ++Slot)
            if (Filters[Slot]->bPassedOver) Body->Memo[Slot].Pass = 0;
        for (int32 Slot = 0; Slot < 2; ++Slot)
        {
            // What a query remembers from earlier passes is checked again: an actor may have
            // been destroyed since without its body moving. (A change of either side's settings
            // makes the query look at the pair afresh, which the filter then judged.)
            TArray<UPrimitiveComponent*>& Found = State.Found[Slot];
            std::erase_if(Found, [](const UPrimitiveComponent* Other) { return !(IsAlive(*Other) && Other->IsRegistered() && Other->GetPhysicsBody()); });
            Settle(State, Key, Finds[Slot], Found);
        }
        if (!Finds[0].empty() || !Finds[1].empty()) State.NextHolding.push_back(Key);
    }
    std::swap(State.Holding, State.NextHolding);
    State.VisitKeys.clear();
    Scene.EndOverlapPass();
}

bool ActorsOverlap(const AActor& A, const AActor& B)
{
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
    const bool bFirstForActors = !ActorsOverlap(OwnerA, OwnerB);
    A.OverlappingComponents.Add(&B);
    B.OverlappingComponents.Add(&A);
    A.OnComponentBeginOverlap.Broadcast({&OwnerB, &B});
    B.OnComponentBeginOverlap.Broadcast({&OwnerA, &A});
    if (!bFirstForActors) return;
    if (!OwnerA.IsPendingKill()) OwnerA.ReceiveActorBeginOverlap(OwnerB);
    if (!OwnerB.IsPendingKill()) OwnerB.ReceiveActorBeginOverlap(OwnerA);
}

void FOverlapTracker::EndPair(UPrimitiveComponent& A, UPrimitiveComponent& B)
{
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
    FOverlapPassState& State = World.GetPhysicsScene().GetOverlapPassState();
    // Only the next pass numbers the components again, so handlers that spawn actors leave
    // these lists as they are.
    const TArray<UPrimitiveComponent*>& Components = State.Components;
    std::vector<FPairKey>& Changed = State.Changed;
    Changed.clear();
    if (IndexComponents(World, State))
    {
        // Numbered afresh: nothing found before counts, and every listed pair is looked at.
        State.Finds.assign(Components.Num(), {});
        State.Holding.clear();
        State.Visit.assign(size_t(Components.Num()), 0);
        State.VisitKeys.clear();
        State.Finders.clear();
        State.Unlisted.clear();
        for (int32 Key = 0; Key < Components.Num(); ++Key)
        {
            TArray<UPrimitiveComponent*>& Listed = Components[Key]->OverlappingComponents;
            for (int32 Index = 0; Index < Listed.Num();)
            {
                if (const int32* OtherKey = FindKey(State, Listed[Index]))
                {
                    Changed.push_back(MakeKey(Key, *OtherKey));
                    ++Index;
                }
                else
                {
                    UPrimitiveComponent* const Stray = Listed[Index]; // not in this world: never dereferenced
                    Listed.Remove(Stray);
                }
            }
        }
    }
    else
    {
        // Every listed pair is found (the last pass ended the others), so only the pairs
        // whose finds change and the found ones not listed yet can raise events.
        Changed.insert(Changed.end(), State.Unlisted.begin(), State.Unlisted.end());
    }
    FindCurrentPairs(World, State);
    std::sort(Changed.begin(), Changed.end());
    Changed.erase(std::unique(Changed.begin(), Changed.end()), Changed.end());

    // Handlers run between the pairs and may destroy, move or switch off anything, so each
    // pair is checked again just before its events. A pair still found stays listed until
    // the begins, so "listed" there means it overlapped before this pass.
    bool bRaised = false;
    for (const FPairKey& Pair : Changed)
    {
        UPrimitiveComponent& A = *Components[Pair.first];
        UPrimitiveComponent& B = *Components[Pair.second];
        if (!IsFound(State, Pair) && A.IsOverlappingComponent(&B)) EndPair(A, B), bRaised = true;
    }
    for (const FPairKey& Pair : Changed)
    {
        UPrimitiveComponent& A = *Components[Pair.first];
        UPrimitiveComponent& B = *Components[Pair.second];
        if (IsFound(State, Pair) && TakesPart(A) && TakesPart(B) && !A.IsOverlappingComponent(&B)) BeginPair(A, B), bRaised = true;
    }

    // Whatever a handler destroyed during this pass is freed at the end of the frame, so its
    // overlaps end now rather than in the next pass. (Without a handler run, nothing was: the
    // overlaps of what was destroyed before the pass were all lost by their finds and ended.)
    for (bool bEnded = bRaised; bEnded;)
    {
        bEnded = false;
        for (int32 Key = 0; Key < Components.Num(); ++Key)
        {
            UPrimitiveComponent& Component = *Components[Key];
            if (Component.OverlappingComponents.empty() || IsAlive(Component)) continue;
            UPrimitiveComponent& Other = *Component.OverlappingComponents[0];
            if (const int32* OtherKey = FindKey(State, &Other)) Changed.push_back(MakeKey(Key, *OtherKey));
            EndPair(Component, Other);
            bEnded = true;
        }
    }

    // The pairs found but not listed now are looked at again in the next pass.
    State.Unlisted.clear();
    for (const FPairKey& Pair : Changed)
        if (IsFound(State, Pair) && !Components[Pair.first]->IsOverlappingComponent(Components[Pair.second])) State.Unlisted.push_back(Pair);
}
