#pragma once
// JSON as the content layer reads and writes it: levels, Blueprint assets, settings, scripts
// and traces. Objects keep their keys in file order, so messages and traces follow the file.
//
// Every content file is read through FContentJson::ReadFile, which never lets a file abort
// the program: it refuses what is not a regular file, files larger than MaxFileBytes and
// nesting deeper than MaxDepth, reports syntax errors, numbers beyond a double and keys given
// twice with the line and column where they stand, and accepts comments (// to the end of the
// line, or /* ... */) wherever JSON allows white space. The document it gives back knows where
// each value stands in the text, so that problems name FILE:LINE:COL.
#include "Assets/LoadProblems.h"
#include "Core/CoreMinimal.h"
#include "Core/Result.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <memory>
#include <optional>
#include <span>

using FJson = nlohmann::ordered_json;

/// A parsed content file: its JSON and where each of its values stands in the text.
class FContentDocument
{
public:
    FContentDocument(FString InFile, FJson InRoot);
    FContentDocument(FContentDocument&&) noexcept;
    FContentDocument& operator=(FContentDocument&&) noexcept;
    ~FContentDocument();

    /// The file as its reader was given it.
    const FString& GetFile() const { return File; }
    /// The file's top-level value. Its address, and those of every value in it, stay the
    /// same for the document's life.
    const FJson& GetRoot() const { return *Root; }

    /// Where Value, a value inside this document, begins; unknown for any other value.
    FTextPlace PlaceOf(const FJson& Value) const;
    /// Where the key of a member value begins ("name" in "name": 3); for an array element or
    /// the root, where the value begins.
    FTextPlace KeyPlaceOf(const FJson& Value) const;
    /// The value at a JSON pointer ("/actors/3/properties/Neighbors", "" for the root), or none.
    const FJson* Find(const FString& Pointer) const;
    /// PlaceOf the value at a JSON pointer; unknown when there is none.
    FTextPlace PlaceAt(const FString& Pointer) const;
    /// KeyPlaceOf the value at a JSON pointer; unknown when there is none.
    FTextPlace KeyPlaceAt(const FString& Pointer) const;

    /// Records the places of Text's values (the text Root was parsed from).
    void IndexPlaces(const FString& Text);

private:
    struct FValuePlace
    {
        const FJson* Value;
        FTextPlace Place;
        FTextPlace KeyPlace;
    };
    const FValuePlace* FindPlace(const FJson& Value) const;

    FString File;
    std::unique_ptr<FJson> Root;
    /// Sorted by address.
    TArray<FValuePlace> Places;
};

namespace FContentJson
{
/// The largest content file read, in bytes.
inline constexpr int64 MaxFileBytes = 64ll * 1024 * 1024;
/// The deepest nesting of arrays and objects read.
inline constexpr int32 MaxDepth = 100;
/// The most characters of a value quoted in a message.
inline constexpr int32 MaxExcerpt = 40;

/// Reads and parses a content file. None, with the problem, when it is not a regular file,
/// cannot be read, is too large, is not JSON, nests too deep, holds a number beyond a double
/// or gives a key twice in one object.
std::optional<FContentDocument> ReadFile(const FString& File, FLoadProblems& Problems);
/// ReadFile for a file whose top level must be an object; Expected says what it should be
/// ("a level object with \"actors\""). None, with the problem "expected ..., got ...", when
/// it is something else.
std::optional<FContentDocument> ReadObjectFile(const FString& File, const FString& Expected, FLoadProblems& Problems);
/// Whether an optional file is there to be read. A file that cannot even be looked for
/// (a folder on its way that may not be entered) counts as there, so reading it says why.
bool IsOptionalFileThere(const FString& File);
/// Parses text as ReadFile does; File names it in the problems.
std::optional<FContentDocument> Parse(const FString& Text, const FString& File, FLoadProblems& Problems);

/// "a number", "a string", "an object", ... for messages.
FString DescribeKind(const FJson& Value);
/// The value as JSON text for a message, cut to at most MaxExcerpt characters ("..." marks a cut).
FString Excerpt(const FJson& Value);
/// Cuts a text for a message to at most MaxExcerpt characters, never inside a UTF-8 sequence.
FString Excerpt(const FString& Text);
/// Reports every key of Object that is not in Allowed as "Where: key: unknown key", at the
/// key's place when Document holds Object. Returns true when every key is known.
bool CheckKeys(const FJson& Object, std::span<const char* const> Allowed, const FString& File, const FString& Where, FLoadProblems& Problems,
               const FContentDocument* Document = nullptr);
inline bool CheckKeys(const FJson& Object, std::initializer_list<const char*> Allowed, const FString& File, const FString& Where,
                      FLoadProblems& Problems, const FContentDocument* Document = nullptr)
{
    return CheckKeys(Object, std::span<const char* const>(Allowed.begin(), Allowed.size()), File, Where, Problems, Document);
}
/// Joins a place and a key for messages: "actors[3] \"M0\"" + "location" gives
/// "actors[3] \"M0\": location"; an empty place gives just the key.
FString At(const FString& Where, const FString& Key);
/// Where + ": " + What, or What alone for an empty place.
FString Describe(const FString& Where, const FString& What);

/// A JSON number as a 32-bit float; fails on other kinds and on values a float cannot hold.
TResult<float> ReadFloat(const FJson& Value);
/// [x, y, z] of numbers.
TResult<FVector> ReadVector(const FJson& Value);
/// [pitch, yaw, roll] of numbers, in degrees.
TResult<FRotator> ReadRotator(const FJson& Value);

/// A float as a JSON number whose text is the shortest that reads back as the same 32-bit value.
FJson Float(float Value);
/// [x, y, z] with Float numbers.
FJson Vector(const FVector& Value);
/// [pitch, yaw, roll] with Float numbers.
FJson Rotator(const FRotator& Value);
} // namespace FContentJson
