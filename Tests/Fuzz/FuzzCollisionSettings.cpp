// The collision settings file (Config/Collision.json): channels and profiles. A file that
// loads replaces the profiles in use, as the launcher's start would.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    FFuzzSupport::StartEngine();
    const FString File = FFuzzSupport::WriteInput(Data, Size, "Collision.json");
    FLoadProblems Problems;
    FCollisionSettings::Load(File, Problems);
    return 0;
}
