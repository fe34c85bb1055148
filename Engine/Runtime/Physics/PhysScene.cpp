#include "Runtime/Physics/PhysScene.h"
#include "Runtime/Physics/PhysSceneImpl.h"
#include "Runtime/Physics/OverlapEvents.h"
#include "Runtime/Actor.h"
#include "Runtime/PrimitiveComponent.h"

#include <algorithm>

using namespace DuskPhysics;

FPhysScene::FImpl::FImpl(UWorld& InWorld) : World(InWorld)
{
    DynamicsWorld.setGravity(btVector3(0, 0, DefaultGravityZ * ToM));
    DynamicsWorld.getPairCache()->setOverlapFilterCallback(&PairFilter);
    // Bodies that did not move keep their bounds: moved ones are refreshed where they
    // move, simulated ones while they are awake.
    DynamicsWorld.setForceUpdateAllAabbs(false);
}

FPhysScene::FImpl::~FImpl()
{
    for (auto& Body : Bodies) RemoveFromWorld(*Body);
}

void FPhysScene::FImpl::RemoveFromWorld(FPhysicsBody& Body)
{
    if (auto* Rigid = btRigidBody::upcast(Body.Object.get())) DynamicsWorld.removeRigidBody(Rigid);
    else DynamicsWorld.removeCollisionObject(Body.Object.get());
}

void FPhysScene::FImpl::UpdateBounds(FPhysicsBody& Body)
{
    Body.Object->getCollisionShape()->getAabb(Body.Object->getWorldTransform(), Body.BoundsMin, Body.BoundsMax);
    Body.BoundsMaxGrown = GrowByClearance(Body.BoundsMax);
    Index.Update(Body);
}

void FPhysScene::FImpl::NoteMoved(FPhysicsBody& Body)
{
    btVector3 Min, Max;
    Body.Object->getCollisionShape()->getAabb(Body.Object->getWorldTransform(), Min, Max);
    NoteMoved(Body, Min, Max);
}

void FPhysScene::FImpl::NoteMoved(FPhysicsBody& Body, const btVector3& BoundsMin, const btVector3& BoundsMax)
{
    // Where it was and where it is, together: btVector3's setMin and setMax, each axis in turn.
    const btVector3& WasMin = Body.BoundsMin;
    const btVector3& WasMax = Body.BoundsMax;
    const btVector3 ChangedMin(FMath::Min(WasMin.x(), BoundsMin.x()), FMath::Min(WasMin.y(), BoundsMin.y()), FMath::Min(WasMin.z(), BoundsMin.z()));
    const btVector3 ChangedMax(FMath::Max(WasMax.x(), BoundsMax.x()), FMath::Max(WasMax.y(), BoundsMax.y()), FMath::Max(WasMax.z(), BoundsMax.z()));
    Body.BoundsMin = BoundsMin;
    Body.BoundsMax = BoundsMax;
    Body.BoundsMaxGrown = GrowByClearance(Body.BoundsMax);
    Index.Update(Body);
    Changes.Log(ChangedMin, ChangedMax);
    MarkChanged(Body);
}

void FPhysScene::FImpl::MarkChanged(FPhysicsBody& Body)
{
    if (Body.bChangedSincePass) return;
    Body.bChangedSincePass = true;
    Changed.push_back(&Body);
}

void FPhysScene::FImpl::CatchUpOnCollision(FPhysicsBody& Body)
{
    if (Body.Collision.Matches(*Body.Component)) return;
    Body.Collision = FBodyCollisionState::Of(*Body.Component);
    ++CollisionCatchUps;
    Changes.Log(Body.BoundsMin, Body.BoundsMax);
    MarkChanged(Body);
}

const std::vector<FPhysicsBody*>& FPhysScene::FImpl::SimulatedBodies() const
{
    // Whether a body is simulated is fixed when it is made, so the list changes only as
    // bodies are made or go away.
    if (!bSimulatedListed || SimulatedListedAt[0] != NextOrder || SimulatedListedAt[1] != MemoEpoch)
    {
        SimulatedList.clear();
        for (const auto& Body : Bodies)
            if (Body->bSimulated) SimulatedList.push_back(Body.get());
        SimulatedListedAt[0] = NextOrder;
        SimulatedListedAt[1] = MemoEpoch;
        bSimulatedListed = true;
    }
    return SimulatedList;
}

bool FPhysScene::FImpl::AllAtRest() const
{
    // An awake simulated body moves; otherwise what matters is whether any body is awake at
    // all. Unsimulated bodies are awake in the steps after they moved, when they are listed,
    // so those are asked first and every body only when none of them is.
    for (const FPhysicsBody* Body : SimulatedBodies())
        if (Body->Object->isActive()) return false;
    const auto IsAwake = [](const FPhysicsBody* Body) { return Body->Object->isActive(); };
    if (std::none_of(AwakeUnsimulated.begin(), AwakeUnsimulated.end(), IsAwake) &&
        std::none_of(Bodies.begin(), Bodies.end(), [&IsAwake](const auto& Body) { return IsAwake(Body.get()); }))
        return true;
    const btBroadphasePairArray& Pairs = const_cast<DuskPhysics::FDynamicsWorld&>(DynamicsWorld).getPairCache()->getOverlappingPairArray();
    for (int32 Index = 0; Index < Pairs.size(); ++Index)
    {
        const auto* A = static_cast<const btCollisionObject*>(Pairs[Index].m_pProxy0->m_clientObject);
        const auto* B = static_cast<const btCollisionObject*>(Pairs[Index].m_pProxy1->m_clientObject);
        if (A->isActive() || B->isActive()) return false;
    }
    return true;
}

void FPhysScene::FImpl::WakeForNextStep(FPhysicsBody& Body)
{
    if (Body.bSimulated || Body.Object->getActivationState() == ACTIVE_TAG) return;
    Body.Object->setActivationState(ACTIVE_TAG);
    if (Body.bListedAwake) return;
    Body.bListedAwake = true;
    AwakeUnsimulated.push_back(&Body);
}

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
    Impl->Index.Add(*Body);
    Impl->Changes.Log(Body->BoundsMin, Body->BoundsMax);
    Impl->WakeForNextStep(*Body);
    Impl->MarkChanged(*Body);

    Impl->Bodies.push_back(std::move(Body));
    // Bullet rebalances its tree of bounds only as the world steps, so a level that adds
    // thousands of bodies before the first step would build a deep tree in which every add
    // and remove costs more than the last. It is rebalanced whenever the count of bodies
    // has doubled, from 1,024 on (which small levels never reach): adding stays quick.
    if (Impl->Bodies.size() >= Impl->NextRebalance)
    {
        Impl->Broadphase.optimize();
        Impl->NextRebalance *= 2;
    }
    return Impl->Bodies.back().get();
}

void FPhysScene::DestroyBody(FPhysicsBody* Body)
{
    // Searched from the end: a world goes away in reverse spawn order, and each body found
    // at once keeps that linear in the number of bodies.
    const auto Owned = std::find_if(Impl->Bodies.rbegin(), Impl->Bodies.rend(), [Body](const auto& Each) { return Each.get() == Body; });
    if (Owned == Impl->Bodies.rend()) return;
    Impl->RemoveFromWorld(**Owned);
    Impl->Index.Remove(**Owned);
    Impl->Changes.Log(Body->BoundsMin, Body->BoundsMax);
    // Each list holds a body at most once and keeps its order.
    for (std::vector<FPhysicsBody*>* List : {&Impl->Changed, &Impl->AwakeUnsimulated})
        if (const auto Listed = std::find(List->rbegin(), List->rend(), Body); Listed != List->rend()) List->erase(std::next(Listed).base());
    ++Impl->MemoEpoch;
    Impl->Bodies.erase(std::next(Owned).base());
}

void FPhysScene::SyncBodyToComponent(FPhysicsBody* Body)
{
    if (!Body) return;
    const UPrimitiveComponent& Component = *Body->Component;
    btCollisionObject& Object = *Body->Object;
    // The basis and the turned extent of the bounds change only with the rotation.
    const FRotator Rotation = Component.GetComponentRotation();
    if (!Body->bSyncRotationKnown || !SameBits(Body->SyncRotation, Rotation))
    {
        Body->SyncRotation = Rotation;
        Body->SyncBasis = Impl->Bases.Get(Rotation);
        Body->bExtentKnown = CentredExtentOf(*Object.getCollisionShape(), Body->SyncBasis, Body->Extent);
        Body->bSyncRotationKnown = true;
    }
    const btTransform Transform(Body->SyncBasis, ToBullet(Component.GetComponentLocation()));
    // A body that is not simulated and is put where it already is has not moved: its
    // bounds, its pairs and the bodies resting against it stay as they are.
    if (!Body->bSimulated && SameBits(Transform, Object.getWorldTransform())) return;
    Object.setWorldTransform(Transform);
    if (Body->bSimulated)
        if (auto* Rigid = btRigidBody::upcast(&Object))
        {
            Rigid->setCenterOfMassTransform(Transform);
            Rigid->activate(true);
        }
    // The bounds are worked out once, for the body and for the broadphase, which holds them
    // grown by the contact threshold as Bullet's own update of an unsimulated object does:
    // BoundsOf's sums, with the extent kept while the rotation is the same.
    btVector3 Min, Max;
    if (Body->bExtentKnown)
    {
        Min = Transform.getOrigin() - Body->Extent;
        Max = Transform.getOrigin() + Body->Extent;
    }
    else Object.getCollisionShape()->getAabb(Transform, Min, Max);
    const btVector3 Threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    const btVector3 BroadMin = Min - Threshold, BroadMax = Max + Threshold;
    if (!Body->bSimulated && (BroadMax - BroadMin).length2() < btScalar(1e12))
    {
        // Most moves stay within the padded leaf the broadphase keeps for the body, where
        // Bullet's call only relists it: that is done in place.
        if (!MoveWithinLeaf(Impl->Broadphase, *Object.getBroadphaseHandle(), BroadMin, BroadMax))
            Impl->Broadphase.setAabb(Object.getBroadphaseHandle(), BroadMin, BroadMax, &Impl->Dispatcher);
    }
    else Impl->DynamicsWorld.updateSingleAabb(&Object);
    Impl->NoteMoved(*Body, Min, Max);
    Impl->WakeForNextStep(*Body);
}

void FPhysScene::UpdateBodyCollision(FPhysicsBody* Body)
{
    // Collision responses are read live by the filters; the broadphase pairs are refreshed.
    if (!Body) return;
    Impl->DynamicsWorld.getPairCache()->cleanProxyFromPairs(Body->Object->getBroadphaseHandle(), &Impl->Dispatcher);
    Impl->Changes.Log(Body->BoundsMin, Body->BoundsMax);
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
    for (FPhysicsBody* Body : Impl->AwakeUnsimulated)
    {
        Body->Object->setActivationState(ISLAND_SLEEPING);
        Body->bListedAwake = false;
    }
    Impl->AwakeUnsimulated.clear();
    for (FPhysicsBody* Body : Impl->SimulatedBodies())
    {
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
