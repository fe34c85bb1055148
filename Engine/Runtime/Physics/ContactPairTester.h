#pragma once
// Contact tests of one object against another, as btCollisionWorld::contactPairTest makes
// them but without its set-up for every pair: that call finds a collision algorithm, makes
// it and a contact manifold, and frees both again, which costs as much as the test itself
// for a character's capsule against another's. Pairs of boxes, spheres and capsules whose
// contact test is Bullet's convex algorithm (all but two spheres, which have one of their
// own) are tested by one such algorithm kept for the purpose, handed the same objects,
// thresholds and dispatch settings: the very same sums, so the very same points.
#include <btBulletCollisionCommon.h>

namespace DuskPhysics
{
struct FContactCollector;

class FContactPairTester
{
public:
    /// The configuration and dispatcher of the world whose contact test this stands in for;
    /// both must outlive the tester.
    FContactPairTester(btCollisionConfiguration& Configuration, btCollisionDispatcher& Dispatcher, const btDispatcherInfo& DispatchInfo);
    ~FContactPairTester();
    FContactPairTester(const FContactPairTester&) = delete;
    FContactPairTester& operator=(const FContactPairTester&) = delete;

    /// Whether Test covers an object of shape type A tested against one of shape type B.
    bool Covers(int TypeA, int TypeB) const;

    /// The contact points of Collector's probe against Object, kept by Collector as it keeps
    /// those contactPairTest reports (normal on Object, distance), in the same order: by the
    /// kept algorithm where Covers holds, else by contactPairTest of World itself. Threshold
    /// is the pair's contact breaking threshold (PairBreakingThreshold).
    void Test(btCollisionWorld& World, btCollisionObject& Probe, btCollisionObject& Object, btScalar Threshold, FContactCollector& Collector);

    /// A shape's own contact breaking threshold, as a new manifold reads it.
    static btScalar ShapeBreakingThreshold(const btCollisionShape& Shape) { return Shape.getContactBreakingThreshold(gContactBreakingThreshold); }
    /// The contact breaking threshold the dispatcher gives the manifold of two shapes whose
    /// own thresholds these are.
    btScalar PairBreakingThreshold(btScalar ThresholdA, btScalar ThresholdB) const;

private:
    static constexpr int ShapeKinds = 3;
    /// Box, sphere and capsule as 0, 1, 2; -1 for other shapes.
    static int KindOf(int ShapeType);

    btCollisionDispatcher& Dispatcher;
    const btDispatcherInfo& DispatchInfo;
    /// The manifold the kept algorithm works with. Points are handed to the callback and
    /// never added to it; only its thresholds are read, set for each pair.
    btPersistentManifold Manifold;
    btCollisionAlgorithm* Algorithm = nullptr;
    bool bCovered[ShapeKinds][ShapeKinds] = {};
};
} // namespace DuskPhysics
