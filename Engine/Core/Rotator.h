#pragma once
// FRotator: pitch, yaw and roll in degrees, as the engine orders them.
#include "Core/Vector.h"

// The forward (X), right (Y) and up (Z) axes of a rotation, worked out once so that several
// vectors can be turned with it without computing its sines and cosines again.
struct FRotationAxes
{
    FVector X, Y, Z;

    /// Rotates a vector from local into world space.
    FVector Rotate(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
    /// Rotates a vector from world into local space.
    FVector Unrotate(const FVector& V) const { return {V | X, V | Y, V | Z}; }
};

struct FRotator
{
    float Pitch = 0.f;
    float Yaw = 0.f;
    float Roll = 0.f;

    constexpr FRotator() = default;
    constexpr FRotator(float InPitch, float InYaw, float InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}

    static const FRotator ZeroRotator;

    constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
    constexpr bool operator!=(const FRotator& R) const { return !(*this == R); }
    constexpr FRotator operator+(const FRotator& R) const { return {Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll}; }

    /// The unit forward (X) axis of this rotation.
    FVector Vector() const;
    /// The three axes of this rotation: forward (X), right (Y) and up (Z).
    void GetAxes(FVector& OutX, FVector& OutY, FVector& OutZ) const;
    FRotationAxes GetAxes() const;
    /// GetAxes's sums, from the cosines and sines of a pitch, a yaw and a roll.
    static void AxesOf(float CP, float SP, float CY, float SY, float CR, float SR, FVector& OutX, FVector& OutY, FVector& OutZ);
    /// Rotates a vector from local into world space.
    FVector RotateVector(const FVector& V) const;
    /// Rotates a vector from world into local space.
    FVector UnrotateVector(const FVector& V) const;

    /// The rotation whose forward, right and up axes are the given unit vectors.
    static FRotator FromAxes(const FVector& AxisX, const FVector& AxisY, const FVector& AxisZ);
    static FRotator FromAxes(const FRotationAxes& Axes) { return FromAxes(Axes.X, Axes.Y, Axes.Z); }

    /// Angle wrapped into (-180, 180].
    static float NormalizeAxis(float Angle);
    FRotator GetNormalized() const { return {NormalizeAxis(Pitch), NormalizeAxis(Yaw), NormalizeAxis(Roll)}; }

    FString ToString() const;
};
