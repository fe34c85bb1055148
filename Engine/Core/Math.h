#pragma once
// Small float helpers. All arithmetic is in 32-bit floats; the build forbids contraction
// into fused multiply-adds, so results are the same on every machine.
#include <cmath>

namespace FMath
{
inline constexpr float Pi = 3.14159265358979323846f;

inline float Sqrt(float Value) { return std::sqrt(Value); }
inline float Square(float Value) { return Value * Value; }
inline float Abs(float Value) { return std::fabs(Value); }
inline float Sin(float Value) { return std::sin(Value); }
inline float Cos(float Value) { return std::cos(Value); }
inline float Atan2(float Y, float X) { return std::atan2(Y, X); }
inline float DegreesToRadians(float Degrees) { return Degrees * (Pi / 180.f); }
inline float RadiansToDegrees(float Radians) { return Radians * (180.f / Pi); }
inline bool IsNearlyZero(float Value, float Tolerance = 1.e-8f) { return Abs(Value) <= Tolerance; }
inline bool IsNearlyEqual(float A, float B, float Tolerance = 1.e-8f) { return Abs(A - B) <= Tolerance; }

template <typename T> constexpr T Min(T A, T B) { return B < A ? B : A; }
template <typename T> constexpr T Max(T A, T B) { return A < B ? B : A; }
template <typename T> constexpr T Clamp(T V, T Lo, T Hi) { return V < Lo ? Lo : (Hi < V ? Hi : V); }
} // namespace FMath
