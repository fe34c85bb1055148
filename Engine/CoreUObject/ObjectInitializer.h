#pragma once
// FObjectInitializer: what the engine hands a constructor about the object being built.
// Constructors of the "default" form find it through FObjectInitializer::Get().
#include "CoreUObject/Object.h"

class FObjectInitializer
{
public:
    FObjectInitializer(UObject* InObject, UClass* InClass, UObject* InOuter, FName InName, uint32 InFlags);
    ~FObjectInitializer();
    FObjectInitializer(const FObjectInitializer&) = delete;
    FObjectInitializer& operator=(const FObjectInitializer&) = delete;

    /// The initializer of the object under construction; fatal when nothing is being built.
    static const FObjectInitializer& Get();

    UObject* GetObj() const { return Object; }
    UClass* GetClass() const { return Class; }
    UObject* GetOuter() const { return Outer; }
    FName GetName() const { return Name; }
    uint32 GetFlags() const { return Flags; }

    /// Creates a named sub-object of Outer (the object under construction).
    template <typename T> T* CreateDefaultSubobject(UObject* InOuter, FName SubobjectName) const
    {
        return InOuter->CreateDefaultSubobject<T>(SubobjectName);
    }

private:
    UObject* Object;
    UClass* Class;
    UObject* Outer;
    FName Name;
    uint32 Flags;
    const FObjectInitializer* Previous;
};
