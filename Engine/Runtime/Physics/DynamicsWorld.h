#pragma once
// The scene's Bullet world: Bullet's discrete dynamics world, but for the bounds it hands
// its broadphase at the start of a step. Bullet hands the bounds of every awake body over
// again; an unsimulated body awake for the step (a character that moved) had its bounds
// handed over as it moved, from the same transform by the same sums, so handing them again
// changes nothing but where the body stands in the broadphase's list of recently moved
// bodies. For such a body only that is done (RestageUnmoved), as Bullet's own call would do
// it; every other body is updated by Bullet's own call, as before.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

namespace DuskPhysics
{
/// What btDbvtBroadphase::setAabb does with bounds Proxy already holds (Min, Max), where
/// that is only to count the call and put the proxy first in the list of the current stage:
/// the proxy is in the dynamic set and its leaf holds the bounds. Done, and true, in that
/// case; false, with nothing done, otherwise.
bool RestageUnmoved(btDbvtBroadphase& Broadphase, btBroadphaseProxy& Proxy, const btVector3& Min, const btVector3& Max);

/// What btDbvtBroadphase::setAabb does with new bounds Min..Max for a proxy of the dynamic
/// set whose leaf meets and holds them (the leaf is the bounds a proxy last grew past, padded
/// by Bullet's margin, so most small moves stay within it): it leaves the tree and the pairs
/// alone, counts the call, takes the bounds and puts the proxy first in the list of the
/// current stage. Done, and true, in that case; false, with nothing done, for any other move,
/// which the caller hands to setAabb.
bool MoveWithinLeaf(btDbvtBroadphase& Broadphase, btBroadphaseProxy& Proxy, const btVector3& Min, const btVector3& Max);

class FDynamicsWorld final : public btDiscreteDynamicsWorld
{
public:
    FDynamicsWorld(btDispatcher& Dispatcher, btDbvtBroadphase& InBroadphase, btConstraintSolver& Solver, btCollisionConfiguration& Configuration)
        : btDiscreteDynamicsWorld(&Dispatcher, &InBroadphase, &Solver, &Configuration), Broadphase(InBroadphase)
    {
    }

    /// btCollisionWorld::updateAabbs, with the bounds of an awake unsimulated body that did
    /// not move since they were handed over restaged only.
    void updateAabbs() override;

private:
    btDbvtBroadphase& Broadphase;
};
} // namespace DuskPhysics
