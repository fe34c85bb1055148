// Axis values: FPlayerInput groups the settings' axis mappings by axis and remembers where each
// key's value is held. Checked against the plain sum over every mapping in the settings' order
// (bit for bit), while keys are given values in a random order, some of them only after the
// axis was first read, and after the settings are replaced.
#include "Runtime/GameFramework/PlayerInput.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <map>
#include <random>

namespace
{
/// Two axes sharing no key, a third sharing one with the first, and an axis mapped twice to
/// the same key, interleaved as a settings file may list them.
std::shared_ptr<const FInputSettings> MakeSettings(float SScale)
{
    auto Settings = std::make_shared<FInputSettings>();
    Settings->AxisMappings = {{"MoveForward", "W", 1.f},  {"Turn", "MouseX", 1.f},       {"MoveForward", "S", SScale},
                              {"Strafe", "S", 0.5f},      {"MoveForward", "Gamepad_LeftY", 1.f}, {"Twice", "D", 1.f},
                              {"Twice", "D", -0.25f},     {"Turn", "Gamepad_RightX", 3.f}};
    return Settings;
}

/// The sum over every mapping of the axis, in the settings' order, of value times scale.
float ReferenceAxisValue(const FInputSettings& Settings, const std::map<FName, float>& Values, FName Axis)
{
    float Value = 0.f;
    for (const FInputAxisKeyMapping& Mapping : Settings.AxisMappings)
    {
        const auto Found = Values.find(Mapping.Key);
        if (Mapping.AxisName == Axis) Value += (Found == Values.end() ? 0.f : Found->second) * Mapping.Scale;
    }
    return Value;
}

TEST(AxisValue, AgreesBitForBitWithTheSumOverEveryMapping)
{
    const FName Axes[] = {"MoveForward", "Turn", "Strafe", "Twice", "Unmapped"};
    const FName Keys[] = {"W", "S", "MouseX", "Gamepad_LeftY", "D", "Gamepad_RightX", "Q"};
    std::mt19937 Random(13);
    std::uniform_int_distribution<int> PickKey(0, std::size(Keys) - 1);
    std::uniform_real_distribution<float> PickValue(-1.f, 1.f);

    int32 ReadsBeforeAKeyHadAValue = 0;
    int32 ReadsAfterTheSettingsChanged = 0;
    for (int32 Round = 0; Round < 40; ++Round)
    {
        FPlayerInput Input;
        std::shared_ptr<const FInputSettings> Settings = MakeSettings(-1.f);
        Input.SetSettings(Settings);
        std::map<FName, float> Values;
        for (int32 Step = 0; Step < 60; ++Step)
        {
            if (Step == 30)
            {
                // New settings: the table made from the old ones must not be used.
                Settings = MakeSettings(-2.f);
                Input.SetSettings(Settings);
            }
            if (Random() % 3 == 0)
            {
                const FName Key = Keys[PickKey(Random)];
                // Zero (and minus zero) values too: they decide the sign of a zero sum.
                const float Value = Random() % 4 == 0 ? (Random() % 2 ? 0.f : -0.f) : PickValue(Random);
                Input.InputAxis(Key, Value);
                Values[Key] = Value;
            }
            for (const FName Axis : Axes)
            {
                const float Expected = ReferenceAxisValue(*Settings, Values, Axis);
                EXPECT_EQ(std::bit_cast<uint32>(Input.GetAxisValue(Axis)), std::bit_cast<uint32>(Expected))
                    << Axis.ToString() << " at round " << Round << ", step " << Step;
            }
            if (Values.size() < std::size(Keys)) ++ReadsBeforeAKeyHadAValue;
            if (Step >= 30) ++ReadsAfterTheSettingsChanged;
        }
    }
    EXPECT_GT(ReadsBeforeAKeyHadAValue, 100) << "axes were read while some keys had no value yet";
    EXPECT_GT(ReadsAfterTheSettingsChanged, 100);
}

// Axis sums are remembered until a key is given a value: reads in any order, repeated or
// not, after presses, releases, scripted values and values given again must all agree with
// the sum over every mapping (an infinite scale on a key with no value included: 0 x inf).
TEST(AxisValue, RememberedSumsFollowEveryChangeWhateverTheOrderOfReads)
{
    auto Settings = std::make_shared<FInputSettings>(*MakeSettings(-1.f));
    Settings->AxisMappings.Add({"Wild", "Q", std::numeric_limits<float>::infinity()});
    const FName Axes[] = {"MoveForward", "Turn", "Strafe", "Twice", "Wild", "Unmapped"};
    const FName Keys[] = {"W", "S", "MouseX", "Gamepad_LeftY", "D", "Gamepad_RightX"};
    std::mt19937 Random(29);
    int32 ReadsAfterAChange = 0, ReadsWithoutOne = 0;
    for (int32 Round = 0; Round < 20; ++Round)
    {
        FPlayerInput Input;
        Input.SetSettings(Settings);
        std::map<FName, float> Values;
        std::map<FName, bool> ChangedSinceRead;
        for (int32 Step = 0; Step < 80; ++Step)
        {
            const FName Key = Keys[Random() % std::size(Keys)];
            switch (Random() % 5)
            {
            case 0: Input.InputKey(Key, IE_Pressed); break;
            case 1: Input.InputKey(Key, IE_Released); break;
            case 2: Input.InputAxis(Key, float(int(Random() % 9) - 4) * 0.25f); break;
            case 3: Input.InputAxis(Key, Input.GetKeyValue(Key)); break; // the same value again
            default: break;                                               // no change
            }
            for (const FName Each : Keys)
            {
                if (Values.contains(Each) && Values[Each] != Input.GetKeyValue(Each))
                    for (const FName Axis : Axes) ChangedSinceRead[Axis] = true;
                Values[Each] = Input.GetKeyValue(Each);
            }
            // "Q" never has a value: its infinite scale makes "Wild" not a number.
            for (int32 Read = int32(Random() % 8); Read > 0; --Read)
            {
                const FName Axis = Axes[Random() % std::size(Axes)];
                ++(ChangedSinceRead[Axis] ? ReadsAfterAChange : ReadsWithoutOne);
                ChangedSinceRead[Axis] = false;
                const float Expected = ReferenceAxisValue(*Settings, Values, Axis);
                EXPECT_EQ(std::bit_cast<uint32>(Input.GetAxisValue(Axis)), std::bit_cast<uint32>(Expected))
                    << Axis.ToString() << " at round " << Round << ", step " << Step;
            }
        }
    }
    EXPECT_GT(ReadsAfterAChange, 100) << "remembered sums were made again";
    EXPECT_GT(ReadsWithoutOne, 100) << "remembered sums were reused";
}

TEST(AxisValue, ScriptedAxisValuesReadBackThroughTheTable)
{
    FPlayerInput Input;
    Input.SetSettings(MakeSettings(-1.f));
    EXPECT_EQ(Input.GetAxisValue("MoveForward"), 0.f) << "read before any key has a value";
    ASSERT_TRUE(Input.SetAxisValue("MoveForward", 0.5f));
    EXPECT_EQ(Input.GetAxisValue("MoveForward"), 0.5f);
    Input.InputAxis("S", 0.25f);
    EXPECT_EQ(Input.GetAxisValue("MoveForward"), 0.25f) << "a key given its first value after the axis was read";
    EXPECT_EQ(Input.GetAxisValue("Strafe"), 0.125f);
}
} // namespace
