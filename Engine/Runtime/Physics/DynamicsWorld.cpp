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
