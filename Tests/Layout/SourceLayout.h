#pragma once
// FSourceLayout: reads a source tree the way its build does and reports what breaks the
// layering. The rooms, lowest first:
//   Engine/Core -> Engine/CoreUObject -> Engine/Runtime -> Engine/Assets
//     -> Engine/Render, Engine/Platform (beside each other) -> Engine/Launch
//   Duskward/ (the game module) and Content/Scripts/ (the content graphs) above the whole
//   engine, beside each other: they reach each other only by reflection, never by include
// A room may include itself and the rooms below it. Quoted includes are resolved as the
// compiler does: beside the including file first, then under Engine/ and Duskward/.
#include "Core/CoreMinimal.h"

#include <filesystem>
#include <optional>

namespace FSourceLayout
{
enum class ERoom
{
    Core,
    CoreUObject,
    Runtime,
    Assets,
    Render,
    Platform,
    Launch,
    Game,
    ContentGraphs,
};

/// "Engine/Runtime", "Duskward", "Content/Scripts", ...
const char* GetRoomName(ERoom Room);
/// The room a file belongs to, by its path relative to the tree's root; none for files
/// outside the layered rooms (tests, benchmarks, an engine folder not listed above).
std::optional<ERoom> FindRoom(const FString& RelativePath);
/// Whether a file of room From may include a file of room To.
bool MayInclude(ERoom From, ERoom To);

struct FWrongInclude
{
    /// Relative to the root, with the line of the include (from 1).
    FString File;
    int32 Line = 0;
    FString Included;
    /// What the include reaches and why it may not: "Engine/Runtime may not include Engine/Assets".
    FString Why;
};
/// Every quoted include in the layered rooms under Root that reaches a room its file may not
/// include, or that names a room's folder but resolves to no file: the engine's, then the
/// game's, then the content graphs', each in path order.
TArray<FWrongInclude> FindWrongIncludes(const std::filesystem::path& Root);

struct FLongFile
{
    FString File;
    int32 Lines = 0;
};
/// Every source file (.h, .cpp) under Root's Engine/ and Duskward/ longer than MaxLines:
/// the engine's, then the game's, each in path order.
TArray<FLongFile> FindLongFiles(const std::filesystem::path& Root, int32 MaxLines);
} // namespace FSourceLayout
