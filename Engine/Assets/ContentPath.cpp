#include "Assets/ContentPath.h"

#include <filesystem>

namespace
{
FString& ContentRoot()
{
    static FString& Root = *new FString("Content");
    return Root;
}

// A segment may name a file or folder under the content root and nothing else.
bool IsPlainSegment(const FString& Segment)
{
    if (Segment.empty() || Segment == "." || Segment == "..") return false;
    for (const char C : Segment)
        if (C == '\\' || C == '\0' || C == '/') return false;
    return true;
}

// Whether Path lies inside Folder (both absolute and normal), not Folder itself.
bool IsInside(const std::filesystem::path& Path, const std::filesystem::path& Folder)
{
    const std::filesystem::path Relative = Path.lexically_relative(Folder);
    return !Relative.empty() && *Relative.begin() != ".." && Relative != ".";
}

// An absolute, normal path without a trailing separator.
std::filesystem::path Normal(const std::filesystem::path& Path)
{
    std::filesystem::path Out = Path.lexically_normal();
    if (!Out.has_filename() && Out.has_parent_path() && Out != Out.root_path()) Out = Out.parent_path();
    return Out;
}
} // namespace

FString FAssetPath::GetFile(const char* Extension) const { return FContentPath::GetContentRoot() + "/" + RelativeFile + Extension; }

const FString& FContentPath::GetContentRoot() { return ContentRoot(); }

void FContentPath::SetContentRoot(const FString& Directory)
{
    FString Root = Directory;
    while (Root.size() > 1 && Root.back() == '/') Root.pop_back();
    ContentRoot() = Root;
}

std::optional<FAssetPath> FContentPath::Parse(const FString& Path)
{
    static const FString Prefix = "/Game/";
    if (Path.compare(0, Prefix.size(), Prefix) != 0) return std::nullopt;
    // The NUL check must see the whole text: a std::string may hold one in the middle.
    if (Path.find('\0') != FString::npos) return std::nullopt;

    FAssetPath Out;
    FString Rest = Path.substr(Prefix.size());
    const size_t LastSlash = Rest.rfind('/');
    const size_t Dot = Rest.find('.', LastSlash == FString::npos ? 0 : LastSlash + 1);
    if (Rest.find('.') < (LastSlash == FString::npos ? 0 : LastSlash)) return std::nullopt;
    if (Dot != FString::npos)
    {
        Out.ObjectName = Rest.substr(Dot + 1);
        Rest = Rest.substr(0, Dot);
    }

    size_t Start = 0;
    for (;;)
    {
        const size_t Slash = Rest.find('/', Start);
        const FString Segment = Rest.substr(Start, Slash == FString::npos ? FString::npos : Slash - Start);
        if (!IsPlainSegment(Segment)) return std::nullopt;
        if (Slash == FString::npos)
        {
            Out.AssetName = Segment;
            break;
        }
        Start = Slash + 1;
    }
    if (Dot != FString::npos && Out.ObjectName != Out.AssetName && Out.ObjectName != Out.AssetName + "_C") return std::nullopt;

    Out.RelativeFile = Rest;
    Out.PackageName = "/Game/" + Rest;
    return Out;
}

std::optional<FString> FContentPath::FindLinkOutside(const FString& File)
{
    namespace fs = std::filesystem;
    std::error_code Error;
    const fs::path Root = Normal(fs::absolute(GetContentRoot(), Error));
    if (Error) return std::nullopt;
    const fs::path Path = Normal(fs::absolute(File, Error));
    if (Error || !IsInside(Path, Root)) return std::nullopt;
    // Every link on the way is followed; a part that does not exist yet stays as written.
    const fs::path RealRoot = fs::weakly_canonical(Root, Error);
    if (Error) return std::nullopt;
    const fs::path Real = fs::weakly_canonical(Path, Error);
    // A file that cannot even be looked at is left to the reader to report.
    if (Error) return std::nullopt;
    if (IsInside(Real, RealRoot)) return std::nullopt;
    return "refused: a symbolic link in the content folder leads it outside the folder, to " + Real.string();
}
