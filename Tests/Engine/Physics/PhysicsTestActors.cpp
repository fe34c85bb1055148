#include "Engine/Physics/PhysicsTestActors.h"
#include "Runtime/ActorGraph.h"
#include "CoreUObject/ObjectInitializer.h"

namespace
{
void ExecRecordHit(UObject* Context, void* Parms)
{
    auto* P = static_cast<FComponentHitParms*>(Parms);
    static_cast<ATestBall*>(Context)->RecordHit(P->OtherActor, P->OtherComp, P->NormalImpulse, P->Hit);
}
void AddBallNatives(UClass* Class) { Class->AddNativeFunction("RecordHit", &ExecRecordHit); }

void ExecOnBegin(UObject* Context, void* Parms)
{
    auto* P = static_cast<FComponentBeginOverlapParms*>(Parms);
    static_cast<AOverlapProbe*>(Context)->OnBegin(P->OtherActor, P->OtherComp);
}
void ExecOnEnd(UObject* Context, void* Parms)
{
    auto* P = static_cast<FComponentBeginOverlapParms*>(Parms);
    static_cast<AOverlapProbe*>(Context)->OnEnd(P->OtherActor, P->OtherComp);
}
void AddProbeNatives(UClass* Class)
{
    Class->AddNativeFunction("OnBegin", &ExecOnBegin);
    Class->AddNativeFunction("OnEnd", &ExecOnEnd);
}

void DescribeHitFunction(FClassRegistrationDesc& Desc, FName Name)
{
    Desc.Function(Name, FUNC_Final | FUNC_Native, sizeof(FComponentHitParms))
        .Object<AActor>("OtherActor", MEMBER_OFFSET(FComponentHitParms, OtherActor), CPF_Parm | CPF_PlainData)
        .Object<UPrimitiveComponent>("OtherComp", MEMBER_OFFSET(FComponentHitParms, OtherComp), CPF_Parm | CPF_PlainData)
        .Struct("NormalImpulse", MEMBER_OFFSET(FComponentHitParms, NormalImpulse), CPF_Parm, &StaticStruct_Vector)
        .Struct("Hit", MEMBER_OFFSET(FComponentHitParms, Hit), CPF_Parm | CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm, &StaticStruct_HitResult);
}

void DescribeOverlapFunction(FClassRegistrationDesc& Desc, FName Name)
{
    Desc.Function(Name, FUNC_Final | FUNC_Native, sizeof(FComponentBeginOverlapParms))
        .Object<AActor>("OtherActor", MEMBER_OFFSET(FComponentBeginOverlapParms, OtherActor), CPF_Parm | CPF_PlainData)
        .Object<UPrimitiveComponent>("OtherComp", MEMBER_OFFSET(FComponentBeginOverlapParms, OtherComp), CPF_Parm | CPF_PlainData);
}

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
#define IMPLEMENT_TEST_CLASS(TClass, ReflectedName, NativesHook, ...)                                  \
    IMPLEMENT_REGISTERED_CLASS(TClass, "/Script/Engine", &RegisterPackage_Engine, ReflectedName, "Engine", WithInitializer, NativesHook, \
                               CLASS_Native, __VA_ARGS__)

IMPLEMENT_TEST_CLASS(ATestBall, "TestBall", &AddBallNatives, DescribeHitFunction(Desc, "RecordHit");)
IMPLEMENT_TEST_CLASS(AOverlapProbe, "OverlapProbe", &AddProbeNatives, DescribeOverlapFunction(Desc, "OnBegin"); DescribeOverlapFunction(Desc, "OnEnd");)
IMPLEMENT_TEST_CLASS(ATestPawnBody, "TestPawnBody", nullptr)
IMPLEMENT_TEST_CLASS(ATestTrigger, "TestTrigger", nullptr)

ATestBall::ATestBall() : ATestBall(FObjectInitializer::Get()) {}
ATestBall::ATestBall(const FObjectInitializer& ObjectInitializer) : AActor(ObjectInitializer)
{
    Sphere = CreateDefaultSubobject<USphereComponent>("Sphere");
    Sphere->InitSphereRadius(5.f);
    Sphere->BodyInstance.SetCollisionProfileName("BlockAllDynamic");
    Sphere->OnComponentHit.AddDynamic(this, &ATestBall::RecordHit);
    RootComponent = Sphere;
    Movement = CreateDefaultSubobject<UProjectileMovementComponent>("Movement");
    Movement->UpdatedComponent = Sphere;
}

void ATestBall::RecordHit(AActor* OtherActor, UPrimitiveComponent* OtherComp, FVector, const FHitResult& Hit)
{
    Hits.push_back({OtherActor, OtherComp, GetActorLocation(), GetVelocity(), Hit.Normal, GetWorld()->GetTimeSeconds()});
    if (bDestroyOnHit) Destroy();
}

void FOverlapLog::Watch(AActor& Actor)
{
    Actor.AddGraph(std::make_unique<FOverlapGraph>(*this));
    auto* Probe = Cast<AOverlapProbe>(&Actor);
    if (!Probe) return;
    Probe->Log = this;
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

void AOverlapProbe::OnBegin(AActor* OtherActor, UPrimitiveComponent* OtherComp)
{
    if (Log) Log->Add(GetName() + " begins " + NameOf(OtherActor) + "/" + NameOf(OtherComp));
    if (AActor* Victim = DestroyOnBegin)
    {
        DestroyOnBegin = nullptr;
        Victim->Destroy();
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
    Extra->BodyInstance.CollisionEnabled = ECollisionEnabled::NoCollision;
    Extra->AttachParent = Box;
}
