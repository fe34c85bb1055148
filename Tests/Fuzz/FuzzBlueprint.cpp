// Blueprint asset files: parent class, variables, defaults and graphs. Each input gets an asset
// path of its own, since a Blueprint that loads registers its generated class under its name.
#include "Assets/BlueprintLoader.h"
#include "FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    FFuzzSupport::StartEngine();
    static int64 Inputs = 0;
    const FString Name = "FuzzBlueprint" + std::to_string(++Inputs);
    const std::optional<FAssetPath> Path = FContentPath::Parse("/Game/Fuzz/" + Name);
    if (!Path) std::abort();
    const FString File = FFuzzSupport::WriteInput(Data, Size, "Blueprint.json");
    FLoadProblems Problems;
    LoadBlueprintAsset(*Path, File, Problems);
    return 0;
}
