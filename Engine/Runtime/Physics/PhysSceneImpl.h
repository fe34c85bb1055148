#pragma once
// What an FPhysScene holds: the Bullet world, its bodies, and the caches and logs its
// queries and the overlap pass use. Shared by the scene's source files only.
#include "Runtime/Physics/BasisCache.h"
#include "Runtime/Physics/BodyIndex.h"
#include "Runtime/Physics/ChangeLog.h"
#include "Runtime/Physics/ContactPairTester.h"
#include "Runtime/Physics/DynamicsWorld.h"
#include "Runtime/Physics/ExactSweep.h"
#include "Runtime/Physics/PhysScene.h"
#include "Runtime/Physics/PhysicsBody.h"
#include "Runtime/Physics/QueryCallbacks.h"
#include "Runtime/Physics/QueryShapeCache.h"
#include "Runtime/Physics/SweepMemo.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

struct FPhysScene::FImpl
{
    explicit FImpl(UWorld& InWorld);
    ~FImpl();

    void RemoveFromWorld(FPhysicsBody& Body);

    btTransform Transform(const FVector& Location, const FRotator& Rotation) { return btTransform(Bases.Get(Rotation), DuskPhysics::ToBullet(Location)); }

    /// The contacts of Shape placed at Location and Rotation with the bodies Filter lets
    /// through (only the blocking ones with bBlockingOnly); none when the shape cannot be
    /// queried. The list is the scene's own, good until the next call.
    const std::vector<DuskPhysics::FContactCollector::FContact>& ProbeContacts(const FCollisionShape& Shape, const FVector& Location,
                                                                               const FRotator& Rotation, const DuskPhysics::FQueryFilter& Filter,
                                                                               bool bBlockingOnly);

    /// Bullet's contact test of Probe, whose shape's contact breaking threshold is
    /// ProbeThreshold (FContactPairTester::ShapeBreakingThreshold), against Body, as
    /// contactPairTest makes it (ContactPairTester.h): the points go to Collector.
    void TestContact(btCollisionObject& Probe, btScalar ProbeThreshold, FPhysicsBody& Body, DuskPhysics::FContactCollector& Collector);

    /// The first body of Candidates (in the order bodies were added) that Filter finds
    /// blocking and whose solid shape holds Point (metres) inside it; none when no such body
    /// holds it. Candidates hold every body whose bounds hold Point, and maybe more.
    const FPhysicsBody* BlockingBodyAt(const btVector3& Point, const DuskPhysics::FQueryFilter& Filter, const std::vector<FPhysicsBody*>& Candidates) const;

    void UpdateBounds(FPhysicsBody& Body);
    /// A body whose transform changed: new bounds, the change logged over where it was and
    /// where it is now, and marked for the overlap pass.
    void NoteMoved(FPhysicsBody& Body);
    /// The same, with the body's new bounds already worked out.
    void NoteMoved(FPhysicsBody& Body, const btVector3& BoundsMin, const btVector3& BoundsMax);
    /// Notes that the body moved or changed, for the next overlap pass.
    void MarkChanged(FPhysicsBody& Body);
    /// Collision settings written straight into a component, without telling its body,
    /// count as a change too: logged where the body is and marked for the overlap pass.
    void CatchUpOnCollision(FPhysicsBody& Body);

    /// Whether a step would leave every body as it is: no simulated body is awake, and no
    /// awake unsimulated body (one that just moved) shares a broadphase pair with one, so
    /// none can be woken. Pairs form only between a simulated body and another (the pair
    /// filter), and a moved body's pairs are made as it moves, before the step.
    bool AllAtRest() const;
    /// The simulated bodies, in the order of Bodies.
    const std::vector<FPhysicsBody*>& SimulatedBodies() const;
    /// Bodies that are not simulated rest between the frames they move in. Moving one wakes
    /// it for the next step, so that simulated bodies it touches wake up too.
    void WakeForNextStep(FPhysicsBody& Body);

    UWorld& World;
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    /// Bullet's world, but for bounds it would hand its broadphase again unchanged.
    DuskPhysics::FDynamicsWorld DynamicsWorld{Dispatcher, Broadphase, Solver, Configuration};
    DuskPhysics::FPhysicsPairFilter PairFilter;
    /// Contact tests of a probe against one body at a time, as the world's own makes them.
    DuskPhysics::FContactPairTester ContactTests{Configuration, Dispatcher, DynamicsWorld.getDispatchInfo()};
    /// The contact queries' probe (never added to the world) and the contacts it last found;
    /// the last shape it was given and that shape's contact breaking threshold.
    btCollisionObject ContactProbe;
    FCollisionShape ContactProbeShape;
    btScalar ContactProbeThreshold = 0.f;
    std::vector<DuskPhysics::FContactCollector::FContact> ContactsFound;
    /// The overlap pass's probe for pair tests, given its shape and place before each use
    /// (never added to the world).
    btCollisionObject OverlapProbe;
    std::vector<std::unique_ptr<FPhysicsBody>> Bodies;
    /// The bodies by their bounds: queries look up the bodies near what they test.
    FBodyIndex Index;
    /// Scratch lists of the bodies a query looks at, one per kind of query, kept so that
    /// queries do not allocate.
    mutable std::vector<FPhysicsBody*> TraceCandidates, SweepCandidates, OverlapCandidates, ContactCandidates;
    uint64 NextOrder = 0;
    /// The body count at which the broadphase's tree is next rebalanced (CreateBody).
    size_t NextRebalance = 1024;
    FQueryShapeCache QueryShapes;
    FBasisCache Bases;
    /// Bodies moved, made or changed since the last overlap pass.
    std::vector<FPhysicsBody*> Changed;
    /// Unsimulated bodies awake for the coming step.
    std::vector<FPhysicsBody*> AwakeUnsimulated;
    /// SimulatedBodies' list, made when NextOrder and MemoEpoch were SimulatedListedAt.
    mutable std::vector<FPhysicsBody*> SimulatedList;
    mutable uint64 SimulatedListedAt[2] = {0, 0};
    mutable bool bSimulatedListed = false;
    FChangeLog Changes;
    FSweepMemos SweepMemos;
    /// The turns sweeps read from bodies' and casts' bases (BandSweep).
    DuskPhysics::FTurnMemo Turns;
    /// Counts overlap passes; a body's overlap memo is up to date only for the last one.
    uint64 OverlapPass = 1;
    /// Changes whenever a body goes away: memos may list it, so none is reused.
    uint64 MemoEpoch = 1;
    /// Counts the bodies whose collision settings were caught up (CatchUpOnCollision).
    uint64 CollisionCatchUps = 0;
};
