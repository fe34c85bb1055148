#pragma once
// Files that once crashed or hung the program when it read them as content: a number beyond
// any double, 60,000 nested brackets, a link to /dev/zero, a pipe, a folder, a file over the
// size limit, a string that never ends. Each puts itself at a path; tests put them where the
// program reads a content file and check that it is refused by name.
#include "Core/CoreMinimal.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>

namespace DuskTests
{
struct FBadFile
{
    const char* Name;
    /// Puts the bad file at Path (the original is gone).
    std::function<void(const FString& Path)> Make;
    /// Part of the problem's text.
    const char* Expected;
};

inline void WriteText(const FString& Path, const FString& Text) { std::ofstream(Path, std::ios::binary) << Text; }

inline const FBadFile BadContentFiles[] = {
    {"NumberBeyondAnyDouble", [](const FString& Path) { WriteText(Path, "{\"actors\": [[1, 2, 1e400]]}"); }, "the number 1e400 is too large"},
    {"DeepNesting", [](const FString& Path) { WriteText(Path, FString(60000, '[') + FString(60000, ']')); }, "nest deeper than 100 levels"},
    {"LinkToDevZero", [](const FString& Path) { std::filesystem::create_symlink("/dev/zero", Path); }, "a symbolic link in the content folder leads it outside"},
    {"Fifo", [](const FString& Path) { ASSERT_EQ(::mkfifo(Path.c_str(), 0600), 0); }, "not a regular file"},
    {"Folder", [](const FString& Path) { std::filesystem::create_directory(Path); }, "it is a folder, not a file"},
    // A sparse file: its size is what is refused, before anything is read.
    {"OverTheSizeLimit",
     [](const FString& Path) {
         WriteText(Path, "{}");
         std::filesystem::resize_file(Path, 65ull * 1024 * 1024);
     },
     "larger than 64 MiB"},
    // A string that never ends: the message quotes the start of it and no more.
    {"LongBadValue", [](const FString& Path) { WriteText(Path, "{\"actors\": \"" + FString(200000, 'x')); }, "..."},
};

inline void PrintTo(const FBadFile& Bad, std::ostream* Out) { *Out << Bad.Name; }
} // namespace DuskTests
