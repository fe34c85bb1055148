#pragma once
// FBodyIndex: the scene's bodies by their bounds, in Bullet's dynamic bounding-volume tree,
// so that a query visits the bodies near what it tests instead of every body of the scene.
// Each body's leaf holds its bounds grown by twice the query clearance and a little more,
// and moves only when the body's bounds leave it: small moves cost nothing. Candidates come
// back in the order the bodies were added, so answers never depend on the tree's shape. Box
// queries of a few metres (sweeps, contact tests, the overlap pass) look in a grid of
// columns over the ground plane instead, in a scene of any size: each leaf is listed in the
// columns it reaches into (a leaf over very many, a floor, in a list every such query
// reads), and the leaves found there are tested just as the tree tests them, so the answers
// are the tree's. Line traces look in the columns under the segment, row by row, but in a
// scene of a few bodies test leaf by leaf, as do queries the grid does not take there
// (elsewhere those walk the tree): that costs less there and gives the very same candidates.
#include "Core/CoreTypes.h"
#include "Runtime/Physics/QueryBounds.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <vector>

struct FPhysicsBody;

class FBodyIndex
{
public:
    /// What a leaf holds around its body's bounds (metres): every query's clearance, with
    /// room to spare.
    static constexpr btScalar LeafClearance = 2.f * DuskPhysics::QueryClearance;
    /// How far a leaf reaches past that when it is made or moved: a character walking a few
    /// centimetres a frame moves its leaf every few frames, not every frame.
    static constexpr btScalar LeafSlack = 0.05f;

    /// Up to this many bodies, line traces and queries the grid does not take test every leaf
    /// in turn instead of walking the tree (or the columns).
    static constexpr size_t ScanLimit = 48;
    /// The width of a column of the grid (metres), about two characters side by side.
    static constexpr btScalar ColumnSize = 2.f;
    /// A leaf reaching into more columns than this, or a query box that does, bypasses the grid.
    static constexpr int64 MaxColumns = 64;

    FBodyIndex() = default;
    FBodyIndex(const FBodyIndex&) = delete;
    FBodyIndex& operator=(const FBodyIndex&) = delete;

    /// Lists a body under its current bounds (BoundsMin, BoundsMax).
    void Add(FPhysicsBody& Body);
    /// Follows a body whose bounds changed.
    void Update(FPhysicsBody& Body);
    void Remove(FPhysicsBody& Body);

    /// Bodies whose bounds come within Clearance (at most LeafClearance) of the box Min-Max,
    /// and maybe some more within LeafClearance + 2 x LeafSlack; in the order they were added.
    void Near(const btVector3& Min, const btVector3& Max, btScalar Clearance, std::vector<FPhysicsBody*>& Out) const;
    /// Bodies whose bounds the segment From-To passes within the query clearance of, and maybe
    /// some more within LeafClearance + 2 x LeafSlack; in the order they were added.
    void AlongSegment(const btVector3& From, const btVector3& To, std::vector<FPhysicsBody*>& Out) const;

    /// The bodies of Near whose own bounds come within the query clearance of the box
    /// Min-Max (GrownBoundsOverlap; GrownMax is Max grown by the clearance, GrowByClearance):
    /// those a sweep or a contact test goes on to test, in the order they were added.
    void NearWithin(const btVector3& Min, const btVector3& Max, const btVector3& GrownMax, std::vector<FPhysicsBody*>& Out) const;
    /// The bodies of Near whose own bounds come within Clearance (at most LeafClearance) of the
    /// box Min-Max (BoundsOverlap), in the order they were added.
    void NearBounds(const btVector3& Min, const btVector3& Max, btScalar Clearance, std::vector<FPhysicsBody*>& Out) const;
    /// The bodies whose own bounds hold Point (BoundsOverlap with no clearance), in the order
    /// they were added.
    void Holding(const btVector3& Point, std::vector<FPhysicsBody*>& Out) const;
    /// The bodies of AlongSegment whose own bounds the segment passes within the query
    /// clearance of (SegmentNearBounds): those a line trace goes on to test.
    void AlongSegmentWithin(const btVector3& From, const btVector3& To, std::vector<FPhysicsBody*>& Out) const;

    /// The columns a box reaches into (the lowest and highest along X and Y: MinX, MinY, MaxX,
    /// MaxY), each coordinate rounded down to its column and held within a million columns of
    /// the origin (a broken one, NaN, in the lowest); false when they are more than MaxColumns.
    static bool ColumnsOf(const btVector3& Min, const btVector3& Max, int32 (&OutColumns)[4]);

private:
    /// Walks the tree into every node Enter accepts, listing the leaves' bodies that Keep
    /// accepts in Out.
    template <typename FEnter, typename FKeep>
    void Collect(const FEnter& Enter, const FKeep& Keep, std::vector<FPhysicsBody*>& Out) const;
    /// Near and AlongSegment, listing only the bodies Keep accepts.
    template <typename FKeep>
    void NearIf(const btVector3& Min, const btVector3& Max, const FKeep& Keep, std::vector<FPhysicsBody*>& Out) const;
    template <typename FKeep>
    void AlongSegmentIf(const btVector3& From, const btVector3& To, const FKeep& Keep, std::vector<FPhysicsBody*>& Out) const;

    /// The bodies of AlongSegment (the segment's bounds are Bounds) from the grid's columns
    /// under the segment; false, listing nothing, for a segment the grid does not take (far
    /// out, or over very many columns).
    template <typename FKeep>
    bool SegmentInGrid(const btVector3& From, const btVector3& To, const btDbvtVolume& Bounds, const FKeep& Keep, std::vector<FPhysicsBody*>& Out) const;
    /// A new mark for a grid query (QueryMark).
    uint32 NextQueryMark() const;

    /// The list of the column at X, Y (columns share lists by a hash: a list may hold
    /// leaves of other columns, which the leaf test leaves out).
    std::vector<FPhysicsBody*>& ListOf(int32 X, int32 Y) const;
    void AddToGrid(FPhysicsBody& Body);
    void RemoveFromGrid(FPhysicsBody& Body);

    btDbvt Tree;
    static constexpr size_t ListCount = 4096;
    mutable std::vector<std::vector<FPhysicsBody*>> ColumnLists{ListCount};
    /// Leaves over more than MaxColumns columns.
    std::vector<FPhysicsBody*> Wide;
    /// Marks the bodies a grid query met already, so that a leaf listed in several of its
    /// columns is tested once.
    mutable uint32 QueryMark = 0;
    /// Every body listed, in the order they were added.
    std::vector<FPhysicsBody*> Listed;
    /// The count of bodies at which the tree is next rebalanced (Add).
    size_t NextRebalance = 1024;
    mutable std::vector<const btDbvtNode*> Stack;
};
