#include "Duskward/Player/PlayerTestWorld.h"
#include "CoreUObject/ObjectInitializer.h"

#include <gtest/gtest.h>

IMPLEMENT_CLASS(ASpyDuskwardCharacter, "/Script/DuskwardTests", "SpyDuskwardCharacter", CLASS_Intrinsic, nullptr, WithInitializer, nullptr)
UClass* ASpyDuskwardCharacter::StaticRegisterClass()
{
    static UClass* Cached = nullptr;
    return RunClassRegistration(Cached, &Super::StaticRegisterClass, nullptr, &StaticClass, [](FClassRegistrationDesc& Desc) { Desc.ClassFlags = CLASS_Native; });
}
static TAutoRegisterClass<ASpyDuskwardCharacter> AutoRegisterSpyDuskwardCharacter("ASpyDuskwardCharacter");

FPlayerTestWorld::FPlayerTestWorld(float FramesPerSecond) : FTestWorld(FramesPerSecond)
{
    SpawnBox({0, 0, -10}, {8000, 8000, 10}, "Floor");
    GameMode = Spawn<AGameMode>();
    Get()->SetAuthGameMode(GameMode);
}

ADuskwardCharacter* FPlayerTestWorld::StartPlayer(UClass* CharacterClass)
{
    TResult<AActor*> Pawn = GameMode->StartPlayer(CharacterClass, {});
    EXPECT_TRUE(Pawn) << Pawn.GetError();
    return Pawn ? Cast<ADuskwardCharacter>(*Pawn) : nullptr;
}

APlayerController* FPlayerTestWorld::GetController() const { return Cast<APlayerController>(Get()->GetPlayerController(0)); }

void FPlayerTestWorld::SetAction(FName Action, bool bPressed)
{
    FStatus Status = GetController()->GetPlayerInput().SetActionPressed(Action, bPressed);
    EXPECT_TRUE(Status) << Status.GetError();
}

void FPlayerTestWorld::SetAxis(FName Axis, float Value)
{
    FStatus Status = GetController()->GetPlayerInput().SetAxisValue(Axis, Value);
    EXPECT_TRUE(Status) << Status.GetError();
}
