/*
 * Implements the probe pawn and the step that readies a started player for input tests. Starting
 * the player possesses the pawn, which binds handlers by action and axis name; StartPlayer then
 * gives the controller the parsed key mappings. A key reaches a handler when its mapping and a
 * binding share a name, so the strings in both places must agree.
 */
#include "Engine/GameFramework/GameFrameworkTestActors.h"
#include "Assets/InputSettingsReader.h"
#include "Runtime/GameFramework/InputComponent.h"
#include "CoreUObject/ClassReflection.h"
#include "CoreUObject/ObjectInitializer.h"

#include <gtest/gtest.h>

constexpr FScriptPackage EngineTestsPackage{"/Script/EngineTests", nullptr};
IMPLEMENT_REFLECTED_CLASS(AInputProbeCharacter, EngineTestsPackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
}

void AInputProbeCharacter::SetupPlayerInputComponent(UInputComponent* InInputComponent)
{
    ++SetupCalls;
    InInputComponent->BindAction("Fire", IE_Pressed, this, &AInputProbeCharacter::OnFirePressed);
    InInputComponent->BindAction("Fire", IE_Released, this, &AInputProbeCharacter::OnFireReleased);
    InInputComponent->BindAxis("MoveForward", this, &AInputProbeCharacter::OnMoveForward);
    // Bound to the pawn's own yaw input instead of a recorder, so tests see turning in the
    // controller's rotation.
    InInputComponent->BindAxis("Turn", this, &APawn::AddControllerYawInput);
}

void AInputProbeCharacter::OnFirePressed()
{
    Actions.Add("Fire pressed");
    if (bUnpossessOnFire && GetController()) GetController()->UnPossess();
}

FInputSettings MakeTestInputSettings()
{
    TResult<FInputSettings> Settings = FInputSettingsReader::Parse(R"({
        "actionMappings": [ {"action": "Fire", "key": "F"}, {"action": "Fire", "key": "LeftMouseButton"}, {"action": "Light", "key": "L"} ],
        "axisMappings": [ {"axis": "MoveForward", "key": "W"}, {"axis": "MoveForward", "key": "S", "scale": -1},
                          {"axis": "MoveForward", "key": "Gamepad_LeftY"}, {"axis": "Turn", "key": "MouseX"} ]
    })", "TestInput.json");
    check(Settings);
    return *Settings;
}

APawn* FGameFrameworkTestWorld::StartPlayer(UClass* PawnClass)
{
    AActor* Pawn = FGameModeTestWorld::StartPlayer(PawnClass);
    if (!Pawn) return nullptr;
    // A failed start has already returned, so a controller is touched only once a pawn exists.
    GetController()->GetPlayerInput().SetSettings(std::make_shared<const FInputSettings>(MakeTestInputSettings()));
    return Cast<APawn>(Pawn);
}

static const TClassQueue<AInputProbeCharacter> QueuedTestClasses;
