// Script files (a JSON array of steps or a recording) read against the shipped level's names.
#include "Assets/LevelLoader.h"
#include "Assets/ProjectSettings.h"
#include "Assets/ScriptRecording.h"
#include "Assets/ScriptStep.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // Has to come first: it sets the content root from which the initialiser of Names reads the
    // game settings and the level.
    FFuzzSupport::StartEngine();
    // Loaded on the first input only and kept for the whole process; without the level there are
    // no names to check against, so the harness stops.
    static FScriptNames Names = [] {
        FLoadProblems Problems;
        const FLevelLoadOptions Options = FLevelLoader::OptionsFor(FProjectSettings::LoadGameSettings(Problems));
        std::optional<FLevel> Level = FLevelLoader::Load(FContentPath::GetContentRoot() + "/Maps/Default.json", Options, Problems);
        if (!Level) std::abort();
        return Level->Names;
    }();
    const FString File = FFuzzSupport::WriteInput(Data, Size, "steps.script.json");
    FLoadProblems Problems;
    if (std::optional<FScriptFileContents> Contents = ReadScriptFileContents(File, Problems))
    {
        // Parsing works on a copy, so a change it makes to the names cannot carry over into the
        // next input.
        FScriptNames Copy = Names;
        ParseScript(*Contents->Steps, File, Copy, Problems, Contents->Document.get());
    }
    return 0;
}
