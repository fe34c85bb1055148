#pragma once
// FPhysicsBody: one body of the scene (the Bullet object for a component's shape), with
// what the scene keeps about it between queries: its bounds, the collision settings the
// overlap pass last saw, and the overlap pass's memos.
#include "Runtime/Physics/ExactMatch.h"
#include "Runtime/Physics/PairableBodies.h"
#include "Runtime/Physics/PlainOverlap.h"
#include "Runtime/PrimitiveComponent.h"

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

struct btDbvtNode;

/// The collision settings of a component that decide which queries see it and how.
struct FBodyCollisionState
{
    ECollisionEnabled::Type Enabled = ECollisionEnabled::NoCollision;
    ECollisionChannel ObjectType = ECC_WorldStatic;
    FCollisionResponseContainer Responses{ECR_Ignore};
    /// Whether any of Responses is Overlap (told by them; worked out when they are read).
    bool bOverlapResponse = false;

    static FBodyCollisionState Of(const UPrimitiveComponent& Component)
    {
        const FCollisionResponseContainer& Responses = Component.BodyInstance.Responses;
        return {Component.GetCollisionEnabled(), Component.GetCollisionObjectType(), Responses, DuskPhysics::HasOverlapResponse(Responses)};
    }
    /// Whether the component's settings are these, read in place.
    bool Matches(const UPrimitiveComponent& Component) const
    {
        return Enabled == Component.GetCollisionEnabled() && ObjectType == Component.GetCollisionObjectType() &&
               DuskPhysics::SameResponses(Responses, Component.BodyInstance.Responses);
    }
    bool operator==(const FBodyCollisionState& Other) const
    {
        return Enabled == Other.Enabled && ObjectType == Other.ObjectType && DuskPhysics::SameResponses(Responses, Other.Responses);
    }
};

/// What the overlap pass last found for one body's own shape (or its grown shape): the other
/// bodies it overlapped, among those the pass accepts. Kept while the body stays where it was.
struct FOverlapMemo
{
    uint64 Pass = 0;
    uint64 Epoch = 0;
    FVector Location;
    FRotator Rotation;
    FCollisionShape Shape;
    float Grow = 0.f;
    FBodyCollisionState Collision;
    btTransform ProbeTransform;
    btVector3 ProbeMin, ProbeMax;
    /// The query shape of Shape grown by Grow, while the scene's cache of query shapes has
    /// been dropped ShapeDrops times.
    btConvexShape* ProbeShape = nullptr;
    uint64 ShapeDrops = 0;
    std::vector<FPhysicsBody*> Overlapping;
};

struct FPhysicsBody
{
    UPrimitiveComponent* Component = nullptr;
    std::unique_ptr<btCollisionShape> Shape;
    std::unique_ptr<btCollisionObject> Object;
    bool bSimulated = false;
    /// Order of creation, so that queries report bodies the same way in every run.
    uint64 Order = 0;
    /// Tight bounds of the shape where the body is now, in metres. Queries leave out bodies
    /// whose bounds lie clear of what they test; the narrow phase could never report them.
    btVector3 BoundsMin, BoundsMax;
    /// BoundsMax grown by the query clearance, for the bounds tests queries make.
    btVector3 BoundsMaxGrown;
    /// The body's leaf in the scene's index of bodies by bounds (BodyIndex.h), the columns of
    /// the index's grid the leaf is listed in (none when it is too wide for the grid), and
    /// the last grid query that met the body.
    btDbvtNode* IndexLeaf = nullptr;
    int32 IndexColumns[4] = {0, 0, -1, -1};
    bool bIndexWide = false;
    uint32 IndexMark = 0;
    /// The collision settings the overlap pass last saw.
    FBodyCollisionState Collision;
    /// Listed among the bodies that moved or changed since the last overlap pass.
    bool bChangedSincePass = false;
    /// The number the overlap pass last found its component under (FOverlapPassState), or -1;
    /// checked before each use, as the pass numbers its components again now and then.
    int32 OverlapKey = -1;
    /// Listed among the unsimulated bodies awake for the coming step.
    bool bListedAwake = false;
    /// The transform last handed to a simulated body's component, and what the component
    /// then held: a resting body's component is not converted again.
    btTransform WrittenTransform;
    FVector WrittenLocation;
    FRotator WrittenRotation;
    bool bWritten = false;
    /// The rotation the body was last synced to, its basis, and the half size of the shape's
    /// bounds under it (CentredExtentOf), kept while the body keeps its rotation: a character
    /// is moved several times a frame, mostly without turning. The extent is not known for
    /// shapes CentredExtentOf does not cover.
    FRotator SyncRotation;
    btMatrix3x3 SyncBasis;
    btVector3 Extent;
    bool bSyncRotationKnown = false;
    bool bExtentKnown = false;
    FOverlapMemo Memo[2];
    /// The body's plain-test form as the overlap pass's search numbered FormSearch found it
    /// (bodies stay where they are while a search runs).
    DuskPhysics::FPlainForm OverlapForm;
    uint64 FormSearch = 0;
    /// The contact breaking threshold of the body's shape, which never changes, worked out by
    /// the first contact query that tests the body (less than zero until then).
    btScalar BreakingThreshold = -1.f;
};

namespace DuskPhysics
{
/// The body a Bullet object belongs to (its user pointer), or none.
inline FPhysicsBody* BodyOf(const btCollisionObject* Object) { return Object ? static_cast<FPhysicsBody*>(Object->getUserPointer()) : nullptr; }
} // namespace DuskPhysics
