/*
 * Converts between angles in degrees and axis vectors, and holds the shared vector and rotator
 * constants. GetAxes takes the sines and cosines and AxesOf combines them; rotating a vector goes
 * through those axes, and FromAxes calls GetAxes again to recover the roll.
 */
#include "Core/Rotator.h"

#include <cmath>
#include <cstdio>

// The constexpr constructors make these constant-initialized, so static initializers in other
// source files can already use them.
const FVector FVector::ZeroVector{0.f, 0.f, 0.f};
const FVector FVector::ForwardVector{1.f, 0.f, 0.f};
const FVector FVector::RightVector{0.f, 1.f, 0.f};
const FVector FVector::UpVector{0.f, 0.f, 1.f};
const FRotator FRotator::ZeroRotator{0.f, 0.f, 0.f};

FString FVector::ToString() const
{
    char Buffer[96];
    std::snprintf(Buffer, sizeof(Buffer), "X=%.3f Y=%.3f Z=%.3f", X, Y, Z);
    return Buffer;
}

FString FRotator::ToString() const
{
    char Buffer[96];
    std::snprintf(Buffer, sizeof(Buffer), "P=%.3f Y=%.3f R=%.3f", Pitch, Yaw, Roll);
    return Buffer;
}

void FRotator::GetAxes(FVector& OutX, FVector& OutY, FVector& OutZ) const
{
    const float CP = FMath::Cos(FMath::DegreesToRadians(Pitch));
    const float SP = FMath::Sin(FMath::DegreesToRadians(Pitch));
    const float CY = FMath::Cos(FMath::DegreesToRadians(Yaw));
    const float SY = FMath::Sin(FMath::DegreesToRadians(Yaw));
    const float CR = FMath::Cos(FMath::DegreesToRadians(Roll));
    const float SR = FMath::Sin(FMath::DegreesToRadians(Roll));
    AxesOf(CP, SP, CY, SY, CR, SR, OutX, OutY, OutZ);
}

void FRotator::AxesOf(float CP, float SP, float CY, float SY, float CR, float SR, FVector& OutX, FVector& OutY, FVector& OutZ)
{
    // Positive pitch raises the forward axis. A yaw of 90 alone gives, up to rounding, X = (0, 1,
    // 0), Y = (-1, 0, 0) and Z = (0, 0, 1).
    OutX = {CP * CY, CP * SY, SP};
    OutY = {SR * SP * CY - CR * SY, SR * SP * SY + CR * CY, -SR * CP};
    OutZ = {-(CR * SP * CY + SR * SY), CY * SR - CR * SP * SY, CR * CP};
}

FRotationAxes FRotator::GetAxes() const
{
    FRotationAxes Axes;
    GetAxes(Axes.X, Axes.Y, Axes.Z);
    return Axes;
}

FVector FRotator::Vector() const
{
    const float CP = FMath::Cos(FMath::DegreesToRadians(Pitch));
    const float SP = FMath::Sin(FMath::DegreesToRadians(Pitch));
    const float CY = FMath::Cos(FMath::DegreesToRadians(Yaw));
    const float SY = FMath::Sin(FMath::DegreesToRadians(Yaw));
    // Must stay the same formula as OutX in AxesOf; roll turns around this axis and so does not
    // appear.
    return {CP * CY, CP * SY, SP};
}

FVector FRotator::RotateVector(const FVector& V) const { return GetAxes().Rotate(V); }

FVector FRotator::UnrotateVector(const FVector& V) const { return GetAxes().Unrotate(V); }

float FRotator::NormalizeAxis(float Angle)
{
    // fmod keeps the sign of Angle, so the result lies between -360 and 360 and one correction
    // each way is enough: 270 becomes -90, -180 becomes 180, and 540 becomes 180.
    Angle = std::fmod(Angle, 360.f);
    if (Angle < 0.f) Angle += 360.f;
    if (Angle > 180.f) Angle -= 360.f;
    return Angle;
}

FRotator FRotator::FromAxes(const FVector& AxisX, const FVector& AxisY, const FVector& AxisZ)
{
    FRotator Result;
    // The second argument is a square root and never negative, so pitch stays within -90 to 90
    // degrees.
    Result.Pitch = FMath::RadiansToDegrees(FMath::Atan2(AxisX.Z, FMath::Sqrt(AxisX.X * AxisX.X + AxisX.Y * AxisX.Y)));
    Result.Yaw = FMath::RadiansToDegrees(FMath::Atan2(AxisX.Y, AxisX.X));
    FVector UnrolledX, UnrolledY, UnrolledZ;
    FRotator(Result.Pitch, Result.Yaw, 0.f).GetAxes(UnrolledX, UnrolledY, UnrolledZ);
    // Against the right axis of the same rotation without roll, AxisY projects to the cosine of
    // the roll and AxisZ to its sine, so Atan2 gives the roll with its sign. Pitch and yaw must
    // therefore be known first.
    Result.Roll = FMath::RadiansToDegrees(FMath::Atan2(AxisZ | UnrolledY, AxisY | UnrolledY));
    return Result;
}
