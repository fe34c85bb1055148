// The damage test actor computes nothing from its values. (Its reflection is the class
// contract, Classes.golden.json.)
#include "Ambience/MyActorTest.h"
#include "CoreUObject/Field.h"
#include "CoreUObject/PropertyAccess.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Gives the actor values that would betray a calculation, lets it tick ten frames and checks that
// they come back untouched.
TEST(MyActorTest, TicksAndLeavesDamagePerSecondAtZero)
{
    FTestWorld World;
    auto* Actor = World.Spawn<AMyActorTest>();
    EXPECT_EQ(Actor->TotalDamage, 0);
    EXPECT_EQ(Actor->DamageTimeInSeconds, 0.f);
    EXPECT_EQ(Actor->DamagePerSecond, 0.f);
    ASSERT_TRUE(SetPropertyValue(Actor, "TotalDamage", int32(200)));
    // Dividing 200 by this zero would give infinity, so the final check for 0 would catch it.
    ASSERT_TRUE(SetPropertyValue(Actor, "DamageTimeInSeconds", 0.f)) << "no operation divides by it";
    World.Step(10);
    // Without these two checks the unchanged values could simply mean that the actor never ticked.
    EXPECT_TRUE(Actor->PrimaryActorTick.bCanEverTick);
    EXPECT_TRUE(Actor->IsActorTickEnabled());
    EXPECT_EQ(Actor->TotalDamage, 200);
    EXPECT_EQ(Actor->DamagePerSecond, 0.f);
}
} // namespace
