#pragma once
// JSON as the content layer reads and writes it: levels, Blueprint assets, settings, scripts
// and traces. Objects keep their keys in file order, so messages and traces follow the file.
#include "Content/LoadProblems.h"
#include "Core/CoreMinimal.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <span>

using FJson = nlohmann::ordered_json;

namespace FContentJson
{
/// Reads and parses a JSON file. Problems name the file: it cannot be read, a syntax error
/// (with line and column) or a key given twice in one object.
std::optional<FJson> ReadFile(const FString& File, FLoadProblems& Problems);
/// ReadFile for a file whose top level must be an object; Expected says what it should be
/// ("a level object with \"actors\""). None, with the problem "expected ..., got ...", when
/// it is something else.
std::optional<FJson> ReadObjectFile(const FString& File, const FString& Expected, FLoadProblems& Problems);
/// Whether an optional file is there to be read. A file that cannot even be looked for
/// (a folder on its way that may not be entered) counts as there, so reading it says why.
bool IsOptionalFileThere(const FString& File);
/// Parses text; File names it in the problems.
std::optional<FJson> Parse(const FString& Text, const FString& File, FLoadProblems& Problems);

/// "a number", "a string", "an object", ... for messages.
FString DescribeKind(const FJson& Value);
/// Reports every key of Object that is not in Allowed as "Where: key: unknown key".
/// Returns true when every key is known.
bool CheckKeys(const FJson& Object, std::span<const char* const> Allowed, const FString& File, const FString& Where, FLoadProblems& Problems);
inline bool CheckKeys(const FJson& Object, std::initializer_list<const char*> Allowed, const FString& File, const FString& Where,
                      FLoadProblems& Problems)
{
    return CheckKeys(Object, std::span<const char* const>(Allowed.begin(), Allowed.size()), File, Where, Problems);
}
/// Joins a place and a key for messages: "actors[3] \"M0\"" + "location" gives
/// "actors[3] \"M0\": location"; an empty place gives just the key.
FString At(const FString& Where, const FString& Key);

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
