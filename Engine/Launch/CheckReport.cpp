#include "Launch/CheckReport.h"
#include "Assets/ContentJson.h"

#include <cstdio>

void FCheckReport::AddErrors(const FLoadProblems& Problems)
{
    for (const FString& Message : Problems.GetMessages()) Entries.Add({"", 0, 0, false, Message, Message});
    bErrors = bErrors || !Problems.IsEmpty();
}

void FCheckReport::AddWarning(const FCheckFinding& Finding)
{
    FEntry Entry{Finding.File, 0, 0, true, Finding.What, ""};
    Entry.Printed = Finding.File + ": " + Finding.Pointer + ": warning: " + Finding.What;
    Entry.Pointer = Finding.Pointer;
    Entries.Add(Entry);
    bWarnings = true;
}

void FCheckReport::Print(bool bJson) const
{
    if (bJson)
    {
        FJson Out = FJson::array();
        for (const FEntry& Entry : Entries)
        {
            FJson Item = {{"file", Entry.File}, {"severity", Entry.bWarning ? "warning" : "error"}, {"message", Entry.Message}};
            if (Entry.Line > 0) Item["line"] = Entry.Line, Item["column"] = Entry.Column;
            if (!Entry.Pointer.empty()) Item["pointer"] = Entry.Pointer;
            Out.push_back(Item);
        }
        // A file named on the command line need not be UTF-8: such bytes print as U+FFFD.
        const FString Text = Out.dump(2, ' ', false, FJson::error_handler_t::replace) + "\n";
        std::fwrite(Text.data(), 1, Text.size(), stdout);
        return;
    }
    for (const FEntry& Entry : Entries) std::fprintf(stderr, "duskward: %s\n", Entry.Printed.c_str());
    if (Entries.empty()) std::printf("ok\n");
}
