#pragma once
// Content paths: "/Game/X/Y" names the asset stored in <content root>/X/Y.json (Blueprints)
// or <content root>/X/Y.png (textures), and nothing outside the content root. An object
// inside the asset may follow a dot: "/Game/X/Y.Y" (the asset itself) or "/Game/X/Y.Y_C"
// (the class a Blueprint generates).
#include "Core/CoreMinimal.h"

#include <optional>

struct FAssetPath
{
    /// "/Game/X/Y": the asset's package name, the key of the asset cache.
    FString PackageName;
    /// "X/Y": the file's place under the content root, without extension.
    FString RelativeFile;
    /// "Y": the asset's name, its last segment.
    FString AssetName;
    /// The part after the dot ("Y", "Y_C"), or empty when the path had none.
    FString ObjectName;

    /// The file of the asset with the extension given (".json", ".png").
    FString GetFile(const char* Extension) const;
};

namespace FContentPath
{
/// The folder content paths resolve in: the last one set; until then the one the game
/// module declares (FDefaultContentRoot), or "Content" in the working directory.
const FString& GetContentRoot();
/// Changes the content root (command line `--content DIR`, tests). Assets loaded from the
/// old root stay loaded, for the old root.
void SetContentRoot(const FString& Directory);

/// Splits a content path; none when it names nothing inside the content: not under
/// "/Game/", an empty, "." or ".." segment, a backslash, a NUL, a dot outside the last
/// segment, or an object name that is neither the asset nor its generated class.
std::optional<FAssetPath> Parse(const FString& Path);

/// Why File may not be read as content, or none when it may: a file the content root holds
/// by name must also lie inside it once symbolic links are followed, so that a link in the
/// content folder (to a file, or to a folder on the file's way) cannot make the program read
/// what lies outside it. Files outside the content root by name are not content, and none.
std::optional<FString> FindLinkOutside(const FString& File);
} // namespace FContentPath

/// A game module declares where its content lives with one static of this type; the
/// command line (`--content DIR`) and tests may set another root later.
struct FDefaultContentRoot
{
    explicit FDefaultContentRoot(const char* Directory) { FContentPath::SetContentRoot(Directory); }
};
