#pragma once
// Ids under which the monster registers its behaviour states. Id 3 is not used.
#include <cstdint>

namespace MonsterStateId
{
inline constexpr std::int32_t Wander = 0;
inline constexpr std::int32_t RunAway = 1;
inline constexpr std::int32_t Agro = 2;
inline constexpr std::int32_t RunToPlayer = 4;
inline constexpr std::int32_t WaitToHitPlayer = 5;
inline constexpr std::int32_t HitPlayer = 6;
} // namespace MonsterStateId
