/*
 * Collects load problems and prints them. Every way of adding one ends in Add(const
 * FLoadProblem&), the single place that changes the entries, the set of seen texts and the error
 * count, which keeps the three in step.
 */
#include "Assets/LoadProblems.h"

FString FLoadProblem::ToString() const
{
    const char* Kind = Severity == EProblemSeverity::Warning ? "warning: " : "error: ";
    // Without a file or a known place, only warnings are marked: an error prints as bare text.
    if (File.empty()) return Severity == EProblemSeverity::Warning ? Kind + Message : Message;
    if (!Place.IsKnown()) return File + ": " + (Severity == EProblemSeverity::Warning ? Kind : "") + Message;
    return File + ":" + std::to_string(Place.Line) + ":" + std::to_string(Place.Column) + ": " + Kind + Message;
}

void FLoadProblems::Error(const FString& File, FTextPlace Place, const FString& Message)
{
    Add(FLoadProblem{File, Place, EProblemSeverity::Error, Message});
}

void FLoadProblems::Warning(const FString& File, FTextPlace Place, const FString& Message)
{
    Add(FLoadProblem{File, Place, EProblemSeverity::Warning, Message});
}

void FLoadProblems::Add(const FString& File, const FString& Where, const FString& What)
{
    Error(File, FTextPlace{}, Where.empty() ? What : Where + ": " + What);
}

void FLoadProblems::AddMessage(const FString& Message) { Add(FLoadProblem{{}, {}, EProblemSeverity::Error, Message}); }

void FLoadProblems::Add(const FLoadProblem& Problem)
{
    // Entries are compared by their printed form, so the same message at another line counts as a
    // new problem. A repeat returns before the error count changes.
    if (!Seen.insert(Problem.ToString()).second) return;
    Entries.Add(Problem);
    if (Problem.Severity == EProblemSeverity::Error) ++ErrorCount;
}

void FLoadProblems::Append(const FLoadProblems& Other)
{
    // Goes through Add so that repeats across the two lists are dropped.
    for (const FLoadProblem& Problem : Other.Entries) Add(Problem);
}

TArray<FString> FLoadProblems::GetMessages() const
{
    TArray<FString> Out;
    for (const FLoadProblem& Problem : Entries) Out.Add(Problem.ToString());
    return Out;
}

FString FLoadProblems::ToString() const
{
    FString Out;
    for (const FLoadProblem& Problem : Entries) Out += Problem.ToString() + "\n";
    return Out;
}
