// Levels: any file is loaded with every problem reported, and a level that loads is spawned
// into a world and played for a few frames, without a crash, a hang or a sanitizer report.
#include "Assets/LevelLoader.h"
#include "Assets/ProjectSettings.h"
#include "FuzzSupport.h"
#include "Runtime/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    FFuzzSupport::StartEngine();
    static const FLevelLoadOptions Options = [] {
        FLoadProblems Ignored;
        return FLevelLoader::OptionsFor(FProjectSettings::LoadGameSettings(Ignored));
    }();
    const FString File = FFuzzSupport::WriteInput(Data, Size, "level.json");
    FLoadProblems Problems;
    const std::optional<FLevel> Level = FLevelLoader::Load(File, Options, Problems);
    if (!Level) return 0;
    TObjectOwner<UWorld> World = UWorld::CreateWorld(1.f / 60.f);
    if (!FLevelLoader::Spawn(*World, *Level)) return 0;
    World->BeginPlay();
    for (int32 Frame = 0; Frame < 10; ++Frame) World->Tick();
    return 0;
}
