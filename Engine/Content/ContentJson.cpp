#include "Content/ContentJson.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

std::optional<FJson> FContentJson::ReadObjectFile(const FString& File, const FString& Expected, FLoadProblems& Problems)
{
    std::optional<FJson> Root = ReadFile(File, Problems);
    if (!Root || Root->is_object()) return Root;
    Problems.Add(File, "", "expected " + Expected + ", got " + DescribeKind(*Root));
    return std::nullopt;
}

bool FContentJson::IsOptionalFileThere(const FString& File)
{
    std::error_code Error;
    return std::filesystem::exists(File, Error) || Error;
}

std::optional<FJson> FContentJson::ReadFile(const FString& File, FLoadProblems& Problems)
{
    std::error_code Ignored;
    if (std::filesystem::is_directory(File, Ignored))
    {
        Problems.Add(File, "", "cannot be read: it is a folder, not a file");
        return std::nullopt;
    }
    std::ifstream Stream(File, std::ios::binary);
    if (!Stream)
    {
        Problems.Add(File, "", FString("cannot be read: ") + std::strerror(errno));
        return std::nullopt;
    }
    std::ostringstream Text;
    Text << Stream.rdbuf();
    return Parse(Text.str(), File, Problems);
}

namespace
{
/// Content nests a few levels deep; far deeper is a broken or hostile file, and code that
/// walks a value (quoting it in a message, writing it) recurses once per level.
constexpr int32 MaxJsonDepth = 256;
struct FNestedTooDeep
{
};

/// An error's own words without the library's "[json.exception....] " prefix, at most a
/// short excerpt of any value it quotes.
FString ShortReason(const char* What)
{
    FString Reason = What;
    if (const size_t End = Reason.find("] "); Reason.rfind("[json.exception.", 0) == 0 && End != FString::npos) Reason = Reason.substr(End + 2);
    constexpr size_t MaxLength = 120;
    if (Reason.size() > MaxLength) Reason = Reason.substr(0, MaxLength) + "...";
    return Reason;
}
} // namespace

std::optional<FJson> FContentJson::Parse(const FString& Text, const FString& File, FLoadProblems& Problems)
{
    // The parser keeps the first of two equal keys without a word; a key given twice is a
    // typo or a merge accident, so the callback watches for it.
    TArray<std::set<FString>> OpenObjects;
    FString DuplicateKey;
    auto Watch = [&](int Depth, FJson::parse_event_t Event, FJson& Parsed) {
        if ((Event == FJson::parse_event_t::object_start || Event == FJson::parse_event_t::array_start) && Depth >= MaxJsonDepth)
            throw FNestedTooDeep();
        if (Event == FJson::parse_event_t::object_start) OpenObjects.emplace_back();
        else if (Event == FJson::parse_event_t::object_end && !OpenObjects.empty()) OpenObjects.pop_back();
        else if (Event == FJson::parse_event_t::key && !OpenObjects.empty())
        {
            const FString Key = Parsed.get<FString>();
            if (!OpenObjects.back().insert(Key).second && DuplicateKey.empty()) DuplicateKey = Key;
        }
        return true;
    };
    try
    {
        FJson Value = FJson::parse(Text, Watch);
        if (!DuplicateKey.empty())
        {
            Problems.Add(File, "", "key \"" + DuplicateKey + "\" is given twice in one object");
            return std::nullopt;
        }
        return Value;
    }
    catch (const FJson::parse_error& Error)
    {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
        FString What = Error.what();
        const size_t At = What.find("parse error at ");
        What = At == FString::npos ? What : What.substr(At + std::strlen("parse error at "));
        Problems.Add(File, "", "broken JSON at " + What);
        return std::nullopt;
    }
    catch (const FNestedTooDeep&)
    {
        Problems.Add(File, "", "broken JSON: arrays and objects nested more than " + std::to_string(MaxJsonDepth) + " deep");
        return std::nullopt;
    }
    catch (const FJson::exception& Error)
    {
        // A number beyond any double ("number overflow parsing '1e400'"), and any other
        // refusal of the parser's: reported like a syntax error, never escaping the reader.
        Problems.Add(File, "", "broken JSON: " + ShortReason(Error.what()));
        return std::nullopt;
    }
}

FString FContentJson::DescribeKind(const FJson& Value)
{
    switch (Value.type())
    {
    case FJson::value_t::null: return "null";
    case FJson::value_t::object: return "an object";
    case FJson::value_t::array: return "an array";
    case FJson::value_t::string: return "a string";
    case FJson::value_t::boolean: return "a bool";
    case FJson::value_t::number_integer:
    case FJson::value_t::number_unsigned:
    case FJson::value_t::number_float: return "a number";
    default: return "an unreadable value";
    }
}

bool FContentJson::CheckKeys(const FJson& Object, std::span<const char* const> Allowed, const FString& File, const FString& Where,
                             FLoadProblems& Problems)
{
    bool bAllKnown = true;
    for (const auto& [Key, Value] : Object.items())
    {
        bool bKnown = false;
        for (const char* Name : Allowed) bKnown = bKnown || Key == Name;
        if (bKnown) continue;
        Problems.Add(File, At(Where, Key), "unknown key");
        bAllKnown = false;
    }
    return bAllKnown;
}

FString FContentJson::At(const FString& Where, const FString& Key) { return Where.empty() ? Key : Where + ": " + Key; }

TResult<float> FContentJson::ReadFloat(const FJson& Value)
{
    if (!Value.is_number()) return FError{"expected a number, got " + DescribeKind(Value)};
    const double Number = Value.get<double>();
    if (!std::isfinite(Number) || std::fabs(Number) > double(std::numeric_limits<float>::max()))
        return FError{"the number is too large for a float"};
    return static_cast<float>(Number);
}

namespace
{
TResult<std::array<float, 3>> ReadTriple(const FJson& Value, const char* Shape)
{
    if (!Value.is_array() || Value.size() != 3) return FError{FString("expected ") + Shape + ", got " + FContentJson::DescribeKind(Value)};
    std::array<float, 3> Out{};
    for (size_t Index = 0; Index < 3; ++Index)
    {
        TResult<float> Number = FContentJson::ReadFloat(Value[Index]);
        if (!Number) return FError{FString("expected ") + Shape + ": " + Number.GetError()};
        Out[Index] = *Number;
    }
    return Out;
}
} // namespace

TResult<FVector> FContentJson::ReadVector(const FJson& Value)
{
    auto Triple = ReadTriple(Value, "[x, y, z]");
    if (!Triple) return FError{Triple.GetError()};
    return FVector((*Triple)[0], (*Triple)[1], (*Triple)[2]);
}

TResult<FRotator> FContentJson::ReadRotator(const FJson& Value)
{
    auto Triple = ReadTriple(Value, "[pitch, yaw, roll]");
    if (!Triple) return FError{Triple.GetError()};
    return FRotator((*Triple)[0], (*Triple)[1], (*Triple)[2]);
}

FJson FContentJson::Float(float Value)
{
    // The shortest text that reads back as this float has few enough digits that the
    // nearest double prints as the same text again, which is what the writer emits.
    char Buffer[64];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer) - 1, Value);
    *Result.ptr = '\0';
    return FJson(std::strtod(Buffer, nullptr));
}

FJson FContentJson::Vector(const FVector& Value) { return FJson::array({Float(Value.X), Float(Value.Y), Float(Value.Z)}); }

FJson FContentJson::Rotator(const FRotator& Value) { return FJson::array({Float(Value.Pitch), Float(Value.Yaw), Float(Value.Roll)}); }
