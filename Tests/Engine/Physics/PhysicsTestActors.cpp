/*
 * Builds the actors used by the physics tests and turns the events they receive into records a
 * test can read afterwards. The ball keeps its hits in a list of its own, while overlaps go to a
 * shared FOverlapLog. Watching an actor attaches a graph for the actor's events and, for probes,
 * binds handlers to the component events; both write to the same log, so its lines keep the order
 * in which the events arrived. The graph and the probe only refer to the log, so it must outlive
 * the events of the actors it watches.
 */
#include "Engine/Physics/PhysicsTestActors.h"
#include "Runtime/ActorGraph.h"
#include "CoreUObject/ClassReflection.h"
#include "CoreUObject/ObjectInitializer.h"

namespace
{
// Gives a null actor or component a printable name, so the handlers can log whatever they are
// passed.
FString NameOf(const UObject* Object) { return Object ? Object->GetName() : FString("none"); }

/// Logs the actor-level overlap events of the actor it is attached to.
class FOverlapGraph final : public FActorGraph
{
public:
    explicit FOverlapGraph(FOverlapLog& InLog) : Log(InLog) {}
    void ReceiveActorBeginOverlap(AActor& Self, AActor& Other) override { Log.Add(Self.GetName() + " begins " + Other.GetName()); }
    void ReceiveActorEndOverlap(AActor& Self, AActor& Other) override { Log.Add(Self.GetName() + " ends " + Other.GetName()); }

private:
    FOverlapLog& Log;
};
} // namespace

// Test classes register like engine classes, with reflected handlers the events bind to by name.
IMPLEMENT_REFLECTED_CLASS(ATestBall, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
    // The names follow the order of RecordHit's parameters. The constructor's AddDynamic relies on
    // this entry.
    REFLECT_FUNCTION(RecordHit, FUNC_Final | FUNC_Native, "OtherActor", "OtherComp", "NormalImpulse", "Hit");
}
IMPLEMENT_REFLECTED_CLASS(AOverlapProbe, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
    REFLECT_FUNCTION(OnBegin, FUNC_Final | FUNC_Native, "OtherActor", "OtherComp");
    REFLECT_FUNCTION(OnEnd, FUNC_Final | FUNC_Native, "OtherActor", "OtherComp");
}
// Lists no functions: the overlap handlers are reflected once, on the base AOverlapProbe.
IMPLEMENT_REFLECTED_CLASS(ATestPawnBody, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
}
IMPLEMENT_REFLECTED_CLASS(ATestTrigger, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
}
static const TClassQueue<ATestBall, AOverlapProbe, ATestPawnBody, ATestTrigger> QueuedTestClasses;

ATestBall::ATestBall() : ATestBall(FObjectInitializer::Get()) {}
ATestBall::ATestBall(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
    Sphere = CreateDefaultSubobject<USphereComponent>("Sphere");
    Sphere->InitSphereRadius(5.f);
    Sphere->BodyInstance.SetCollisionProfileName("BlockAllDynamic");
    Sphere->OnComponentHit.AddDynamic(this, &ATestBall::RecordHit);
    RootComponent = Sphere;
    Movement = CreateDefaultSubobject<UProjectileMovementComponent>("Movement");
    // The movement component drives the sphere, and as that is the root, the whole ball goes with
    // it.
    Movement->UpdatedComponent = Sphere;
}

void ATestBall::RecordHit(AActor* OtherActor, UPrimitiveComponent* OtherComp, FVector, const FHitResult& Hit)
{
    Hits.push_back({OtherActor, OtherComp, GetActorLocation(), GetVelocity(), Hit.Normal, GetWorld()->GetTimeSeconds()});
    // Comes last because the record above reads the ball's location, velocity and world while it
    // is still in play.
    if (bDestroyOnHit) Destroy();
}

// Any actor gets the graph, but component events need the reflected handlers of AOverlapProbe, so
// other actors log actor events only. A probe holds one log pointer: its component lines go to the
// log that watched it last.
void FOverlapLog::Watch(AActor& Actor)
{
    Actor.AddGraph(std::make_unique<FOverlapGraph>(*this));
    auto* Probe = Cast<AOverlapProbe>(&Actor);
    if (!Probe) return;
    Probe->Log = this;
    // Binds the components the actor has now, whatever their collision setting, so ATestTrigger's
    // Extra is heard once a test switches it on. Components added later are not bound.
    for (UActorComponent* Component : Actor.GetComponents())
    {
        if (auto* Primitive = Cast<UPrimitiveComponent>(Component))
        {
            Primitive->OnComponentBeginOverlap.AddDynamic(Probe, &AOverlapProbe::OnBegin);
            Primitive->OnComponentEndOverlap.AddDynamic(Probe, &AOverlapProbe::OnEnd);
        }
    }
}

AOverlapProbe::AOverlapProbe() : AOverlapProbe(FObjectInitializer::Get()) {}
AOverlapProbe::AOverlapProbe(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer) {}

// Logs first, so the begin line comes before anything its side effects raise. The side effects
// work without a log too.
void AOverlapProbe::OnBegin(AActor* OtherActor, UPrimitiveComponent* OtherComp)
{
    if (Log) Log->Add(GetName() + " begins " + NameOf(OtherActor) + "/" + NameOf(OtherComp));
    if (AActor* Victim = DestroyOnBegin)
    {
        // Cleared before the call, so a begin event raised from inside Destroy finds no victim and
        // the destruction happens once.
        DestroyOnBegin = nullptr;
        Victim->Destroy();
    }
    if (UPrimitiveComponent* Victim = SwitchOffOnBegin)
    {
        // One-shot in the same way: a nested begin event must not switch the component off again.
        SwitchOffOnBegin = nullptr;
        Victim->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    }
}

void AOverlapProbe::OnEnd(AActor* OtherActor, UPrimitiveComponent* OtherComp)
{
    if (Log) Log->Add(GetName() + " ends " + NameOf(OtherActor) + "/" + NameOf(OtherComp));
}

ATestPawnBody::ATestPawnBody() : ATestPawnBody(FObjectInitializer::Get()) {}
ATestPawnBody::ATestPawnBody(const FObjectInitializer& ObjectInitializer) : AOverlapProbe(ObjectInitializer)
{
    Capsule = CreateDefaultSubobject<UCapsuleComponent>("Capsule");
    Capsule->InitCapsuleSize(20.f, 40.f);
    Capsule->BodyInstance.SetCollisionProfileName("Pawn");
    RootComponent = Capsule;
}

ATestTrigger::ATestTrigger() : ATestTrigger(FObjectInitializer::Get()) {}
ATestTrigger::ATestTrigger(const FObjectInitializer& ObjectInitializer) : AOverlapProbe(ObjectInitializer)
{
    Box = CreateDefaultSubobject<UBoxComponent>("Box");
    Box->BodyInstance.SetCollisionProfileName("Trigger");
    RootComponent = Box;
    Extra = CreateDefaultSubobject<UBoxComponent>("Extra");
    Extra->BodyInstance.SetCollisionProfileName("Trigger");
    // Set after the profile name, so that the profile cannot put its own setting back over it.
    Extra->BodyInstance.CollisionEnabled = ECollisionEnabled::NoCollision;
    // Attached to the root, so the second box follows the actor.
    Extra->AttachParent = Box;
}
