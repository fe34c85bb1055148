#pragma once
// Modules: a game module registers a creation callback under its name during static
// initialisation; the engine loads it by name at start-up and starts it.
#include "Core/CoreMinimal.h"

#include <functional>
#include <memory>

/// A loaded module. The virtual operations are the engine's module life cycle.
class IModuleInterface
{
public:
    virtual ~IModuleInterface() = default;
    virtual void StartupModule() {}
    virtual void PreUnloadCallback() {}
    virtual void PostLoadCallback() {}
    virtual void ShutdownModule() {}
    virtual bool SupportsDynamicReloading() { return true; }
    virtual bool SupportsAutomaticShutdown() { return true; }
    virtual bool IsGameModule() const { return false; }
};

/// The engine's module object for modules with nothing of their own to do.
class FDefaultModuleImpl : public IModuleInterface
{
};

/// The same for game modules; it differs only in answering that it is a game module.
class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
    bool IsGameModule() const override { return true; }
};

/// Creates a module object; returns none only when allocation fails.
using FInitializeStaticallyLinkedModule = std::function<IModuleInterface*()>;

class FModuleManager
{
public:
    static FModuleManager& Get();

    /// Name of a module to its creation callback. Registering a name again replaces the entry.
    TMap<FName, FInitializeStaticallyLinkedModule> StaticallyLinkedModuleInitializers;

    void RegisterStaticallyLinkedModule(FName ModuleName, FInitializeStaticallyLinkedModule InitializerDelegate);

    /// Creates and starts the named module, or returns it when already loaded. Reports and
    /// returns none when no initialiser is registered or the callback returned none.
    IModuleInterface* LoadModule(FName ModuleName);
    IModuleInterface* GetModule(FName ModuleName) const;
    bool IsModuleLoaded(FName ModuleName) const { return GetModule(ModuleName) != nullptr; }
    /// Shuts every loaded module down, in reverse order of loading.
    void UnloadModules();

private:
    TArray<TPair<FName, std::unique_ptr<IModuleInterface>>> LoadedModules;
};

/// The module's registrant: a static whose construction registers the creation callback.
template <typename TModule> class FStaticallyLinkedModuleRegistrant
{
public:
    explicit FStaticallyLinkedModuleRegistrant(const char* InModuleName)
    {
        FInitializeStaticallyLinkedModule Delegate = [this]() { return InitializeModule(); };
        FModuleManager::Get().RegisterStaticallyLinkedModule(FName(InModuleName), std::move(Delegate));
    }
    IModuleInterface* InitializeModule() { return new (std::nothrow) TModule(); }
};

/// The game's name, which the launcher reads; a game module supplies it (see below).
extern wchar_t GInternalGameName[64];
/// GInternalGameName in narrow text.
FString GetGameName();

/// Registers the primary game module and the built-in game name.
#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName)                          \
    wchar_t GInternalGameName[64] = L##GameName;                                                      \
    static FStaticallyLinkedModuleRegistrant<ModuleImplClass> ModuleRegistrant##ModuleName(#ModuleName);
