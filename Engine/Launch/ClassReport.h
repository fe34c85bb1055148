#pragma once
// What `duskward classes` reports: the reflected classes of a script package in
// registration order, with their parent, package, configuration name, flags in words,
// properties in declaration order and functions with their parameters.
#include "Assets/ContentJson.h"
#include "CoreUObject/Field.h"

struct FCatalogueClass;

namespace FClassReport
{
/// The package the command reports: the game module's, "/Script/<module>" (the engine
/// loads the module named after the game); empty in a program without a game module.
FString GetModulePackage();

/// An array with one object per class of PackageName, in registration order (empty when
/// the package does not exist): name, cppName, parent, package, config, classFlags,
/// properties (name, kind, flags, and class for object references and arrays of them)
/// and functions (name, flags, params with name, kind, flags).
FJson DescribePackage(const FString& PackageName);
FJson DescribeClass(const UClass& Class);
/// The same report as readable text.
FString FormatText(const FJson& Classes);

/// What a designer needs of a class beyond DescribeClass: "path" (how a level names it),
/// "origin" (engine, module, blueprint), "placeable", "description", and on each property
/// its "default" (the class default object's value), "unit" and "description" where known,
/// and "members" of a struct value. A Blueprint adds "defaults": the values it gives
/// inherited properties. Placeable is false for classes a level cannot place.
FJson DescribeForDesigners(const FCatalogueClass& Entry, bool bPlaceable);
/// The module's classes, then the engine's placeable classes and the Blueprints, each
/// described for designers.
FJson DescribeAll(const TArray<FCatalogueClass>& Placeable);
/// The designers' report as readable text.
FString FormatDesignerText(const FJson& Classes);
} // namespace FClassReport
