/*
 * Carries positions, directions, rotations and collision shapes between engine units and Bullet's
 * metres; the axes are the same on both sides, so only lengths are scaled.
 */
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysScene.h"

static_assert(DuskPhysics::ToM == FPhysScene::UnitsToMeters && DuskPhysics::ToUnits == FPhysScene::MetersToUnits, "one scale at the boundary");

namespace DuskPhysics
{
btVector3 ToBullet(const FVector& V) { return btVector3(V.X * ToM, V.Y * ToM, V.Z * ToM); }
FVector FromBullet(const btVector3& V) { return {float(V.x()) * ToUnits, float(V.y()) * ToUnits, float(V.z()) * ToUnits}; }
// Left unscaled so a unit vector stays unit length; ComputePenetration scales the depth it
// multiplies this by instead.
FVector FromBulletDirection(const btVector3& V) { return {float(V.x()), float(V.y()), float(V.z())}; }

// The constructor takes rows, so the rotated axes end up as columns, which FromBulletBasis reads
// back.
btMatrix3x3 ToBulletBasis(const FRotator& Rotation)
{
    FVector X, Y, Z;
    Rotation.GetAxes(X, Y, Z);
    return btMatrix3x3(X.X, Y.X, Z.X, X.Y, Y.Y, Z.Y, X.Z, Y.Z, Z.Z);
}

FRotator FromBulletBasis(const btMatrix3x3& M)
{
    const FVector X{float(M[0][0]), float(M[1][0]), float(M[2][0])};
    const FVector Y{float(M[0][1]), float(M[1][1]), float(M[2][1])};
    const FVector Z{float(M[0][2]), float(M[1][2]), float(M[2][2])};
    return FRotator::FromAxes(X, Y, Z);
}

std::unique_ptr<btConvexShape> MakeShape(const FCollisionShape& Shape)
{
    switch (Shape.Shape)
    {
    case FCollisionShape::EShape::Box:
        return std::make_unique<btBoxShape>(ToBullet(Shape.HalfExtent));
    case FCollisionShape::EShape::Sphere:
        return std::make_unique<btSphereShape>(Shape.Radius * ToM);
    // Radius 40 and half height 90 give a straight part of 2 * (90 - 40) = 100 units; a half
    // height below the radius gives zero, leaving a sphere.
    case FCollisionShape::EShape::Capsule:
        // Bullet's height is the straight part between the two hemispheres.
        return std::make_unique<btCapsuleShapeZ>(Shape.Radius * ToM, 2.f * FMath::Max(0.f, Shape.HalfHeight - Shape.Radius) * ToM);
    case FCollisionShape::EShape::Line:
        break;
    }
    return nullptr;
}
} // namespace DuskPhysics
