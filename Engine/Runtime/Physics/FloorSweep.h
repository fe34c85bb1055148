#pragma once
// The floor sweep: a character looking for its floor sweeps its upright capsule straight
// down. Over the flat top of an unrotated box the first contact is where the capsule's
// bottom reaches the top's plane, worked out here without Bullet's general sweep.
#include <btBulletCollisionCommon.h>

namespace DuskPhysics
{
/// A capsule standing exactly upright and dropped straight down onto the flat top of an
/// unrotated box, its footprint well inside that top and its bottom clearly above it, first
/// meets the box where its bottom reaches the top's plane. Fills Callback with that hit (or
/// leaves it as it was for a miss, or when it holds a nearer hit) and returns true; false when the case does not apply, or
/// lies so near contact at either end of the sweep that the general test must decide.
bool DropOntoBoxTop(const btConvexShape& Cast, const btTransform& From, const btTransform& To, const btCollisionObject& Object,
                    btCollisionWorld::ClosestConvexResultCallback& Callback);

/// Whether DropOntoBoxTop may apply to a sweep at all: an upright capsule moved straight
/// down. A scene sweep asks this once, not for every body it meets.
bool IsStraightDrop(const btConvexShape& Cast, const btTransform& From, const btTransform& To);
/// DropOntoBoxTop for a sweep IsStraightDrop accepts.
bool DropStraightOntoBoxTop(const btConvexShape& Cast, const btTransform& From, const btTransform& To, const btCollisionObject& Object,
                            btCollisionWorld::ClosestConvexResultCallback& Callback);
} // namespace DuskPhysics
