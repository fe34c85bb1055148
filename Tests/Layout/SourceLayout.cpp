/*
 * Checks a source tree on disk against one table of folders and ranks. The include check lists the
 * sources under each top folder, finds the room of each file by its path prefix, resolves each
 * quoted include to a file and compares the ranks of the two rooms. Paths travel between these
 * steps relative to the root and with '/' separators, the form the table's folders are written in.
 * The length check shares only the listing and counts lines. Nothing found is kept between calls.
 */
#include "Layout/SourceLayout.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace
{
struct FRoomInfo
{
    FSourceLayout::ERoom Room;
    // Relative to the root, without a closing slash; it also serves as the room's name in
    // messages.
    const char* Folder;
    /// Rooms of the same rank stand beside each other and may not include one another.
    int32 Rank;
};

// Each ERoom value needs a row here, because InfoOf answers a value it cannot find with the first
// row, Core.
const FRoomInfo Rooms[] = {
    {FSourceLayout::ERoom::Core, "Engine/Core", 0},
    {FSourceLayout::ERoom::CoreUObject, "Engine/CoreUObject", 1},
    {FSourceLayout::ERoom::Runtime, "Engine/Runtime", 2},
    {FSourceLayout::ERoom::Assets, "Engine/Assets", 3},
    {FSourceLayout::ERoom::Render, "Engine/Render", 4},
    {FSourceLayout::ERoom::Platform, "Engine/Platform", 4},
    {FSourceLayout::ERoom::Launch, "Engine/Launch", 5},
    // The game and its content graphs stand beside each other on the whole engine; they
    // reach each other only through reflection.
    {FSourceLayout::ERoom::Game, "Duskward", 6},
    {FSourceLayout::ERoom::ContentGraphs, "Content/Scripts", 6},
};

const FRoomInfo& InfoOf(FSourceLayout::ERoom Room)
{
    for (const FRoomInfo& Info : Rooms)
        if (Info.Room == Room) return Info;
    return Rooms[0];
}

// The comparison is exact and includes the dot, so Notes.txt is passed over.
bool IsSource(const fs::path& File)
{
    const FString Extension = File.extension().string();
    return Extension == ".h" || Extension == ".cpp" || Extension == ".inl";
}

/// Source files under Root/Folder, relative to Root with '/' separators, sorted.
TArray<FString> ListSources(const fs::path& Root, const char* Folder)
{
    TArray<FString> Files;
    std::error_code Error;
    // A tree without this folder gives an empty list, not an error, so a small test tree need not
    // have every top folder.
    if (!fs::is_directory(Root / Folder, Error)) return Files;
    for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Root / Folder, Error))
        if (Entry.is_regular_file() && IsSource(Entry.path())) Files.Add(Entry.path().lexically_relative(Root).generic_string());
    // Directory iteration has no set order; sorting makes the reports repeatable.
    std::sort(Files.begin(), Files.end());
    return Files;
}

/// The first segment of an include that names a room's folder (so it must resolve).
bool NamesARoom(const fs::path& Root, const FString& Included)
{
    const FString First = Included.substr(0, Included.find('/'));
    // Without a slash, find gives npos and substr returns the whole text, so a plain "Gone.h"
    // names no room. "Runtime/Gone.h" gives Runtime, which is a folder under Engine.
    if (First == Included) return false;
    std::error_code Error;
    return fs::is_directory(Root / "Engine" / First, Error) || fs::is_directory(Root / "Duskward" / First, Error);
}

/// Where the compiler finds a quoted include: beside the file, then under Engine/, then
/// under Duskward/. Relative to Root; none when nothing is there.
std::optional<FString> Resolve(const fs::path& Root, const FString& File, const FString& Included)
{
    const fs::path Beside = (Root / File).parent_path();
    for (const fs::path& Base : {Beside, Root / "Engine", Root / "Duskward"})
    {
        std::error_code Error;
        // Folding the dots decides the room: from Engine/Runtime/World.cpp, "../Launch/Session.h"
        // becomes Engine/Launch/Session.h. Left as Engine/Runtime/../Launch/Session.h it would
        // match the Runtime prefix and hide the climb.
        const fs::path Candidate = (Base / Included).lexically_normal();
        if (fs::is_regular_file(Candidate, Error)) return Candidate.lexically_relative(Root).generic_string();
    }
    return std::nullopt;
}
} // namespace

const char* FSourceLayout::GetRoomName(ERoom Room) { return InfoOf(Room).Folder; }

std::optional<FSourceLayout::ERoom> FSourceLayout::FindRoom(const FString& RelativePath)
{
    for (const FRoomInfo& Info : Rooms)
    {
        // The added slash keeps Engine/CoreUObject/Object.h from matching Engine/Core.
        const FString Folder = FString(Info.Folder) + "/";
        if (RelativePath.compare(0, Folder.size(), Folder) == 0) return Info.Room;
    }
    return std::nullopt;
}

bool FSourceLayout::MayInclude(ERoom From, ERoom To)
{
    // Must come before the rank test, which refuses equal ranks and so would forbid a room to
    // include itself.
    if (From == To) return true;
    // Strictly lower: Launch (5) may include Runtime (2), but Render and Platform, both 4, may not
    // include each other.
    return InfoOf(To).Rank < InfoOf(From).Rank;
}

TArray<FSourceLayout::FWrongInclude> FSourceLayout::FindWrongIncludes(const fs::path& Root)
{
    // Matches quoted includes only, so angle-bracket ones are never checked. The re delimiter is
    // needed because the pattern itself contains a parenthesis followed by a quote, which would
    // end a plain raw string.
    static const std::regex IncludeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    TArray<FWrongInclude> Found;
    for (const char* Top : {"Engine", "Duskward", "Content/Scripts"})
        for (const FString& File : ListSources(Root, Top))
        {
            const std::optional<ERoom> From = FindRoom(File);
            if (!From) continue;
            std::ifstream Stream(Root / File);
            FString Text;
            // The count advances in the loop header, so the continue statements below still count
            // their line.
            for (int32 Line = 1; std::getline(Stream, Text); ++Line)
            {
                std::smatch Match;
                if (!std::regex_search(Text, Match, IncludeLine)) continue;
                const FString Included = Match[1].str();
                const std::optional<FString> Target = Resolve(Root, File, Included);
                if (!Target)
                {
                    // An unresolved include is reported only when it points into a room's folder;
                    // others may be library headers found elsewhere.
                    if (NamesARoom(Root, Included)) Found.Add({File, Line, Included, "names no file"});
                    continue;
                }
                const std::optional<ERoom> To = FindRoom(*Target);
                if (!To)
                {
                    Found.Add({File, Line, Included, FString(GetRoomName(*From)) + " may include only its own room and those below it, not " + *Target});
                    continue;
                }
                if (!MayInclude(*From, *To))
                    Found.Add({File, Line, Included, FString(GetRoomName(*From)) + " may not include " + GetRoomName(*To) + " (" + *Target + ")"});
            }
        }
    return Found;
}

TArray<FSourceLayout::FLongFile> FSourceLayout::FindLongFiles(const fs::path& Root, int32 MaxLines)
{
    TArray<FLongFile> Found;
    for (const char* Top : {"Engine", "Duskward"})
        for (const FString& File : ListSources(Root, Top))
        {
            std::ifstream Stream(Root / File);
            FString Text;
            int32 Lines = 0;
            while (std::getline(Stream, Text)) ++Lines;
            // Exactly MaxLines is still allowed: with a limit of 10, a file of 10 lines passes and
            // one of 11 is listed.
            if (Lines > MaxLines) Found.Add({File, Lines});
        }
    return Found;
}
