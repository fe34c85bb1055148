// The game mode starting the player: controller, pawn at the first player start, possession,
// HUD; what stops it; GetPlayerCharacter; the HUD's per-frame draw.
#include "Engine/GameFramework/GameFrameworkTestActors.h"
#include "Runtime/GameFramework/GameplayStatics.h"
#include "Runtime/GameFramework/HUD.h"
#include "Runtime/PlaceableActors.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

namespace
{
using DuskTests::PrintTo;

class GameModeTest : public testing::Test
{
protected:
    FGameFrameworkTestWorld World;
};

TEST_F(GameModeTest, StartsThePlayerAtTheFirstPlayerStart)
{
    // The pitch of 10 and roll of 5 are there to be discarded: the pawn is expected to keep the
    // yaw of 90 alone.
    World.Spawn<APlayerStart>({100, 200, 300}, {10, 90, 5}, "Start");
    // A second start at another place shows that the first one spawned is chosen.
    World.Spawn<APlayerStart>({-500, 0, 300}, {0, 0, 0}, "Second");
    World.GameMode->DefaultPawnClass = AInputProbeCharacter::StaticClass();
    // With no class given, the game mode falls back on DefaultPawnClass, so that must be set
    // before this call.
    TResult<AActor*> Started = World.GameMode->StartPlayer(nullptr, {});
    ASSERT_TRUE(Started) << Started.GetError();
    auto* Pawn = Cast<AInputProbeCharacter>(*Started);
    ASSERT_NE(Pawn, nullptr);
    EXPECT_EQ(Pawn->GetName(), "Player");
    EXPECT_EQ(Pawn->GetActorLocation(), FVector(100, 200, 300));
    EXPECT_EQ(Pawn->GetActorRotation(), FRotator(0, 90, 0)) << "only the start's heading";
    const INavAgentInterface& Agent = *Pawn;
    EXPECT_EQ(Agent.GetNavAgentLocation(), FVector(100, 200, 300)) << "as a navigation agent the pawn stands where it is";

    APlayerController* Controller = World.GetController();
    ASSERT_NE(Controller, nullptr);
    EXPECT_EQ(Controller->GetPawn(), Pawn);
    EXPECT_EQ(Pawn->SetupCalls, 1);
    EXPECT_NEAR(Controller->GetControlRotation().Yaw, 90.f, 1e-4f);
    ASSERT_NE(Controller->GetHUD(), nullptr);
    EXPECT_EQ(Controller->GetHUD()->GetClass(), AHUD::StaticClass()) << "the engine game mode's HUD";
    EXPECT_EQ(Controller->GetHUD()->PlayerOwner, Controller);

    // Spawn order decides tick order: the controller delivers input before the pawn ticks.
    const TArray<AActor*> Actors = World->GetActors();
    // Find gives positions in the world's actor list, so a smaller index means an earlier spawn:
    // controller, then pawn, then HUD.
    EXPECT_LT(Actors.Find(Controller), Actors.Find(Pawn));
    EXPECT_LT(Actors.Find(Pawn), Actors.Find(Controller->GetHUD()));
}

TEST_F(GameModeTest, WithoutAPlayerStartThePawnStartsAtTheOrigin)
{
    TResult<AActor*> Started = World.GameMode->StartPlayer(AInputProbeCharacter::StaticClass(), {});
    ASSERT_TRUE(Started) << Started.GetError();
    EXPECT_EQ((*Started)->GetActorLocation(), FVector::ZeroVector);
}

TEST_F(GameModeTest, ConfiguresThePawnBeforeItsStartOfPlay)
{
    // Begins as true so that the test also fails if the configuration callback is never called.
    bool bBegunWhenConfigured = true;
    TResult<AActor*> Started = World.GameMode->StartPlayer(AInputProbeCharacter::StaticClass(), [&](AActor& Pawn) {
        bBegunWhenConfigured = Pawn.HasActorBegunPlay();
        return FStatus::Ok();
    });
    ASSERT_TRUE(Started);
    EXPECT_FALSE(bBegunWhenConfigured);
}

struct FRefusalCase
{
    const char* Name;
    // A function instead of a class pointer, so the class is looked up when the test body runs and
    // not while the table of cases is being built.
    UClass* (*PawnClass)();
    const char* Message;
};

// Stands for a missing class. The base fixture sets no DefaultPawnClass, so a null argument leaves
// the game mode with nothing to fall back on.
UClass* NoClass() { return nullptr; }
UClass* NotAPawn() { return APlayerStart::StaticClass(); }

class GameModeRefusalTest : public GameModeTest, public testing::WithParamInterface<FRefusalCase>
{
};

TEST_P(GameModeRefusalTest, SpawnsNothingWhenThePawnCannotStart)
{
    const int32 ActorsBefore = World->GetActors().Num();
    TResult<AActor*> Started = World.GameMode->StartPlayer(GetParam().PawnClass(), {});
    ASSERT_FALSE(Started);
    EXPECT_EQ(Started.GetError(), GetParam().Message);
    // Actors are counted after a full frame, so the test asks that nothing remains once the world
    // has ticked, not that the list is already restored when the call returns.
    World.Step();
    EXPECT_EQ(World->GetActors().Num(), ActorsBefore);
    EXPECT_EQ(World->GetPlayerController(0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameModeRefusalTest,
                         testing::Values(FRefusalCase{"NoPawnClass", &NoClass, "the game mode names no pawn class for the player"},
                                         FRefusalCase{"NotAPawn", &NotAPawn, "'/Script/Engine.PlayerStart' is not a pawn class"}),
                         FCaseName());

TEST_F(GameModeTest, AFailedConfigurationLeavesNothingBehind)
{
    const int32 ActorsBefore = World->GetActors().Num();
    // The class is valid here, so the start gets as far as the callback. Its error must come back
    // unchanged as the result of StartPlayer, and neither pawn nor controller may remain.
    TResult<AActor*> Started =
        World.GameMode->StartPlayer(AInputProbeCharacter::StaticClass(), [](AActor&) { return FStatus(FError{"bad property"}); });
    ASSERT_FALSE(Started);
    EXPECT_EQ(Started.GetError(), "bad property");
    World.Step();
    EXPECT_EQ(World->GetActors().Num(), ActorsBefore);
    EXPECT_EQ(World->GetPlayerController(0), nullptr);
}

TEST_F(GameModeTest, RefusesWhenTheNamePlayerIsTaken)
{
    // The name is held by a player start, not by a pawn, which shows that the check covers actors
    // of other classes too.
    World.Spawn<APlayerStart>({}, {}, "Player");
    TResult<AActor*> Started = World.GameMode->StartPlayer(AInputProbeCharacter::StaticClass(), {});
    ASSERT_FALSE(Started);
    EXPECT_EQ(Started.GetError(), "an actor is already named 'Player'");
}

TEST_F(GameModeTest, GetPlayerCharacterFindsTheFirstPlayersCharacter)
{
    // The lookup takes any object and finds the world through it, which is why the game mode can
    // serve as context before a player exists.
    EXPECT_EQ(UGameplayStatics::GetPlayerCharacter(World.GameMode, 0), nullptr) << "no player yet";
    APawn* Pawn = World.StartPlayer(AInputProbeCharacter::StaticClass());
    EXPECT_EQ(UGameplayStatics::GetPlayerCharacter(World.GameMode, 0), Pawn);
    EXPECT_EQ(UGameplayStatics::GetPlayerCharacter(Pawn, 0), Pawn) << "any object in the world will do";
    // Index 1 asks for a second player; an index past the existing players gives null instead of
    // failing.
    EXPECT_EQ(UGameplayStatics::GetPlayerCharacter(World.GameMode, 1), nullptr);
    EXPECT_EQ(UGameplayStatics::GetPlayerCharacter(nullptr, 0), nullptr);
    EXPECT_EQ(UGameplayStatics::GetPlayerCharacter(AInputProbeCharacter::StaticClass()->GetDefaultObject(), 0), nullptr)
        << "class defaults belong to no world";
    EXPECT_EQ(UGameplayStatics::GetPlayerController(World.GameMode, 0), World.GetController());
    // The fixture's world runs at its default of 60 frames per second, and the comparison is
    // exact, so the delta must be the same float as 1.f / 60.f.
    EXPECT_EQ(UGameplayStatics::GetWorldDeltaSeconds(World.GameMode), 1.f / 60.f);
    // No frame is stepped between this and the lookup, so a destroyed pawn must stop being found
    // immediately.
    Pawn->Destroy();
    EXPECT_EQ(UGameplayStatics::GetPlayerCharacter(World.GameMode, 0), nullptr);
}

TEST_F(GameModeTest, GetPlayerCharacterIsNoneForAPawnThatIsNoCharacter)
{
    World.StartPlayer(APawn::StaticClass());
    // Proves that a pawn was started and possessed, so the null that follows comes from its class
    // and not from a missing player.
    ASSERT_NE(UGameplayStatics::GetPlayerPawn(World.GameMode, 0), nullptr);
    EXPECT_EQ(UGameplayStatics::GetPlayerCharacter(World.GameMode, 0), nullptr);
}

TEST_F(GameModeTest, TheHUDDrawsOncePerFrameAndRaisesReceiveDrawHUD)
{
    World.StartPlayer(AInputProbeCharacter::StaticClass());
    AHUD* HUD = World.GetController()->GetHUD();
    ASSERT_NE(HUD, nullptr);
    // The graph keeps a reference to this local, so frames that draw the HUD may run only while it
    // is in scope.
    TArray<FString> Log;
    HUD->AddGraph(std::make_unique<FRecordingGraph>(Log));
    // Three frames must give three log lines and a count of 3: one draw per frame, each also
    // passed on to the graph.
    World.Step(3);
    EXPECT_EQ(HUD->FramesDrawn, 3);
    EXPECT_EQ(Log, (TArray<FString>{"DrawHUD 1280x720", "DrawHUD 1280x720", "DrawHUD 1280x720"}));
    EXPECT_TRUE(HUD->Canvas.GetItems().empty()) << "the base HUD draws nothing of its own";
    // Drawn outside the HUD's own draw, so the rectangle would still be on the canvas after the
    // next frame if that frame did not clear it first.
    HUD->DrawRect(0, 0, 10, 10);
    World.Step();
    EXPECT_TRUE(HUD->Canvas.GetItems().empty()) << "each frame starts on a clear canvas";
}
} // namespace
