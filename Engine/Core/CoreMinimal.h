#pragma once
// The engine's basic types in one include.
#include "Core/Containers.h"
#include "Core/CoreTypes.h"
#include "Core/Logging.h"
#include "Core/Math.h"
#include "Core/Name.h"
#include "Core/Result.h"
#include "Core/Rotator.h"
#include "Core/Vector.h"
