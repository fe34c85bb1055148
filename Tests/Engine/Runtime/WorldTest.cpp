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
    // Ticking is switched on here because the tests read tick entries from the log, and a root is
    // made so that a recorder can be placed and turned, as RotationSweepKeepsTheLocation does.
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
        // The time is read from the world while the frame runs, so the first tick at ten frames a
        // second logs 0.1, not 0. std::to_string prints six decimals, which is why the expected
        // entries read "0.100000"; the comparisons are on exact text.
        Log().Add(GetName() + " tick " + std::to_string(GetWorld()->GetTimeSeconds()));
        // The flag limits a spawner to one child, however many frames follow. The child keeps
        // SpawnOnTick at false, so it does not spawn another in its turn.
        if (SpawnOnTick && !bSpawned)
        {
            bSpawned = true;
            GetWorld()->SpawnActor<ARecorder>(FVector::ZeroVector, FRotator::ZeroRotator, {"Late"});
        }
    }
    // A function-local static outlives the world of a single test. Entries would carry over from
    // one test to the next without the reset in WorldTest::SetUp, and tests that look at a later
    // stretch reset it again themselves.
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
IMPLEMENT_REFLECTED_CLASS(ARecorder, DuskTestsPackage)
{
    Desc.ClassFlags = CLASS_Native;
    // Friend and Friends are the plain pointers through which the destruction tests look for
    // cleared references, one as a single property and one as an array. Registering them makes
    // them known to reflection.
    REFLECT_PROPERTY(Friend, CPF_EditAnywhere);
    REFLECT_PROPERTY(Friends, CPF_EditAnywhere);
}

// Logs its own ticks into the recorders' log: "<owner> part tick".
class UTickLogComponent : public UActorComponent
{
    DECLARE_CLASS(UTickLogComponent, UActorComponent)
public:
    UTickLogComponent(const FObjectInitializer& X) : UActorComponent(X) { PrimaryComponentTick.bCanEverTick = true; }
    // Writing into the recorders' log puts parts and actors in one sequence, so a test can see
    // where among the actors' ticks a part was ticked. The entry carries no time, so the entries
    // around it have to tell the frame.
    void TickComponent(float) override { ARecorder::Log().Add(GetOwner()->GetName() + " part tick"); }
};
IMPLEMENT_REFLECTED_CLASS(UTickLogComponent, DuskTestsPackage)
{
    Desc.ClassFlags = CLASS_Native;
}

// An actor that never ticks itself, with a part that does.
class APartTicker : public AActor
{
    DECLARE_CLASS(APartTicker, AActor)
public:
    // The actor's own tick flag is left alone and only the part's is set. The actor logs nothing
    // itself either, so expected logs hold no "begin" or "tick" entry under its name, just "part
    // tick".
    APartTicker(const FObjectInitializer& X) : AActor(X) { Part = CreateDefaultSubobject<UTickLogComponent>("Part"); }
    UTickLogComponent* Part = nullptr;
};
IMPLEMENT_REFLECTED_CLASS(APartTicker, DuskTestsPackage)
{
    Desc.ClassFlags = CLASS_Native;
}

// A recorder that acts on its neighbours from its tick or its end of play, as game code does.
class AMeddler : public ARecorder
{
    DECLARE_CLASS(AMeddler, ARecorder)
public:
    using ARecorder::ARecorder;
    // Both hooks may stay empty, and are tested before being called; a meddler without them logs
    // as a recorder does, plus an "end" entry.
    std::function<void(AMeddler&)> OnTick;
    std::function<void(AMeddler&)> OnEndPlay;
    void Tick(float DeltaSeconds) override
    {
        // The recorder's entry is written before the hook runs, so whatever the hook causes is
        // logged after it. A meddler that destroys itself gives "Quitter tick 0.100000" and then
        // "Quitter end".
        Super::Tick(DeltaSeconds);
        if (OnTick) OnTick(*this);
    }
    void EndPlay() override
    {
        Super::EndPlay();
        // Logged ahead of the hook, so the order of "end" entries is the order in which actors
        // leave play, whatever the hook does to others.
        Log().Add(GetName() + " end");
        if (OnEndPlay) OnEndPlay(*this);
    }
};
IMPLEMENT_REFLECTED_CLASS(AMeddler, DuskTestsPackage)
{
    Desc.ClassFlags = CLASS_Native;
}

// An actor whose class reports a debug state.
class AStateful : public AActor
{
    DECLARE_CLASS(AStateful, AActor)
public:
    using AActor::AActor;
    bool GetDebugState(FDebugValue& OutState) const override
    {
        OutState = FString("Idle");
        return true;
    }
    // This answer is what separates AStateful from the recorder named "Silent" in the listing
    // test, which does not override it and is expected to be left out.
    bool ReportsDebugState() const override { return true; }
};
IMPLEMENT_REFLECTED_CLASS(AStateful, DuskTestsPackage)
{
    Desc.ClassFlags = CLASS_Native;
}

namespace
{
class WorldTest : public testing::Test
{
protected:
    void SetUp() override { ARecorder::Log().Reset(); }
    // Ten frames a second, so one Step(1) is 0.1 s of game time. The times in the expected logs
    // and the frame counts for life spans in this fixture rest on this number. GoogleTest builds a
    // new fixture for each test, so the clock starts at 0 again.
    FTestWorld World{10.f};
};

TEST_F(WorldTest, ActorsBeginAndTickInSpawnOrder)
{
    // "B" is spawned before "A" so that sorting by name would give a different log from spawn
    // order. No test code starts play here: Step does so before its first frame, which is why both
    // "begin" entries precede the first tick.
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
    // 30 frames of 0.1 s make 3 s. The comparison allows for rounding, since 0.1 has no exact
    // float value.
    EXPECT_FLOAT_EQ(World->GetTimeSeconds(), 3.f);
}

TEST_F(WorldTest, ActorsSpawnedDuringAFrameBeginAtOnceAndTickFromTheNext)
{
    auto* Spawner = World.Spawn<ARecorder>({}, {}, "Spawner");
    Spawner->SpawnOnTick = true;
    World.Step(2);
    // "Late begin" stands inside the first frame, straight after the tick that spawned it, and
    // there is no "Late tick 0.100000". In the second frame it ticks behind its spawner, as spawn
    // order asks.
    const TArray<FString> Expected = {"Spawner begin", "Spawner tick 0.100000", "Late begin", "Spawner tick 0.200000", "Late tick 0.200000"};
    EXPECT_EQ(ARecorder::Log(), Expected);
}

TEST_F(WorldTest, NamesAreUniqueAndGeneratedWhenMissing)
{
    auto* First = World.Spawn<ARecorder>({}, {}, "Same");
    // A name already taken makes the spawn fail with null instead of being altered to fit, so
    // callers that pass a name have to expect null.
    EXPECT_EQ(World.Spawn<ARecorder>({}, {}, "Same"), nullptr);
    auto* Unnamed = World.Spawn<ARecorder>();
    EXPECT_EQ(World->FindActorByName("Same"), First);
    // The generated name is the class name without its leading A, and a number. Counting starts at
    // 0 although another recorder, "Same", already exists.
    EXPECT_EQ(Unnamed->GetName(), "Recorder_0");
}

TEST_F(WorldTest, DestructionIsDeferredAndClearsReferences)
{
    auto* Keeper = World.Spawn<ARecorder>({}, {}, "Keeper");
    auto* Doomed = World.Spawn<ARecorder>({}, {}, "Doomed");
    Keeper->Friend = Doomed;
    // The list holds the doomed actor and a survivor, so the later check can tell clearing one
    // entry from emptying the list or shifting it: {Doomed, Keeper} has to become {nullptr,
    // Keeper}.
    Keeper->Friends = {Doomed, Keeper};
    TWeakObjectPtr<ARecorder> Weak(Doomed);
    World.Step(1);

    Doomed->K2_DestroyActor();
    EXPECT_FALSE(Weak.IsValid()) << "gone for game code as soon as it is destroyed";
    EXPECT_EQ(World->FindActorByName("Doomed"), nullptr);
    EXPECT_EQ(World->GetActors().Num(), 1);
    ASSERT_EQ(World->GetAllActorsIncludingPendingKill().Num(), 2) << "memory stays until the end of the frame";

    // This step ends the frame and frees the actor. From here on Doomed dangles, so the checks go
    // through the weak pointer and through Keeper's fields.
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
    // Set after the spawn but before play begins, which the first Step starts at time 0. The span
    // therefore ends at 0.5 s, the fifth frame. The expiry comes before that frame's ticks, so the
    // last logged tick is at 0.4 s.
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
    // The actor is made with NewObject, outside a world's spawning, so the test's own TObjectOwner
    // holds it. With no root there is nothing to turn, and SetActorRotation reports false.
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
    // No frame is stepped after this, so the destroyed actor is still in memory when the iterator
    // runs and has to be passed over by its state. "Other" is left out for another reason: it is a
    // recorder, not a target point.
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
    // A yaw of 90 degrees swings the forward vector from X to Y. The tolerance covers the sine and
    // cosine being rounded.
    EXPECT_NEAR(Actor->GetActorForwardVector().Y, 1.f, 1e-6f);
}
// --- The lists of actors that tick, that have a life span and that were destroyed ------------

TEST_F(WorldTest, AnActorThatStopsTickingIsSkippedUntilItStartsAgain)
{
    auto* Pauser = World.Spawn<ARecorder>({}, {}, "Pauser");
    World.Spawn<ARecorder>({}, {}, "Steady");
    World.Step(1);
    Pauser->SetActorTickEnabled(false);
    World.Step(1);
    // Pauser comes back at its old place: at 0.3 s it ticks ahead of Steady. Putting it at the end
    // of the ticking actors would swap the last two entries.
    Pauser->SetActorTickEnabled(true);
    World.Step(1);
    const TArray<FString> Expected = {"Pauser begin",          "Steady begin",          "Pauser tick 0.100000", "Steady tick 0.100000",
                                      "Steady tick 0.200000", "Pauser tick 0.300000", "Steady tick 0.300000"};
    EXPECT_EQ(ARecorder::Log(), Expected);
}

TEST_F(WorldTest, AnActorThatCannotTickStillHasItsPartsTicked)
{
    auto* Holder = World.Spawn<APartTicker>({}, {}, "Holder");
    World.Spawn<ARecorder>({}, {}, "After");
    World.Step(1);
    // With its one ticking part stopped, Holder has nothing left to tick, and the second frame
    // logs just "After".
    Holder->Part->SetComponentTickEnabled(false);
    World.Step(1);
    const TArray<FString> Expected = {"After begin", "Holder part tick", "After tick 0.100000", "After tick 0.200000"};
    EXPECT_EQ(ARecorder::Log(), Expected) << "in spawn order, and no longer once the part stops";
}

TEST_F(WorldTest, AnActorDestroyedDuringItsOwnTickGoesAtTheEndOfThatFrame)
{
    auto* Keeper = World.Spawn<ARecorder>({}, {}, "Keeper");
    auto* Quitter = World.Spawn<AMeddler>({}, {}, "Quitter");
    World.Spawn<ARecorder>({}, {}, "Last");
    Keeper->Friend = Quitter;
    // Destroy calls EndPlay at once, so "Quitter end" falls between the ticks of Quitter and Last.
    // The actor itself has to stay in memory until the frame ends, as its own Tick is still on the
    // call stack.
    Quitter->OnTick = [](AMeddler& Self) { Self.Destroy(); };
    World.Step(2);
    const TArray<FString> Expected = {"Keeper begin",         "Quitter begin",       "Last begin", "Keeper tick 0.100000", "Quitter tick 0.100000",
                                      "Quitter end",          "Last tick 0.100000", "Keeper tick 0.200000", "Last tick 0.200000"};
    EXPECT_EQ(ARecorder::Log(), Expected) << "the actors after it still tick that frame";
    EXPECT_EQ(Keeper->Friend, nullptr);
    EXPECT_EQ(World->GetAllActorsIncludingPendingKill().Num(), 2);
    EXPECT_NE(World.Spawn<ARecorder>({}, {}, "Quitter"), nullptr) << "its name is free again";
}

TEST_F(WorldTest, ActorsDestroyedInAnyOrderAreFreedTogetherAndTheRestKeepTicking)
{
    TArray<ARecorder*> Row;
    for (const char* Name : {"R0", "R1", "R2", "R3", "R4"}) Row.Add(World.Spawn<ARecorder>({}, {}, Name));
    Row[0]->Friends = {Row[1], Row[2], Row[3], Row[4]};
    World.Step(1);
    Row[3]->Destroy();
    Row[1]->Destroy();
    // Destroying the same actor twice before the frame ends must do no more than doing it once.
    // The pointer can still be used here because the memory is not freed until the step below.
    Row[3]->Destroy();
    World.Step(1);
    // Friends starts with Row[1], so the cleared entries sit at indices 0 and 2 while Row[2] and
    // Row[4] keep their places. The destruction order, 3 before 1, must not show in the result.
    const TArray<AActor*> ExpectedFriends = {nullptr, Row[2], nullptr, Row[4]};
    EXPECT_EQ(Row[0]->Friends, ExpectedFriends);
    const TArray<AActor*> ExpectedActors = {Row[0], Row[2], Row[4]};
    EXPECT_EQ(World->GetAllActorsIncludingPendingKill(), ExpectedActors);
    ARecorder::Log().Reset();
    World.Step(1);
    const TArray<FString> Expected = {"R0 tick 0.300000", "R2 tick 0.300000", "R4 tick 0.300000"};
    EXPECT_EQ(ARecorder::Log(), Expected);
}

TEST_F(WorldTest, LifeSpansSetLateChangedOrCancelledRunOutOnTime)
{
    struct FCall
    {
        // Compared with the world's clock between frames, so a call at 0.2 is made once two frames
        // have run and before the third.
        float At;       // game time of the SetLifeSpan call, before that frame runs
        float LifeSpan; // 0 cancels
    };
    struct FCase
    {
        const char* Name;
        std::initializer_list<FCall> Calls;
        // The first frame whose time reaches the call's time plus the span. For a call at 0.2 with
        // 0.25 that is 0.45 s, so frame 5 at 0.5 s. A later call replaces the earlier expiry: in
        // "shortened", 0.2 + 0.125 = 0.325 gives frame 4, not the 0.6 s first asked for.
        int32 GoneAfter; // frames after which the actor is gone, or 0 for still there after 10
    };
    // 10 frames a second; spans chosen so no expiry falls on a frame's time exactly.
    const FCase Cases[] = {
        {"set after a few frames", {{0.2f, 0.25f}}, 5},
        {"set long after start of play", {{0.5f, 0.125f}}, 7},
        {"cancelled before it runs out", {{0.2f, 0.25f}, {0.4f, 0.f}}, 0},
        {"cancelled, then set again", {{0.1f, 0.25f}, {0.2f, 0.f}, {0.3f, 0.25f}}, 6},
        {"shortened", {{0.1f, 0.5f}, {0.2f, 0.125f}}, 4},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Each case gets its own world, since the call times count from a clock at 0.
        FTestWorld Fresh(10.f);
        auto* Mortal = Fresh.Spawn<ARecorder>({}, {}, "Mortal");
        TWeakObjectPtr<ARecorder> Weak(Mortal);
        Fresh.BeginPlay();
        int32 GoneAfter = 0;
        // The loop stops at the first frame that finds the actor gone. Running on would let a
        // later call reach Mortal after it was freed. If no frame finds it gone, GoneAfter stays
        // 0, the value for an actor that is still there.
        for (int32 Frame = 1; Frame <= 10 && !GoneAfter; ++Frame)
        {
            // The clock is matched within a small tolerance, because game time worked out from
            // frames need not equal the written decimal bit for bit.
            for (const FCall& Call : Case.Calls)
                if (std::abs(Fresh->GetTimeSeconds() - Call.At) < 1e-4f) Mortal->SetLifeSpan(Call.LifeSpan);
            Fresh.Step(1);
            if (!Weak.IsValid()) GoneAfter = Frame;
        }
        EXPECT_EQ(GoneAfter, Case.GoneAfter);
    }
}

TEST_F(WorldTest, LifeSpansRunOutInSpawnOrderWhateverOrderTheyWereSet)
{
    auto* First = World.Spawn<AMeddler>({}, {}, "First");
    auto* Second = World.Spawn<AMeddler>({}, {}, "Second");
    World.Step(1);
    // Set in the reverse of spawn order, both at 0.1 s, so both run out at 0.35 s and go on the
    // frame at 0.4 s. The log must still show First ending before Second, and neither ticking on
    // that frame.
    Second->SetLifeSpan(0.25f);
    First->SetLifeSpan(0.25f);
    ARecorder::Log().Reset();
    World.Step(3);
    const TArray<FString> Expected = {"First tick 0.200000", "Second tick 0.200000", "First tick 0.300000", "Second tick 0.300000",
                                      "First end",           "Second end"};
    EXPECT_EQ(ARecorder::Log(), Expected);
}

TEST_F(WorldTest, ALifeSpanGivenByAnActorOnItsWayOutDoesNotDisturbTheOthers)
{
    // The heir comes first in spawn order and joins the actors with a life span while they
    // are being checked: the one after the giver still runs out on time, once.
    auto* Heir = World.Spawn<AMeddler>({}, {}, "Heir");
    auto* Giver = World.Spawn<AMeddler>({}, {}, "Giver");
    auto* Other = World.Spawn<AMeddler>({}, {}, "Other");
    Giver->InitialLifeSpan = 0.05f;
    Other->InitialLifeSpan = 0.05f;
    // This runs while the first frame's expired actors are being dealt with, at 0.1 s, so the
    // heir's span ends at 0.35 s: still there after the frame at 0.3 s, gone on the one at 0.4 s.
    Giver->OnEndPlay = [Heir](AMeddler&) { Heir->SetLifeSpan(0.25f); };
    TWeakObjectPtr<AMeddler> WeakHeir(Heir);
    World.BeginPlay();
    ARecorder::Log().Reset();
    World.Step(1);
    // The exact list catches both ways of losing the place when the heir joins: "Other end" left
    // out, or an actor ended twice. The heir's tick comes last because expiries are handled before
    // ticks.
    const TArray<FString> Expected = {"Giver end", "Other end", "Heir tick 0.100000"};
    EXPECT_EQ(ARecorder::Log(), Expected);
    World.Step(2);
    EXPECT_TRUE(WeakHeir.IsValid()) << "0.25 s from 0.1 s";
    World.Step(1);
    EXPECT_FALSE(WeakHeir.IsValid());
}

TEST_F(WorldTest, AnActorSpawnedDuringATickBeginsAtOnceAndTicksAndExpiresFromTheNextFrame)
{
    auto* Spawner = World.Spawn<AMeddler>({}, {}, "Spawner");
    ARecorder* Child = nullptr;
    Spawner->OnTick = [&Child](AMeddler& Self) {
        // Child doubles as the mark that the spawning is done, so later ticks add nothing. It is
        // captured by reference and keeps its value after the actor is freed, so it may then be
        // tested for null but not followed.
        if (Child) return;
        FActorSpawnParameters Params;
        Params.Name = "Child";
        Child = Self.GetWorld()->SpawnActor<ARecorder>(FVector::ZeroVector, FRotator::ZeroRotator, Params);
        // Given at 0.1 s, so the span ends at 0.25 s and the child ticks once, at 0.2 s. It leaves
        // without a log entry, as a plain recorder does not log its end of play.
        Child->SetLifeSpan(0.15f);
        Self.GetWorld()->SpawnActor<APartTicker>(FVector::ZeroVector, FRotator::ZeroRotator, {"Holder"});
    };
    World.Step(3);
    const TArray<FString> Expected = {"Spawner begin",        "Spawner tick 0.100000", "Child begin",      "Spawner tick 0.200000",
                                      "Child tick 0.200000",  "Holder part tick",      "Spawner tick 0.300000", "Holder part tick"};
    EXPECT_EQ(ARecorder::Log(), Expected) << "the child's life span runs out at 0.25 s, before the third frame's ticks";
}

TEST_F(WorldTest, AnActorWhoseSpawnIsFinishedDuringATickTicksInItsPlace)
{
    struct FCase
    {
        const char* Name;
        bool bFinishedFirst; // the unfinished actor comes before the one that finishes it
        TArray<FString> Expected;
    };
    // Frames 0.1 s and 0.2 s. Ahead of the finisher it is passed already and ticks from the
    // next frame; behind it, it ticks that same frame. The others tick once a frame either way.
    const FCase Cases[] = {
        {"ahead", true,
         {"Finisher tick 0.100000", "After tick 0.100000", "Holder part tick", "Finisher tick 0.200000", "After tick 0.200000"}},
        {"behind", false,
         {"Finisher tick 0.100000", "Holder part tick", "After tick 0.100000", "Finisher tick 0.200000", "Holder part tick",
          "After tick 0.200000"}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FTestWorld Fresh(10.f);
        // Play is started before the spawns, so the others begin as they are spawned and only
        // Holder, whose spawn is deferred, is still waiting when the first frame runs.
        Fresh.BeginPlay();
        // Exactly one of the two SpawnDeferred calls runs, and which one decides whether Holder's
        // place in spawn order is before or after Finisher's.
        APartTicker* Holder = Case.bFinishedFirst ? Fresh.SpawnDeferred<APartTicker>({}, {}, "Holder") : nullptr;
        auto* Finisher = Fresh.Spawn<AMeddler>({}, {}, "Finisher");
        if (!Holder) Holder = Fresh.SpawnDeferred<APartTicker>({}, {}, "Holder");
        Fresh.Spawn<ARecorder>({}, {}, "After");
        Finisher->OnTick = [Holder](AMeddler& Self) {
            // The check keeps the second frame's tick from finishing the same spawn again.
            if (!Holder->HasActorBegunPlay()) Self.GetWorld()->FinishSpawningActor(Holder);
        };
        // Drops the "begin" entries of Finisher and After, so the expected lists hold ticks alone.
        ARecorder::Log().Reset();
        Fresh.Step(2);
        EXPECT_EQ(ARecorder::Log(), Case.Expected);
    }
}

TEST_F(WorldTest, ActorsReportingAStateAreListedInSpawnOrderUntilFreed)
{
    auto* First = World.Spawn<AStateful>({}, {}, "First");
    World.Spawn<ARecorder>({}, {}, "Silent");
    auto* Second = World.Spawn<AStateful>({}, {}, "Second");
    World.Step(1);
    EXPECT_EQ(World->GetActorsReportingState(), (TArray<AActor*>{First, Second}));
    First->Destroy();
    // This list differs from GetActors, which leaves a destroyed actor out at once: here First
    // stays until it is freed by the next step.
    EXPECT_EQ(World->GetActorsReportingState(), (TArray<AActor*>{First, Second})) << "until the end of the frame";
    World.Step(1);
    EXPECT_EQ(World->GetActorsReportingState(), TArray<AActor*>{Second});
}
} // namespace

// Constructed during static initialisation, before the tests run, so the classes are already
// queued when a test first spawns one. Being static, the name is private to this file and may be
// used in other test files too.
static const TClassQueue<ARecorder, UTickLogComponent, APartTicker, AMeddler, AStateful> QueuedTestClasses;

namespace
{
// A component answers its owner's world, remembered once found: the world of a spawned
// actor's parts (before and after the actor is destroyed, until it is freed), none for the
// parts of a class's default actor or for a component that belongs to no actor.
TEST_F(WorldTest, AComponentAnswersItsOwnersWorld)
{
    AStaticBox* Box = World.SpawnBox({0, 0, 0}, {10, 10, 10}, "Box");
    // Nested has the box component as its outer, not the actor, so its world has to be found
    // through more than one link. It is held by the test's own NestedOwner, which is released
    // before the fixture's world goes.
    auto* Nested = NewObject<USceneComponent>(Box->Box, "Nested");
    TObjectOwner<USceneComponent> NestedOwner(Nested);
    auto* Template = Cast<AStaticBox>(AStaticBox::StaticClass()->GetDefaultObject());
    ASSERT_NE(Template, nullptr);
    TObjectOwner<USceneComponent> Loose(NewObject<USceneComponent>(nullptr, "Loose"));
    struct FCase
    {
        const char* Name;
        const UActorComponent* Component;
        const UWorld* Expected;
    };
    const FCase Cases[] = {{"a spawned actor's part", Box->Box, World.Get()},
                           {"a part of that part", Nested, World.Get()},
                           {"a default actor's part", Template->Box, nullptr},
                           {"a component of no actor", Loose.get(), nullptr}};
    // The second round asks for answers that may have been remembered in the first. That matters
    // for the null cases as well: not having a world must give the same answer both times.
    for (int32 Ask = 0; Ask < 2; ++Ask)
        for (const FCase& Case : Cases) EXPECT_EQ(Case.Component->GetWorld(), Case.Expected) << Case.Name << ", ask " << Ask;
    // No step follows, so Box and its parts are still in memory and may be read by the checks
    // below.
    Box->Destroy();
    EXPECT_EQ(Box->Box->GetWorld(), World.Get()) << "destroyed but not yet freed";
    EXPECT_EQ(Nested->GetWorld(), World.Get());
}
} // namespace
