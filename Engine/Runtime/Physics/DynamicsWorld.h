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

#include "Runtime/Physics/QueryBounds.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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
/// which the caller hands to setAabb. Inline: every move of every character asks it.
inline bool MoveWithinLeaf(btDbvtBroadphase& Broadphase, btBroadphaseProxy& Proxy, const btVector3& Min, const btVector3& Max)
{
    auto& Moved = static_cast<btDbvtProxy&>(Proxy);
    if (Moved.stage == btDbvtBroadphase::STAGECOUNT) return false;
    const btVector3& LeafMin = Moved.leaf->volume.Mins();
    const btVector3& LeafMax = Moved.leaf->volume.Maxs();
    // Bullet first asks whether the bounds meet the leaf at all (a body put down elsewhere
    // is moved in the tree at once), by plain comparisons, so that bounds with a NaN never
    // meet; then whether the leaf holds them (btDbvtAabbMm::Contain). Only when both hold
    // is the tree left alone.
    if (!BoundsMeet(LeafMin, LeafMax, Min, Max)) return false;
#if defined(__SSE__)
    // Contain's six comparisons at once; the fourth lane of each vector is left out.
    const __m128 Holds = _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(LeafMin.m_floats), _mm_loadu_ps(Min.m_floats)),
                                    _mm_cmple_ps(_mm_loadu_ps(Max.m_floats), _mm_loadu_ps(LeafMax.m_floats)));
    if ((_mm_movemask_ps(Holds) & 7) != 7) return false;
#else
    if (!Moved.leaf->volume.Contain(btDbvtVolume::FromMM(Min, Max))) return false;
#endif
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
