#pragma once
// FName: an interned, case-sensitive engine name. Comparing two names compares one pointer.
#include "Core/CoreTypes.h"

#include <functional>
#include <string_view>

class FName
{
public:
    /// The empty name, NAME_None.
    FName();
    FName(const char* Text);
    FName(std::string_view Text);
    FName(const FString& Text) : FName(std::string_view(Text)) {}

    const FString& ToString() const { return *Entry; }
    const char* c_str() const { return Entry->c_str(); }
    bool IsNone() const { return Entry->empty(); }

    bool operator==(const FName& Other) const { return Entry == Other.Entry; }
    bool operator!=(const FName& Other) const { return Entry != Other.Entry; }
    /// Orders by text, so maps keyed by name iterate the same way in every run.
    bool operator<(const FName& Other) const { return *Entry < *Other.Entry; }

private:
    const FString* Entry;
};

inline const FName NAME_None;

template <> struct std::hash<FName>
{
    size_t operator()(const FName& Name) const { return std::hash<std::string>()(Name.ToString()); }
};
