#include "Runtime/PhysScene.h"
#include "Runtime/Actor.h"
#include "Runtime/OverlapEvents.h"
#include "Runtime/PrimitiveComponent.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstring>
#include <optional>

/// Whether two sets of responses are the same, compared as one block of bytes.
static bool SameResponses(const FCollisionResponseContainer& A, const FCollisionResponseContainer& B)
{
    static_assert(sizeof(A.Responses) == ECC_MAX, "responses are compared as bytes");
    return std::memcmp(A.Responses.data(), B.Responses.data(), sizeof(A.Responses)) == 0;
}

/// The collision settings of a component that decide which queries see it and how.
struct FBodyCollisionState
{
    ECollisionEnabled::Type Enabled = ECollisionEnabled::NoCollision;
    ECollisionChannel ObjectType = ECC_WorldStatic;
    FCollisionResponseContainer Responses{ECR_Ignore};

    static FBodyCollisionState Of(const UPrimitiveComponent& Component)
    {
        return {Component.GetCollisionEnabled(), Component.GetCollisionObjectType(), Component.BodyInstance.Responses};
    }
    /// Whether the component's settings are these, read in place.
    bool Matches(const UPrimitiveComponent& Component) const
    {
        return Enabled == Component.GetCollisionEnabled() && ObjectType == Component.GetCollisionObjectType() &&
               SameResponses(Responses, Component.BodyInstance.Responses);
    }
    bool operator==(const FBodyCollisionState& Other) const
    {
        return Enabled == Other.Enabled && ObjectType == Other.ObjectType && SameResponses(Responses, Other.Responses);
    }
};

/// What the overlap pass last found for one body's own shape (or its grown shape): the other
/// bodies it overlapped, among those the pass accepts. Kept while the body stays where it was.
struct FOverlapMemo
{
    uint64 Pass = 0;
    uint64 Epoch = 0;
    FVector Location;
    FRotator Rotation;
    FCollisionShape Shape;
    float Grow = 0.f;
    FBodyCollisionState Collision;
    btTransform ProbeTransform;
    btVector3 ProbeMin, ProbeMax;
    std::vector<FPhysicsBody*> Overlapping;
};

struct FPhysicsBody
{
    UPrimitiveComponent* Component = nullptr;
    std::unique_ptr<btCollisionShape> Shape;
    std::unique_ptr<btCollisionObject> Object;
    bool bSimulated = false;
    /// Order of creation, so that queries report bodies the same way in every run.
    uint64 Order = 0;
    /// Tight bounds of the shape where the body is now, in metres. Queries leave out bodies
    /// whose bounds lie clear of what they test; the narrow phase could never report them.
    btVector3 BoundsMin, BoundsMax;
    /// BoundsMax grown by the query clearance, for the bounds tests queries make.
    btVector3 BoundsMaxGrown;
    /// The collision settings the overlap pass last saw.
    FBodyCollisionState Collision;
    /// Listed among the bodies that moved or changed since the last overlap pass.
    bool bChangedSincePass = false;
    /// The transform last handed to a simulated body's component, and what the component
    /// then held: a resting body's component is not converted again.
    btTransform WrittenTransform;
    FVector WrittenLocation;
    FRotator WrittenRotation;
    bool bWritten = false;
    FOverlapMemo Memo[2];
};

namespace
{
constexpr float ToM = FPhysScene::UnitsToMeters;
constexpr float ToUnits = FPhysScene::MetersToUnits;

btVector3 ToBullet(const FVector& V) { return btVector3(V.X * ToM, V.Y * ToM, V.Z * ToM); }
FVector FromBullet(const btVector3& V) { return {float(V.x()) * ToUnits, float(V.y()) * ToUnits, float(V.z()) * ToUnits}; }
FVector FromBulletDirection(const btVector3& V) { return {float(V.x()), float(V.y()), float(V.z())}; }

btMatrix3x3 ToBulletBasis(const FRotator& Rotation)
{
    FVector X, Y, Z;
    Rotation.GetAxes(X, Y, Z);
    return btMatrix3x3(X.X, Y.X, Z.X, X.Y, Y.Y, Z.Y, X.Z, Y.Z, Z.Z);
}

FRotator FromBulletBasis(const btMatrix3x3& M)
{
    const FVector X{float(M[0][0]), float(M[1][0]), float(M[2][0])};
    const FVector Y{float(M[0][1]), float(M[1][1]), float(M[2][1])};
    const FVector Z{float(M[0][2]), float(M[1][2]), float(M[2][2])};
    return FRotator::FromAxes(X, Y, Z);
}


std::unique_ptr<btConvexShape> MakeShape(const FCollisionShape& Shape)
{
    switch (Shape.Shape)
    {
    case FCollisionShape::EShape::Box:
        return std::make_unique<btBoxShape>(ToBullet(Shape.HalfExtent));
    case FCollisionShape::EShape::Sphere:
        return std::make_unique<btSphereShape>(Shape.Radius * ToM);
    case FCollisionShape::EShape::Capsule:
        // Bullet's height is the straight part between the two hemispheres.
        return std::make_unique<btCapsuleShapeZ>(Shape.Radius * ToM, 2.f * FMath::Max(0.f, Shape.HalfHeight - Shape.Radius) * ToM);
    case FCollisionShape::EShape::Line:
        break;
    }
    return nullptr;
}

FPhysicsBody* BodyOf(const btCollisionObject* Object) { return Object ? static_cast<FPhysicsBody*>(Object->getUserPointer()) : nullptr; }

/// Bodies whose bounds lie further than this (metres) from what a query tests are left out
/// before the narrow phase. Sweeps and traces report a hit only within a millimetre of
/// contact and contact tests only at contact, so none of these bodies could be reported.
constexpr btScalar QueryClearance = 0.005f;

/// Exact equality of the parts queries read, bit for bit: a cached answer is reused only
/// for the very same numbers.
bool SameBits(const btVector3& A, const btVector3& B) { return std::memcmp(A.m_floats, B.m_floats, 3 * sizeof(btScalar)) == 0; }
bool SameBits(const btTransform& A, const btTransform& B)
{
    return SameBits(A.getOrigin(), B.getOrigin()) && SameBits(A.getBasis()[0], B.getBasis()[0]) && SameBits(A.getBasis()[1], B.getBasis()[1]) &&
           SameBits(A.getBasis()[2], B.getBasis()[2]);
}
bool SameBits(const FVector& A, const FVector& B) { return std::memcmp(&A.X, &B.X, sizeof(float)) == 0 && std::memcmp(&A.Y, &B.Y, sizeof(float)) == 0 && std::memcmp(&A.Z, &B.Z, sizeof(float)) == 0; }
bool SameBits(const FRotator& A, const FRotator& B) { return SameBits(FVector(A.Pitch, A.Yaw, A.Roll), FVector(B.Pitch, B.Yaw, B.Roll)); }
bool SameBits(float A, float B) { return std::memcmp(&A, &B, sizeof(float)) == 0; }
bool SameShape(const FCollisionShape& A, const FCollisionShape& B)
{
    return A.Shape == B.Shape && SameBits(A.HalfExtent, B.HalfExtent) && SameBits(A.Radius, B.Radius) && SameBits(A.HalfHeight, B.HalfHeight);
}

bool BoundsOverlap(const btVector3& MinA, const btVector3& MaxA, const btVector3& MinB, const btVector3& MaxB, btScalar Clearance)
{
    for (int Axis = 0; Axis < 3; ++Axis)
        if (MinA[Axis] > MaxB[Axis] + Clearance || MinB[Axis] > MaxA[Axis] + Clearance) return false;
    return true;
}

/// The maximum corner grown by the query clearance, as BoundsOverlap grows it.
btVector3 GrowByClearance(const btVector3& Max) { return Max + btVector3(QueryClearance, QueryClearance, QueryClearance); }

/// BoundsOverlap with QueryClearance, both maxima grown beforehand (the same sums, so the
/// same answer), for queries that test every body.
bool GrownBoundsOverlap(const btVector3& MinA, const btVector3& GrownMaxA, const btVector3& MinB, const btVector3& GrownMaxB)
{
    return !(MinA.x() > GrownMaxB.x() || MinB.x() > GrownMaxA.x() || MinA.y() > GrownMaxB.y() || MinB.y() > GrownMaxA.y() || MinA.z() > GrownMaxB.z() ||
             MinB.z() > GrownMaxA.z());
}

/// Whether the segment From-To passes within Clearance of the box Min-Max (slab test).
bool SegmentNearBounds(const btVector3& From, const btVector3& To, const btVector3& Min, const btVector3& Max, btScalar Clearance)
{
    btScalar Enter = 0.f, Leave = 1.f;
    for (int Axis = 0; Axis < 3; ++Axis)
    {
        const btScalar Lo = Min[Axis] - Clearance, Hi = Max[Axis] + Clearance;
        const btScalar Start = From[Axis], Move = To[Axis] - From[Axis];
        if (btFabs(Move) < btScalar(1e-12))
        {
            if (Start < Lo || Start > Hi) return false;
            continue;
        }
        btScalar T0 = (Lo - Start) / Move, T1 = (Hi - Start) / Move;
        if (T0 > T1) std::swap(T0, T1);
        Enter = std::max(Enter, T0);
        Leave = std::min(Leave, T1);
        if (Enter > Leave) return false;
    }
    return true;
}

/// Whether a capsule stands upright: its axis is the vertical, and a turn about the
/// vertical changes nothing.
bool IsUpright(const btCapsuleShape& Capsule, const btMatrix3x3& Basis)
{
    return Capsule.getUpAxis() == 2 && Basis[0][2] == btScalar(0) && Basis[1][2] == btScalar(0) && Basis[2][2] == btScalar(1);
}

/// Whether a basis is exactly the identity (an unrotated box).
bool IsIdentity(const btMatrix3x3& Basis)
{
    for (int Row = 0; Row < 3; ++Row)
        for (int Column = 0; Column < 3; ++Column)
            if (Basis[Row][Column] != btScalar(Row == Column ? 1 : 0)) return false;
    return true;
}

/// A capsule standing exactly upright and dropped straight down onto the flat top of an
/// unrotated box, its footprint well inside that top and its bottom clearly above it, first
/// meets the box where its bottom reaches the top's plane. Fills Callback with that hit (or
/// leaves it empty for a miss) and returns true; false when the case does not apply, or
/// lies so near contact at either end of the sweep that the general test must decide.
bool DropOntoBoxTop(const btConvexShape& Cast, const btTransform& From, const btTransform& To, const btCollisionObject& Object,
                    btCollisionWorld::ClosestConvexResultCallback& Callback)
{
    const btCollisionShape* Shape = Object.getCollisionShape();
    if (Cast.getShapeType() != CAPSULE_SHAPE_PROXYTYPE || Shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const auto& Capsule = static_cast<const btCapsuleShape&>(Cast);
    const auto& Box = static_cast<const btBoxShape&>(*Shape);
    if (!IsUpright(Capsule, From.getBasis())) return false;
    const btVector3& Start = From.getOrigin();
    const btVector3& End = To.getOrigin();
    if (Start.x() != End.x() || Start.y() != End.y() || !(End.z() < Start.z())) return false;
    const btTransform& BoxTransform = Object.getWorldTransform();
    if (!IsIdentity(BoxTransform.getBasis())) return false;

    // The top is flat inside the box's margin, where its edges are rounded; the footprint
    // keeps a further centimetre clear of that.
    constexpr btScalar EdgeClearance = 0.01f;
    const btVector3 Half = Box.getHalfExtentsWithMargin();
    const btVector3& Centre = BoxTransform.getOrigin();
    const btScalar Inset = Box.getMargin() + EdgeClearance + Capsule.getRadius();
    for (int Axis = 0; Axis < 2; ++Axis)
        if (Start[Axis] < Centre[Axis] - Half[Axis] + Inset || Start[Axis] > Centre[Axis] + Half[Axis] - Inset) return false;

    // Within a couple of millimetres of contact at the start or at the end, the general
    // test's own tolerances decide.
    constexpr btScalar ContactBand = 0.002f;
    const btScalar Top = Centre.z() + Half.z();
    const btScalar Gap = Start.z() - Capsule.getHalfHeight() - Capsule.getRadius() - Top;
    const btScalar Length = Start.z() - End.z();
    if (Gap < ContactBand || btFabs(Gap - Length) < ContactBand) return false;
    if (Gap > Length) return true;
    Callback.m_closestHitFraction = Gap / Length;
    Callback.m_hitNormalWorld = btVector3(0, 0, 1);
    Callback.m_hitPointWorld = btVector3(Start.x(), Start.y(), Top);
    Callback.m_hitCollisionObject = &Object;
    return true;
}

/// A shape as Bullet's contact tests see it: every point within Radius of a core that is an
/// axis-aligned box (a point for a sphere, an upright segment for a capsule, the inner box
/// inside a box's margin).
struct FRoundedBox
{
    bool bBox = false;
    btVector3 Centre, CoreHalf;
    btScalar Radius = 0.f;
};

std::optional<FRoundedBox> RoundedBoxOf(const btCollisionShape& Shape, const btTransform& Transform)
{
    const btMatrix3x3& Basis = Transform.getBasis();
    switch (Shape.getShapeType())
    {
    case SPHERE_SHAPE_PROXYTYPE:
        return FRoundedBox{false, Transform.getOrigin(), btVector3(0, 0, 0), static_cast<const btSphereShape&>(Shape).getRadius()};
    case CAPSULE_SHAPE_PROXYTYPE:
    {
        const auto& Capsule = static_cast<const btCapsuleShape&>(Shape);
        // Upright only: a turn about the vertical leaves the segment where it is.
        if (!IsUpright(Capsule, Basis)) return std::nullopt;
        return FRoundedBox{false, Transform.getOrigin(), btVector3(0, 0, Capsule.getHalfHeight()), Capsule.getRadius()};
    }
    case BOX_SHAPE_PROXYTYPE:
    {
        if (!IsIdentity(Basis)) return std::nullopt;
        const auto& Box = static_cast<const btBoxShape&>(Shape);
        return FRoundedBox{true, Transform.getOrigin(), Box.getHalfExtentsWithoutMargin(), Box.getMargin()};
    }
    default:
        return std::nullopt;
    }
}

/// Whether two shapes touch (come within zero distance), where that is plain from their
/// distance: a sphere or an upright capsule against another or against an unrotated box.
/// Empty when the shapes are of other kinds (two boxes included) or lie within a millimetre
/// of touching, where the contact test itself must decide.
std::optional<bool> ShapesPlainlyTouch(const btCollisionShape& ShapeA, const btTransform& TransformA, const btCollisionShape& ShapeB,
                                       const btTransform& TransformB)
{
    const std::optional<FRoundedBox> A = RoundedBoxOf(ShapeA, TransformA);
    if (!A) return std::nullopt;
    const std::optional<FRoundedBox> B = RoundedBoxOf(ShapeB, TransformB);
    if (!B) return std::nullopt;
    constexpr btScalar UndecidedBand = 0.001f;
    if (A->bBox && B->bBox)
    {
        // Two boxes are compared whole, margins included: they touch where they overlap
        // along every axis.
        const btVector3 HalfA = static_cast<const btBoxShape&>(ShapeA).getHalfExtentsWithMargin();
        const btVector3 HalfB = static_cast<const btBoxShape&>(ShapeB).getHalfExtentsWithMargin();
        btScalar Separation = -BT_LARGE_FLOAT;
        for (int Axis = 0; Axis < 3; ++Axis)
            Separation = std::max(Separation, btFabs(A->Centre[Axis] - B->Centre[Axis]) - HalfA[Axis] - HalfB[Axis]);
        if (Separation < -UndecidedBand) return true;
        if (Separation > UndecidedBand) return false;
        return std::nullopt;
    }
    btScalar DistanceSquared = 0.f;
    for (int Axis = 0; Axis < 3; ++Axis)
    {
        const btScalar Apart = btFabs(A->Centre[Axis] - B->Centre[Axis]) - A->CoreHalf[Axis] - B->CoreHalf[Axis];
        if (Apart > 0.f) DistanceSquared += Apart * Apart;
    }
    const btScalar Gap = btSqrt(DistanceSquared) - A->Radius - B->Radius;
    if (Gap < -UndecidedBand) return true;
    if (Gap > UndecidedBand) return false;
    return std::nullopt;
}

using ECollisionEnabled::AllowsPhysics;
using ECollisionEnabled::AllowsQuery;

/// Which bodies a query sees, and with which response.
struct FQueryFilter
{
    ECollisionChannel Channel;
    const FCollisionQueryParams& Params;
    const FCollisionResponseParams& ResponseParams;

    ECollisionResponse ResponseOf(const FPhysicsBody& Body) const
    {
        const UPrimitiveComponent& Component = *Body.Component;
        if (!AllowsQuery(Component.GetCollisionEnabled())) return ECR_Ignore;
        if (Params.IsIgnored(Component.GetOwner())) return ECR_Ignore;
        return std::min(Component.GetCollisionResponseToChannel(Channel), ResponseParams.CollisionResponse.GetResponse(Component.GetCollisionObjectType()));
    }
    bool Blocks(const btCollisionObject* Object) const
    {
        const FPhysicsBody* Body = BodyOf(Object);
        return Body && ResponseOf(*Body) == ECR_Block;
    }
};

struct FClosestRay final : btCollisionWorld::ClosestRayResultCallback
{
    FClosestRay(const btVector3& From, const btVector3& To, const FQueryFilter& InFilter) : ClosestRayResultCallback(From, To), Filter(InFilter) {}
    bool needsCollision(btBroadphaseProxy* Proxy) const override
    {
        const auto* Object = static_cast<btCollisionObject*>(Proxy->m_clientObject);
        const FPhysicsBody* Body = BodyOf(Object);
        return Body && SegmentNearBounds(m_rayFromWorld, m_rayToWorld, Body->BoundsMin, Body->BoundsMax, QueryClearance) &&
               Filter.ResponseOf(*Body) == ECR_Block;
    }
    const FQueryFilter& Filter;
};

struct FClosestSweep final : btCollisionWorld::ClosestConvexResultCallback
{
    FClosestSweep(const btVector3& From, const btVector3& To, const btVector3& InSweptMin, const btVector3& InSweptMax, const FQueryFilter& InFilter)
        : ClosestConvexResultCallback(From, To), SweptMin(InSweptMin), SweptMax(InSweptMax), Filter(InFilter)
    {
    }
    bool needsCollision(btBroadphaseProxy* Proxy) const override
    {
        const auto* Object = static_cast<btCollisionObject*>(Proxy->m_clientObject);
        const FPhysicsBody* Body = BodyOf(Object);
        return Body && GrownBoundsOverlap(SweptMin, SweptMaxGrown, Body->BoundsMin, Body->BoundsMaxGrown) && Filter.ResponseOf(*Body) == ECR_Block;
    }
    /// Bounds of the moving shape over the whole sweep.
    btVector3 SweptMin, SweptMax;
    btVector3 SweptMaxGrown = GrowByClearance(SweptMax);
    const FQueryFilter& Filter;
};

/// Collects contacts of a probe object against the bodies a filter accepts.
struct FContactCollector final : btCollisionWorld::ContactResultCallback
{
    FContactCollector(const btCollisionObject* InProbe, const FQueryFilter& InFilter, bool bInBlockingOnly)
        : Probe(InProbe), Filter(InFilter), bBlockingOnly(bInBlockingOnly)
    {
    }
    bool needsCollision(btBroadphaseProxy* Proxy) const override
    {
        const auto* Object = static_cast<btCollisionObject*>(Proxy->m_clientObject);
        if (Object == Probe) return false;
        const FPhysicsBody* Body = BodyOf(Object);
        if (!Body) return false;
        const ECollisionResponse Response = Filter.ResponseOf(*Body);
        return bBlockingOnly ? Response == ECR_Block : Response != ECR_Ignore;
    }
    btScalar addSingleResult(btManifoldPoint& Point, const btCollisionObjectWrapper* Wrap0, int, int, const btCollisionObjectWrapper* Wrap1, int, int) override
    {
        if (Point.getDistance() > 0.f) return 0.f;
        const bool bProbeIsFirst = Wrap0->getCollisionObject() == Probe;
        const btCollisionObject* Other = bProbeIsFirst ? Wrap1->getCollisionObject() : Wrap0->getCollisionObject();
        // The normal on B points from B towards A; turn it to push the probe out.
        const btVector3 Push = bProbeIsFirst ? Point.m_normalWorldOnB : -Point.m_normalWorldOnB;
        Contacts.push_back({BodyOf(Other), Push, -Point.getDistance()});
        return 0.f;
    }

    struct FContact
    {
        FPhysicsBody* Body;
        btVector3 PushDirection;
        btScalar Depth;
    };
    const btCollisionObject* Probe;
    const FQueryFilter& Filter;
    bool bBlockingOnly;
    std::vector<FContact> Contacts;
};

/// Rigid bodies collide only with bodies that block them both ways.
struct FPhysicsPairFilter final : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* Proxy0, btBroadphaseProxy* Proxy1) const override
    {
        const FPhysicsBody* A = BodyOf(static_cast<btCollisionObject*>(Proxy0->m_clientObject));
        const FPhysicsBody* B = BodyOf(static_cast<btCollisionObject*>(Proxy1->m_clientObject));
        if (!A || !B || (!A->bSimulated && !B->bSimulated)) return false;
        const UPrimitiveComponent& CA = *A->Component;
        const UPrimitiveComponent& CB = *B->Component;
        return AllowsPhysics(CA.GetCollisionEnabled()) && AllowsPhysics(CB.GetCollisionEnabled()) &&
               CA.GetCollisionResponseToChannel(CB.GetCollisionObjectType()) == ECR_Block &&
               CB.GetCollisionResponseToChannel(CA.GetCollisionObjectType()) == ECR_Block;
    }
};

void FillHit(FHitResult& OutHit, const FVector& Start, const FVector& End, float Fraction, const btVector3& Normal, const btVector3& Point,
             const btCollisionObject* Object)
{
    OutHit = FHitResult(Start, End);
    OutHit.bBlockingHit = true;
    OutHit.Time = Fraction;
    OutHit.Location = Start + (End - Start) * Fraction;
    OutHit.Distance = (OutHit.Location - Start).Size();
    OutHit.ImpactPoint = FromBullet(Point);
    OutHit.Normal = FromBulletDirection(Normal).GetSafeNormal();
    OutHit.ImpactNormal = OutHit.Normal;
    if (const FPhysicsBody* Body = BodyOf(Object))
    {
        OutHit.Component = Body->Component;
        OutHit.Actor = Body->Component->GetOwner();
    }
}
} // namespace

struct FPhysScene::FImpl
{
    explicit FImpl(UWorld& InWorld) : World(InWorld)
    {
        DynamicsWorld.setGravity(btVector3(0, 0, DefaultGravityZ * ToM));
        DynamicsWorld.getPairCache()->setOverlapFilterCallback(&PairFilter);
        // Bodies that did not move keep their bounds: moved ones are refreshed where they
        // move, simulated ones while they are awake.
        DynamicsWorld.setForceUpdateAllAabbs(false);
    }
    ~FImpl()
    {
        for (auto& Body : Bodies) RemoveFromWorld(*Body);
    }

    void RemoveFromWorld(FPhysicsBody& Body)
    {
        if (auto* Rigid = btRigidBody::upcast(Body.Object.get())) DynamicsWorld.removeRigidBody(Rigid);
        else DynamicsWorld.removeCollisionObject(Body.Object.get());
    }

    /// The basis of a rotation, as ToBulletBasis gives it. The last few are kept: bodies and
    /// queries mostly keep their rotation from frame to frame, and the sines it takes are dear.
    const btMatrix3x3& Basis(const FRotator& Rotation)
    {
        for (const FBasisEntry& Entry : Bases)
            if (Entry.bValid && SameBits(Entry.Rotation, Rotation)) return Entry.Basis;
        FBasisEntry& Entry = Bases[NextBasis];
        NextBasis = (NextBasis + 1) % BasisCacheSize;
        Entry = {true, Rotation, ToBulletBasis(Rotation)};
        return Entry.Basis;
    }
    btTransform Transform(const FVector& Location, const FRotator& Rotation) { return btTransform(Basis(Rotation), ToBullet(Location)); }

    /// A shape for queries, made once for each size and kept.
    btConvexShape* QueryShape(const FCollisionShape& Shape)
    {
        for (const auto& [Key, Made] : QueryShapes)
            if (SameShape(Key, Shape)) return Made.get();
        auto Made = MakeShape(Shape);
        if (!Made) return nullptr;
        // Sizes are few in a level; a flood of new ones only drops the cache.
        if (QueryShapes.size() >= 64) QueryShapes.clear();
        QueryShapes.emplace_back(Shape, std::move(Made));
        return QueryShapes.back().second.get();
    }

    /// The contacts of Shape placed at Location and Rotation with the bodies Filter lets
    /// through (only the blocking ones with bBlockingOnly); none when the shape cannot be
    /// queried.
    std::vector<FContactCollector::FContact> ProbeContacts(const FCollisionShape& Shape, const FVector& Location, const FRotator& Rotation,
                                                           const FQueryFilter& Filter, bool bBlockingOnly)
    {
        btConvexShape* ConvexShape = QueryShape(Shape);
        if (!ConvexShape) return {};
        btCollisionObject Probe;
        Probe.setCollisionShape(ConvexShape);
        Probe.setWorldTransform(Transform(Location, Rotation));
        FContactCollector Collector(&Probe, Filter, bBlockingOnly);
        DynamicsWorld.contactTest(&Probe, Collector);
        return std::move(Collector.Contacts);
    }

    void UpdateBounds(FPhysicsBody& Body)
    {
        Body.Object->getCollisionShape()->getAabb(Body.Object->getWorldTransform(), Body.BoundsMin, Body.BoundsMax);
        Body.BoundsMaxGrown = GrowByClearance(Body.BoundsMax);
    }

    /// Notes a change to the scene within the given bounds, for cached sweeps.
    void LogChange(const btVector3& Min, const btVector3& Max)
    {
        ChangeLog[ChangeCount % ChangeLogSize] = {Min, Max};
        ++ChangeCount;
    }
    /// A body whose transform changed: new bounds, the change logged over where it was and
    /// where it is now, and marked for the overlap pass.
    void NoteMoved(FPhysicsBody& Body)
    {
        btVector3 ChangedMin = Body.BoundsMin, ChangedMax = Body.BoundsMax;
        UpdateBounds(Body);
        ChangedMin.setMin(Body.BoundsMin);
        ChangedMax.setMax(Body.BoundsMax);
        LogChange(ChangedMin, ChangedMax);
        MarkChanged(Body);
    }
    /// Whether nothing changed within Min..Max (grown by the query clearance) since Mark.
    bool RegionUnchangedSince(uint64 Mark, const btVector3& Min, const btVector3& Max) const
    {
        if (ChangeCount - Mark > ChangeLogSize) return false;
        for (uint64 Index = Mark; Index < ChangeCount; ++Index)
        {
            const FChange& Change = ChangeLog[Index % ChangeLogSize];
            if (BoundsOverlap(Min, Max, Change.Min, Change.Max, 2.f * QueryClearance)) return false;
        }
        return true;
    }

    /// Notes that the body moved or changed, for the next overlap pass.
    void MarkChanged(FPhysicsBody& Body)
    {
        if (Body.bChangedSincePass) return;
        Body.bChangedSincePass = true;
        Changed.push_back(&Body);
    }
    /// Collision settings written straight into a component, without telling its body,
    /// count as a change too: logged where the body is and marked for the overlap pass.
    void CatchUpOnCollision(FPhysicsBody& Body)
    {
        if (Body.Collision.Matches(*Body.Component)) return;
        Body.Collision = FBodyCollisionState::Of(*Body.Component);
        LogChange(Body.BoundsMin, Body.BoundsMax);
        MarkChanged(Body);
    }

    /// Whether a step would leave every body as it is: no simulated body is awake, and no
    /// awake unsimulated body (one that just moved) shares a broadphase pair with one, so
    /// none can be woken. Pairs form only between a simulated body and another (the pair
    /// filter), and a moved body's pairs are made as it moves, before the step.
    bool AllAtRest() const
    {
        bool bAnyAwake = false;
        for (const auto& Body : Bodies)
        {
            if (!Body->Object->isActive()) continue;
            if (Body->bSimulated) return false;
            bAnyAwake = true;
        }
        if (!bAnyAwake) return true;
        const btBroadphasePairArray& Pairs = const_cast<btDiscreteDynamicsWorld&>(DynamicsWorld).getPairCache()->getOverlappingPairArray();
        for (int32 Index = 0; Index < Pairs.size(); ++Index)
        {
            const auto* A = static_cast<const btCollisionObject*>(Pairs[Index].m_pProxy0->m_clientObject);
            const auto* B = static_cast<const btCollisionObject*>(Pairs[Index].m_pProxy1->m_clientObject);
            if (A->isActive() || B->isActive()) return false;
        }
        return true;
    }

    /// Bodies that are not simulated rest between the frames they move in. Moving one wakes
    /// it for the next step, so that simulated bodies it touches wake up too.
    void WakeForNextStep(FPhysicsBody& Body)
    {
        if (Body.bSimulated || Body.Object->getActivationState() == ACTIVE_TAG) return;
        Body.Object->setActivationState(ACTIVE_TAG);
        AwakeUnsimulated.push_back(&Body);
    }

    UWorld& World;
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld DynamicsWorld{&Dispatcher, &Broadphase, &Solver, &Configuration};
    FPhysicsPairFilter PairFilter;
    /// The overlap pass's probe for pair tests, given its shape and place before each use
    /// (never added to the world).
    btCollisionObject OverlapProbe;
    std::vector<std::unique_ptr<FPhysicsBody>> Bodies;
    uint64 NextOrder = 0;
    std::vector<std::pair<FCollisionShape, std::unique_ptr<btConvexShape>>> QueryShapes;
    /// Bodies moved, made or changed since the last overlap pass.
    std::vector<FPhysicsBody*> Changed;
    /// Unsimulated bodies awake for the coming step.
    std::vector<FPhysicsBody*> AwakeUnsimulated;
    /// The last changes to the scene's bodies (where they were and are), oldest overwritten.
    struct FChange
    {
        btVector3 Min, Max;
    };
    static constexpr uint64 ChangeLogSize = 512;
    FChange ChangeLog[ChangeLogSize];
    uint64 ChangeCount = 0;
    /// Answers of recent sweeps, reused while nothing changes where they swept.
    struct FSweepMemo
    {
        bool bValid = false;
        FVector Start, End;
        FRotator Rotation;
        ECollisionChannel Channel = ECC_WorldStatic;
        FCollisionShape Shape;
        TArray<const AActor*> IgnoredActors;
        FCollisionResponseContainer Responses;
        uint64 Mark = 0;
        bool bHit = false;
        FHitResult Hit;
        /// When the memo was last made or used; the least recently used one is replaced, so
        /// moving callers, whose sweeps never repeat, do not push out those that stand still.
        uint64 LastUse = 0;
    };
    struct FBasisEntry
    {
        bool bValid = false;
        FRotator Rotation;
        btMatrix3x3 Basis;
    };
    static constexpr int32 BasisCacheSize = 8;
    FBasisEntry Bases[BasisCacheSize];
    int32 NextBasis = 0;
    static constexpr int32 SweepMemoSize = 16;
    FSweepMemo SweepMemos[SweepMemoSize];
    uint64 SweepUses = 0;
    /// Counts overlap passes; a body's overlap memo is up to date only for the last one.
    uint64 OverlapPass = 1;
    /// Changes whenever a body goes away: memos may list it, so none is reused.
    uint64 MemoEpoch = 1;
};

FPhysScene::FPhysScene(UWorld& InWorld) : Impl(std::make_unique<FImpl>(InWorld)) {}
FPhysScene::~FPhysScene() = default;

FPhysicsBody* FPhysScene::CreateBody(UPrimitiveComponent& Component)
{
    auto Body = std::make_unique<FPhysicsBody>();
    Body->Component = &Component;
    Body->Order = Impl->NextOrder++;
    const FCollisionShape Shape = Component.GetCollisionShape();
    auto ConvexShape = MakeShape(Shape);
    if (!ConvexShape) return nullptr;
    const btTransform Transform = Impl->Transform(Component.GetComponentLocation(), Component.GetComponentRotation());

    Body->bSimulated = Component.BodyInstance.bSimulatePhysics;
    if (Body->bSimulated)
    {
        float Mass = Component.BodyInstance.MassInKg;
        if (Mass <= 0.f)
        {
            // Without a set mass, bodies weigh as light wood: 500 kg per cubic metre.
            btVector3 Min, Max;
            ConvexShape->getAabb(btTransform::getIdentity(), Min, Max);
            const btVector3 Size = Max - Min;
            Mass = FMath::Max(0.1f, float(Size.x() * Size.y() * Size.z()) * 500.f);
        }
        btVector3 Inertia(0, 0, 0);
        ConvexShape->calculateLocalInertia(Mass, Inertia);
        btRigidBody::btRigidBodyConstructionInfo Info(Mass, nullptr, ConvexShape.get(), Inertia);
        Info.m_startWorldTransform = Transform;
        Info.m_friction = 0.7f;
        Info.m_restitution = 0.1f;
        auto Rigid = std::make_unique<btRigidBody>(Info);
        Body->Object = std::move(Rigid);
    }
    else
    {
        // Moved only by its component; it rests (and lets resting simulated bodies on it
        // sleep) except in the steps after it moved.
        Body->Object = std::make_unique<btCollisionObject>();
        Body->Object->setWorldTransform(Transform);
        Body->Object->setCollisionFlags(Body->Object->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        Body->Object->setActivationState(ISLAND_SLEEPING);
    }
    Body->Shape = std::move(ConvexShape);
    Body->Object->setCollisionShape(Body->Shape.get());
    Body->Object->setUserPointer(Body.get());
    if (auto* Rigid = btRigidBody::upcast(Body->Object.get())) Impl->DynamicsWorld.addRigidBody(Rigid);
    else Impl->DynamicsWorld.addCollisionObject(Body->Object.get());
    Impl->UpdateBounds(*Body);
    Impl->LogChange(Body->BoundsMin, Body->BoundsMax);
    Impl->WakeForNextStep(*Body);
    Impl->MarkChanged(*Body);

    Impl->Bodies.push_back(std::move(Body));
    return Impl->Bodies.back().get();
}

void FPhysScene::DestroyBody(FPhysicsBody* Body)
{
    auto It = std::find_if(Impl->Bodies.begin(), Impl->Bodies.end(), [Body](const auto& Owned) { return Owned.get() == Body; });
    if (It == Impl->Bodies.end()) return;
    Impl->RemoveFromWorld(**It);
    Impl->LogChange(Body->BoundsMin, Body->BoundsMax);
    std::erase(Impl->Changed, Body);
    std::erase(Impl->AwakeUnsimulated, Body);
    ++Impl->MemoEpoch;
    Impl->Bodies.erase(It);
}

void FPhysScene::SyncBodyToComponent(FPhysicsBody* Body)
{
    if (!Body) return;
    const btTransform Transform = Impl->Transform(Body->Component->GetComponentLocation(), Body->Component->GetComponentRotation());
    // A body that is not simulated and is put where it already is has not moved: its
    // bounds, its pairs and the bodies resting against it stay as they are.
    if (!Body->bSimulated && SameBits(Transform, Body->Object->getWorldTransform())) return;
    Body->Object->setWorldTransform(Transform);
    if (auto* Rigid = btRigidBody::upcast(Body->Object.get()))
    {
        Rigid->setCenterOfMassTransform(Transform);
        Rigid->activate(true);
    }
    Impl->DynamicsWorld.updateSingleAabb(Body->Object.get());
    Impl->NoteMoved(*Body);
    Impl->WakeForNextStep(*Body);
}

void FPhysScene::UpdateBodyCollision(FPhysicsBody* Body)
{
    // Collision responses are read live by the filters; the broadphase pairs are refreshed.
    if (!Body) return;
    Impl->DynamicsWorld.getPairCache()->cleanProxyFromPairs(Body->Object->getBroadphaseHandle(), &Impl->Dispatcher);
    Impl->LogChange(Body->BoundsMin, Body->BoundsMax);
    Impl->MarkChanged(*Body);
}

bool FPhysScene::IsSimulating(const FPhysicsBody* Body) const { return Body && Body->bSimulated; }

void FPhysScene::AddImpulseAtLocation(FPhysicsBody* Body, const FVector& Impulse, const FVector& Location)
{
    auto* Rigid = Body ? btRigidBody::upcast(Body->Object.get()) : nullptr;
    if (!Rigid) return;
    Rigid->activate(true);
    const btVector3 RelativePosition = ToBullet(Location) - Rigid->getCenterOfMassPosition();
    Rigid->applyImpulse(ToBullet(Impulse), RelativePosition);
}

void FPhysScene::AddImpulse(FPhysicsBody* Body, const FVector& Impulse, bool bVelChange)
{
    auto* Rigid = Body ? btRigidBody::upcast(Body->Object.get()) : nullptr;
    if (!Rigid) return;
    Rigid->activate(true);
    const btVector3 Applied = ToBullet(Impulse) * (bVelChange ? btScalar(1) / Rigid->getInvMass() : btScalar(1));
    Rigid->applyCentralImpulse(Applied);
}

FVector FPhysScene::GetLinearVelocity(const FPhysicsBody* Body) const
{
    const auto* Rigid = Body ? btRigidBody::upcast(Body->Object.get()) : nullptr;
    return Rigid ? FromBullet(Rigid->getLinearVelocity()) : FVector::ZeroVector;
}

void FPhysScene::SetLinearVelocity(FPhysicsBody* Body, const FVector& Velocity)
{
    auto* Rigid = Body ? btRigidBody::upcast(Body->Object.get()) : nullptr;
    if (!Rigid) return;
    Rigid->activate(true);
    Rigid->setLinearVelocity(ToBullet(Velocity));
}

float FPhysScene::GetMass(const FPhysicsBody* Body) const
{
    const auto* Rigid = Body ? btRigidBody::upcast(Body->Object.get()) : nullptr;
    return Rigid && Rigid->getInvMass() > 0 ? float(1.0 / Rigid->getInvMass()) : 0.f;
}

void FPhysScene::Step(float DeltaSeconds)
{
    // One fixed step per frame, no interpolation: the same frames give the same motion.
    // A step that could move nothing is left out.
    if (!Impl->AllAtRest()) Impl->DynamicsWorld.stepSimulation(DeltaSeconds, 0);
    for (FPhysicsBody* Body : Impl->AwakeUnsimulated) Body->Object->setActivationState(ISLAND_SLEEPING);
    Impl->AwakeUnsimulated.clear();
    for (const auto& Body : Impl->Bodies)
    {
        if (!Body->bSimulated) continue;
        const btTransform& Transform = Body->Object->getWorldTransform();
        UPrimitiveComponent& Component = *Body->Component;
        const bool bMoved = !Body->bWritten || !SameBits(Transform, Body->WrittenTransform);
        // A body at rest keeps its component's transform, unless something else changed it.
        if (!bMoved && SameBits(Component.RelativeLocation, Body->WrittenLocation) && SameBits(Component.RelativeRotation, Body->WrittenRotation)) continue;
        // Simulated bodies are roots: their component takes the body's transform as is,
        // without pushing it back into the body.
        Component.RelativeLocation = FromBullet(Transform.getOrigin());
        Component.RelativeRotation = FromBulletBasis(Transform.getBasis());
        Body->WrittenTransform = Transform;
        Body->WrittenLocation = Component.RelativeLocation;
        Body->WrittenRotation = Component.RelativeRotation;
        Body->bWritten = true;
        if (!bMoved) continue;
        Impl->NoteMoved(*Body);
    }
}

void FPhysScene::UpdateOverlaps() { FOverlapTracker::UpdateOverlaps(Impl->World); }

FOverlapPassState& FPhysScene::GetOverlapPassState()
{
    if (!OverlapState) OverlapState = std::make_unique<FOverlapPassState>();
    return *OverlapState;
}

void FPhysScene::FindComponentOverlaps(const UPrimitiveComponent& Source, int32 Slot, float Grow, const FOverlapFilter& Accept,
                                       TArray<UPrimitiveComponent*>& Out)
{
    Out.Reset();
    FPhysicsBody* SourceBody = Source.GetPhysicsBody();
    if (!SourceBody || Slot < 0 || Slot > 1) return;
    FOverlapMemo& Memo = SourceBody->Memo[Slot];
    const FVector Location = Source.GetComponentLocation();
    const FRotator Rotation = Source.GetComponentRotation();
    const FCollisionShape Shape = Source.GetCollisionShape();
    const FBodyCollisionState Collision = FBodyCollisionState::Of(Source);
    // The memo holds if it was made for the last pass with the very same probe; only the
    // bodies that changed since then are tested again.
    const bool bReuse = Memo.Pass + 1 == Impl->OverlapPass && Memo.Epoch == Impl->MemoEpoch && SameBits(Memo.Location, Location) &&
                        SameBits(Memo.Rotation, Rotation) && SameShape(Memo.Shape, Shape) && SameBits(Memo.Grow, Grow) && Memo.Collision == Collision;

    FCollisionShape ProbeShape = Shape;
    if (Grow > 0.f)
    {
        ProbeShape.HalfExtent += FVector(Grow, Grow, Grow);
        ProbeShape.Radius += Grow;
        ProbeShape.HalfHeight += Grow;
    }
    btConvexShape* ConvexShape = Impl->QueryShape(ProbeShape);
    if (!ConvexShape)
    {
        Memo.Pass = 0;
        return;
    }
    if (!bReuse)
    {
        Memo.Location = Location;
        Memo.Rotation = Rotation;
        Memo.Shape = Shape;
        Memo.Grow = Grow;
        Memo.Collision = Collision;
        Memo.ProbeTransform = Impl->Transform(Location, Rotation);
        ConvexShape->getAabb(Memo.ProbeTransform, Memo.ProbeMin, Memo.ProbeMax);
        Memo.Overlapping.clear();
    }
    Memo.Pass = Impl->OverlapPass;
    Memo.Epoch = Impl->MemoEpoch;

    bool bProbeReady = false;
    const btVector3 ProbeMaxGrown = GrowByClearance(Memo.ProbeMax);
    // The cheap tests first, on what the body holds: its bounds, and its collision settings
    // as this pass began (BeginOverlapPass brought them up to date and nothing changes them
    // while the pass searches).
    auto MayTouch = [&](const FPhysicsBody& Other) {
        return &Other != SourceBody && GrownBoundsOverlap(Memo.ProbeMin, ProbeMaxGrown, Other.BoundsMin, Other.BoundsMaxGrown) &&
               Accept.MayAccept(Other.Collision.Enabled, Other.Collision.ObjectType, Other.Collision.Responses);
    };
    auto Touches = [&](FPhysicsBody& Other) {
        if (!Accept.Accepts(*Other.Component)) return false;
        const btCollisionObject& OtherObject = *Other.Object;
        if (const std::optional<bool> Plain =
                ShapesPlainlyTouch(*ConvexShape, Memo.ProbeTransform, *OtherObject.getCollisionShape(), OtherObject.getWorldTransform()))
            return *Plain;
        btCollisionObject& Probe = Impl->OverlapProbe;
        if (!bProbeReady)
        {
            Probe.setCollisionShape(ConvexShape);
            Probe.setWorldTransform(Memo.ProbeTransform);
            bProbeReady = true;
        }
        // The pair is tested as the scene's contact test tests each body it finds.
        static const FCollisionQueryParams NoParams;
        const FQueryFilter Unused{ECC_WorldStatic, NoParams, FCollisionResponseParams::DefaultResponseParam};
        FContactCollector Collector(&Probe, Unused, false);
        Impl->DynamicsWorld.contactPairTest(&Probe, Other.Object.get(), Collector);
        return !Collector.Contacts.empty();
    };
    if (bReuse)
    {
        // Changed bodies are judged afresh; the others keep their answer.
        std::erase_if(Memo.Overlapping, [](const FPhysicsBody* Other) { return Other->bChangedSincePass; });
        for (FPhysicsBody* Other : Impl->Changed)
            if (MayTouch(*Other) && Touches(*Other)) Memo.Overlapping.push_back(Other);
    }
    else
    {
        for (const auto& Other : Impl->Bodies)
            if (MayTouch(*Other) && Touches(*Other)) Memo.Overlapping.push_back(Other.get());
    }
    std::sort(Memo.Overlapping.begin(), Memo.Overlapping.end(), [](const FPhysicsBody* A, const FPhysicsBody* B) { return A->Order < B->Order; });
    for (FPhysicsBody* Other : Memo.Overlapping) Out.Add(Other->Component);
}

void FPhysScene::BeginOverlapPass()
{
    for (const auto& Body : Impl->Bodies) Impl->CatchUpOnCollision(*Body);
}

void FPhysScene::EndOverlapPass()
{
    for (FPhysicsBody* Body : Impl->Changed) Body->bChangedSincePass = false;
    Impl->Changed.clear();
    ++Impl->OverlapPass;
}

bool FPhysScene::LineTraceSingle(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel Channel,
                                 const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams) const
{
    OutHit = FHitResult(Start, End);
    if (Start == End) return false;
    const FQueryFilter Filter{Channel, Params, ResponseParams};
    FClosestRay Callback(ToBullet(Start), ToBullet(End), Filter);
    Impl->DynamicsWorld.rayTest(ToBullet(Start), ToBullet(End), Callback);
    if (!Callback.hasHit()) return false;
    FillHit(OutHit, Start, End, float(Callback.m_closestHitFraction), Callback.m_hitNormalWorld, Callback.m_hitPointWorld, Callback.m_collisionObject);
    return true;
}

bool FPhysScene::SweepSingle(FHitResult& OutHit, const FVector& Start, const FVector& End, const FRotator& Rotation, ECollisionChannel Channel,
                             const FCollisionShape& Shape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams) const
{
    if (Shape.Shape == FCollisionShape::EShape::Line) return LineTraceSingle(OutHit, Start, End, Channel, Params, ResponseParams);
    OutHit = FHitResult(Start, End);
    if (Start == End) return false;
    btConvexShape* ConvexShape = Impl->QueryShape(Shape);
    const FQueryFilter Filter{Channel, Params, ResponseParams};
    const btMatrix3x3 Basis = Impl->Basis(Rotation);
    const btTransform From(Basis, ToBullet(Start));
    const btTransform To(Basis, ToBullet(End));
    btVector3 SweptMin, SweptMax, EndMin, EndMax;
    ConvexShape->getAabb(From, SweptMin, SweptMax);
    ConvexShape->getAabb(To, EndMin, EndMax);
    SweptMin.setMin(EndMin);
    SweptMax.setMax(EndMax);

    // The very same sweep where nothing changed since gives the very same answer (a
    // character standing still looks for its floor every frame).
    auto Matches = [&](const FImpl::FSweepMemo& Memo) {
        return Memo.bValid && SameBits(Memo.Start, Start) && SameBits(Memo.End, End) && SameBits(Memo.Rotation, Rotation) && Memo.Channel == Channel &&
               SameShape(Memo.Shape, Shape) && SameResponses(Memo.Responses, ResponseParams.CollisionResponse) &&
               Memo.IgnoredActors == Params.IgnoredActors;
    };
    for (FImpl::FSweepMemo& Memo : Impl->SweepMemos)
    {
        if (!Matches(Memo)) continue;
        // Settings written straight into a body the sweep may reach, since the last overlap
        // pass, are logged first, so that they count as a change in the region.
        for (const auto& Body : Impl->Bodies)
            if (BoundsOverlap(SweptMin, SweptMax, Body->BoundsMin, Body->BoundsMax, 2.f * QueryClearance)) Impl->CatchUpOnCollision(*Body);
        if (!Impl->RegionUnchangedSince(Memo.Mark, SweptMin, SweptMax))
        {
            Memo.bValid = false;
            break;
        }
        Memo.Mark = Impl->ChangeCount;
        Memo.LastUse = ++Impl->SweepUses;
        OutHit = Memo.Hit;
        return Memo.bHit;
    }

    FClosestSweep Callback(From.getOrigin(), To.getOrigin(), SweptMin, SweptMax, Filter);
    // Only the bodies the callback would let through can be reported. With none there is
    // nothing to hit; with one it is tested alone, as the broadphase would hand it over, or
    // worked out directly when it is a box's flat top under an upright capsule dropped
    // straight down (a character looking for its floor).
    const FPhysicsBody* Only = nullptr;
    int32 Candidates = 0;
    for (const auto& Body : Impl->Bodies)
    {
        if (!GrownBoundsOverlap(SweptMin, Callback.SweptMaxGrown, Body->BoundsMin, Body->BoundsMaxGrown) || Filter.ResponseOf(*Body) != ECR_Block) continue;
        Only = Body.get();
        if (++Candidates > 1) break;
    }
    if (Candidates > 1) Impl->DynamicsWorld.convexSweepTest(ConvexShape, From, To, Callback);
    else if (Candidates == 1)
    {
        const btCollisionObject& Object = *Only->Object;
        if (!DropOntoBoxTop(*ConvexShape, From, To, Object, Callback))
            btCollisionWorld::objectQuerySingle(ConvexShape, From, To, Only->Object.get(), Object.getCollisionShape(), Object.getWorldTransform(),
                                                Callback, 0.f);
    }
    const bool bHit = Callback.hasHit();
    if (bHit)
    {
        FillHit(OutHit, Start, End, float(Callback.m_closestHitFraction), Callback.m_hitNormalWorld, Callback.m_hitPointWorld,
                Callback.m_hitCollisionObject);
        OutHit.bStartPenetrating = Callback.m_closestHitFraction <= 0.f;
    }
    // The first free memo, else the least recently used. None of the valid ones matches
    // (a match was either answered above or dropped there), so it is not asked again.
    FImpl::FSweepMemo* Memo = &Impl->SweepMemos[0];
    for (FImpl::FSweepMemo& Candidate : Impl->SweepMemos)
    {
        if (!Candidate.bValid)
        {
            Memo = &Candidate;
            break;
        }
        if (Candidate.LastUse < Memo->LastUse) Memo = &Candidate;
    }
    // Filled in place, so that the memo's list of ignored actors keeps its storage.
    Memo->bValid = true;
    Memo->Start = Start;
    Memo->End = End;
    Memo->Rotation = Rotation;
    Memo->Channel = Channel;
    Memo->Shape = Shape;
    Memo->IgnoredActors.assign(Params.IgnoredActors.begin(), Params.IgnoredActors.end());
    Memo->Responses = ResponseParams.CollisionResponse;
    Memo->Mark = Impl->ChangeCount;
    Memo->bHit = bHit;
    Memo->Hit = OutHit;
    Memo->LastUse = ++Impl->SweepUses;
    return bHit;
}

TArray<UPrimitiveComponent*> FPhysScene::OverlapMulti(const FVector& Location, const FRotator& Rotation, ECollisionChannel Channel,
                                                      const FCollisionShape& Shape, const FCollisionQueryParams& Params,
                                                      const FCollisionResponseParams& ResponseParams) const
{
    const FQueryFilter Filter{Channel, Params, ResponseParams};
    std::vector<FPhysicsBody*> Bodies;
    for (const auto& Contact : Impl->ProbeContacts(Shape, Location, Rotation, Filter, false))
        if (std::find(Bodies.begin(), Bodies.end(), Contact.Body) == Bodies.end()) Bodies.push_back(Contact.Body);
    std::sort(Bodies.begin(), Bodies.end(), [](const FPhysicsBody* A, const FPhysicsBody* B) { return A->Order < B->Order; });
    TArray<UPrimitiveComponent*> Result;
    for (FPhysicsBody* Body : Bodies) Result.Add(Body->Component);
    return Result;
}

bool FPhysScene::ComputePenetration(FVector& OutAdjustment, const FVector& Location, const FRotator& Rotation, ECollisionChannel Channel,
                                    const FCollisionShape& Shape, const FCollisionQueryParams& Params,
                                    const FCollisionResponseParams& ResponseParams) const
{
    OutAdjustment = FVector::ZeroVector;
    const FQueryFilter Filter{Channel, Params, ResponseParams};
    const std::vector<FContactCollector::FContact> Contacts = Impl->ProbeContacts(Shape, Location, Rotation, Filter, true);
    if (Contacts.empty()) return false;
    // The deepest contact decides; callers repeat the test after moving.
    const auto Deepest = std::max_element(Contacts.begin(), Contacts.end(), [](const auto& A, const auto& B) { return A.Depth < B.Depth; });
    OutAdjustment = FromBulletDirection(Deepest->PushDirection) * (float(Deepest->Depth) * ToUnits);
    return Deepest->Depth > 0.f;
}
