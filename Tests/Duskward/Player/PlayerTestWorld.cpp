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
