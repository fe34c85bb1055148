#pragma once
// FTempContent: a content root of a test's own in a fresh temporary folder. Files are
// written with Write("Maps/Level.json", Text); the engine reads content from here while the
// object lives, and from the previous root afterwards. Header-only, so the engine's and the
// game's test programs can both use it.
#include "Content/ContentPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

class FTempContent
{
public:
    FTempContent()
    {
        FString Pattern = (std::filesystem::temp_directory_path() / "duskward-content-XXXXXX").string();
        const char* Made = ::mkdtemp(Pattern.data());
        EXPECT_NE(Made, nullptr);
        Root = Pattern;
        PreviousRoot = FContentPath::GetContentRoot();
        FContentPath::SetContentRoot(Root);
    }
    ~FTempContent()
    {
        FContentPath::SetContentRoot(PreviousRoot);
        std::error_code Ignored;
        std::filesystem::remove_all(Root, Ignored);
    }
    FTempContent(const FTempContent&) = delete;
    FTempContent& operator=(const FTempContent&) = delete;

    /// Writes Text to Root/RelativePath (folders are made) and returns the full path.
    FString Write(const FString& RelativePath, const FString& Text) const
    {
        const std::filesystem::path Path = std::filesystem::path(Root) / RelativePath;
        std::filesystem::create_directories(Path.parent_path());
        std::ofstream(Path, std::ios::binary) << Text;
        return Path.string();
    }
    /// Root/RelativePath.
    FString PathOf(const FString& RelativePath) const { return (std::filesystem::path(Root) / RelativePath).string(); }
    const FString& GetRoot() const { return Root; }

private:
    FString Root;
    FString PreviousRoot;
};
