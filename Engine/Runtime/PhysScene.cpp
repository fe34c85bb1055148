#include "Runtime/PhysScene.h"
#include "Runtime/Actor.h"
#include "Runtime/OverlapEvents.h"
#include "Runtime/PrimitiveComponent.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

struct FPhysicsBody
{
    UPrimitiveComponent* Component = nullptr;
    std::unique_ptr<btCollisionShape> Shape;
    std::unique_ptr<btCollisionObject> Object;
    bool bSimulated = false;
    /// Order of creation, so that queries report bodies the same way in every run.
    uint64 Order = 0;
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

btTransform ToBulletTransform(const FVector& Location, const FRotator& Rotation) { return btTransform(ToBulletBasis(Rotation), ToBullet(Location)); }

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

bool AllowsQuery(ECollisionEnabled::Type Enabled) { return Enabled == ECollisionEnabled::QueryOnly || Enabled == ECollisionEnabled::QueryAndPhysics; }
bool AllowsPhysics(ECollisionEnabled::Type Enabled) { return Enabled == ECollisionEnabled::PhysicsOnly || Enabled == ECollisionEnabled::QueryAndPhysics; }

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
    bool needsCollision(btBroadphaseProxy* Proxy) const override { return Filter.Blocks(static_cast<btCollisionObject*>(Proxy->m_clientObject)); }
    const FQueryFilter& Filter;
};

struct FClosestSweep final : btCollisionWorld::ClosestConvexResultCallback
{
    FClosestSweep(const btVector3& From, const btVector3& To, const FQueryFilter& InFilter) : ClosestConvexResultCallback(From, To), Filter(InFilter) {}
    bool needsCollision(btBroadphaseProxy* Proxy) const override { return Filter.Blocks(static_cast<btCollisionObject*>(Proxy->m_clientObject)); }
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

    UWorld& World;
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld DynamicsWorld{&Dispatcher, &Broadphase, &Solver, &Configuration};
    FPhysicsPairFilter PairFilter;
    std::vector<std::unique_ptr<FPhysicsBody>> Bodies;
    uint64 NextOrder = 0;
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
    const btTransform Transform = ToBulletTransform(Component.GetComponentLocation(), Component.GetComponentRotation());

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
        Body->Object = std::make_unique<btCollisionObject>();
        Body->Object->setWorldTransform(Transform);
        Body->Object->setCollisionFlags(Body->Object->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        Body->Object->setActivationState(DISABLE_DEACTIVATION);
    }
    Body->Shape = std::move(ConvexShape);
    Body->Object->setCollisionShape(Body->Shape.get());
    Body->Object->setUserPointer(Body.get());
    if (auto* Rigid = btRigidBody::upcast(Body->Object.get())) Impl->DynamicsWorld.addRigidBody(Rigid);
    else Impl->DynamicsWorld.addCollisionObject(Body->Object.get());

    Impl->Bodies.push_back(std::move(Body));
    return Impl->Bodies.back().get();
}

void FPhysScene::DestroyBody(FPhysicsBody* Body)
{
    auto It = std::find_if(Impl->Bodies.begin(), Impl->Bodies.end(), [Body](const auto& Owned) { return Owned.get() == Body; });
    if (It == Impl->Bodies.end()) return;
    Impl->RemoveFromWorld(**It);
    Impl->Bodies.erase(It);
}

void FPhysScene::SyncBodyToComponent(FPhysicsBody* Body)
{
    if (!Body) return;
    const btTransform Transform = ToBulletTransform(Body->Component->GetComponentLocation(), Body->Component->GetComponentRotation());
    Body->Object->setWorldTransform(Transform);
    if (auto* Rigid = btRigidBody::upcast(Body->Object.get()))
    {
        Rigid->setCenterOfMassTransform(Transform);
        Rigid->activate(true);
    }
    Impl->DynamicsWorld.updateSingleAabb(Body->Object.get());
}

void FPhysScene::UpdateBodyCollision(FPhysicsBody* Body)
{
    // Collision responses are read live by the filters; the broadphase pairs are refreshed.
    if (!Body) return;
    Impl->DynamicsWorld.getPairCache()->cleanProxyFromPairs(Body->Object->getBroadphaseHandle(), &Impl->Dispatcher);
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
    Impl->DynamicsWorld.stepSimulation(DeltaSeconds, 0);
    for (const auto& Body : Impl->Bodies)
    {
        if (!Body->bSimulated) continue;
        const btTransform& Transform = Body->Object->getWorldTransform();
        UPrimitiveComponent& Component = *Body->Component;
        // Simulated bodies are roots: their component takes the body's transform as is,
        // without pushing it back into the body.
        Component.RelativeLocation = FromBullet(Transform.getOrigin());
        Component.RelativeRotation = FromBulletBasis(Transform.getBasis());
    }
}

void FPhysScene::UpdateOverlaps() { FOverlapTracker::UpdateOverlaps(Impl->World); }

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
    auto ConvexShape = MakeShape(Shape);
    const FQueryFilter Filter{Channel, Params, ResponseParams};
    const btTransform From = ToBulletTransform(Start, Rotation);
    const btTransform To = ToBulletTransform(End, Rotation);
    FClosestSweep Callback(From.getOrigin(), To.getOrigin(), Filter);
    Impl->DynamicsWorld.convexSweepTest(ConvexShape.get(), From, To, Callback);
    if (!Callback.hasHit()) return false;
    FillHit(OutHit, Start, End, float(Callback.m_closestHitFraction), Callback.m_hitNormalWorld, Callback.m_hitPointWorld, Callback.m_hitCollisionObject);
    OutHit.bStartPenetrating = Callback.m_closestHitFraction <= 0.f;
    return true;
}

TArray<UPrimitiveComponent*> FPhysScene::OverlapMulti(const FVector& Location, const FRotator& Rotation, ECollisionChannel Channel,
                                                      const FCollisionShape& Shape, const FCollisionQueryParams& Params,
                                                      const FCollisionResponseParams& ResponseParams) const
{
    TArray<UPrimitiveComponent*> Result;
    auto ConvexShape = MakeShape(Shape);
    if (!ConvexShape) return Result;
    btCollisionObject Probe;
    Probe.setCollisionShape(ConvexShape.get());
    Probe.setWorldTransform(ToBulletTransform(Location, Rotation));
    const FQueryFilter Filter{Channel, Params, ResponseParams};
    FContactCollector Collector(&Probe, Filter, false);
    Impl->DynamicsWorld.contactTest(&Probe, Collector);

    std::vector<FPhysicsBody*> Bodies;
    for (const auto& Contact : Collector.Contacts)
        if (std::find(Bodies.begin(), Bodies.end(), Contact.Body) == Bodies.end()) Bodies.push_back(Contact.Body);
    std::sort(Bodies.begin(), Bodies.end(), [](const FPhysicsBody* A, const FPhysicsBody* B) { return A->Order < B->Order; });
    for (FPhysicsBody* Body : Bodies) Result.Add(Body->Component);
    return Result;
}

bool FPhysScene::ComputePenetration(FVector& OutAdjustment, const FVector& Location, const FRotator& Rotation, ECollisionChannel Channel,
                                    const FCollisionShape& Shape, const FCollisionQueryParams& Params,
                                    const FCollisionResponseParams& ResponseParams) const
{
    OutAdjustment = FVector::ZeroVector;
    auto ConvexShape = MakeShape(Shape);
    if (!ConvexShape) return false;
    btCollisionObject Probe;
    Probe.setCollisionShape(ConvexShape.get());
    Probe.setWorldTransform(ToBulletTransform(Location, Rotation));
    const FQueryFilter Filter{Channel, Params, ResponseParams};
    FContactCollector Collector(&Probe, Filter, true);
    Impl->DynamicsWorld.contactTest(&Probe, Collector);
    if (Collector.Contacts.empty()) return false;
    // The deepest contact decides; callers repeat the test after moving.
    const auto Deepest = std::max_element(Collector.Contacts.begin(), Collector.Contacts.end(),
                                          [](const auto& A, const auto& B) { return A.Depth < B.Depth; });
    OutAdjustment = FromBulletDirection(Deepest->PushDirection) * (float(Deepest->Depth) * ToUnits);
    return Deepest->Depth > 0.f;
}
