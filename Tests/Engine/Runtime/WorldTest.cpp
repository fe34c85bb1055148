// The world's frame: spawn order, game time on the fixed step, start of play, ticking,
// life spans and deferred destruction with references cleared.
#include "CoreUObject/PropertyAccess.h"
#include "Engine/CoreUObject/DuskTestsPackage.h"
#include "Runtime/PlaceableActors.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

// Records what the world does to it, into a log shared by all recorders.
class ARecorder : public AActor
{
    DECLARE_CLASS(ARecorder, AActor)
public:
    ARecorder(const FObjectInitializer& X) : AActor(X)
    {
        PrimaryActorTick.bCanEverTick = true;
        RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
    }
    void BeginPlay() override
    {
        Super::BeginPlay();
        Log().Add(GetName() + " begin");
    }
    void Tick(float DeltaSeconds) override
    {
        Super::Tick(DeltaSeconds);
        Log().Add(GetName() + " tick " + std::to_string(GetWorld()->GetTimeSeconds()));
        if (SpawnOnTick && !bSpawned)
        {
            bSpawned = true;
            GetWorld()->SpawnActor<ARecorder>(FVector::ZeroVector, FRotator::ZeroRotator, {"Late"});
        }
    }
    static TArray<FString>& Log()
    {
        static TArray<FString> Entries;
        return Entries;
    }
    AActor* Friend;
    TArray<AActor*> Friends;
    bool SpawnOnTick = false;
    bool bSpawned = false;
};
IMPLEMENT_DUSK_TEST_CLASS(ARecorder, "Recorder", WithInitializer, nullptr,
    Desc.Properties.Object<AActor>("Friend", MEMBER_OFFSET(ARecorder, Friend), CPF_EditAnywhere)
        .ObjectArray<AActor>("Friends", MEMBER_OFFSET(ARecorder, Friends), CPF_EditAnywhere);)

namespace
{
class WorldTest : public testing::Test
{
protected:
    void SetUp() override { ARecorder::Log().Reset(); }
    FTestWorld World{10.f};
};

TEST_F(WorldTest, ActorsBeginAndTickInSpawnOrder)
{
    World.Spawn<ARecorder>({}, {}, "B");
    World.Spawn<ARecorder>({}, {}, "A");
    World.Step(2);
    const TArray<FString> Expected = {"B begin", "A begin", "B tick 0.100000", "A tick 0.100000", "B tick 0.200000", "A tick 0.200000"};
    EXPECT_EQ(ARecorder::Log(), Expected);
}

TEST_F(WorldTest, GameTimeIsFramesTimesTheStep)
{
    EXPECT_EQ(World->GetTimeSeconds(), 0.f) << "start of play runs at time 0";
    World.Step(30);
    EXPECT_EQ(World->GetFrameNumber(), 30u);
    EXPECT_FLOAT_EQ(World->GetTimeSeconds(), 3.f);
}

TEST_F(WorldTest, ActorsSpawnedDuringAFrameBeginAtOnceAndTickFromTheNext)
{
    auto* Spawner = World.Spawn<ARecorder>({}, {}, "Spawner");
    Spawner->SpawnOnTick = true;
    World.Step(2);
    const TArray<FString> Expected = {"Spawner begin", "Spawner tick 0.100000", "Late begin", "Spawner tick 0.200000", "Late tick 0.200000"};
    EXPECT_EQ(ARecorder::Log(), Expected);
}

TEST_F(WorldTest, NamesAreUniqueAndGeneratedWhenMissing)
{
    auto* First = World.Spawn<ARecorder>({}, {}, "Same");
    EXPECT_EQ(World.Spawn<ARecorder>({}, {}, "Same"), nullptr);
    auto* Unnamed = World.Spawn<ARecorder>();
    EXPECT_EQ(World->FindActorByName("Same"), First);
    EXPECT_EQ(Unnamed->GetName(), "Recorder_0");
}

TEST_F(WorldTest, DestructionIsDeferredAndClearsReferences)
{
    auto* Keeper = World.Spawn<ARecorder>({}, {}, "Keeper");
    auto* Doomed = World.Spawn<ARecorder>({}, {}, "Doomed");
    Keeper->Friend = Doomed;
    Keeper->Friends = {Doomed, Keeper};
    TWeakObjectPtr<ARecorder> Weak(Doomed);
    World.Step(1);

    Doomed->K2_DestroyActor();
    EXPECT_FALSE(Weak.IsValid()) << "gone for game code as soon as it is destroyed";
    EXPECT_EQ(World->FindActorByName("Doomed"), nullptr);
    EXPECT_EQ(World->GetActors().Num(), 1);
    ASSERT_EQ(World->GetAllActorsIncludingPendingKill().Num(), 2) << "memory stays until the end of the frame";

    World.Step(1);
    EXPECT_EQ(World->GetAllActorsIncludingPendingKill().Num(), 1);
    EXPECT_EQ(Keeper->Friend, nullptr);
    const TArray<AActor*> ExpectedFriends = {nullptr, Keeper};
    EXPECT_EQ(Keeper->Friends, ExpectedFriends) << "entries are cleared, not removed";
    EXPECT_TRUE(Weak.IsStale());
}

TEST_F(WorldTest, LifeSpanExpiresOnGameTime)
{
    auto* Mortal = World.Spawn<ARecorder>({}, {}, "Mortal");
    Mortal->InitialLifeSpan = 0.5f;
    TWeakObjectPtr<ARecorder> Weak(Mortal);
    World.Step(4);
    EXPECT_TRUE(Weak.IsValid()) << "alive at 0.4 s";
    World.Step(1);
    EXPECT_FALSE(Weak.IsValid()) << "gone on the frame whose time reaches 0.5 s";
    EXPECT_EQ(ARecorder::Log().Last(), "Mortal tick 0.400000") << "it does not tick on its last frame";
}

TEST_F(WorldTest, ActorWithoutRootHasZeroLocationAndVelocity)
{
    TObjectOwner<AActor> Bare(NewObject<AActor>());
    EXPECT_EQ(Bare->K2_GetActorLocation(), FVector::ZeroVector);
    EXPECT_EQ(Bare->GetVelocity(), FVector::ZeroVector);
    EXPECT_FALSE(Bare->SetActorRotation({0, 90, 0}));
}

TEST_F(WorldTest, TagsAndIterationSkipActorsBeingDestroyed)
{
    auto* Tagged = World.Spawn<ATargetPoint>({}, {}, "Tagged");
    Tagged->Tags.AddUnique("Marker");
    auto* Gone = World.Spawn<ATargetPoint>({}, {}, "Gone");
    Gone->Tags.AddUnique("Marker");
    World.Spawn<ARecorder>({}, {}, "Other");
    World.BeginPlay();
    Gone->Destroy();
    TArray<FName> Found;
    for (TActorIterator<ATargetPoint> It(World.Get()); It; ++It) Found.Add(It->GetFName());
    EXPECT_EQ(Found, TArray<FName>{"Tagged"});
    EXPECT_TRUE(Tagged->ActorHasTag("Marker"));
    EXPECT_FALSE(Tagged->ActorHasTag("marker")) << "names compare case-sensitively";
    EXPECT_FALSE(Tagged->ActorHasTag(NAME_None));
}

TEST_F(WorldTest, RotationSweepKeepsTheLocation)
{
    auto* Actor = World.Spawn<ARecorder>({100, 0, 0}, {}, "Turner");
    EXPECT_TRUE(Actor->SetActorRotation({0, 90, 0}));
    EXPECT_EQ(Actor->GetActorLocation(), FVector(100, 0, 0));
    EXPECT_FLOAT_EQ(Actor->GetActorRotation().Yaw, 90.f);
    EXPECT_NEAR(Actor->GetActorForwardVector().Y, 1.f, 1e-6f);
}
} // namespace
