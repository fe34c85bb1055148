#include "Runtime/Physics/DynamicsWorld.h"
#include "Runtime/Physics/ExactMatch.h"
#include "Runtime/Physics/QueryBounds.h"

namespace DuskPhysics
{
bool RestageUnmoved(btDbvtBroadphase& Broadphase, btBroadphaseProxy& Proxy, const btVector3& Min, const btVector3& Max)
{
    auto& Staged = static_cast<btDbvtProxy&>(Proxy);
    // A proxy in the fixed set would be moved into the dynamic one, and a leaf that does not
    // hold the bounds would be refitted: Bullet's own call does those.
    if (Staged.stage == btDbvtBroadphase::STAGECOUNT || !SameBits(Staged.m_aabbMin, Min) || !SameBits(Staged.m_aabbMax, Max)) return false;
    if (!Staged.leaf->volume.Contain(btDbvtVolume::FromMM(Min, Max))) return false;
    ++Broadphase.m_updates_call;
    // Out of the list of its stage, and in first in the list of the current one.
    btDbvtProxy*& From = Broadphase.m_stageRoots[Staged.stage];
    if (Staged.links[0]) Staged.links[0]->links[1] = Staged.links[1];
    else From = Staged.links[1];
    if (Staged.links[1]) Staged.links[1]->links[0] = Staged.links[0];
    btDbvtProxy*& To = Broadphase.m_stageRoots[Broadphase.m_stageCurrent];
    Staged.links[0] = nullptr;
    Staged.links[1] = To;
    if (To) To->links[0] = &Staged;
    To = &Staged;
    Staged.stage = Broadphase.m_stageCurrent;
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
