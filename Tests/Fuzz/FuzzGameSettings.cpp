// The game settings file (Config/Game.json): the game mode class by its asset path.
#include "FuzzSupport.h"
#include "Assets/ProjectSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    FFuzzSupport::StartEngine();
    FFuzzSupport::WriteContentSettings(Data, Size, "Game.json");
    FLoadProblems Problems;
    (void)FProjectSettings::LoadGameSettings(Problems);
    (void)Problems.ToString();
    return 0;
}
