// The player's input path: key states through the input settings to the pawn's bindings,
// once per frame before the pawn ticks; view rotation through the controller; possession.
#include "Engine/GameFramework/GameFrameworkTestActors.h"
#include "Runtime/GameFramework/CameraComponent.h"
#include "Runtime/GameFramework/InputComponent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Gives each test a probe pawn that is already possessed and a world that has begun play. No frame
// has been stepped yet, so the pawn's records are empty, while SetupCalls is already 1 from the
// possession in StartPlayer.
class PlayerInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Pawn = Cast<AInputProbeCharacter>(World.StartPlayer(AInputProbeCharacter::StaticClass()));
        ASSERT_NE(Pawn, nullptr);
        Controller = World.GetController();
        ASSERT_NE(Controller, nullptr);
        // The graph writes through a reference, so its log is a fixture member that lasts for the
        // whole test.
        Pawn->AddGraph(std::make_unique<FRecordingGraph>(GraphLog));
        World.BeginPlay();
    }

    FPlayerInput& Input() { return Controller->GetPlayerInput(); }

    FGameFrameworkTestWorld World;
    AInputProbeCharacter* Pawn = nullptr;
    APlayerController* Controller = nullptr;
    TArray<FString> GraphLog;
};

TEST_F(PlayerInputTest, PossessionGivesThePawnItsBindingsOnce)
{
    EXPECT_EQ(Pawn->SetupCalls, 1);
    EXPECT_EQ(Pawn->GetController(), Controller);
    EXPECT_EQ(Controller->GetPawn(), Pawn);
    ASSERT_NE(Pawn->InputComponent, nullptr);
    // Press and release of "Fire" count as two bindings although they share a name; the two axes
    // are "MoveForward" and "Turn".
    EXPECT_EQ(Pawn->InputComponent->GetActionBindings().Num(), 2);
    EXPECT_EQ(Pawn->InputComponent->GetAxisBindings().Num(), 2);
    EXPECT_TRUE(Pawn->IsPlayerControlled());
}

TEST_F(PlayerInputTest, ActionsFireOnceOnEachPressAndRelease)
{
    // InputKey only notes the event. Handlers run when the world steps, so each test must step
    // before it reads the pawn's records.
    Input().InputKey("F", IE_Pressed);
    EXPECT_TRUE(Pawn->Actions.empty()) << "delivered at the controller's next update, not at once";
    World.Step();
    EXPECT_EQ(Pawn->Actions, TArray<FString>{"Fire pressed"});
    World.Step(5);
    // The return value tells whether the key changed state. A repeated press gives false and
    // queues no event, so the count stays at 1 after the next frame.
    EXPECT_FALSE(Input().InputKey("F", IE_Pressed)) << "a key held down is not pressed again";
    World.Step();
    EXPECT_EQ(Pawn->Actions.Num(), 1);
    Input().InputKey("F", IE_Released);
    World.Step();
    EXPECT_EQ(Pawn->Actions, (TArray<FString>{"Fire pressed", "Fire released"}));
    EXPECT_FALSE(Input().InputKey("F", IE_Released)) << "a key that is up is not released again";
}

TEST_F(PlayerInputTest, APressAndReleaseWithinOneFrameDeliverBothInOrder)
{
    Input().InputKey("F", IE_Pressed);
    Input().InputKey("F", IE_Released);
    // F is already up again when the frame starts, so reading only its final state would lose both
    // of its events. The mouse button is a second key for "Fire" and adds its own press after
    // them.
    Input().InputKey("LeftMouseButton", IE_Pressed);
    World.Step();
    EXPECT_EQ(Pawn->Actions, (TArray<FString>{"Fire pressed", "Fire released", "Fire pressed"}));
}

TEST_F(PlayerInputTest, ActionsNoBindingTakesGoToTheContentGraphs)
{
    // L maps to "Light", which the pawn does not bind, so it goes to the graph. F maps to "Fire",
    // which is bound, and must therefore be absent from the graph's log.
    Input().InputKey("L", IE_Pressed);
    Input().InputKey("F", IE_Pressed);
    World.Step();
    Input().InputKey("L", IE_Released);
    World.Step();
    EXPECT_EQ(GraphLog, (TArray<FString>{"Light pressed", "Light released"}));
    EXPECT_EQ(Pawn->Actions, TArray<FString>{"Fire pressed"}) << "bound actions stay with the bindings";
}

TEST_F(PlayerInputTest, AxisHandlersRunEveryFrameWithTheSumOfTheirKeys)
{
    // Idle frames count too: an axis handler is called with 0 when no key is down. The five frames
    // give 0, 0, then W alone 1, W and S together 1 - 1 = 0, and finally the stick alone 0.25.
    World.Step(2);
    Input().InputKey("W", IE_Pressed);
    World.Step();
    Input().InputKey("S", IE_Pressed);
    World.Step();
    Input().InputKey("W", IE_Released);
    Input().InputKey("S", IE_Released);
    Input().InputAxis("Gamepad_LeftY", 0.25f);
    World.Step();
    EXPECT_EQ(Pawn->MoveForwardValues, (TArray<float>{0.f, 0.f, 1.f, 0.f, 0.25f}));
}

TEST_F(PlayerInputTest, ScriptsDriveNamedActionsAndAxesThroughTheMappedKeys)
{
    // Names are turned into keys through the mappings, so a script's input takes the same path as
    // a real key. "Fire" has two keys and the first listed, F, is used.
    ASSERT_TRUE(Input().SetActionPressed("Fire", true));
    EXPECT_TRUE(Input().IsKeyDown("F")) << "the first key mapped to the action";
    // "MoveForward" lists W and S before the stick, yet the stick is chosen, since a key that is
    // merely up or down could not hold -0.5.
    ASSERT_TRUE(Input().SetAxisValue("MoveForward", -0.5f));
    EXPECT_EQ(Input().GetKeyValue("Gamepad_LeftY"), -0.5f) << "the analog key of the axis";
    World.Step();
    ASSERT_TRUE(Input().SetActionPressed("Fire", false));
    // The axis is not set again before this frame, but the handler still receives -0.5, because
    // analog values stay until replaced.
    World.Step();
    EXPECT_EQ(Pawn->Actions, (TArray<FString>{"Fire pressed", "Fire released"}));
    EXPECT_EQ(Pawn->MoveForwardValues, (TArray<float>{-0.5f, -0.5f})) << "an axis is held until changed";

    FStatus Unknown = Input().SetActionPressed("Sprint", true);
    EXPECT_FALSE(Unknown);
    EXPECT_EQ(Unknown.GetError(), "no key is mapped to the action 'Sprint'");
    EXPECT_EQ(Input().SetAxisValue("LookUp", 1.f).GetError(), "no key is mapped to the axis 'LookUp'");
}

TEST_F(PlayerInputTest, BindingsRunBeforeThePawnMovesInTheSameFrame)
{
    ASSERT_TRUE(Input().SetAxisValue("MoveForward", 1.f));
    // The probe binds MoveForward to a recorder only; a real handler adds movement input.
    Pawn->InputComponent->BindAxis("MoveForward", Pawn, &AInputProbeCharacter::OnMoveForward);
    // Handlers on the same axis add up instead of replacing each other. This one turns the value
    // into movement: the pawn faces along X, so 1 times its forward vector is (1, 0, 0). Had the
    // pawn moved before the bindings ran, its velocity would still be zero after this single
    // frame.
    Pawn->InputComponent->AddAxisBinding({"MoveForward", Pawn, [this](float Value) { Pawn->AddMovementInput(Pawn->GetActorForwardVector(), Value); }});
    World.Step();
    EXPECT_EQ(Pawn->GetLastMovementInputVector(), FVector(1, 0, 0)) << "consumed by the movement update of the same frame";
    EXPECT_GT(Pawn->GetVelocity().X, 0.f);
}

TEST_F(PlayerInputTest, TurnInputIsDegreesAndThePawnFollowsTheYawOnly)
{
    // The mouse value is held like other axes, so each of the ten frames adds 2 degrees, with no
    // scaling by frame time: 10 * 2 = 20.
    Input().InputAxis("MouseX", 2.f);
    World.Step(10);
    EXPECT_NEAR(Controller->GetControlRotation().Yaw, 20.f, 1e-4f);
    EXPECT_NEAR(Pawn->GetActorRotation().Yaw, 20.f, 1e-3f);

    Pawn->AddControllerPitchInput(30.f);
    // Called directly with a zero delta, this applies the gathered input without running a world
    // frame. The full 30 degrees arrive, so the amount does not depend on the delta.
    Controller->UpdateRotation(0.f);
    EXPECT_NEAR(Controller->GetControlRotation().Pitch, 30.f, 1e-4f);
    EXPECT_NEAR(Pawn->GetActorRotation().Pitch, 0.f, 1e-3f) << "a character does not take the pitch";
}

TEST_F(PlayerInputTest, PitchStaysWithinEightyNineDegreesOfLevel)
{
    // Upwards the pitch goes 40, 80, then 120 cut to 89. Downwards it goes from 89 to 9, -71, then
    // -151 cut to -89. Both limits are compared exactly, so the clamp must give the limit itself.
    for (int32 Frame = 0; Frame < 3; ++Frame)
    {
        Pawn->AddControllerPitchInput(40.f);
        Controller->UpdateRotation(0.f);
    }
    EXPECT_EQ(Controller->GetControlRotation().Pitch, 89.f);
    for (int32 Frame = 0; Frame < 3; ++Frame)
    {
        Pawn->AddControllerPitchInput(-80.f);
        Controller->UpdateRotation(0.f);
    }
    EXPECT_EQ(Controller->GetControlRotation().Pitch, -89.f);
}

TEST_F(PlayerInputTest, YawWrapsIntoOneTurn)
{
    // 200 degrees lies past the half turn, so it comes out as the same heading on the other side:
    // 200 - 360 = -160.
    Pawn->AddControllerYawInput(200.f);
    Controller->UpdateRotation(0.f);
    EXPECT_NEAR(Controller->GetControlRotation().Yaw, -160.f, 1e-3f);
}

// The controller remembers the last rotation it clamped; each rotation given in turn must
// come out as a controller that was never given another one clamps it, bit for bit.
TEST_F(PlayerInputTest, EachControlRotationIsClampedAsByAControllerGivenItAlone)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    // The order matters, since each entry is tried against what the controller remembers from the
    // one before. There are direct repeats, neighbours that differ only in the sign of a zero, and
    // {89, -160, 0}, which is what {95, 200, 0} is clamped to. NaN appears twice because it never
    // equals itself, and {10, 20, 0} returns after the extreme values to show that nothing of them
    // lingers.
    const FRotator Given[] = {{10.f, 20.f, 0.f},   {10.f, 20.f, 0.f},    {-0.f, 20.f, 0.f},   {0.f, 20.f, 0.f},  {0.f, 20.f, -0.f},
                              {95.f, 200.f, 0.f},  {95.f, 200.f, 0.f},   {89.f, -160.f, 0.f}, {-400.f, 540.f, 720.f},
                              {10.f, 20.f, 0.f},   {NaN, 20.f, 0.f},     {NaN, 20.f, 0.f},    {1e30f, -1e30f, 3.f}, {10.f, 20.f, 0.f}};
    // Compares the raw bits of the three floats, because == would treat 0 and -0 as equal and NaN
    // as different from itself.
    const auto Bits = [](const FRotator& Rotation) {
        uint32 Out[3];
        std::memcpy(Out, &Rotation, sizeof(Out));
        return std::vector<uint32>(Out, Out + 3);
    };
    for (size_t Index = 0; Index < std::size(Given); ++Index)
    {
        Controller->SetControlRotation(Given[Index]);
        // Spawned anew for each entry, so it has no earlier rotation to remember and serves as the
        // reference.
        APlayerController* Fresh = World->SpawnActor<APlayerController>();
        ASSERT_NE(Fresh, nullptr);
        Fresh->SetControlRotation(Given[Index]);
        EXPECT_EQ(Bits(Controller->GetControlRotation()), Bits(Fresh->GetControlRotation())) << "rotation " << Index;
    }
    // Through the frame's update too: a view at rest is given the rotation it holds.
    Controller->SetControlRotation({-0.f, 30.f, 0.f});
    const FRotator Rested = Controller->GetControlRotation();
    // Run twice with no input, so the second update works on the very rotation that the first one
    // left behind.
    Controller->UpdateRotation(0.f);
    Controller->UpdateRotation(0.f);
    APlayerController* Fresh = World->SpawnActor<APlayerController>();
    // An update adds the gathered input, here zero, to the current rotation. Adding zero can turn
    // -0 into 0, so the reference is given the same sum; Rested alone might differ in its sign
    // bit.
    Fresh->SetControlRotation(Rested + FRotator::ZeroRotator);
    EXPECT_EQ(Bits(Controller->GetControlRotation()), Bits(Fresh->GetControlRotation()));
}

TEST_F(PlayerInputTest, APawnThatIgnoresControllerYawKeepsItsFacing)
{
    // Only the link from controller to pawn is cut: the controller still turns by 45 degrees while
    // the pawn stays at exactly 0.
    Pawn->bUseControllerRotationYaw = false;
    Pawn->AddControllerYawInput(45.f);
    World.Step();
    EXPECT_NEAR(Controller->GetControlRotation().Yaw, 45.f, 1e-4f);
    EXPECT_EQ(Pawn->GetActorRotation().Yaw, 0.f);
}

TEST_F(PlayerInputTest, IgnoredInputIsDropped)
{
    Controller->SetIgnoreMoveInput(true);
    // The pending vector is read without stepping a frame, so ignored input must be refused when
    // it is added, not thrown away later by the movement update.
    Pawn->AddMovementInput({1, 0, 0}, 1.f);
    EXPECT_EQ(Pawn->GetPendingMovementInputVector(), FVector::ZeroVector);
    // The third argument forces the input past the ignore flag, which is still set here.
    Pawn->AddMovementInput({1, 0, 0}, 1.f, true);
    EXPECT_EQ(Pawn->GetPendingMovementInputVector(), FVector(1, 0, 0)) << "forced input still counts";
    Controller->SetIgnoreLookInput(true);
    Pawn->AddControllerYawInput(10.f);
    EXPECT_EQ(Controller->GetRotationInput(), FRotator::ZeroRotator);
}

TEST_F(PlayerInputTest, ACameraOnPawnControlRotationLooksAlongTheControlRotation)
{
    auto* Camera = NewObject<UCameraComponent>(Pawn, "TestCamera");
    TObjectOwner<UCameraComponent> Owner(Camera);
    Camera->AttachParent = Pawn->GetCapsuleComponent();
    // The offset of 64 is upwards from the capsule. It must stay 64 although the view pitches by
    // -20: the pitch belongs to the camera's rotation alone, and if it tilted the capsule the
    // height would shrink to about 60.
    Camera->RelativeLocation = {0, 0, 64};
    Camera->bUsePawnControlRotation = true;
    Pawn->AddControllerYawInput(90.f);
    Pawn->AddControllerPitchInput(-20.f);
    World.Step();
    FVector Location;
    FRotator Rotation;
    Camera->GetCameraView(Location, Rotation);
    EXPECT_NEAR(Rotation.Pitch, -20.f, 1e-3f);
    EXPECT_NEAR(Rotation.Yaw, 90.f, 1e-3f);
    EXPECT_NEAR((Location - Pawn->GetActorLocation()).Z, 64.f, 1e-3f);
}

TEST_F(PlayerInputTest, UnpossessedPawnsLoseTheirBindings)
{
    // Releasing the pawn removes its input component together with the bindings, so code that
    // keeps a pointer to the component must fetch it again after a new possession.
    Controller->UnPossess();
    EXPECT_EQ(Pawn->GetController(), nullptr);
    EXPECT_EQ(Pawn->InputComponent, nullptr);
    Input().InputKey("F", IE_Pressed);
    // A running frame would normally add one "MoveForward" value even without input, so the empty
    // list shows that axis handlers have stopped as well as actions.
    World.Step();
    EXPECT_TRUE(Pawn->Actions.empty());
    EXPECT_TRUE(Pawn->MoveForwardValues.empty());

    Controller->Possess(Pawn);
    EXPECT_EQ(Pawn->SetupCalls, 2) << "bindings are made again for a new possession";
}

TEST_F(PlayerInputTest, AHandlerThatUnpossessesStopsTheRestOfTheFrame)
{
    // Makes the press handler release the pawn while the controller is still delivering that
    // frame's input. Actions are delivered before axes, so the rest of the frame has to notice
    // that the pawn is gone.
    Pawn->bUnpossessOnFire = true;
    Input().InputKey("F", IE_Pressed);
    World.Step();
    EXPECT_EQ(Pawn->Actions, TArray<FString>{"Fire pressed"});
    EXPECT_TRUE(Pawn->MoveForwardValues.empty()) << "no axis handler of the released pawn runs";
    EXPECT_EQ(Controller->GetPawn(), nullptr);
}

TEST_F(PlayerInputTest, BindingsChangedByAHandlerTakeEffectFromTheNextCall)
{
    // An axis handler that clears every binding and binds a new one, and an action handler
    // that does the same: the bindings being called run on as they were; the new ones
    // answer from the next frame (or the next event) on.
    TArray<FString> Calls;
    // The handlers below capture this pointer and Calls by reference, so both must outlive every
    // frame stepped in this test.
    UInputComponent* Component = Pawn->InputComponent;
    ASSERT_NE(Component, nullptr);
    // Added after the pawn's own "MoveForward" binding and so called after it, which is why one
    // value is recorded before everything is cleared.
    Component->AddAxisBinding({"MoveForward", Pawn, [&](float) {
        Calls.Add("rebind axes");
        // Removes the binding whose handler is running at this moment. The handler goes on to use
        // its captures, so the call in progress must keep it alive until it returns.
        Component->ClearBindings();
        Component->AddAxisBinding({"MoveForward", Pawn, [&](float) { Calls.Add("new axis"); }});
        Component->AddActionBinding({"Fire", IE_Pressed, Pawn, [&]() {
            Calls.Add("rebind actions");
            Component->ClearBindings();
            Component->AddActionBinding({"Fire", IE_Pressed, Pawn, [&]() { Calls.Add("new action"); }});
        }});
    }});
    // The new axis handler is added during this frame's axis pass but must not join it; otherwise
    // "new axis" would already be in the log.
    World.Step();
    EXPECT_EQ(Calls, TArray<FString>{"rebind axes"});
    EXPECT_EQ(Pawn->MoveForwardValues.Num(), 1) << "the pawn's own binding ran before the change";
    World.Step();
    EXPECT_EQ(Calls, (TArray<FString>{"rebind axes", "new axis"}));
    EXPECT_EQ(Pawn->MoveForwardValues.Num(), 1) << "cleared bindings stay cleared";

    // This press runs "rebind actions", which clears the new axis before the axis pass, so the
    // frame adds no second "new axis". The release finds no binding. It is still needed, because a
    // press of a key already down would be ignored and "new action" would never run.
    Input().InputKey("F", IE_Pressed);
    World.Step();
    Input().InputKey("F", IE_Released);
    World.Step();
    Input().InputKey("F", IE_Pressed);
    World.Step();
    EXPECT_EQ(Calls, (TArray<FString>{"rebind axes", "new axis", "rebind actions", "new action"})) << "the action handler cleared the new axis too";
    // The pawn's own "Fire" handlers were removed in the first frame, before any key was pressed.
    EXPECT_TRUE(Pawn->Actions.empty());
}

TEST_F(PlayerInputTest, ADestroyedPawnIsReleasedAtOnce)
{
    // The controller must drop its pointer during the call itself, as it is read before any frame
    // runs. The steps that follow deliver a key press with no pawn to receive it.
    Pawn->Destroy();
    EXPECT_EQ(Controller->GetPawn(), nullptr);
    Input().InputKey("F", IE_Pressed);
    World.Step(2);
    EXPECT_EQ(Controller->GetPawn(), nullptr);
}

TEST_F(PlayerInputTest, PossessingAPawnTakesItFromItsController)
{
    auto* Other = World.Spawn<APlayerController>();
    // Takes over without UnPossess being called first. Both sides must change together: the pawn
    // names the new controller and the old one holds no pawn. The bindings are made afresh for the
    // new owner, hence the second setup call.
    Other->Possess(Pawn);
    EXPECT_EQ(Pawn->GetController(), Other);
    EXPECT_EQ(Controller->GetPawn(), nullptr);
    EXPECT_EQ(Pawn->SetupCalls, 2);
}
} // namespace
