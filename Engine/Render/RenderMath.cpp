/*
 * Builds the model, view and projection matrices and multiplies them. Vectors are columns, so in a
 * product the right-hand matrix acts first: projection * view * model takes a shape's point to
 * clip space. The view builders both end in ViewFromAxes, which keeps their axis convention the
 * same, and NormalMatrix accompanies Model for the same rotation and scale.
 */
#include "Render/RenderMath.h"

FMatrix44 FMatrix44::operator*(const FMatrix44& B) const
{
    FMatrix44 Out;
    for (int32 Column = 0; Column < 4; ++Column)
        for (int32 Row = 0; Row < 4; ++Row)
        {
            float Sum = 0.f;
            for (int32 K = 0; K < 4; ++K) Sum += At(Row, K) * B.At(K, Column);
            Out.At(Row, Column) = Sum;
        }
    return Out;
}

FVector FMatrix44::TransformPosition(const FVector& P) const
{
    const float X = At(0, 0) * P.X + At(0, 1) * P.Y + At(0, 2) * P.Z + At(0, 3);
    const float Y = At(1, 0) * P.X + At(1, 1) * P.Y + At(1, 2) * P.Z + At(1, 3);
    const float Z = At(2, 0) * P.X + At(2, 1) * P.Y + At(2, 2) * P.Z + At(2, 3);
    const float W = At(3, 0) * P.X + At(3, 1) * P.Y + At(3, 2) * P.Z + At(3, 3);
    // Model and view matrices leave W at 1. A perspective gives W = 0 for points in the eye's own
    // plane, and these come back undivided.
    return W != 0.f ? FVector(X / W, Y / W, Z / W) : FVector(X, Y, Z);
}

FMatrix44 FMatrix44::Model(const FVector& Location, const FRotator& Rotation, const FVector& Scale)
{
    FVector AxisX, AxisY, AxisZ;
    Rotation.GetAxes(AxisX, AxisY, AxisZ);
    // Each column is where a unit step along that shape axis ends up. The bottom row keeps the 0,
    // 0, 0, 1 of the default identity.
    const FVector Axes[3] = {AxisX * Scale.X, AxisY * Scale.Y, AxisZ * Scale.Z};
    FMatrix44 Out;
    for (int32 Column = 0; Column < 3; ++Column)
    {
        Out.At(0, Column) = Axes[Column].X;
        Out.At(1, Column) = Axes[Column].Y;
        Out.At(2, Column) = Axes[Column].Z;
    }
    Out.At(0, 3) = Location.X;
    Out.At(1, 3) = Location.Y;
    Out.At(2, 3) = Location.Z;
    return Out;
}

namespace
{
FMatrix44 ViewFromAxes(const FVector& Location, const FVector& Forward, const FVector& Right, const FVector& Up)
{
    // Rows of the rotation are the view axes in world space: right -> X, up -> Y, forward -> -Z.
    const FVector Rows[3] = {Right, Up, -Forward};
    FMatrix44 Out;
    for (int32 Row = 0; Row < 3; ++Row)
    {
        Out.At(Row, 0) = Rows[Row].X;
        Out.At(Row, 1) = Rows[Row].Y;
        Out.At(Row, 2) = Rows[Row].Z;
        // Moves Location to the origin, measured along the view axes because the rotation applies
        // first.
        Out.At(Row, 3) = -(Rows[Row] | Location);
    }
    return Out;
}
} // namespace

FMatrix44 FMatrix44::View(const FVector& Location, const FRotator& Rotation)
{
    FVector Forward, Right, Up;
    Rotation.GetAxes(Forward, Right, Up);
    return ViewFromAxes(Location, Forward, Right, Up);
}

FMatrix44 FMatrix44::ViewAlong(const FVector& Location, const FVector& Direction)
{
    const FVector Forward = Direction.GetSafeNormal();
    // Any up that is not along the direction will do; a light has no roll of its own.
    const FVector Reference = FMath::Abs(Forward.Z) < 0.99f ? FVector::UpVector : FVector::ForwardVector;
    // The order of the cross products sets the handedness: forward X with reference Z gives right
    // Y, then up Z. Right needs normalising because the reference is rarely perpendicular to
    // Forward; Up is already of unit length.
    const FVector Right = (Reference ^ Forward).GetSafeNormal();
    const FVector Up = Forward ^ Right;
    return ViewFromAxes(Location, Forward, Right, Up);
}

float FMatrix44::FocalLength(float HorizontalFovDegrees)
{
    // 90 degrees gives 1 and 60 degrees about 1.73. The clamp keeps the tangent away from zero and
    // infinity.
    return 1.f / std::tan(FMath::DegreesToRadians(FMath::Clamp(HorizontalFovDegrees, 1.f, 170.f)) * 0.5f);
}

FMatrix44 FMatrix44::Perspective(float HorizontalFovDegrees, float Aspect, float NearPlane, float FarPlane)
{
    const float FocalX = FocalLength(HorizontalFovDegrees);
    FMatrix44 Out;
    // The default identity would leave a 1 in the last element, which would add to W and spoil the
    // perspective divide.
    Out.M.fill(0.f);
    Out.At(0, 0) = FocalX;
    // The vertical scale follows from the width: at 90 degrees and aspect 2 it is 2, so the top
    // edge lies at a slope of 0.5.
    Out.At(1, 1) = FocalX * Aspect;
    // Maps the near plane to depth -1 and the far plane to 1. With planes at 1 and 3 the terms are
    // -2 and -3: z = -3 gives 3, divided by W = 3. The planes must differ.
    Out.At(2, 2) = (FarPlane + NearPlane) / (NearPlane - FarPlane);
    Out.At(2, 3) = 2.f * FarPlane * NearPlane / (NearPlane - FarPlane);
    Out.At(3, 2) = -1.f;
    return Out;
}

std::array<float, 9> NormalMatrix(const FRotator& Rotation, const FVector& Scale)
{
    // For a rotation R and scale S the inverse transpose of R S is R S^-1.
    FVector AxisX, AxisY, AxisZ;
    Rotation.GetAxes(AxisX, AxisY, AxisZ);
    // No component of Scale may be zero. Scale (2, 1, 1) turns the normal (1, 1, 0) into (0.5, 1,
    // 0) before rotation, so results need normalising again.
    const FVector Axes[3] = {AxisX / Scale.X, AxisY / Scale.Y, AxisZ / Scale.Z};
    std::array<float, 9> Out{};
    for (int32 Column = 0; Column < 3; ++Column)
    {
        Out[Column * 3 + 0] = Axes[Column].X;
        Out[Column * 3 + 1] = Axes[Column].Y;
        Out[Column * 3 + 2] = Axes[Column].Z;
    }
    return Out;
}
