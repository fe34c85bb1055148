#pragma once
// What `duskward check` found, printed for a person (standard error, one line a problem,
// "duskward: FILE:LINE:COL: error|warning: WHAT", in the order the files were named and,
// within a file, by line) or for tools (--json: an array on standard output of {"file",
// "line", "column", "severity", "message"}, with "pointer" for a finding of the level check).
//
// A finding of the level check names its place as a JSON pointer; the report reads the file
// again to turn it into the line and column where the actor or value stands, or, for a
// problem of a whole top-level member ("/actors": no player start), where its key stands.
#include "Assets/LoadProblems.h"
#include "Launch/LevelCheck.h"

#include <map>
#include <memory>

class FContentDocument;

class FCheckReport
{
public:
    FCheckReport();
    ~FCheckReport();

    /// Every problem a loader found, as it was found (errors, and warnings if any).
    void AddProblems(const FLoadProblems& Problems);
    /// A finding of the level check, placed at the line and column its pointer leads to.
    void AddWarning(const FCheckFinding& Finding);

    bool HasErrors() const { return bErrors; }
    bool HasWarnings() const { return bWarnings; }
    /// Prints every entry; "ok" on standard output when there is none (text only).
    void Print(bool bJson) const;

private:
    struct FEntry
    {
        FLoadProblem Problem;
        /// Where a finding stands in the file, as a JSON pointer ("/actors/3").
        FString Pointer;
    };
    /// The line and column a pointer leads to in File; unknown when the file no longer reads
    /// or holds no such value.
    FTextPlace PlaceOf(const FString& File, const FString& Pointer);
    /// Entries in print order.
    TArray<const FEntry*> Sorted() const;

    TArray<FEntry> Entries;
    /// Each file read for placing findings (none when it did not read), by name.
    std::map<FString, std::unique_ptr<FContentDocument>> Documents;
    bool bErrors = false;
    bool bWarnings = false;
};
