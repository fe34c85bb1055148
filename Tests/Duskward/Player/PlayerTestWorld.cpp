#include "Duskward/Player/PlayerTestWorld.h"
#include "CoreUObject/ObjectInitializer.h"

#include <gtest/gtest.h>

IMPLEMENT_REGISTERED_CLASS(ASpyDuskwardCharacter, "/Script/DuskwardTests", nullptr, "SpyDuskwardCharacter", nullptr, WithInitializer, nullptr, CLASS_Native)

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
