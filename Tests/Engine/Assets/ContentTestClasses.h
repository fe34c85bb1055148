#pragma once
// Reflected classes the content tests place, script and derive Blueprints from, in the
// package "/Script/ContentTests". They cover each property kind and each editor and
// Blueprint access rule the loaders enforce.
#include "Runtime/Actor.h"

class AStaticBox;

class AContentTestActor : public AActor
{
    DECLARE_CLASS(AContentTestActor, AActor)
public:
    AContentTestActor();

    int32 Count;          ///< editable anywhere, Blueprint read/write
    float Speed;          ///< editable anywhere, Blueprint read/write
    bool bAwake;          ///< editable anywhere, Blueprint read/write
    float DefaultsOnly;   ///< editable on defaults only
    float InstanceOnly;   ///< editable on instances only
    float Shown;          ///< visible only, Blueprint read-only
    float Scripted;       ///< Blueprint read/write, not editable
    float Internal;       ///< no access at all
    AActor* Friend;       ///< editable anywhere
    AStaticBox* Wall;     ///< editable anywhere, static boxes only
    TArray<AActor*> Friends; ///< editable anywhere
    FVector Offset;       ///< editable anywhere, Blueprint read/write

    /// Times "Poke" ran.
    int32 Pokes = 0;
    /// The properties PostPropertyChange was told of, in order.
    TArray<FName> ChangedProperties;
    /// Times the root component was placed or moved.
    int32 RootMoves = 0;

    /// "Poke"(times, strength) -> times x strength: Blueprint callable; adds times to Count.
    float Poke(int32 Times, float Strength);
    /// "Follow"(target): Blueprint callable; makes target the Friend.
    void Follow(AActor* Target) { Friend = Target; }
    /// "Secretly"(): callable natively only; counts as a poke.
    void Secretly() { ++Pokes; }
    void GetDebugDescription(FDebugDescription& Out) const override;
    bool GetDebugState(FDebugValue& OutState) const override { return FindStateInDescription(OutState); }
    bool ReportsDebugState() const override { return true; }
    void PostPropertyChange(const UProperty& Property) override;
    void OnRootComponentMoved() override { ++RootMoves; }
};

/// Runs the constructor-time finders on the paths below whenever one is set.
class AFinderTestActor : public AActor
{
    DECLARE_CLASS(AFinderTestActor, AActor)
public:
    AFinderTestActor();

    static FString ClassPath;
    static FString TexturePath;
    UClass* FoundClass = nullptr;
    UObject* FoundTexture = nullptr;
    bool bClassFinderSucceeded = false;
};
