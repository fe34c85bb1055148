#pragma once
// What `duskward classes` reports: the reflected classes of a script package in
// registration order, with their parent, package, configuration name, flags in words,
// properties in declaration order and functions with their parameters.
#include "Content/ContentJson.h"
#include "CoreUObject/Field.h"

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
} // namespace FClassReport
