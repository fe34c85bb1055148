#include "Core/NameSuggestion.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace
{
char Lower(char C) { return static_cast<char>(std::tolower(static_cast<unsigned char>(C))); }

// Edits of single letters (insert, remove, replace, or swap two neighbours) that turn A into
// B, letter case ignored: the optimal string alignment distance.
int32 EditDistance(const FString& A, const FString& B)
{
    const size_t Width = B.size() + 1;
    TArray<int32> Table((A.size() + 1) * Width);
    auto At = [&](size_t I, size_t J) -> int32& { return Table[I * Width + J]; };
    for (size_t I = 0; I <= A.size(); ++I) At(I, 0) = static_cast<int32>(I);
    for (size_t J = 0; J <= B.size(); ++J) At(0, J) = static_cast<int32>(J);
    for (size_t I = 1; I <= A.size(); ++I)
        for (size_t J = 1; J <= B.size(); ++J)
        {
            const int32 Cost = Lower(A[I - 1]) == Lower(B[J - 1]) ? 0 : 1;
            At(I, J) = std::min({At(I - 1, J) + 1, At(I, J - 1) + 1, At(I - 1, J - 1) + Cost});
            if (I > 1 && J > 1 && Lower(A[I - 1]) == Lower(B[J - 2]) && Lower(A[I - 2]) == Lower(B[J - 1]))
                At(I, J) = std::min(At(I, J), At(I - 2, J - 2) + 1);
        }
    return At(A.size(), B.size());
}
} // namespace

FString FNameSuggestion::FindNearest(const FString& Given, const TArray<FString>& Known)
{
    const int32 Allowed = 1 + static_cast<int32>(Given.size()) / 4;
    FString Best;
    int32 BestDistance = Allowed + 1;
    for (const FString& Name : Known)
    {
        // Names that differ in length by more than the edits allowed cannot be near: a long list
        // of names (the actors of a large level) costs little.
        if (std::abs(static_cast<int32>(Name.size()) - static_cast<int32>(Given.size())) > Allowed) continue;
        const int32 Distance = EditDistance(Given, Name);
        // A name that shares nothing with the given one is no slip of it, however short.
        if (Distance >= static_cast<int32>(std::max(Given.size(), Name.size()))) continue;
        if (Distance < BestDistance) Best = Name, BestDistance = Distance;
    }
    return Best;
}

FString FNameSuggestion::DidYouMean(const FString& Given, const TArray<FString>& Known)
{
    const FString Nearest = FindNearest(Given, Known);
    return Nearest.empty() ? FString() : " (did you mean \"" + Nearest + "\"?)";
}
