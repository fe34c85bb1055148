#pragma once
// The "did you mean" of messages: the known name nearest to one that was mistyped (a
// command, a class, a property, an actor, an input), for the command line and the loaders.
#include "Core/CoreMinimal.h"

namespace FNameSuggestion
{
/// The known name closest to Given by edits of single letters (an insertion, a removal, a
/// replacement or two neighbours swapped; letter case ignored), when it is close enough to be
/// a likely slip: at most one edit plus one per four letters, and fewer edits than letters.
/// Empty when none is; ties go to the earliest known name.
FString FindNearest(const FString& Given, const TArray<FString>& Known);
/// " (did you mean \"Name\"?)" for the nearest known name, or empty.
FString DidYouMean(const FString& Given, const TArray<FString>& Known);
} // namespace FNameSuggestion
