#pragma once
// Content graphs by name: the content's scripts (Content/Scripts) register a factory for
// each graph during static initialisation; Blueprint assets name the graphs in "graphs",
// and every actor of the Blueprint's class gets a new instance of each.
//
//     static FContentGraphRegistrant RegisterMonsterSenses("MonsterSenses",
//         [] { return std::make_unique<FMonsterSensesGraph>(); });
#include "Runtime/ActorGraph.h"

#include <functional>
#include <memory>

using FContentGraphFactory = std::function<std::unique_ptr<FActorGraph>()>;

namespace FContentGraphRegistry
{
/// Adds a graph factory; a name registered again replaces the earlier factory.
void Register(FName Name, FContentGraphFactory Factory);
/// The factory registered under Name, or none.
const FContentGraphFactory* Find(FName Name);
/// Every registered name, in name order.
TArray<FName> GetNames();
} // namespace FContentGraphRegistry

/// A static that registers one graph factory when the program starts.
struct FContentGraphRegistrant
{
    FContentGraphRegistrant(const char* Name, FContentGraphFactory Factory) { FContentGraphRegistry::Register(Name, std::move(Factory)); }
};
