#include "Content/LoadProblems.h"

void FLoadProblems::Add(const FString& File, const FString& Where, const FString& What)
{
    AddMessage(Where.empty() ? File + ": " + What : File + ": " + Where + ": " + What);
}

void FLoadProblems::AddMessage(const FString& Message)
{
    // A broken asset that several actors use is reported once, not once per user.
    if (!Messages.Contains(Message)) Messages.Add(Message);
}

void FLoadProblems::Append(const FLoadProblems& Other)
{
    for (const FString& Message : Other.Messages) AddMessage(Message);
}

FString FLoadProblems::ToString() const
{
    FString Out;
    for (const FString& Message : Messages) Out += Message + "\n";
    return Out;
}
