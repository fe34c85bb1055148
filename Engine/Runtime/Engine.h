#pragma once
// Engine start-up: registers every queued class (engine, game module, tests), builds the
// class default objects and loads the game module named by the built-in game name.
#include "Core/CoreMinimal.h"

namespace FEngine
{
/// Safe to call any number of times; later calls register only what was queued since.
void Initialize();
} // namespace FEngine
