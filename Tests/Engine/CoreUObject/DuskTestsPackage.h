#pragma once
// "/Script/DuskTests": the package of the engine tests' own reflected classes, and the
// macro that registers a class in it.
#include "CoreUObject/Field.h"
#include "CoreUObject/ClassReflection.h"

/// The package's registration function: creates it on the first call.
inline UPackage* RegisterPackage_DuskTests()
{
    static UPackage* Package = CreatePackage("/Script/DuskTests");
    return Package;
}

inline constexpr FScriptPackage DuskTestsPackage{"/Script/DuskTests", &RegisterPackage_DuskTests};

/// A native class of "/Script/DuskTests" with the parent's configuration name; the trailing
/// statements describe its reflected members through Desc.
#define IMPLEMENT_DUSK_TEST_CLASS(TClass, ReflectedName, Form, NativesHook, ...)                        \
    IMPLEMENT_REGISTERED_CLASS(TClass, "/Script/DuskTests", &RegisterPackage_DuskTests, ReflectedName, nullptr, Form, NativesHook, \
                               CLASS_Native, __VA_ARGS__)
