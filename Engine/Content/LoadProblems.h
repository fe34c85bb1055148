#pragma once
// FLoadProblems: what is wrong with a content file, one message per problem, each written
// "FILE: WHERE: WHAT" (WHERE may be empty). Loaders collect every problem they can find, so
// `duskward check` can report them all at once; a load with any problem changes nothing.
#include "Core/CoreMinimal.h"

class FLoadProblems
{
public:
    /// Adds "File: Where: What" (or "File: What" without a place). The same message twice is kept once.
    void Add(const FString& File, const FString& Where, const FString& What);
    /// Adds a message that is already formatted (a problem of another file).
    void AddMessage(const FString& Message);
    void Append(const FLoadProblems& Other);

    bool IsEmpty() const { return Messages.empty(); }
    int32 Num() const { return Messages.Num(); }
    const TArray<FString>& GetMessages() const { return Messages; }
    /// Every message on its own line.
    FString ToString() const;

private:
    TArray<FString> Messages;
};
