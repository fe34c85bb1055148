#pragma once
// Constructor-time finders: a constructor looks a content class or object up by path and
// keeps the result, as the engine's finders do. On failure they report
// "CDO Constructor (<class being constructed>): Failed to find <path searched>" and yield none,
// and keep the failure with its cause, so that a session using the class reports it.
//
//     static ConstructorHelpers::FClassFinder<APawn> PawnClass("/Game/FirstPerson/Blueprints/FirstPersonCharacter");
//     if (PawnClass.Succeeded()) DefaultPawnClass = PawnClass.Class;
#include "Assets/LoadProblems.h"
#include "CoreUObject/Field.h"

namespace ConstructorHelpers
{
/// A finder that failed: in the constructor of which class, what it searched for, and the
/// problems that say why, each naming the file at fault (the asset's own problems when it
/// is broken, else the file that is missing or holds something else).
struct FFinderFailure
{
    FString ConstructingClass;
    FString Searched;
    /// The content root the finder looked in.
    FString ContentRoot;
    FLoadProblems Problems;
};

/// Every finder that failed in this process, in order.
const TArray<FFinderFailure>& GetFailures();
/// Adds the problems of the finders that failed in the constructor of Class or of a class it
/// derives from, under the current content root: what a session that uses Class must report.
void AddFailuresOf(const UClass* Class, FLoadProblems& Problems);

/// The class at Path that derives from RequiredBase, or none (reported). A path without a
/// dot gets ".<last segment>_C", naming the class a Blueprint generates. Constructors only.
UClass* FindClassInConstructor(const FString& Path, UClass* RequiredBase);
/// The object at Path of RequiredClass, or none (reported). A path without a dot gets
/// ".<last segment>", naming the asset itself. Constructors only.
UObject* FindObjectInConstructor(const FString& Path, UClass* RequiredClass);

template <typename T> struct FClassFinder
{
    explicit FClassFinder(const FString& Path) : Class(FindClassInConstructor(Path, T::StaticClass())) {}
    bool Succeeded() const { return Class != nullptr; }
    /// The class found (derived from T), or none.
    UClass* Class = nullptr;
};

template <typename T> struct FObjectFinder
{
    explicit FObjectFinder(const FString& Path) : Object(static_cast<T*>(FindObjectInConstructor(Path, T::StaticClass()))) {}
    bool Succeeded() const { return Object != nullptr; }
    /// The object found, or none.
    T* Object = nullptr;
};
} // namespace ConstructorHelpers
