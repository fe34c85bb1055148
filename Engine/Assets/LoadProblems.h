#pragma once
// FLoadProblems: what is wrong with a content file (or an argument), one entry per problem:
// the file at fault, where in it the problem stands (line and column, when known), how bad
// it is and what is wrong. Printed, an entry reads
//     FILE:LINE:COL: error: WHAT      (the place known)
//     FILE: WHAT                      (no place: a file that cannot be read, say)
// Loaders collect every problem they can find, so `duskward check` can report them all at
// once; a load with any error changes nothing. The same entry twice is kept once, so a
// broken asset that many actors use is reported once, not once per user.
#include "Core/CoreMinimal.h"

#include <unordered_set>

/// A line and column in a text file, both counted from 1; line 0 when the place is unknown.
/// Columns count characters (UTF-8 sequences), as editors do.
struct FTextPlace
{
    int32 Line = 0;
    int32 Column = 0;

    bool IsKnown() const { return Line > 0; }
    bool operator==(const FTextPlace&) const = default;
};

enum class EProblemSeverity : uint8
{
    Error,
    Warning,
};

struct FLoadProblem
{
    /// The file at fault as its reader was given it; empty for a problem of no file (an argument).
    FString File;
    FTextPlace Place;
    EProblemSeverity Severity = EProblemSeverity::Error;
    FString Message;

    /// The printed form: "FILE:LINE:COL: error: WHAT", "FILE: WHAT" or just "WHAT".
    FString ToString() const;
};

class FLoadProblems
{
public:
    /// An error at a place in File (an unknown place prints as "FILE: WHAT").
    void Error(const FString& File, FTextPlace Place, const FString& Message);
    /// An error of File as a whole, at no place.
    void Error(const FString& File, const FString& Message) { Error(File, FTextPlace{}, Message); }
    /// A warning: printed like an error, but loads do not fail for it.
    void Warning(const FString& File, FTextPlace Place, const FString& Message);
    /// Adds "File: Where: What" (or "File: What" without a place) as an error at no place.
    void Add(const FString& File, const FString& Where, const FString& What);
    /// An error of no file (a command-line argument, say), printed as it stands.
    void AddMessage(const FString& Message);
    /// Adds an entry unless the same one is there already.
    void Add(const FLoadProblem& Problem);
    void Append(const FLoadProblems& Other);

    bool IsEmpty() const { return Entries.empty(); }
    /// Whether any entry is an error (what makes a load fail).
    bool HasErrors() const { return ErrorCount > 0; }
    int32 Num() const { return Entries.Num(); }
    const TArray<FLoadProblem>& GetEntries() const { return Entries; }
    auto begin() const { return Entries.begin(); }
    auto end() const { return Entries.end(); }
    /// Every entry in its printed form, in the order found.
    TArray<FString> GetMessages() const;
    /// Every entry on its own line.
    FString ToString() const;

private:
    TArray<FLoadProblem> Entries;
    /// The printed forms already held, so that adding stays quick on files with many problems.
    std::unordered_set<FString> Seen;
    int32 ErrorCount = 0;
};
