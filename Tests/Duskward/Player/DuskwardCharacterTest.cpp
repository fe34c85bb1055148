// The player's character as constructed and as the content reaches it through reflection:
// its defaults, its camera, calls by name, and its start of play. (What it registers is the
// class contract, Classes.golden.json.)
#include "Duskward/Player/PlayerTestWorld.h"
#include "CoreUObject/PropertyAccess.h"
#include "Runtime/GameFramework/CameraComponent.h"
#include "Runtime/GameFramework/CharacterMovementComponent.h"
#include "Runtime/GameFramework/InputComponent.h"

#include <gtest/gtest.h>

namespace
{
// The class default object, which exists without any world. The pointer is null if the cast fails,
// which the tests below check before reading through it.
ADuskwardCharacter* DefaultCharacter() { return Cast<ADuskwardCharacter>(ADuskwardCharacter::StaticClass()->GetDefaultObject()); }

struct FDefaultCase
{
    const char* Property;
    FPropertyValue Value;
    // A friend in this form is found through its argument, so googletest prints the property name
    // in a failure instead of the raw bytes of the case.
    friend void PrintTo(const FDefaultCase& Case, std::ostream* Out) { *Out << Case.Property; }
};

class CharacterDefaultsTest : public testing::TestWithParam<FDefaultCase>
{
};

TEST_P(CharacterDefaultsTest, ConstructionSetsOnlyTheseValues)
{
    // Both the class defaults (built without a world) and a fresh instance.
    FTestWorld World;
    // Play is deliberately not begun, so the instance shows what construction alone did. Start of
    // play would already change the sprint state.
    ADuskwardCharacter* Instance = World.Spawn<ADuskwardCharacter>();
    for (const ADuskwardCharacter* Character : {static_cast<const ADuskwardCharacter*>(DefaultCharacter()), static_cast<const ADuskwardCharacter*>(Instance)})
    {
        // Reading by name goes through reflection, as content does, so a renamed or unregistered
        // property fails here as well as a wrong value.
        TResult<FPropertyValue> Value = GetPropertyValue(Character, GetParam().Property);
        ASSERT_TRUE(Value) << Value.GetError();
        EXPECT_EQ(*Value, GetParam().Value) << GetParam().Property;
    }
}

// The zero entries matter as much as the others: they are the tuning values that content has to
// supply. The property name doubles as the test name, which works because googletest accepts
// letters and digits there.
INSTANTIATE_TEST_SUITE_P(Fields, CharacterDefaultsTest,
                         testing::Values(FDefaultCase{"BaseTurnRate", 45.f}, FDefaultCase{"BaseLookUpRate", 45.f}, FDefaultCase{"Firing", false},
                                         FDefaultCase{"IsInSafeZone", true}, FDefaultCase{"TryingToSprint", false}, FDefaultCase{"Health", 100.f},
                                         FDefaultCase{"PercentWalk", 0.5f}, FDefaultCase{"MaxSprintAmmount", 0.f},
                                         FDefaultCase{"SprintRegenPerSecond", 0.f}, FDefaultCase{"SprintExaustionPenalty", 0.f},
                                         FDefaultCase{"MaxLightAmmount", 0.f}, FDefaultCase{"LightRem", 0.f}, FDefaultCase{"LightRegenPerSecond", 0.f},
                                         FDefaultCase{"HealthRegenPerSecond", 0.f}, FDefaultCase{"DelayToHealing", 0.f}),
                         [](const auto& Info) { return std::string(Info.param.Property); });

TEST(DuskwardCharacter, PrivateStateStartsAsTheRulesNeed)
{
    const ADuskwardCharacter* Character = DefaultCharacter();
    ASSERT_NE(Character, nullptr);
    // MaxSprintAmmount is not copied in the constructor, since content may set it between
    // construction and start of play.
    EXPECT_EQ(Character->GetSprintRem(), 0.f) << "filled only at start of play";
    EXPECT_EQ(Character->GetExhaustionEndTime(), 0.f);
    EXPECT_EQ(Character->GetHealingResumeTime(), 0.f);
    EXPECT_TRUE(Character->GetCanSprint());
}

TEST(DuskwardCharacter, CameraSitsAtEyeHeightAndFollowsTheControlRotation)
{
    const ADuskwardCharacter* Character = DefaultCharacter();
    const UCameraComponent* Camera = Character->FirstPersonCameraComponent;
    ASSERT_NE(Camera, nullptr);
    EXPECT_EQ(Camera->GetName(), "FirstPersonCamera");
    EXPECT_EQ(Camera->GetOuter(), Character);
    EXPECT_EQ(Camera->AttachParent, Character->GetCapsuleComponent());
    // The offset is measured from the capsule's centre. With a half height of 88 the camera sits
    // 152 above the feet and 24 below the top.
    EXPECT_EQ(Camera->RelativeLocation, FVector(0, 0, 64));
    EXPECT_TRUE(Camera->bUsePawnControlRotation);
    EXPECT_EQ(Character->GetCapsuleComponent()->GetScaledCapsuleRadius(), 34.f) << "the capsule keeps the engine's size";
    EXPECT_EQ(Character->GetCapsuleComponent()->GetScaledCapsuleHalfHeight(), 88.f);
    EXPECT_TRUE(Character->bUseControllerRotationYaw) << "rotation settings stay the engine's";
    EXPECT_FALSE(Character->bUseControllerRotationPitch);
    EXPECT_TRUE(Character->PrimaryActorTick.bCanEverTick);
}

TEST(DuskwardCharacter, StartOfPlayFillsTheSprintCharge)
{
    FTestWorld World;
    ADuskwardCharacter* Character = World.Spawn<ADuskwardCharacter>();
    // This has to be set before BeginPlay, which copies the maximum into the remaining charge.
    Character->MaxSprintAmmount = 4.f;
    EXPECT_EQ(Character->GetSprintRem(), 0.f);
    World.BeginPlay();
    EXPECT_EQ(Character->GetSprintRem(), 4.f);
    EXPECT_TRUE(Character->IsInSafeZone) << "a safe zone until content says otherwise";
}

TEST(DuskwardCharacter, DescribesItsPrivateStateForDebugging)
{
    // The argument gives four steps per second, so one Step moves the clock to 0.25.
    FTestWorld World(4.f);
    ADuskwardCharacter* Character = World.Spawn<ADuskwardCharacter>();
    Character->MaxSprintAmmount = 2.f;
    Character->DelayToHealing = 1.5f;
    World.Step();
    // The hit at 0.25 plus the delay of 1.5 gives the resume time of 1.75 expected below. Both
    // numbers are exact in binary, so plain equality is enough.
    Character->TakeHit();
    FDebugDescription Description;
    Character->GetDebugDescription(Description);
    // An assertion that stops the test, because the next lines index all four entries. Their order
    // is part of what is checked.
    ASSERT_EQ(Description.Num(), 4);
    // The charge is already at its maximum of 2 without an explicit BeginPlay, so the first Step
    // has started play.
    EXPECT_EQ(Description[0], (TPair<FString, FDebugValue>{"SprintRem", 2.f}));
    EXPECT_EQ(Description[1], (TPair<FString, FDebugValue>{"CanSprint", true}));
    EXPECT_EQ(Description[2], (TPair<FString, FDebugValue>{"ExhaustionEndTime", 0.f}));
    EXPECT_EQ(Description[3], (TPair<FString, FDebugValue>{"HealingResumeTime", 1.75f}));
}

TEST(DuskwardCharacter, ContentCallsReachTheNativeFunctions)
{
    FTestWorld World;
    ADuskwardCharacter* Character = World.Spawn<ADuskwardCharacter>();
    Character->LightRem = 1.f;
    Character->MaxLightAmmount = 10.f;
    Character->LightRegenPerSecond = 2.f;
    TResult<FFunctionCall> Regen = FFunctionCall::Prepare(Character, "RegenLight");
    ASSERT_TRUE(Regen) << Regen.GetError();
    // The parameter is matched by its declared name, so renaming it in the native function breaks
    // content that calls it.
    ASSERT_TRUE(Regen->SetParam("deltaTime", 0.5f));
    Regen->Invoke();
    // 1 + 2 per second * 0.5 seconds = 2, well under the maximum of 10, so the limit plays no part
    // in this result.
    EXPECT_EQ(Character->LightRem, 2.f);
    TResult<FFunctionCall> CanFire = FFunctionCall::Prepare(Character, "CanFire");
    ASSERT_TRUE(CanFire) << CanFire.GetError();
    CanFire->Invoke();
    // The result is fetched from the call object after Invoke, which is how a caller without the
    // native signature gets it.
    TResult<FPropertyValue> Result = CanFire->GetReturnValue();
    ASSERT_TRUE(Result) << Result.GetError();
    EXPECT_EQ(*Result, FPropertyValue(true));
}

TEST(DuskwardCharacter, BindsTheTenNamedInputsInOrder)
{
    FPlayerTestWorld World;
    // Input is bound when a player takes control of the character, so a plain spawn would not do
    // here.
    ADuskwardCharacter* Character = World.StartPlayer(ADuskwardCharacter::StaticClass());
    ASSERT_NE(Character, nullptr);
    ASSERT_NE(Character->InputComponent, nullptr);
    TArray<FString> Actions;
    // Name and event are joined into one string, so that a press bound as a release shows up as a
    // difference. Four action bindings and six axis bindings make the ten.
    for (const FInputActionBinding& Binding : Character->InputComponent->GetActionBindings())
        Actions.Add(Binding.ActionName.ToString() + " " + GetInputEventName(Binding.KeyEvent));
    EXPECT_EQ(Actions, (TArray<FString>{"Jump pressed", "Jump released", "Sprint pressed", "Sprint released"}));
    TArray<FString> Axes;
    for (const FInputAxisBinding& Binding : Character->InputComponent->GetAxisBindings()) Axes.Add(Binding.AxisName.ToString());
    EXPECT_EQ(Axes, (TArray<FString>{"MoveForward", "MoveRight", "Turn", "TurnRate", "LookUp", "LookUpRate"}));
}
} // namespace
