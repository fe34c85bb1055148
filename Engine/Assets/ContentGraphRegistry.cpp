/*
 * Keeps one process-wide table of graph factories, created on first use so that static registrants
 * can fill it whichever runs first; registration, lookup and listing all go through Factories().
 */
#include "Assets/ContentGraphRegistry.h"

namespace
{
TMap<FName, FContentGraphFactory>& Factories()
{
    // Filled during static initialisation from other libraries; never destroyed.
    static auto& Table = *new TMap<FName, FContentGraphFactory>;
    return Table;
}
} // namespace

void FContentGraphRegistry::Register(FName Name, FContentGraphFactory Factory) { Factories().Add(Name, std::move(Factory)); }

const FContentGraphFactory* FContentGraphRegistry::Find(FName Name) { return Factories().Find(Name); }

TArray<FName> FContentGraphRegistry::GetNames()
{
    TArray<FName> Names;
    for (const auto& [Name, Factory] : Factories()) Names.Add(Name);
    return Names;
}
