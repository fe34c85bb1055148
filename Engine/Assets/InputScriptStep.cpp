// The "input" script step: the headless stand-in for a player at the keyboard. It names an
// action or an axis of the project's input settings and presses the key mapped to it, as a
// window would:
//     { "at": 1.0, "input": "Sprint", "pressed": true }     an action; false releases it
//     { "at": 1.0, "input": "MoveForward", "axis": 1.0 }     held until changed
// The first player's controller takes the key at once; its bindings see it at its next
// update, in the same frame.
#include "Assets/InputSettingsReader.h"
#include "Assets/ScriptStep.h"
#include "Core/NameSuggestion.h"
#include "Runtime/GameFramework/PlayerController.h"
#include "Runtime/World.h"
#include "Runtime/WorldLimits.h"

#include <cmath>

#include <memory>

namespace
{
class FInputStep : public FScriptStep
{
public:
    FName Name;
    bool bAxis = false;
    bool bPressed = false;
    float AxisValue = 0.f;

    FStatus Apply(FScriptRunContext& Context, FJson& Event) const override
    {
        auto* Controller = Cast<APlayerController>(Context.GetWorld().GetPlayerController(0));
        if (!Controller) return FError{"there is no player controller to take the input"};
        FPlayerInput& Input = Controller->GetPlayerInput();
        FStatus Status = bAxis ? Input.SetAxisValue(Name, AxisValue) : Input.SetActionPressed(Name, bPressed);
        if (!Status) return Status;
        Event["input"] = Name.ToString();
        if (bAxis) Event["axis"] = FContentJson::Float(AxisValue);
        else Event["pressed"] = bPressed;
        return {};
    }
};

// Why Name is no axis (or, for an action step, no action): the other kind when it is one
// ("Jump" held as an axis), else the nearest name of the kind asked for.
FString WhyNoInput(const FInputSettings& Settings, const FString& Name, bool bAxis)
{
    const FName Given(Name);
    if (bAxis && Settings.HasAction(Given)) return "\"" + Name + "\" is an action, not an axis: press it with \"pressed\" instead of \"axis\"";
    if (!bAxis && Settings.HasAxis(Given)) return "\"" + Name + "\" is an axis, not an action: hold it with \"axis\" instead of \"pressed\"";
    TArray<FString> Known;
    if (bAxis)
        for (const FInputAxisKeyMapping& Mapping : Settings.AxisMappings) Known.AddUnique(Mapping.AxisName.ToString());
    else
        for (const FInputActionKeyMapping& Mapping : Settings.ActionMappings) Known.AddUnique(Mapping.ActionName.ToString());
    return "no key is mapped to the " + FString(bAxis ? "axis" : "action") + " \"" + Name + "\"" + FNameSuggestion::DidYouMean(Name, Known);
}

std::unique_ptr<FScriptStep> ParseInput(const FScriptStepSource& Source)
{
    Source.CheckKeys({"input", "pressed", "axis"});
    const std::optional<FString> Name = Source.ReadString("input");
    const bool bHasPressed = Source.Json.contains("pressed");
    const bool bHasAxis = Source.Json.contains("axis");
    if (bHasPressed == bHasAxis) Source.Error("input", "needs exactly one of \"pressed\" (an action) and \"axis\" (an axis)");
    if (bHasPressed && !Source.Json["pressed"].is_boolean())
        Source.Error("pressed", "expected true or false, got " + FContentJson::DescribeKind(Source.Json["pressed"]));
    std::optional<float> Axis;
    if (bHasAxis)
    {
        const FJson& Value = Source.Json["axis"];
        TResult<float> Read = FContentJson::ReadFloat(Value);
        if (!Value.is_number()) Source.Error("axis", "expected a finite number, got " + FContentJson::DescribeKind(Value));
        else if (!Read) Source.Error("axis", Read.GetError());
        else if (std::fabs(*Read) > FWorldLimits::MaxInputMagnitude)
        {
            const FString Limit = std::to_string(int64(FWorldLimits::MaxInputMagnitude));
            Source.Error("axis", "must be from -" + Limit + " to " + Limit);
        }
        else Axis = *Read;
    }
    const bool bAxisNumber = Axis.has_value();
    const TResult<UClass*> Player = Source.Names.Find(FScriptNames::PlayerName);
    if (!Player) Source.Error("input", Player.GetError());
    if (!Name || bHasPressed == bHasAxis || (bHasPressed && !Source.Json["pressed"].is_boolean()) || (bHasAxis && !bAxisNumber)) return nullptr;

    // Broken input settings are the settings file's problems, reported once at their places
    // however many steps feed input.
    const std::shared_ptr<const FInputSettings> Settings = FInputSettingsReader::GetCheckedProjectSettings(Source.Problems);
    if (!Settings) return nullptr;
    auto Step = std::make_unique<FInputStep>();
    Step->Name = FName(*Name);
    Step->bAxis = bHasAxis;
    if (bHasAxis)
    {
        if (!Settings->HasAxis(Step->Name)) return Source.Error("input", WhyNoInput(*Settings, *Name, true)), nullptr;
        Step->AxisValue = *Axis;
    }
    else
    {
        if (!Settings->HasAction(Step->Name)) return Source.Error("input", WhyNoInput(*Settings, *Name, false)), nullptr;
        Step->bPressed = Source.Json["pressed"].get<bool>();
    }
    // No player class (its game mode was refused, and said so): nothing to feed.
    if (!Player || !*Player) return nullptr;
    return Step;
}

const FScriptStepKindRegistrant RegisterInput("input", &ParseInput);
} // namespace
