// The window's devices turned into the game's named inputs: which SDL input feeds each key
// name of the input settings, and what the game reads at each frame boundary.
#include "Platform/WindowInput.h"
#include "Support/CaseName.h"

#include <SDL.h>
#include <gtest/gtest.h>

// googletest looks for PrintTo in the namespace of the printed type, so this stands outside the
// unnamed namespace; inside it, failure messages would not find it.
void PrintTo(const FNamedInputStep& Step, std::ostream* Out)
{
    *Out << Step.Name.ToString() << (Step.bAxis ? " axis " + std::to_string(Step.Value) : Step.bPressed ? " pressed" : " released");
}

namespace
{
// Light has three inputs, and MoveForward has two opposed keys and a stick, so the cases can hold
// several at once. There are seven axis mappings, 0 to 6; a test below counts on the next one
// being 7.
FInputSettings MakeSettings()
{
    FInputSettings Settings;
    Settings.ActionMappings = {{"Light", "LeftMouseButton"}, {"Light", "F"}, {"Light", "Gamepad_RightTrigger"}, {"Sprint", "LeftShift"}};
    Settings.AxisMappings = {{"MoveForward", "W", 1.f},  {"MoveForward", "S", -1.f}, {"MoveForward", "Gamepad_LeftY", 1.f},
                             {"Turn", "MouseX", 1.f},    {"LookUp", "MouseY", 1.f},  {"TurnRate", "Left", -1.f},
                             {"TurnRate", "Right", 1.f}};
    return Settings;
}

SDL_Event Key(SDL_Scancode Code, bool bDown)
{
    SDL_Event Event{};
    Event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
    Event.key.keysym.scancode = Code;
    return Event;
}
SDL_Event Button(Uint8 Which, bool bDown)
{
    SDL_Event Event{};
    Event.type = bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    Event.button.button = Which;
    return Event;
}
// SDL reports the motion since the last event, with Y growing downwards, so a mouse moved up has a
// negative Y.
SDL_Event Motion(int32 X, int32 Y)
{
    SDL_Event Event{};
    Event.type = SDL_MOUSEMOTION;
    Event.motion.xrel = X;
    Event.motion.yrel = Y;
    return Event;
}
// SDL gives sticks -32768 to 32767, with up negative on the Y axes, and triggers 0 to 32767.
SDL_Event PadAxis(SDL_GameControllerAxis Axis, int16 Value)
{
    SDL_Event Event{};
    Event.type = SDL_CONTROLLERAXISMOTION;
    Event.caxis.axis = Uint8(Axis);
    Event.caxis.value = Value;
    return Event;
}

FNamedInputStep Press(const char* Name, bool bPressed) { return {FName(Name), false, bPressed, 0.f}; }
FNamedInputStep Axis(const char* Name, float Value) { return {FName(Name), true, false, Value}; }

/// A few frames of device events and the steps the game must read at each.
struct FFramesCase
{
    const char* Name;
    // One list of events per frame, matched by the list of steps at the same index in Expected; an
    // empty list there means that the game must read nothing new in that frame.
    TArray<TArray<SDL_Event>> Frames;
    TArray<TArray<FNamedInputStep>> Expected;
};

class WindowInputFrames : public testing::TestWithParam<FFramesCase>
{
};

TEST_P(WindowInputFrames, GivesTheNamedInputsAScriptWouldAtEachFrame)
{
    FWindowInput Input(std::make_shared<FInputSettings>(MakeSettings()));
    ASSERT_EQ(GetParam().Frames.size(), GetParam().Expected.size());
    for (size_t Frame = 0; Frame < GetParam().Frames.size(); ++Frame)
    {
        // All of a frame's events go in before its steps are taken once, so a press and its
        // release can fall in the same frame. Input outlives the loop, so held keys carry over to
        // the next frame.
        for (const SDL_Event& Event : GetParam().Frames[Frame]) Input.HandleEvent(Event);
        EXPECT_EQ(Input.TakeFrameSteps(), GetParam().Expected[Frame]) << "frame " << Frame;
    }
}

// W and S held together add 1 and -1 to 0, and letting go of W leaves -1. Mouse motion adds up
// within a frame, 10 + 4 = 14 at 0.15 each, and the first frame without motion sends one 0, later
// ones nothing. A tap inside one frame is pressed there and released in the next, so the game
// still sees it. A trigger at 9000 of 32767 is about 0.27, short of half way; 30000 is about 0.92.
// A stick at -3000, about 0.09, lies in the dead zone and sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Devices, WindowInputFrames,
    testing::Values(
        FFramesCase{"HeldKeyIsOneStepUntilReleased",
                    {{Key(SDL_SCANCODE_W, true)}, {}, {Key(SDL_SCANCODE_W, false)}},
                    {{Axis("MoveForward", 1.f)}, {}, {Axis("MoveForward", 0.f)}}},
        FFramesCase{"OpposedKeysCancel",
                    {{Key(SDL_SCANCODE_W, true)}, {Key(SDL_SCANCODE_S, true)}, {Key(SDL_SCANCODE_W, false)}},
                    {{Axis("MoveForward", 1.f)}, {Axis("MoveForward", 0.f)}, {Axis("MoveForward", -1.f)}}},
        FFramesCase{"AnActionHeldByTwoKeysIsReleasedWhenBothAre",
                    {{Button(SDL_BUTTON_LEFT, true)}, {Key(SDL_SCANCODE_F, true)}, {Button(SDL_BUTTON_LEFT, false)}, {Key(SDL_SCANCODE_F, false)}},
                    {{Press("Light", true)}, {}, {}, {Press("Light", false)}}},
        FFramesCase{"ATapBetweenTwoFramesPressesItsActionForOneFrame",
                    {{Key(SDL_SCANCODE_LSHIFT, true), Key(SDL_SCANCODE_LSHIFT, false)}, {}, {}},
                    {{Press("Sprint", true)}, {Press("Sprint", false)}, {}}},
        FFramesCase{"AClickBetweenTwoFramesPressesItsAction",
                    {{Button(SDL_BUTTON_LEFT, true), Button(SDL_BUTTON_LEFT, false)}, {}},
                    {{Press("Light", true)}, {Press("Light", false)}}},
        FFramesCase{"ATriggerTouchedBelowHalfWayPressesNothing",
                    {{PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 9000), PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0)}, {}},
                    {{}, {}}},
        FFramesCase{"MouseMotionIsPerFrameAndStopsAtZero",
                    {{Motion(10, 0), Motion(4, 0)}, {}, {}},
                    {{Axis("Turn", 14 * 0.15f)}, {Axis("Turn", 0.f)}, {}}},
        FFramesCase{"MouseMovedUpLooksUp", {{Motion(0, -20)}, {}}, {{Axis("LookUp", 20 * 0.15f)}, {Axis("LookUp", 0.f)}}},
        FFramesCase{"KeysMappedWithANegativeScale", {{Key(SDL_SCANCODE_LEFT, true)}}, {{Axis("TurnRate", -1.f)}}},
        FFramesCase{"StickPushedForwardMovesForward", {{PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767)}}, {{Axis("MoveForward", 1.f)}}},
        FFramesCase{"StickAtRestInsideTheDeadZone", {{PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -3000)}}, {{}}},
        FFramesCase{"TriggerPastHalfWayPressesItsAction",
                    {{PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 9000)}, {PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000)},
                     {PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0)}},
                    {{}, {Press("Light", true)}, {Press("Light", false)}}},
        FFramesCase{"KeysTheSettingsDoNotMapAreIgnored", {{Key(SDL_SCANCODE_K, true), Button(SDL_BUTTON_MIDDLE, true)}}, {{}}}),
    FCaseName());

TEST(WindowInput, ReleasingEverythingLetsGoOfWhatTheGameHolds)
{
    FWindowInput Input(std::make_shared<FInputSettings>(MakeSettings()));
    Input.HandleEvent(Key(SDL_SCANCODE_W, true));
    Input.HandleEvent(Key(SDL_SCANCODE_LSHIFT, true));
    // W went down first, yet Sprint is expected first: actions are listed before axes.
    EXPECT_EQ(Input.TakeFrameSteps(), (TArray<FNamedInputStep>{Press("Sprint", true), Axis("MoveForward", 1.f)}));
    // No key-up events are sent here. The releases come out of the next TakeFrameSteps, and the
    // call after that must give nothing, or the game would be told twice.
    Input.ReleaseAll();
    EXPECT_EQ(Input.TakeFrameSteps(), (TArray<FNamedInputStep>{Press("Sprint", false), Axis("MoveForward", 0.f)}));
    EXPECT_EQ(Input.TakeFrameSteps(), TArray<FNamedInputStep>{});
}

TEST(WindowKeys, EveryKeyTheEngineKnowsHasAWindowInput)
{
    for (const FName& Key : EKeys::GetAll()) EXPECT_TRUE(FWindowKeys::Find(Key).has_value()) << Key.ToString();
}

struct FKeyCase
{
    const char* Name;
    const char* Key;
    EWindowInputKind Kind;
    // Read according to Kind: a scancode, a mouse button, or a controller axis or button; the
    // mouse motion case has 0.
    int32 Code;
    // Tells apart two names for the same trigger axis: Gamepad_LeftTrigger is read as a press,
    // Gamepad_LeftTriggerAxis as a value.
    bool bAxisAsButton;
};
class WindowKeyTable : public testing::TestWithParam<FKeyCase>
{
};
TEST_P(WindowKeyTable, FindsTheSdlInput)
{
    const std::optional<FWindowKey> Found = FWindowKeys::Find(FName(GetParam().Key));
    ASSERT_TRUE(Found.has_value());
    EXPECT_EQ(Found->Kind, GetParam().Kind);
    EXPECT_EQ(Found->Code, GetParam().Code);
    EXPECT_EQ(Found->bAxisAsButton, GetParam().bAxisAsButton);
    // Keyboard keys are also looked up backwards: the scancode found must lead back to the same
    // name.
    if (Found->Kind == EWindowInputKind::Keyboard) { EXPECT_EQ(FWindowKeys::FromScancode(Found->Code), FName(GetParam().Key)); }
}
// SDL numbers the digit scancodes from 1 to 9 and then 0, so counting up from Zero would give the
// wrong keys.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeyTable,
    testing::Values(FKeyCase{"Letter", "W", EWindowInputKind::Keyboard, SDL_SCANCODE_W, false},
                    FKeyCase{"DigitZeroComesAfterNine", "Zero", EWindowInputKind::Keyboard, SDL_SCANCODE_0, false},
                    FKeyCase{"DigitOne", "One", EWindowInputKind::Keyboard, SDL_SCANCODE_1, false},
                    FKeyCase{"SpaceBar", "SpaceBar", EWindowInputKind::Keyboard, SDL_SCANCODE_SPACE, false},
                    FKeyCase{"Arrow", "Left", EWindowInputKind::Keyboard, SDL_SCANCODE_LEFT, false},
                    FKeyCase{"MouseButton", "RightMouseButton", EWindowInputKind::MouseButton, SDL_BUTTON_RIGHT, false},
                    FKeyCase{"MouseMotion", "MouseY", EWindowInputKind::MouseMotionY, 0, false},
                    FKeyCase{"Stick", "Gamepad_RightX", EWindowInputKind::GamepadAxis, SDL_CONTROLLER_AXIS_RIGHTX, false},
                    FKeyCase{"TriggerAsButton", "Gamepad_LeftTrigger", EWindowInputKind::GamepadAxis, SDL_CONTROLLER_AXIS_TRIGGERLEFT, true},
                    FKeyCase{"TriggerAsAxis", "Gamepad_LeftTriggerAxis", EWindowInputKind::GamepadAxis, SDL_CONTROLLER_AXIS_TRIGGERLEFT, false},
                    FKeyCase{"FaceButton", "Gamepad_FaceButton_Bottom", EWindowInputKind::GamepadButton, SDL_CONTROLLER_BUTTON_A, false}),
    FCaseName());

TEST(WindowKeys, AKeyTheWindowCannotFeedIsRefusedNamingFileAndMapping)
{
    FInputSettings Settings = MakeSettings();
    EXPECT_TRUE(FWindowKeys::CheckMappable(Settings, "Config/Input.json").IsOk());
    // The same settings passed just before, so the refusal can only come from this mapping, the
    // eighth, at index 7.
    Settings.AxisMappings.Add({"Turn", "Keypad_Enter", 1.f});
    const FStatus Checked = FWindowKeys::CheckMappable(Settings, "Config/Input.json");
    ASSERT_FALSE(Checked.IsOk());
    // rfind from position 0 can match only at the very start, so the message must begin with this
    // text; the reason that follows is left open.
    EXPECT_EQ(Checked.GetError().rfind("Config/Input.json: axisMappings[7]: key 'Keypad_Enter': ", 0), 0u) << Checked.GetError();
}
} // namespace
