// Module table and module loading: entries by name, replaced when registered again; the two
// messages when a module cannot be created.
#include "CoreUObject/ModuleManager.h"

#include <gtest/gtest.h>

namespace
{
// Checks how the shared FModuleManager turns a name into a module, a null pointer or a logged
// message. Registering stores a creation callback, and the first LoadModule runs it, starts the
// module and keeps the result for later loads. This module counts its start-ups in a static, so a
// test can read the count without the object but has to zero it first.
class FCountingModule : public FDefaultModuleImpl
{
public:
    void StartupModule() override { ++Startups; }
    static inline int32 Startups = 0;
};

TEST(ModuleManager, RegisteringANameAgainReplacesTheEntry)
{
    FModuleManager& Manager = FModuleManager::Get();
    // The manager is shared and may already hold entries, so the table size is compared with this
    // starting value.
    const int32 Before = Manager.StaticallyLinkedModuleInitializers.Num();
    int32 FirstCalls = 0, SecondCalls = 0;
    Manager.RegisterStaticallyLinkedModule("ReplacedModule", [&] { ++FirstCalls; return new FCountingModule; });
    Manager.RegisterStaticallyLinkedModule("ReplacedModule", [&] { ++SecondCalls; return new FCountingModule; });
    EXPECT_EQ(Manager.StaticallyLinkedModuleInitializers.Num(), Before + 1);

    FCountingModule::Startups = 0;
    IModuleInterface* Module = Manager.LoadModule("ReplacedModule");
    ASSERT_NE(Module, nullptr);
    // The replaced callback is dropped without having been run.
    EXPECT_EQ(FirstCalls, 0);
    EXPECT_EQ(SecondCalls, 1);
    EXPECT_EQ(FCountingModule::Startups, 1);
    EXPECT_EQ(Manager.LoadModule("ReplacedModule"), Module) << "a loaded module is created once";
    EXPECT_EQ(SecondCalls, 1);
}

TEST(ModuleManager, ReportsAModuleWithoutInitialiser)
{
    FLogCapture Log;
    EXPECT_EQ(FModuleManager::Get().LoadModule("NoSuchModule"), nullptr);
    EXPECT_EQ(Log.Count("ModuleManager: Module 'NoSuchModule' not found - its StaticallyLinkedModuleInitializers function is null."), 1);
}

TEST(ModuleManager, ReportsACreationCallbackThatReturnsNone)
{
    // The entry exists, so the lookup succeeds and the failure comes from the callback's null
    // result, which has its own message.
    FModuleManager::Get().RegisterStaticallyLinkedModule("FailingModule", [] { return static_cast<IModuleInterface*>(nullptr); });
    FLogCapture Log;
    EXPECT_EQ(FModuleManager::Get().LoadModule("FailingModule"), nullptr);
    EXPECT_EQ(Log.Count("ModuleManager: Unable to load module 'FailingModule' because InitializeModule function failed (returned NULL pointer.)"), 1);
}

TEST(ModuleManager, DefaultModulesAreNotGameModules)
{
    FDefaultModuleImpl Plain;
    FDefaultGameModuleImpl Game;
    EXPECT_FALSE(Plain.IsGameModule());
    EXPECT_TRUE(Game.IsGameModule());
    EXPECT_TRUE(Game.SupportsDynamicReloading());
    EXPECT_TRUE(Game.SupportsAutomaticShutdown());
}
} // namespace
