#pragma once
// The largest sizes, masses and input values content may give. Past them the physics' 32-bit
// arithmetic breaks down: a floor 20 km across lets what stands on it fall through, a mass
// near the largest float turns its weight into infinity, and axis values past about 1e19
// square to infinity in the movement input, after which every position is NaN. Levels,
// scripts and input settings past them are refused as they load.
namespace FWorldLimits
{
/// The largest half size of a box, in units (1 km).
inline constexpr float MaxHalfSize = 1.0e5f;
/// The largest mass of a simulated body, in kilograms.
inline constexpr float MaxMassInKg = 1.0e9f;
/// The largest size of a script's axis value and of a key's scale in the input settings.
inline constexpr float MaxInputMagnitude = 1.0e6f;
} // namespace FWorldLimits
