/*
 * Keeps the creation callbacks of statically linked modules apart from the modules made with them.
 * Registration only stores a callback; LoadModule later runs it, takes ownership of the result and
 * starts it, and UnloadModules stops and frees what was loaded. A name therefore has to be
 * registered before it can be loaded.
 */
#include "CoreUObject/ModuleManager.h"

// Programs without a game module (engine tests) see an empty game name; the module's
// strong definition replaces this one at link time.
__attribute__((weak)) wchar_t GInternalGameName[64] = L"";

FString GetGameName()
{
    FString Name;
    for (const wchar_t* C = GInternalGameName; *C && C < GInternalGameName + 64; ++C)
        Name.push_back(static_cast<char>(*C < 128 ? *C : '?'));
    return Name;
}

FModuleManager& FModuleManager::Get()
{
    // Never destroyed: modules and registries outlive every static that might use them.
    static FModuleManager& Instance = *new FModuleManager;
    return Instance;
}

void FModuleManager::RegisterStaticallyLinkedModule(FName ModuleName, FInitializeStaticallyLinkedModule InitializerDelegate)
{
    StaticallyLinkedModuleInitializers.Add(ModuleName, std::move(InitializerDelegate));
}

IModuleInterface* FModuleManager::GetModule(FName ModuleName) const
{
    for (const auto& [Name, Module] : LoadedModules)
        if (Name == ModuleName) return Module.get();
    return nullptr;
}

IModuleInterface* FModuleManager::LoadModule(FName ModuleName)
{
    if (IModuleInterface* Existing = GetModule(ModuleName)) return Existing;

    const FInitializeStaticallyLinkedModule* Initializer = StaticallyLinkedModuleInitializers.Find(ModuleName);
    if (!Initializer || !*Initializer)
    {
        UE_LOG(Warning, "ModuleManager: Module '%s' not found - its StaticallyLinkedModuleInitializers function is null.", ModuleName.c_str());
        return nullptr;
    }
    IModuleInterface* Module = (*Initializer)();
    if (!Module)
    {
        UE_LOG(Warning, "ModuleManager: Unable to load module '%s' because InitializeModule function failed (returned NULL pointer.)", ModuleName.c_str());
        return nullptr;
    }
    // The module is listed before it starts, so a LoadModule or GetModule call for the same name
    // from inside StartupModule finds it instead of creating a second one. Module stays valid when
    // the array grows, because the array holds owning pointers and not the objects themselves.
    LoadedModules.emplace_back(ModuleName, std::unique_ptr<IModuleInterface>(Module));
    Module->StartupModule();
    return Module;
}

void FModuleManager::UnloadModules()
{
    while (!LoadedModules.empty())
    {
        // The module is still listed while it shuts down; pop_back then deletes it.
        LoadedModules.back().second->ShutdownModule();
        LoadedModules.pop_back();
    }
}
