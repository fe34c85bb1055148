#pragma once
// Load problems as "FILE: WHAT", without the line and column, for tests that pin what a
// problem says rather than where it stands (the places have tests of their own).
#include "Assets/LoadProblems.h"

inline TArray<FString> MessagesWithoutPlaces(const FLoadProblems& Problems)
{
    TArray<FString> Out;
    for (const FLoadProblem& Problem : Problems)
    {
        FLoadProblem Placeless = Problem;
        Placeless.Place = {};
        Out.Add(Placeless.ToString());
    }
    return Out;
}
