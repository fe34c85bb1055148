#pragma once
// Helpers of the content loading tests: a script run context over a plain world, and the
// check that a load reported a given problem.
#include "Assets/LoadProblems.h"
#include "Assets/ScriptStep.h"
#include "Runtime/World.h"
#include "Support/ProblemText.h"

#include <gtest/gtest.h>

/// Script steps applied straight to a world: actors are found and traced by their own names.
class FWorldRunContext final : public FScriptRunContext
{
public:
    explicit FWorldRunContext(UWorld& InWorld) : World(InWorld) {}
    UWorld& GetWorld() const override { return World; }
    AActor* FindActor(const FString& Name) const override { return World.FindActorByName(FName(Name)); }
    FString GetTraceName(const AActor& Actor) const override { return Actor.GetName(); }

private:
    UWorld& World;
};

/// Whether Problems holds Expected ("FILE: WHAT", the place left out): that message exactly
/// or, when Expected ends in "...", a message that starts with the text before it. A failure
/// lists the problems found.
inline testing::AssertionResult HasProblem(const FLoadProblems& Problems, FString Expected)
{
    const bool bPrefix = Expected.size() > 3 && Expected.ends_with("...");
    if (bPrefix) Expected.resize(Expected.size() - 3);
    for (const FString& Message : MessagesWithoutPlaces(Problems))
        if (bPrefix ? Message.starts_with(Expected) : Message == Expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "expected: " << Expected << "\nfound:\n" << Problems.ToString();
}
