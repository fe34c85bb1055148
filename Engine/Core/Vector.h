/*
 * Defines the three-float vector used for positions and directions, with its arithmetic, lengths,
 * distances and normalization mostly inline. The dot product is written | and the cross product ^,
 * which C++ binds more loosely than + and comparisons, so write (A | B) > 0.f with the
 * parentheses.
 */
#pragma once
// FVector: a position or direction of three 32-bit floats in world units (1 unit = 1 cm).
#include "Core/CoreTypes.h"
#include "Core/Math.h"

struct FVector
{
    float X = 0.f;
    float Y = 0.f;
    float Z = 0.f;

    constexpr FVector() = default;
    constexpr FVector(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}

    // Only declared here, because FVector is still incomplete inside its own body; the definitions
    // are in Vector.cpp.
    static const FVector ZeroVector;
    static const FVector ForwardVector;
    static const FVector RightVector;
    static const FVector UpVector;

    constexpr FVector operator+(const FVector& V) const { return {X + V.X, Y + V.Y, Z + V.Z}; }
    constexpr FVector operator-(const FVector& V) const { return {X - V.X, Y - V.Y, Z - V.Z}; }
    constexpr FVector operator-() const { return {-X, -Y, -Z}; }
    constexpr FVector operator*(float S) const { return {X * S, Y * S, Z * S}; }
    // Does not check for zero: dividing by 0 gives infinities or NaN, as float division does.
    constexpr FVector operator/(float S) const { return {X / S, Y / S, Z / S}; }
    FVector& operator+=(const FVector& V) { X += V.X; Y += V.Y; Z += V.Z; return *this; }
    FVector& operator-=(const FVector& V) { X -= V.X; Y -= V.Y; Z -= V.Z; return *this; }
    // S is a copy, so V *= V.X scales all three components by the old X.
    FVector& operator*=(float S) { X *= S; Y *= S; Z *= S; return *this; }
    // Exact comparison without tolerance: 0 equals -0, and a vector holding a NaN is not even
    // equal to itself.
    constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
    constexpr bool operator!=(const FVector& V) const { return !(*this == V); }

    /// Dot product.
    constexpr float operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
    /// Cross product.
    constexpr FVector operator^(const FVector& V) const
    {
        // The order of the operands sets the sign: ForwardVector ^ RightVector is UpVector, and
        // swapping them gives its negative.
        return {Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X};
    }

    float SizeSquared() const { return X * X + Y * Y + Z * Z; }
    float Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
    // The 2D forms leave out Z and so measure in the horizontal plane: (3, 4, 12) has Size2D 5 but
    // Size 13.
    float SizeSquared2D() const { return X * X + Y * Y; }
    float Size2D() const { return FMath::Sqrt(X * X + Y * Y); }
    bool IsZero() const { return X == 0.f && Y == 0.f && Z == 0.f; }
    bool IsNearlyZero(float Tolerance = 1.e-4f) const
    {
        // Tests each component and not the length, so a vector slightly longer than Tolerance can
        // still pass.
        return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
    }

    /// Unit vector in the same direction, or zero when the length is too small to divide by.
    FVector GetSafeNormal(float Tolerance = 1.e-8f) const
    {
        const float SquareSum = X * X + Y * Y + Z * Z;
        // A vector whose squared length is exactly 1 comes back bit for bit, with no rounding from
        // another scaling.
        if (SquareSum == 1.f) return *this;
        // Tolerance applies to the squared length, so the default 1e-8 turns vectors shorter than
        // about 1e-4 into zero. For (3, 4, 0) the sum is 25 and the scale 0.2, giving (0.6, 0.8,
        // 0).
        if (SquareSum < Tolerance) return ZeroVector;
        const float Scale = 1.f / FMath::Sqrt(SquareSum);
        return {X * Scale, Y * Scale, Z * Scale};
    }

    static float DistSquared(const FVector& A, const FVector& B)
    {
        // Needs no square root, so it suits comparing distances; compare it with a squared limit.
        return FMath::Square(B.X - A.X) + FMath::Square(B.Y - A.Y) + FMath::Square(B.Z - A.Z);
    }
    /// Straight-line distance in single precision.
    static float Dist(const FVector& A, const FVector& B) { return FMath::Sqrt(DistSquared(A, B)); }

    FString ToString() const;
};

inline constexpr FVector operator*(float S, const FVector& V) { return V * S; }
