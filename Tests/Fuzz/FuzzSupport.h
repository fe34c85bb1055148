#pragma once
// What every libFuzzer harness needs: the engine started once as the game starts it (the
// shipped content as the content root, its collision and input settings, the class defaults),
// and each input in a file of its own, since the readers read files as the game does.
#include "Assets/CollisionSettings.h"
#include "Assets/ContentPath.h"
#include "Assets/InputSettingsReader.h"
#include "Runtime/Engine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace FFuzzSupport
{
inline void StartEngine()
{
    static const bool bStarted = [] {
        FContentPath::SetContentRoot(DUSKWARD_SOURCE_DIR "/Content");
        FLoadProblems Problems;
        FCollisionSettings::Load(FCollisionSettings::GetSettingsFile(), Problems);
        if (FStatus Input = FInputSettingsReader::LoadProjectSettings(FContentPath::GetContentRoot()); !Input) Problems.AddMessage(Input.GetError());
        if (!Problems.IsEmpty())
        {
            std::fprintf(stderr, "the shipped settings do not load: %s\n", Problems.ToString().c_str());
            std::abort();
        }
        FEngine::Initialize();
        return true;
    }();
    (void)bStarted;
}

/// A folder of this process's own, made once.
inline const FString& ScratchFolder()
{
    static const FString Folder = [] {
        FString Pattern = (std::filesystem::temp_directory_path() / "duskward-fuzz-XXXXXX").string();
        if (!::mkdtemp(Pattern.data())) std::abort();
        return Pattern;
    }();
    return Folder;
}

/// Writes the input to Name (a path relative to the scratch folder, its folders made as
/// needed) and returns the file's path.
inline FString WriteInput(const uint8_t* Data, size_t Size, const char* Name)
{
    const FString File = ScratchFolder() + "/" + Name;
    std::filesystem::create_directories(std::filesystem::path(File).parent_path());
    std::ofstream(File, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(Data), std::streamsize(Size));
    return File;
}

/// Settings files are read from Config/ under the content root: the input becomes that file
/// of a content root of the harness's own (the scratch folder), which holds nothing else.
inline void WriteContentSettings(const uint8_t* Data, size_t Size, const char* ConfigFile)
{
    FContentPath::SetContentRoot(ScratchFolder());
    WriteInput(Data, Size, (FString("Config/") + ConfigFile).c_str());
}
} // namespace FFuzzSupport
