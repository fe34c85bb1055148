#include "Core/Name.h"

#include <set>

namespace
{
// Interned texts live for the whole process; std::set never moves its nodes.
std::set<FString, std::less<>>& NameTable()
{
    static auto& Table = *new std::set<FString, std::less<>>; // names outlive every static
    return Table;
}

const FString* Intern(std::string_view Text)
{
    auto& Table = NameTable();
    auto It = Table.find(Text);
    if (It == Table.end()) It = Table.emplace(Text).first;
    return &*It;
}
} // namespace

FName::FName() : Entry(Intern({})) {}
FName::FName(const char* Text) : Entry(Intern(Text ? std::string_view(Text) : std::string_view())) {}
FName::FName(std::string_view Text) : Entry(Intern(Text)) {}
