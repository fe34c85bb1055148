#pragma once
// Equality bit for bit, for the memos and caches: a kept answer is reused only for the very
// same numbers (no tolerance, and -0 is not 0), so that reusing it can never change a result.
#include "Runtime/EngineTypes.h"

#include <btBulletCollisionCommon.h>

#include <cstring>

namespace DuskPhysics
{
/// Whether two sets of responses are the same, compared as one block of bytes.
inline bool SameResponses(const FCollisionResponseContainer& A, const FCollisionResponseContainer& B)
{
    static_assert(sizeof(A.Responses) == ECC_MAX, "responses are compared as bytes");
    return std::memcmp(A.Responses.data(), B.Responses.data(), sizeof(A.Responses)) == 0;
}

inline bool SameBits(const btVector3& A, const btVector3& B) { return std::memcmp(A.m_floats, B.m_floats, 3 * sizeof(btScalar)) == 0; }
inline bool SameBits(const btTransform& A, const btTransform& B)
{
    return SameBits(A.getOrigin(), B.getOrigin()) && SameBits(A.getBasis()[0], B.getBasis()[0]) && SameBits(A.getBasis()[1], B.getBasis()[1]) &&
           SameBits(A.getBasis()[2], B.getBasis()[2]);
}
inline bool SameBits(const FVector& A, const FVector& B)
{
    return std::memcmp(&A.X, &B.X, sizeof(float)) == 0 && std::memcmp(&A.Y, &B.Y, sizeof(float)) == 0 && std::memcmp(&A.Z, &B.Z, sizeof(float)) == 0;
}
inline bool SameBits(const FRotator& A, const FRotator& B) { return SameBits(FVector(A.Pitch, A.Yaw, A.Roll), FVector(B.Pitch, B.Yaw, B.Roll)); }
inline bool SameBits(float A, float B) { return std::memcmp(&A, &B, sizeof(float)) == 0; }
inline bool SameShape(const FCollisionShape& A, const FCollisionShape& B)
{
    return A.Shape == B.Shape && SameBits(A.HalfExtent, B.HalfExtent) && SameBits(A.Radius, B.Radius) && SameBits(A.HalfHeight, B.HalfHeight);
}
} // namespace DuskPhysics
