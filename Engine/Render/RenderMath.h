#pragma once
// The few matrices the renderer builds, column-major as OpenGL reads them. World space is
// the engine's (X forward, Y right, Z up, 1 unit = 1 cm); view space is OpenGL's (X right,
// Y up, looking down -Z), so the view matrix maps forward to -Z, right to X and up to Y.
#include "Core/CoreMinimal.h"

#include <array>

struct FMatrix44
{
    /// Column-major: element (Row, Column) is M[Column * 4 + Row].
    std::array<float, 16> M{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int32 Row, int32 Column) { return M[Column * 4 + Row]; }
    float At(int32 Row, int32 Column) const { return M[Column * 4 + Row]; }
    FMatrix44 operator*(const FMatrix44& B) const;
    /// The point P transformed (w = 1), divided by the resulting w.
    FVector TransformPosition(const FVector& P) const;

    /// Places a shape: scaled by Scale along its own axes, turned by Rotation, moved to Location.
    static FMatrix44 Model(const FVector& Location, const FRotator& Rotation, const FVector& Scale);
    /// The view from Location looking along Rotation's forward axis, its up axis up on screen.
    static FMatrix44 View(const FVector& Location, const FRotator& Rotation);
    /// The view from Location looking along Direction (a unit vector), any roll.
    static FMatrix44 ViewAlong(const FVector& Location, const FVector& Direction);
    /// A perspective projection from a horizontal field of view (degrees) and width / height.
    static FMatrix44 Perspective(float HorizontalFovDegrees, float Aspect, float NearPlane, float FarPlane);
    /// The projection's horizontal focal length for that field of view: a point x across the
    /// screen (-1 to 1) looks along x / FocalLength to the right of the view's forward.
    static float FocalLength(float HorizontalFovDegrees);
};

/// The 3x3 matrix that turns a shape's normals into world space for FMatrix44::Model with the
/// same rotation and scale (the inverse transpose), column-major.
std::array<float, 9> NormalMatrix(const FRotator& Rotation, const FVector& Scale);
