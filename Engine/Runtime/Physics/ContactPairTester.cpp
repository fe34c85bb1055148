#include "Runtime/Physics/ContactPairTester.h"
#include "Runtime/Physics/QueryCallbacks.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

namespace DuskPhysics
{
namespace
{
/// The contact points of the kept algorithm, handed to the collector as contactPairTest's
/// result hands them to its callback: the normal on the second object and the distance.
/// Nothing is added to the manifold.
struct FPairResult final : btManifoldResult
{
    FPairResult(const btCollisionObjectWrapper* ProbeWrap, const btCollisionObjectWrapper* ObjectWrap, FContactCollector& InCollector)
        : btManifoldResult(ProbeWrap, ObjectWrap), Collector(InCollector)
    {
    }
    void addContactPoint(const btVector3& NormalOnB, const btVector3&, btScalar Distance) override
    {
        // The probe is the first object, so the normal on the other already points the
        // probe out.
        Collector.Keep(m_body1Wrap->getCollisionObject(), NormalOnB, Distance);
    }
    FContactCollector& Collector;
};

enum EKind
{
    Box,
    Sphere,
    Capsule
};
constexpr int KindTypes[] = {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE};

/// Two capsules, as the convex algorithm tests them itself (its own closed form, not GJK):
/// the closest points of the two segments, the distance between them less both radii, and
/// the normal on B from B's point towards A's (about A's axis where the points meet). Keeps
/// the point as the algorithm hands it on: worked out where the distance is within
/// Threshold, handed on where it is below. The same sums in the same order, so the same bits.
void TestCapsules(const btCapsuleShape& CapsuleA, const btTransform& TransformA, const btCapsuleShape& CapsuleB, const btTransform& TransformB,
                  btScalar Threshold, const btCollisionObject& Object, FContactCollector& Collector)
{
    const btScalar HalfA = CapsuleA.getHalfHeight(), HalfB = CapsuleB.getHalfHeight();
    const btVector3 DirectionA = TransformA.getBasis().getColumn(CapsuleA.getUpAxis());
    const btVector3 DirectionB = TransformB.getBasis().getColumn(CapsuleB.getUpAxis());
    const btVector3 Translation = TransformB.getOrigin() - TransformA.getOrigin();

    // The parameters of the closest points along each segment, from its centre.
    const btScalar AlongBoth = btDot(DirectionA, DirectionB);
    const btScalar AlongA = btDot(DirectionA, Translation);
    const btScalar AlongB = btDot(DirectionB, Translation);
    const btScalar Denominator = 1.0f - AlongBoth * AlongBoth;
    const auto HoldA = [HalfA](btScalar T) { return T < -HalfA ? -HalfA : T > HalfA ? HalfA : T; };
    btScalar TA = Denominator == 0.0f ? 0.0f : HoldA((AlongA - AlongB * AlongBoth) / Denominator);
    btScalar TB = TA * AlongBoth - AlongB;
    if (TB < -HalfB || TB > HalfB)
    {
        TB = TB < -HalfB ? -HalfB : HalfB;
        TA = HoldA(TB * AlongBoth + AlongA);
    }
    const btVector3 Between = Translation - DirectionA * TA + DirectionB * TB;

    const btScalar Distance = Between.length() - CapsuleA.getRadius() - CapsuleB.getRadius();
    if (Distance > Threshold) return;
    btVector3 NormalOnB;
    const btScalar LengthSquared = Between.length2();
    if (LengthSquared <= SIMD_EPSILON * SIMD_EPSILON)
    {
        // The segments meet: any direction square to A's axis.
        btVector3 Unused;
        btPlaneSpace1(DirectionA, NormalOnB, Unused);
    }
    else NormalOnB = Between * -btRecipSqrt(LengthSquared);
    if (Distance < Threshold) Collector.Keep(&Object, NormalOnB, Distance);
}
} // namespace

int FContactPairTester::KindOf(int ShapeType)
{
    for (int Kind = 0; Kind < ShapeKinds; ++Kind)
        if (KindTypes[Kind] == ShapeType) return Kind;
    return -1;
}

FContactPairTester::FContactPairTester(btCollisionConfiguration& Configuration, btCollisionDispatcher& InDispatcher, const btDispatcherInfo& InDispatchInfo)
    : Dispatcher(InDispatcher), DispatchInfo(InDispatchInfo), Manifold(nullptr, nullptr, 0, gContactBreakingThreshold, BT_LARGE_FLOAT)
{
    // The kinds of pair whose contact test is Bullet's convex algorithm, made by one and the
    // same maker (so with the same settings); the dispatcher's contact test uses the
    // configuration's makers, which this world never replaces.
    btCollisionAlgorithmCreateFunc* Convex = nullptr;
    for (int KindA = 0; KindA < ShapeKinds; ++KindA)
        for (int KindB = 0; KindB < ShapeKinds; ++KindB)
        {
            btCollisionAlgorithmCreateFunc* Maker = Configuration.getClosestPointsAlgorithmCreateFunc(KindTypes[KindA], KindTypes[KindB]);
            if (!dynamic_cast<btConvexConvexAlgorithm::CreateFunc*>(Maker) || (Convex && Maker != Convex)) continue;
            Convex = Maker;
            bCovered[KindA][KindB] = true;
        }
    if (!Convex) return;
    // The algorithm is made as the dispatcher makes one for a contact test, but given the
    // tester's manifold: it keeps nothing of a pair between tests but that manifold.
    btCollisionAlgorithmConstructionInfo Info(&Dispatcher, 0);
    Info.m_manifold = &Manifold;
    btCapsuleShape Shape(1.f, 1.f);
    btCollisionObject First, Second;
    First.setCollisionShape(&Shape);
    Second.setCollisionShape(&Shape);
    const btCollisionObjectWrapper FirstWrap(nullptr, &Shape, &First, First.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper SecondWrap(nullptr, &Shape, &Second, Second.getWorldTransform(), -1, -1);
    Algorithm = Convex->CreateCollisionAlgorithm(Info, &FirstWrap, &SecondWrap);
}

FContactPairTester::~FContactPairTester()
{
    if (!Algorithm) return;
    Algorithm->~btCollisionAlgorithm();
    Dispatcher.freeCollisionAlgorithm(Algorithm);
}

bool FContactPairTester::Covers(int TypeA, int TypeB) const
{
    const int KindA = KindOf(TypeA), KindB = KindOf(TypeB);
    return Algorithm && KindA >= 0 && KindB >= 0 && bCovered[KindA][KindB];
}

btScalar FContactPairTester::PairBreakingThreshold(btScalar ThresholdA, btScalar ThresholdB) const
{
    // As the dispatcher works it out for a new manifold.
    if (!(Dispatcher.getDispatcherFlags() & btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)) return gContactBreakingThreshold;
    return btMin(ThresholdA, ThresholdB);
}

void FContactPairTester::Test(btCollisionWorld& World, btCollisionObject& Probe, btCollisionObject& Object, btScalar Threshold, FContactCollector& Collector)
{
    const btCollisionShape* ProbeShape = Probe.getCollisionShape();
    const btCollisionShape* ObjectShape = Object.getCollisionShape();
    // Characters pressed against each other are most of the tests.
    if (ProbeShape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE && ObjectShape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE && bCovered[Capsule][Capsule])
    {
        TestCapsules(static_cast<const btCapsuleShape&>(*ProbeShape), Probe.getWorldTransform(), static_cast<const btCapsuleShape&>(*ObjectShape),
                     Object.getWorldTransform(), Threshold + Collector.m_closestDistanceThreshold, Object, Collector);
        return;
    }
    if (!Covers(ProbeShape->getShapeType(), ObjectShape->getShapeType()))
    {
        World.contactPairTest(&Probe, &Object, Collector);
        return;
    }
    // What contactPairTest hands its algorithm: the objects' wrappers, a manifold with the
    // pair's thresholds, a result with the callback's distance threshold.
    const btCollisionObjectWrapper ProbeWrap(nullptr, ProbeShape, &Probe, Probe.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper ObjectWrap(nullptr, ObjectShape, &Object, Object.getWorldTransform(), -1, -1);
    Manifold.setBodies(&Probe, &Object);
    Manifold.setContactBreakingThreshold(Threshold);
    Manifold.setContactProcessingThreshold(btMin(Probe.getContactProcessingThreshold(), Object.getContactProcessingThreshold()));
    FPairResult Result(&ProbeWrap, &ObjectWrap, Collector);
    Result.m_closestPointDistanceThreshold = Collector.m_closestDistanceThreshold;
    Algorithm->processCollision(&ProbeWrap, &ObjectWrap, DispatchInfo, &Result);
}
} // namespace DuskPhysics
