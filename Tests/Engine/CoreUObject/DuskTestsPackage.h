#pragma once
// "/Script/DuskTests": the package of the engine tests' own reflected classes.
#include "CoreUObject/Field.h"
#include "CoreUObject/ClassReflection.h"

/// The package's registration function: creates it on the first call.
inline UPackage* RegisterPackage_DuskTests()
{
    static UPackage* Package = CreatePackage("/Script/DuskTests");
    return Package;
}

inline constexpr FScriptPackage DuskTestsPackage{"/Script/DuskTests", &RegisterPackage_DuskTests};
