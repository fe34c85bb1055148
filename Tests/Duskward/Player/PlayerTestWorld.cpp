/*
 * Registers the spy character's class for reflection and passes named actions and axes to the
 * player controller's input, where a refused call becomes a test failure.
 */
#include "Duskward/Player/PlayerTestWorld.h"
#include "CoreUObject/ClassReflection.h"
#include "CoreUObject/ObjectInitializer.h"

#include <gtest/gtest.h>

constexpr FScriptPackage DuskwardTestsPackage{"/Script/DuskwardTests", nullptr};
IMPLEMENT_REFLECTED_CLASS(ASpyDuskwardCharacter, DuskwardTestsPackage)
{
    Desc.ClassFlags = CLASS_Native;
}

void FPlayerTestWorld::SetAction(FName Action, bool bPressed)
{
    FStatus Status = GetController()->GetPlayerInput().SetActionPressed(Action, bPressed);
    EXPECT_TRUE(Status) << Status.GetError();
}

void FPlayerTestWorld::SetAxis(FName Axis, float Value)
{
    FStatus Status = GetController()->GetPlayerInput().SetAxisValue(Axis, Value);
    // EXPECT records the failure but lets the calling test go on.
    EXPECT_TRUE(Status) << Status.GetError();
}

static const TClassQueue<ASpyDuskwardCharacter> QueuedTestClasses;
