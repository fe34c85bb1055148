#pragma once
// Reads a Blueprint asset file and generates its class. The file is a JSON object:
//   "parent":    the class path it derives from ("/Script/..." or "/Game/..."), required;
//   "variables": {name: number | bool}, new reflected properties with their initial values;
//   "defaults":  {property: value}, class defaults (only properties editable on defaults);
//   "graphs":    ["GraphName", ...], content graphs attached to each actor of the class.
// Unknown keys are errors. Nothing is created unless the whole file is sound.
#include "Assets/Blueprint.h"
#include "Assets/ContentPath.h"

/// Loads the Blueprint at AssetPath from File; none with problems when the file is broken.
/// The asset registry calls this; everyone else asks the registry.
UBlueprint* LoadBlueprintAsset(const FAssetPath& AssetPath, const FString& File, FLoadProblems& Problems);
