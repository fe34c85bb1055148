// Script timing: a step after the play's end never applies, and a step listed after one
// with a later time applies before it, so the file reads in another order than it plays.
#include "Launch/LevelCheck.h"

#include <cstdio>

namespace
{
FString Seconds(double Value)
{
    char Text[32];
    std::snprintf(Text, sizeof(Text), "%g s", Value);
    return Text;
}

// "/script/3" in a level; "/3" in a script file (its top level is the array of steps);
// "/steps/3" in a recording.
FString StepPointer(const FLevelCheckInput& Input, const FScriptEntry& Entry)
{
    const char* Steps = Entry.File == Input.Level.File ? "/script/" : Input.bScriptIsRecording ? "/steps/" : "/";
    return Steps + std::to_string(Entry.Index);
}
} // namespace

void FLevelCheck::CheckScript(const FLevelCheckInput& Input, TArray<FCheckFinding>& Out)
{
    // Steps due within a hair of the end still apply on the last frame (the session's own tolerance).
    const double End = Input.Seconds + 1e-6;
    const FScriptEntry* Latest = nullptr;
    for (const FScriptEntry& Entry : Input.Script)
    {
        if (Latest && Latest->File != Entry.File) Latest = nullptr;
        if (Entry.At > End)
            Out.Add({Entry.File, StepPointer(Input, Entry), "the step at " + Seconds(Entry.At) + " comes after the play's end (" + Seconds(Input.Seconds) + "): it never applies"});
        else if (Latest && Entry.At < Latest->At)
            Out.Add({Entry.File, StepPointer(Input, Entry),
                     "the step at " + Seconds(Entry.At) + " is listed after one at " + Seconds(Latest->At) + " (" + Latest->GetWhere() + "): it applies first"});
        // Only a step that applies can be applied before: one after the end orders nothing.
        if (Entry.At <= End && (!Latest || Entry.At > Latest->At)) Latest = &Entry;
    }
}
