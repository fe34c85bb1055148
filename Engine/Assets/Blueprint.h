#pragma once
// Blueprint assets: UBlueprint is the asset "/Game/X/Y" read from X/Y.json; the class it
// generates, UBlueprintGeneratedClass "Y_C" at "/Game/X/Y.Y_C", derives from the asset's
// parent class, adds the asset's variables as reflected properties, applies its defaults to
// every instance and attaches its content graphs to every actor of the class.
#include "Assets/PropertyJson.h"
#include "CoreUObject/Registration.h"

class UBlueprintGeneratedClass;

class UBlueprint : public UObject
{
    DECLARE_CLASS(UBlueprint, UObject)
public:
    UBlueprint();
    explicit UBlueprint(const FObjectInitializer& ObjectInitializer);

    /// The class named by the asset's "parent" (native or another Blueprint's).
    UClass* ParentClass = nullptr;
    UBlueprintGeneratedClass* GeneratedClass = nullptr;
};

class UBlueprintGeneratedClass : public UClass
{
public:
    /// Params carry the parent's construction callback; the class is linked to Parent here.
    UBlueprintGeneratedClass(const FClassCreationParams& Params, UClass* Parent, FString InSourceFile);

    /// The asset file the class was generated from.
    const FString& GetSourceFile() const { return SourceFile; }

    /// Adds a Blueprint variable as a reflected property of this class (before linking).
    void AddVariable(UProperty* Variable) { AddCppProperty(Variable); }
    /// Values each new instance (and the default object) receives after its native
    /// constructor: the variables' initial values, then the asset's defaults.
    void SetDefaults(TArray<FPropertyAssignment> InDefaults) { Defaults = std::move(InDefaults); }
    const TArray<FPropertyAssignment>& GetDefaults() const { return Defaults; }
    /// Content graphs attached to every actor of the class that is not a class default.
    void SetGraphNames(TArray<FName> Names) { GraphNames = std::move(Names); }
    const TArray<FName>& GetGraphNames() const { return GraphNames; }

    /// Applies the defaults of the Blueprint ancestors first, then this class's own, and
    /// attaches the graphs of the whole chain (each name once) to actors in a world.
    void PostConstructInstance(UObject* Object) const override;

private:
    FString SourceFile;
    TArray<FPropertyAssignment> Defaults;
    TArray<FName> GraphNames;
};
