#include "Launch/CheckReport.h"
#include "Assets/ContentJson.h"

#include <algorithm>
#include <cstdio>

FCheckReport::FCheckReport() = default;
FCheckReport::~FCheckReport() = default;

void FCheckReport::AddProblems(const FLoadProblems& Problems)
{
    for (const FLoadProblem& Problem : Problems)
    {
        Entries.Add({Problem, {}});
        (Problem.Severity == EProblemSeverity::Warning ? bWarnings : bErrors) = true;
    }
}

void FCheckReport::AddWarning(const FCheckFinding& Finding)
{
    Entries.Add({FLoadProblem{Finding.File, PlaceOf(Finding.File, Finding.Pointer), EProblemSeverity::Warning, Finding.What}, Finding.Pointer});
    bWarnings = true;
}

FTextPlace FCheckReport::PlaceOf(const FString& File, const FString& Pointer)
{
    auto Found = Documents.find(File);
    if (Found == Documents.end())
    {
        // The file read a moment ago when it was loaded; its problems then are not repeated.
        FLoadProblems Ignored;
        std::optional<FContentDocument> Document = FContentJson::ReadFile(File, Ignored);
        Found = Documents.emplace(File, Document ? std::make_unique<FContentDocument>(std::move(*Document)) : nullptr).first;
    }
    if (!Found->second) return {};
    // A top-level member ("/actors") is placed at its key, where a reader looks for it; a
    // top-level array element (a step of a script file) has no key and stands where it begins.
    const bool bTopLevel = Pointer.size() > 1 && Pointer.find('/', 1) == FString::npos;
    return bTopLevel ? Found->second->KeyPlaceAt(Pointer) : Found->second->PlaceAt(Pointer);
}

TArray<const FCheckReport::FEntry*> FCheckReport::Sorted() const
{
    // Files in the order they first appear (the level, then its script files), then by place.
    TArray<FString> Files;
    for (const FEntry& Entry : Entries) Files.AddUnique(Entry.Problem.File);
    const auto Rank = [&Files](const FEntry* Entry) {
        const auto Index = std::find(Files.begin(), Files.end(), Entry->Problem.File) - Files.begin();
        return std::make_tuple(Index, Entry->Problem.Place.Line, Entry->Problem.Place.Column);
    };
    TArray<const FEntry*> Out;
    for (const FEntry& Entry : Entries) Out.Add(&Entry);
    std::stable_sort(Out.begin(), Out.end(), [&Rank](const FEntry* A, const FEntry* B) { return Rank(A) < Rank(B); });
    return Out;
}

void FCheckReport::Print(bool bJson) const
{
    const TArray<const FEntry*> InOrder = Sorted();
    if (bJson)
    {
        FJson Out = FJson::array();
        for (const FEntry* Entry : InOrder)
        {
            const FLoadProblem& Problem = Entry->Problem;
            FJson Item = FJson::object();
            if (!Problem.File.empty()) Item["file"] = Problem.File;
            if (Problem.Place.IsKnown()) Item["line"] = Problem.Place.Line, Item["column"] = Problem.Place.Column;
            Item["severity"] = Problem.Severity == EProblemSeverity::Warning ? "warning" : "error";
            Item["message"] = Problem.Message;
            if (!Entry->Pointer.empty()) Item["pointer"] = Entry->Pointer;
            Out.push_back(Item);
        }
        // A file named on the command line need not be UTF-8: such bytes print as U+FFFD.
        const FString Text = Out.dump(2, ' ', false, FJson::error_handler_t::replace) + "\n";
        std::fwrite(Text.data(), 1, Text.size(), stdout);
        return;
    }
    for (const FEntry* Entry : InOrder)
    {
        const FLoadProblem& Problem = Entry->Problem;
        // A finding whose place could not be found keeps its pointer, so it still says where.
        const FString Printed = Problem.Place.IsKnown() || Entry->Pointer.empty()
                                    ? Problem.ToString()
                                    : Problem.File + ": " + Entry->Pointer + ": warning: " + Problem.Message;
        std::fprintf(stderr, "duskward: %s\n", Printed.c_str());
    }
    if (Entries.empty()) std::printf("ok\n");
}
