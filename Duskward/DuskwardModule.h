#pragma once
// The game module's frame: its package and the helpers every class's reflection uses.
#include "CoreUObject/Registration.h"

/// Registration function of the script package "/Script/Duskward": on the first call it
/// finds the package the engine created for the module's classes, marks it as compiled
/// into the executable and gives it its identity; later calls return the same package.
UPackage* RegisterPackage_Duskward();

/// The package's fixed identity value.
inline constexpr FGuid DuskwardPackageGuid{0x6475736bu, 0x77617264u, 0x2f536372u, 0x69707400u};

/// Defines the class registrant (StaticClass) of a game class in "/Script/Duskward".
#define IMPLEMENT_DUSKWARD_CLASS(TClass, ReflectedName, CreationFlags, Config, Form, NativesHook)     \
    IMPLEMENT_CLASS(TClass, "/Script/Duskward", ReflectedName, CLASS_Intrinsic | (CreationFlags), Config, Form, NativesHook)

/// Defines the registration function of a game class. The trailing statements fill Desc:
/// class flags, reflected functions, then properties in declaration order.
#define IMPLEMENT_DUSKWARD_REGISTRATION(TClass, ...)                                                  \
    UClass* TClass::StaticRegisterClass()                                                              \
    {                                                                                                  \
        static UClass* Cached = nullptr;                                                               \
        return RunClassRegistration(Cached, &TClass::Super::StaticRegisterClass, &RegisterPackage_Duskward, \
                                    &TClass::StaticClass, [](FClassRegistrationDesc& Desc) { __VA_ARGS__ }); \
    }

/// Flag words of the class table, as the game's classes use them.
inline constexpr uint32 DuskwardExportedClassFlags = CLASS_Native | CLASS_HasInstancedReference | CLASS_RequiredAPI;
inline constexpr uint32 DuskwardUnexportedClassFlags = CLASS_Native | CLASS_HasInstancedReference;
