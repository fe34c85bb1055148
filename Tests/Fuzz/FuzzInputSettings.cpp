// The input settings file (Config/Input.json): key mappings of actions and axes.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    FFuzzSupport::StartEngine();
    const FString File = FFuzzSupport::WriteInput(Data, Size, "Input.json");
    (void)FInputSettingsReader::LoadFromFile(File);
    return 0;
}
