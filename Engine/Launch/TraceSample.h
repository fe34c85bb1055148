#pragma once
// What a trace "sample" event says about the actors of a world, read through reflection and
// the actors' debug descriptions only.
#include "Assets/ContentJson.h"
#include "Runtime/Actor.h"

#include <functional>

class UWorld;

namespace FTraceSample
{
/// Every live actor in spawn order, keyed by NameOf: its class (reflected name), location,
/// rotation, velocity, properties and debug description.
FJson DescribeActors(const UWorld& World, const std::function<FString(const AActor&)>& NameOf);
/// The same, limited: only the actors named in Actors (all when empty), and of each only the
/// properties and debug values named in Names (all when empty).
FJson DescribeActors(const UWorld& World, const std::function<FString(const AActor&)>& NameOf, const TArray<FString>& Actors,
                     const TArray<FString>& Names);
/// One actor, as DescribeActors lists it.
FJson DescribeActor(const AActor& Actor);
/// Keeps only the members of Object (an object of named values) named in Names; all when empty.
void KeepOnly(FJson& Object, const TArray<FString>& Names);
/// Every reflected number and bool of the object by name. Vectors and rotators give
/// [a, b, c]; other structs give their members by member name (the VignetteIntensity of a
/// post-process volume's Settings is "VignetteIntensity"), or "Struct.Member" when the
/// member's name is already taken.
FJson DescribeProperties(const UObject& Object);
/// A debug description as an object of its named values.
FJson DescribeDebug(const FDebugDescription& Description);
/// One debug value: numbers, bools, text, [x, y, z] or an array of those.
FJson DebugValueToJson(const FDebugValue& Value);
} // namespace FTraceSample
