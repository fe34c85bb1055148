#pragma once
// The game module's frame: its package and the helpers every class's reflection uses.
#include "CoreUObject/ClassReflection.h"

/// Registration function of the script package "/Script/Duskward": on the first call it
/// finds the package the engine created for the module's classes, marks it as compiled
/// into the executable and gives it its identity; later calls return the same package.
UPackage* RegisterPackage_Duskward();

/// The package's fixed identity value.
inline constexpr FGuid DuskwardPackageGuid{0x6475736bu, 0x77617264u, 0x2f536372u, 0x69707400u};

/// The package the game's classes name in IMPLEMENT_REFLECTED_CLASS.
inline constexpr FScriptPackage DuskwardPackage{"/Script/Duskward", &RegisterPackage_Duskward};

/// Flag words of the class table, as the game's classes use them.
inline constexpr uint32 DuskwardExportedClassFlags = CLASS_Native | CLASS_HasInstancedReference | CLASS_RequiredAPI;
inline constexpr uint32 DuskwardUnexportedClassFlags = CLASS_Native | CLASS_HasInstancedReference;
/// Flags of the functions the content calls.
inline constexpr uint32 ContentCallableFunctionFlags = FUNC_Final | FUNC_Native | FUNC_Public | FUNC_BlueprintCallable;
