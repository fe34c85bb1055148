#pragma once
// FPairableBodies: the bodies that a body without any Overlap response can form an overlap
// pair with (OverlapEvents.h): pawns, which may touch it, and bodies with an Overlap
// response, which may let it through. The overlap pass lists them (again when bodies came or
// went or settings changed) and sorts them by their bounds along x at the start of each of
// its searches, and a pawn's queries look among them alone instead
// of among every body near it: the floor under a crowd and the walls around it could never
// count, and there are only a few pawns near any one.
#include "Core/CoreTypes.h"
#include "Runtime/EngineTypes.h"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstring>
#include <vector>

struct FPhysicsBody;

namespace DuskPhysics
{
/// Whether any response is Overlap, read eight bytes at a time (asked of every body in every
/// overlap pass).
inline bool HasOverlapResponse(const FCollisionResponseContainer& Container)
{
    const auto& Responses = Container.Responses;
    static_assert(sizeof(Responses[0]) == 1 && sizeof(Responses) >= 8, "responses are searched as bytes");
    constexpr uint64 Ones = 0x0101010101010101ull;
    uint64 Word;
    std::memcpy(&Word, Responses.data(), 8);
    // A byte equal to Overlap becomes a zero byte, which the sum finds.
    const uint64 Marked = Word ^ (Ones * ECR_Overlap);
    if (((Marked - Ones) & ~Marked & (Ones << 7)) != 0) return true;
    for (size_t Index = 8; Index < Responses.size(); ++Index)
        if (Responses[Index] == ECR_Overlap) return true;
    return false;
}

/// Whether a body of these settings can form an overlap pair with a body that has no
/// Overlap response: it takes part in queries and is a pawn or has an Overlap response.
/// (A pair needs the weaker of the two sides' responses to be Overlap, which such a body's
/// side never is, or both to be pawns.)
inline bool IsPairable(ECollisionEnabled::Type Enabled, ECollisionChannel ObjectType, bool bOverlapResponse)
{
    return ECollisionEnabled::AllowsQuery(Enabled) && (ObjectType == ECC_Pawn || bOverlapResponse);
}
} // namespace DuskPhysics

class FPairableBodies
{
public:
    /// Bodies wider than this along x (metres) are kept apart and tested by every look-up, so
    /// that the rest are looked up within a short reach of the box.
    static constexpr btScalar WideSize = 2.f;

    /// Starts listing the bodies afresh (kept storage, no allocation once grown); the list
    /// is kept from search to search until then.
    void Reset();
    /// Lists a body; its bounds (BoundsMin, BoundsMaxGrown) are read by Finish and must stay
    /// as they are until the list is made again.
    void Add(FPhysicsBody& Body) { Members.push_back(&Body); }
    /// The bodies listed, in the order they were added.
    const std::vector<FPhysicsBody*>& GetMembers() const { return Members; }
    /// Sorts what was added by its bounds; look-ups may follow. The same bodies as in the
    /// last search keep the last order, which a few steps put right.
    void Finish();

    /// Whether Near can take the box Min-Max: false for bounds that are not finite (there,
    /// and while any listed body's bounds are not, the scene's index decides which bodies
    /// are near).
    bool Takes(const btVector3& Min, const btVector3& Max) const { return bAllFinite && std::isfinite(CornerSum(Min, Max)); }
    /// The listed bodies whose bounds come within the query clearance of the box Min-Max
    /// (GrownBoundsOverlap; GrownMax is Max grown by the clearance), in no set order.
    void Near(const btVector3& Min, const btVector3& GrownMax, std::vector<FPhysicsBody*>& Out) const;

    /// The sum of the box's corners' coordinates: finite only if each of them is (a sum of
    /// finite values that overflows only makes it seem otherwise, which is the careful side).
    static btScalar CornerSum(const btVector3& Min, const btVector3& Max) { return Min.x() + Min.y() + Min.z() + Max.x() + Max.y() + Max.z(); }

private:
    /// A narrow body with its bounds (BoundsMin, BoundsMaxGrown), copied so that a look-up
    /// tests the bodies it passes over without reading them.
    struct FEntry
    {
        btVector3 Min, GrownMax;
        FPhysicsBody* Body;
    };
    /// Sorts the members afresh into Narrow and Wide.
    void Rebuild();
    /// Reads the narrow and wide bodies' bounds again, and Reach; false when one of them is
    /// no longer of its kind (or its bounds are not finite), which only a rebuild puts right.
    bool Refresh();
    /// Reach for the narrow bodies' widths, the widest of which is Widest.
    void SetReach(btScalar Widest);

    /// The bodies listed for this search and the last, in the order they were added.
    std::vector<FPhysicsBody*> Members, LastMembers;
    /// Bodies at most WideSize wide, by the least x of their bounds.
    std::vector<FEntry> Narrow;
    std::vector<FPhysicsBody*> Wide;
    /// At least how far the least x of a narrow body's bounds can lie below the greatest x
    /// of its grown bounds.
    btScalar Reach = 0.f;
    bool bAllFinite = true;
};
