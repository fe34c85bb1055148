// The game module's frame as the engine sees it after start-up: the module, the game name,
// the script package and the ten classes in the module's registration order.
#include "CoreUObject/Field.h"
#include "CoreUObject/ModuleManager.h"
#include "CoreUObject/Registration.h"
#include "DuskwardModule.h"

#include <gtest/gtest.h>

namespace
{
// The two queue tests compare this list element by element, so a class that moves in the
// registration order must move here too. The names keep their prefix letter. A class added to the
// module but not listed here is filtered out by ModuleEntries and goes unnoticed in the queue
// tests; the count check in the last test catches it.
const TArray<FString> ModuleClassOrder = {
    "ADuskwardCharacter", "ADuskwardGameMode", "ADuskwardHUD", "ADuskwardProjectile", "AMyActorTest",
    "ANavPoint", "APathPlanner", "APostProcessingManager", "AThirdPersonCharacter", "AMonster",
};

// Keeps the order and the repeats of the queue, so a class queued twice or out of turn still fails
// the comparison. Names outside ModuleClassOrder are dropped, which leaves room in the queue for
// classes of other modules.
TArray<FString> ModuleEntries(const TArray<FString>& Deferred)
{
    TArray<FString> Module;
    for (const FString& Name : Deferred)
        if (ModuleClassOrder.Contains(Name)) Module.Add(Name);
    return Module;
}

TEST(ModuleFrame, GameModuleIsRegisteredAndLoadedUnderItsName)
{
    EXPECT_EQ(GetGameName(), "Duskward");
    FModuleManager& Manager = FModuleManager::Get();
    EXPECT_TRUE(Manager.StaticallyLinkedModuleInitializers.Contains("Duskward"));
    IModuleInterface* Module = Manager.GetModule("Duskward");
    ASSERT_NE(Module, nullptr) << "engine start-up loads the module named by the game name";
    EXPECT_TRUE(Module->IsGameModule());
    EXPECT_TRUE(Module->SupportsDynamicReloading());
    EXPECT_TRUE(Module->SupportsAutomaticShutdown());
}

TEST(ModuleFrame, ScriptPackageIsCompiledInWithItsIdentity)
{
    UPackage* Package = FindPackage("/Script/Duskward");
    ASSERT_NE(Package, nullptr);
    EXPECT_EQ(RegisterPackage_Duskward(), Package);
    EXPECT_EQ(RegisterPackage_Duskward(), Package) << "later calls return the cached package";
    EXPECT_TRUE(Package->GetPackageFlags() & PKG_CompiledIn);
    EXPECT_EQ(Package->GetGuid(), DuskwardPackageGuid);
}

TEST(ModuleFrame, ClassesAreQueuedInTheModuleOrder)
{
    EXPECT_EQ(ModuleEntries(GetDeferredClassNames()), ModuleClassOrder);
    EXPECT_EQ(ModuleEntries(GetDeferredRegistrationNames()), ModuleClassOrder);
}

TEST(ModuleFrame, EveryClassIsConstructedWithADefaultObjectOutsideAnyWorld)
{
    const UPackage* Package = FindPackage("/Script/Duskward");
    ASSERT_NE(Package, nullptr);
    // An equal count and the membership check in the loop together catch a missing or an extra
    // class; the order is not compared here.
    ASSERT_EQ(Package->GetClasses().Num(), ModuleClassOrder.Num());
    for (UClass* Class : Package->GetClasses())
    {
        SCOPED_TRACE(Class->GetName());
        EXPECT_TRUE(ModuleClassOrder.Contains(Class->GetCppName().ToString()));
        // For example "ADuskwardHUD" is reflected as "DuskwardHUD".
        EXPECT_EQ(Class->GetName(), Class->GetCppName().ToString().substr(1)) << "reflected name drops the prefix letter";
        EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_Constructed | CLASS_Intrinsic));
        EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_Native));
        EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_HasInstancedReference));
        EXPECT_EQ(Class->GetWithinClass(), UObject::StaticClass());
        // With false the default object is not created on demand, so a null here means start-up
        // did not build it.
        UObject* Default = Class->GetDefaultObject(false);
        ASSERT_NE(Default, nullptr);
        EXPECT_EQ(Default->GetWorld(), nullptr);
    }
}
} // namespace
