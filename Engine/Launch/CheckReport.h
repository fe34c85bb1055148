#pragma once
// What `duskward check` found, printed for a person (standard error, one line a problem,
// "duskward: FILE:LINE:COL: error|warning: WHAT") or for tools (--json: an array on
// standard output of {"file", "line", "column", "severity", "message"}).
#include "Assets/LoadProblems.h"
#include "Launch/LevelCheck.h"

class FCheckReport
{
public:
    void AddErrors(const FLoadProblems& Problems);
    /// A finding of the level check, placed at the line and column its pointer leads to.
    void AddWarning(const FCheckFinding& Finding);

    bool HasErrors() const { return bErrors; }
    bool HasWarnings() const { return bWarnings; }
    /// Prints every entry; "ok" on standard output when there is none (text only).
    void Print(bool bJson) const;

private:
    struct FEntry
    {
        FString File;
        int32 Line = 0;
        int32 Column = 0;
        bool bWarning = false;
        FString Message;
        /// The whole line as printed, for entries that came formatted.
        FString Printed;
        /// Where a warning stands in the file, as a JSON pointer ("/actors/3").
        FString Pointer;
    };
    TArray<FEntry> Entries;
    bool bErrors = false;
    bool bWarnings = false;
};
