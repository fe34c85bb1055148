/*
 * Turns the data stored on a generated class into the state of each new object.
 * PostConstructInstance collects the Blueprint classes among the object's class and its ancestors,
 * applies their defaults and, for an actor that is not a template, adds their content graphs.
 * Defaults and graph names must therefore be set before the first instance is made.
 */
#include "Assets/Blueprint.h"
#include "CoreUObject/ClassReflection.h"
#include "Assets/ContentGraphRegistry.h"
#include "Runtime/Actor.h"

IMPLEMENT_REFLECTED_CLASS(UBlueprint, EnginePackage)
{
    Desc.ConfigName = "Engine";
    Desc.ClassFlags = CLASS_Native;
}

UBlueprint::UBlueprint() : UBlueprint(FObjectInitializer::Get()) {}
UBlueprint::UBlueprint(const FObjectInitializer& ObjectInitializer) : UObject(ObjectInitializer) {}

UBlueprintGeneratedClass::UBlueprintGeneratedClass(const FClassCreationParams& Params, UClass* Parent, FString InSourceFile)
    : UClass(Params), SourceFile(std::move(InSourceFile))
{
    LinkToParent(Parent, UObject::StaticClass());
}

void UBlueprintGeneratedClass::PostConstructInstance(UObject* Object) const
{
    TArray<const UBlueprintGeneratedClass*> Chain;
    // Inserting at the front puts the oldest ancestor first, so a child's defaults are written
    // last and win.
    for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
        if (const auto* Generated = dynamic_cast<const UBlueprintGeneratedClass*>(Class)) Chain.Insert(Generated, 0);

    for (const UBlueprintGeneratedClass* Class : Chain)
    {
        // Defaults were checked and their asset references resolved when the asset loaded.
        const FStatus Status = ApplyPropertyAssignments(Class->Defaults, Object, {});
        check(Status.IsOk());
    }

    auto* Actor = Cast<AActor>(Object);
    if (!Actor || Actor->IsTemplate()) return;
    TArray<FName> Attached;
    for (const UBlueprintGeneratedClass* Class : Chain)
    {
        for (const FName& Name : Class->GraphNames)
        {
            if (Attached.Contains(Name)) continue;
            Attached.Add(Name);
            // The factory runs once per actor and name; a name without one is skipped.
            if (const FContentGraphFactory* Factory = FContentGraphRegistry::Find(Name)) Actor->AddGraph((*Factory)());
        }
    }
}

static const TClassQueue<UBlueprint> QueuedClasses;
