// The run settings file (Config/Run.json): the properties and volume tags the timeline and
// the map watch, and the tracks' colours.
#include "FuzzSupport.h"
#include "Launch/PlayRecorder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    FFuzzSupport::StartEngine();
    FFuzzSupport::WriteContentSettings(Data, Size, "Run.json");
    FLoadProblems Problems;
    (void)FRunSettings::Load(Problems);
    (void)Problems.ToString();
    return 0;
}
