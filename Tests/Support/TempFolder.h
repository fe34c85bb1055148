#pragma once
// FTempFolder: a fresh temporary folder of a test's own, made under the system's temporary
// folder with a name that starts with the given prefix, and removed with everything in it
// when the object goes, however the test ended. Header-only, so the engine's and the game's
// test programs can both use it.
#include "Core/CoreMinimal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

class FTempFolder
{
public:
    /// Makes <temporary folder>/<Prefix>-XXXXXX (the X's unique).
    explicit FTempFolder(const FString& Prefix)
    {
        FString Pattern = (std::filesystem::temp_directory_path() / (Prefix + "-XXXXXX")).string();
        const char* Made = ::mkdtemp(Pattern.data());
        EXPECT_NE(Made, nullptr) << "cannot make a temporary folder " << Pattern;
        if (Made) Root = Pattern;
    }
    ~FTempFolder()
    {
        if (Root.empty()) return;
        std::error_code Ignored;
        std::filesystem::remove_all(Root, Ignored);
    }
    FTempFolder(const FTempFolder&) = delete;
    FTempFolder& operator=(const FTempFolder&) = delete;

    /// Writes Text to Path()/RelativePath (folders are made) and returns the full path.
    FString Write(const FString& RelativePath, const FString& Text) const
    {
        const std::filesystem::path File = std::filesystem::path(Root) / RelativePath;
        std::filesystem::create_directories(File.parent_path());
        std::ofstream(File, std::ios::binary) << Text;
        return File.string();
    }
    /// The whole of Path()/RelativePath ("" when it cannot be read).
    FString ReadFile(const FString& RelativePath) const
    {
        std::ifstream File(PathOf(RelativePath), std::ios::binary);
        std::ostringstream Text;
        Text << File.rdbuf();
        return Text.str();
    }
    /// Path()/RelativePath.
    FString PathOf(const FString& RelativePath) const { return (std::filesystem::path(Root) / RelativePath).string(); }
    /// The folder itself.
    const FString& Path() const { return Root; }

private:
    FString Root;
};
