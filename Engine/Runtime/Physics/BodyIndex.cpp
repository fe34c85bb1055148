#include "Runtime/Physics/BodyIndex.h"
#include "Runtime/Physics/PhysicsBody.h"

#include <algorithm>

using namespace DuskPhysics;

namespace
{
constexpr btScalar LeafClearance = FBodyIndex::LeafClearance;
constexpr btScalar LeafSlack = FBodyIndex::LeafSlack;

btDbvtVolume Grown(const FPhysicsBody& Body, btScalar By)
{
    const btVector3 Growth(By, By, By);
    return btDbvtVolume::FromMM(Body.BoundsMin - Growth, Body.BoundsMax + Growth);
}

void SortByOrder(std::vector<FPhysicsBody*>& Bodies)
{
    std::sort(Bodies.begin(), Bodies.end(), [](const FPhysicsBody* A, const FPhysicsBody* B) { return A->Order < B->Order; });
}
} // namespace

void FBodyIndex::Add(FPhysicsBody& Body)
{
    Body.IndexLeaf = Tree.insert(Grown(Body, LeafClearance + LeafSlack), &Body);
    // Bodies are added in their order, so the list stays sorted.
    btAssert(Listed.empty() || Listed.back()->Order < Body.Order);
    Listed.push_back(&Body);
}

void FBodyIndex::Update(FPhysicsBody& Body)
{
    if (!Body.IndexLeaf) return;
    if (Body.IndexLeaf->volume.Contain(Grown(Body, LeafClearance))) return;
    btDbvtVolume Volume = Grown(Body, LeafClearance + LeafSlack);
    Tree.update(Body.IndexLeaf, Volume);
}

void FBodyIndex::Remove(FPhysicsBody& Body)
{
    if (!Body.IndexLeaf) return;
    Tree.remove(Body.IndexLeaf);
    Body.IndexLeaf = nullptr;
    Listed.erase(std::find(Listed.begin(), Listed.end(), &Body));
}

template <typename FEnter>
void FBodyIndex::Collect(const FEnter& Enter, std::vector<FPhysicsBody*>& Out) const
{
    Out.clear();
    if (Listed.size() <= ScanLimit)
    {
        // The leaves the walk would reach are exactly those Enter accepts.
        for (FPhysicsBody* Body : Listed)
            if (Enter(Body->IndexLeaf->volume)) Out.push_back(Body);
        return;
    }
    if (!Tree.m_root) return;
    Stack.clear();
    Stack.push_back(Tree.m_root);
    while (!Stack.empty())
    {
        const btDbvtNode* Node = Stack.back();
        Stack.pop_back();
        if (!Enter(Node->volume)) continue;
        if (Node->isleaf()) Out.push_back(static_cast<FPhysicsBody*>(Node->data));
        else
        {
            Stack.push_back(Node->childs[0]);
            Stack.push_back(Node->childs[1]);
        }
    }
    SortByOrder(Out);
}

void FBodyIndex::Near(const btVector3& Min, const btVector3& Max, btScalar Clearance, std::vector<FPhysicsBody*>& Out) const
{
    // A leaf holds its body's bounds grown by LeafClearance, so a box within Clearance of
    // the bounds meets the leaf itself: the tree is searched with the box as it is.
    btAssert(Clearance <= LeafClearance);
    (void)Clearance;
    const btDbvtVolume Query = btDbvtVolume::FromMM(Min, Max);
    Collect([&Query](const btDbvtVolume& Volume) { return Intersect(Volume, Query); }, Out);
}

void FBodyIndex::AlongSegment(const btVector3& From, const btVector3& To, std::vector<FPhysicsBody*>& Out) const
{
    // Leaves reach a query clearance further than the bodies need: the slab test on them
    // keeps every body the segment passes within the clearance of, rounding and all.
    // The segment's own bounds first: comparisons alone leave out most of a long trace's
    // tree before any slab is worked out.
    btVector3 Min = From, Max = From;
    Min.setMin(To);
    Max.setMax(To);
    const btDbvtVolume Bounds = btDbvtVolume::FromMM(Min, Max);
    Collect([&](const btDbvtVolume& Volume) { return Intersect(Volume, Bounds) && SegmentNearBounds(From, To, Volume.Mins(), Volume.Maxs(), 0.f); }, Out);
}
