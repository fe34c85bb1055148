#pragma once
// Navigation points are known to the planner's working data by number (see FNavGraph).
#include "Core/CoreTypes.h"

/// "No point": what a lookup gives when there is none, and the came-from of a start point.
inline constexpr int32 NoNavNode = -1;
