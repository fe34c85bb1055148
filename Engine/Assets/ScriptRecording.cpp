/*
 * Saves a play as a recording and reads script files back. FScriptRecordingWriter gathers input
 * steps in memory as they are reported, and WriteFile turns them into JSON on disk. In the other
 * direction, ReadScriptFileContents accepts a bare array of steps or a recording object, and
 * ReadRecording checks the keys of the latter. Both forms end in a pointer to the steps array
 * inside the parsed document, so code that plays the steps need not care which form it was given.
 * The contents of single steps are not checked here.
 */
#include "Assets/ScriptRecording.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
constexpr const char* RecordingKeys[] = {"level", "levelDigest", "step", "endFrame", "steps"};

// Zero padding keeps the text at 16 digits even for small values, as the levelDigest check in
// ReadRecording requires; the 17th char holds the terminator.
FString Hex64(uint64 Value)
{
    char Text[17];
    std::snprintf(Text, sizeof(Text), "%016" PRIx64, Value);
    return Text;
}

// Each required key of a recording, read or reported.
std::optional<FScriptRecording> ReadRecording(const FJson& Root, const FString& File, FLoadProblems& Problems)
{
    // Problems are gathered apart first, so that success depends on this recording alone and not
    // on problems the caller had already collected.
    FLoadProblems Found;
    FContentJson::CheckKeys(Root, RecordingKeys, File, "", Found);
    // Absent keys are reported here, so the blocks below simply skip them. Their contains tests
    // are still needed: operator[] on a const JSON object must not be given a key that is absent.
    for (const char* Key : RecordingKeys)
        if (!Root.contains(Key)) Found.Add(File, Key, "missing: a recording names its level, levelDigest, step, endFrame and steps");

    FScriptRecording Recording;
    if (Root.contains("level"))
    {
        if (Root["level"].is_string() && !Root["level"].get<FString>().empty()) Recording.Level = Root["level"].get<FString>();
        else Found.Add(File, "level", "expected the level file's name, got " + FContentJson::DescribeKind(Root["level"]));
    }
    if (Root.contains("levelDigest"))
    {
        const FJson& Digest = Root["levelDigest"];
        const bool bHex = Digest.is_string() && Digest.get<FString>().size() == 16 &&
                          Digest.get<FString>().find_first_not_of("0123456789abcdef") == FString::npos;
        if (bHex) Recording.LevelDigest = Digest.get<FString>();
        else Found.Add(File, "levelDigest", "expected 16 lower-case hexadecimal digits, got " + Digest.dump().substr(0, 40));
    }
    if (Root.contains("step"))
    {
        TResult<float> Step = FContentJson::ReadFloat(Root["step"]);
        if (Step && *Step > 0.f && std::isfinite(*Step)) Recording.Step = *Step;
        else Found.Add(File, "step", "expected the seconds per frame, a number above 0, got " + Root["step"].dump().substr(0, 40));
    }
    if (Root.contains("endFrame"))
    {
        const FJson& End = Root["endFrame"];
        // Zero frames is valid, but 3.0 is refused because it is stored as a float. An integer of
        // 2^63 or more turns negative as int64 and fails the same test.
        if (End.is_number_integer() && End.get<int64>() >= 0) Recording.EndFrame = End.get<int64>();
        else Found.Add(File, "endFrame", "expected the number of frames played, a whole number of 0 or more, got " + End.dump().substr(0, 40));
    }
    if (Root.contains("steps"))
    {
        if (Root["steps"].is_array()) Recording.Steps = Root["steps"];
        else Found.Add(File, "steps", "expected an array of steps, got " + FContentJson::DescribeKind(Root["steps"]));
    }
    Problems.Append(Found);
    if (!Found.IsEmpty()) return std::nullopt;
    return Recording;
}
} // namespace

TResult<FString> FScriptRecording::DigestFile(const FString& File)
{
    // Binary mode keeps the digest on the raw bytes, with no newline translation on platforms that
    // do it.
    std::ifstream In(File, std::ios::binary);
    if (!In) return FError{"cannot be read"};
    uint64 Hash = 14695981039346656037ull;
    for (auto It = std::istreambuf_iterator<char>(In); It != std::istreambuf_iterator<char>(); ++It)
    {
        // The XOR comes before the multiplication, which is what makes this FNV-1a; swapping them
        // would change the digests and no longer match saved recordings. The cast to uint8 stops a
        // signed char such as 0x80 from being sign-extended over the upper bits. An empty file
        // yields the starting value, cbf29ce484222325.
        Hash ^= uint8(*It);
        Hash *= 1099511628211ull;
    }
    if (In.bad()) return FError{"cannot be read"};
    return Hex64(Hash);
}

FJson FScriptRecording::ToJson() const
{
    FJson Out = FJson::object();
    Out["level"] = Level;
    Out["levelDigest"] = LevelDigest;
    Out["step"] = FContentJson::Float(Step);
    Out["endFrame"] = EndFrame;
    Out["steps"] = Steps;
    return Out;
}

std::optional<FScriptFileContents> ReadScriptFileContents(const FString& File, FLoadProblems& Problems)
{
    std::optional<FContentDocument> Read = FContentJson::ReadFile(File, Problems);
    if (!Read) return std::nullopt;
    FScriptFileContents Contents;
    // The document moves to its shared home before any pointer into it is taken. Steps then stays
    // valid when the contents are copied or moved, as long as one copy keeps the document alive.
    Contents.Document = std::make_shared<const FContentDocument>(std::move(*Read));
    const FJson& Root = Contents.Document->GetRoot();
    if (Root.is_array())
    {
        Contents.Steps = &Root;
        return Contents;
    }
    if (!Root.is_object())
    {
        Problems.Error(File, Contents.Document->PlaceOf(Root), "expected an array of steps or a recording object, got " + FContentJson::DescribeKind(Root));
        return std::nullopt;
    }
    Contents.Recording = ReadRecording(Root, File, Problems);
    if (!Contents.Recording) return std::nullopt;
    // ReadRecording has succeeded, so the key exists and holds an array. This points into the
    // document, where each step's place is known, and not at the copy in Recording.
    Contents.Steps = &Root["steps"];
    return Contents;
}

FScriptRecordingWriter::FScriptRecordingWriter(FString Level, FString LevelDigest, float Step)
{
    Recording.Level = std::move(Level);
    Recording.LevelDigest = std::move(LevelDigest);
    Recording.Step = Step;
}

// Nothing is filtered here: repeated calls with the same state each add a step, in call order.
void FScriptRecordingWriter::AddAction(double At, const FString& Action, bool bPressed)
{
    FJson Step = FJson::object();
    Step["at"] = At;
    Step["input"] = Action;
    Step["pressed"] = bPressed;
    Recording.Steps.push_back(std::move(Step));
}

void FScriptRecordingWriter::AddAxis(double At, const FString& Axis, float Value)
{
    // An axis with no entry has not left 0 yet, so a first value of 0 adds nothing. The values 0,
    // 1, 1, 0 on successive frames give two steps: the change to 1 and the return to 0.
    float* Held = AxisValues.Find(Axis);
    // Compared bit for bit in effect: a value read back equal is the value the game saw.
    if (Held ? *Held == Value : Value == 0.f) return;
    if (Held) *Held = Value;
    else AxisValues.Add(Axis, Value);
    FJson Step = FJson::object();
    Step["at"] = At;
    Step["input"] = Axis;
    Step["axis"] = FContentJson::Float(Value);
    Recording.Steps.push_back(std::move(Step));
}

// Works on a copy, so the writer can go on recording and be finished again later with a higher
// frame count.
FScriptRecording FScriptRecordingWriter::Finish(int64 EndFrame) const
{
    FScriptRecording Out = Recording;
    Out.EndFrame = EndFrame;
    return Out;
}

FStatus FScriptRecordingWriter::WriteFile(const FString& File, int64 EndFrame) const
{
    // Written beside the target so that the rename normally stays within one file system. A failed
    // write leaves this file behind and the target untouched.
    const FString Temporary = File + ".part";
    {
        std::ofstream Out(Temporary, std::ios::binary | std::ios::trunc);
        if (!Out) return FError{"cannot be written"};
        // One step a line: a recording reads (and diffs) as a list of what the player did.
        const FJson Json = Finish(EndFrame).ToJson();
        Out << "{\n";
        // The level as it was named on the command line, which need not be UTF-8: such bytes
        // are written as U+FFFD (the digest, not the name, ties a recording to its level).
        Out << "  \"level\": " << Json["level"].dump(-1, ' ', false, FJson::error_handler_t::replace) << ",\n";
        Out << "  \"levelDigest\": " << Json["levelDigest"].dump() << ",\n";
        Out << "  \"step\": " << Json["step"].dump() << ",\n";
        Out << "  \"endFrame\": " << Json["endFrame"].dump() << ",\n";
        Out << "  \"steps\": [";
        for (size_t Index = 0; Index < Json["steps"].size(); ++Index)
            Out << (Index ? ",\n    " : "\n    ") << Json["steps"][Index].dump();
        Out << (Json["steps"].empty() ? "]\n}\n" : "\n  ]\n}\n");
        // Flushing brings a late write error, such as a full disk, to light before the check; an
        // error during the stream's destruction would go unnoticed. The block then closes the file
        // before the rename, which Windows can refuse for an open file.
        Out.flush();
        if (!Out) return FError{"could not be written completely"};
    }
    std::error_code Error;
    std::filesystem::rename(Temporary, File, Error);
    if (Error) return FError{"could not be put in place: " + Error.message()};
    return {};
}
