#pragma once
// Ids under which the monster registers its behaviour states. Id 3 is not used: these are
// the behaviour's own fixed numbers (the registry is ordered by them, which fixes the order
// in which the monster deletes its states), and closing the gap would renumber the three
// sub-states for nothing. No transition asks for 3; asked anyway, AMonster::GetState adds
// an entry holding no state and answers none.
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
