#include "Runtime/Physics/DynamicsWorld.h"
#include "Runtime/Physics/ExactMatch.h"
#include "Runtime/Physics/QueryBounds.h"

namespace DuskPhysics
{
bool RestageUnmoved(btDbvtBroadphase& Broadphase, btBroadphaseProxy& Proxy, const btVector3& Min, const btVector3& Max)
{
    // A proxy in the fixed set would be moved into the dynamic one, and a leaf that does not
    // hold the bounds would be refitted: Bullet's own call does those.
    if (!SameBits(Proxy.m_aabbMin, Min) || !SameBits(Proxy.m_aabbMax, Max)) return false;
    return MoveWithinLeaf(Broadphase, Proxy, Min, Max);
}

bool MoveWithinLeaf(btDbvtBroadphase& Broadphase, btBroadphaseProxy& Proxy, const btVector3& Min, const btVector3& Max)
{
    auto& Moved = static_cast<btDbvtProxy&>(Proxy);
    if (Moved.stage == btDbvtBroadphase::STAGECOUNT) return false;
    const btDbvtVolume& Leaf = Moved.leaf->volume;
    const btDbvtVolume Bounds = btDbvtVolume::FromMM(Min, Max);
    // Bullet first asks whether the bounds meet the leaf at all (a body put down elsewhere
    // is moved in the tree at once), by plain comparisons, so that bounds with a NaN never
    // meet; then whether the leaf holds them. Only when both hold is the tree left alone.
    const btVector3& LeafMin = Leaf.Mins();
    const btVector3& LeafMax = Leaf.Maxs();
    const bool bMeets = Max.x() >= LeafMin.x() && LeafMax.x() >= Min.x() && Max.y() >= LeafMin.y() && LeafMax.y() >= Min.y() &&
                        Max.z() >= LeafMin.z() && LeafMax.z() >= Min.z();
    if (!bMeets || !Leaf.Contain(Bounds)) return false;
    ++Broadphase.m_updates_call;
    // Out of the list of its stage, and in first in the list of the current one.
    btDbvtProxy*& From = Broadphase.m_stageRoots[Moved.stage];
    if (Moved.links[0]) Moved.links[0]->links[1] = Moved.links[1];
    else From = Moved.links[1];
    if (Moved.links[1]) Moved.links[1]->links[0] = Moved.links[0];
    Moved.m_aabbMin = Min;
    Moved.m_aabbMax = Max;
    btDbvtProxy*& To = Broadphase.m_stageRoots[Broadphase.m_stageCurrent];
    Moved.links[0] = nullptr;
    Moved.links[1] = To;
    if (To) To->links[0] = &Moved;
    To = &Moved;
    Moved.stage = Broadphase.m_stageCurrent;
    return true;
}

void FDynamicsWorld::updateAabbs()
{
    const btVector3 Threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    for (int Index = 0; Index < m_collisionObjects.size(); ++Index)
    {
        btCollisionObject* Object = m_collisionObjects[Index];
        if (!m_forceUpdateAllAabbs && !Object->isActive()) continue;
        // The bounds updateSingleAabb would hand over, by its sums: the shape's bounds (as
        // getAabb gives them) grown by the contact threshold. A rigid body's may take in
        // where it is headed as well; those are left to Bullet.
        if (Object->getInternalType() != btCollisionObject::CO_RIGID_BODY)
        {
            btVector3 Min, Max;
            BoundsOf(*Object->getCollisionShape(), Object->getWorldTransform(), Min, Max);
            Min -= Threshold;
            Max += Threshold;
            if ((Max - Min).length2() < btScalar(1e12) && RestageUnmoved(Broadphase, *Object->getBroadphaseHandle(), Min, Max)) continue;
        }
        updateSingleAabb(Object);
    }
}
} // namespace DuskPhysics
