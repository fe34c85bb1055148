#include "Runtime/Physics/PairableBodies.h"
#include "Runtime/Physics/PhysicsBody.h"
#include "Runtime/Physics/QueryBounds.h"

#include <algorithm>
#include <cmath>

using namespace DuskPhysics;

namespace
{
btScalar WidthOf(const FPhysicsBody& Body) { return Body.BoundsMaxGrown.x() - Body.BoundsMin.x(); }
} // namespace

void FPairableBodies::Reset() { Members.clear(); }

void FPairableBodies::Finish()
{
    if (Members == LastMembers && Refresh())
    {
        // The bodies moved a little since the last search: each steps back past the few
        // that it passed.
        for (size_t Index = 1; Index < Narrow.size(); ++Index)
        {
            if (!(Narrow[Index - 1].Min.x() > Narrow[Index].Min.x())) continue;
            const FEntry Moving = Narrow[Index];
            size_t Place = Index;
            for (; Place > 0 && Narrow[Place - 1].Min.x() > Moving.Min.x(); --Place) Narrow[Place] = Narrow[Place - 1];
            Narrow[Place] = Moving;
        }
        return;
    }
    Rebuild();
    LastMembers.assign(Members.begin(), Members.end());
}

void FPairableBodies::SetReach(btScalar Widest)
{
    // The widths were rounded once: a relative and a fixed allowance more than cover it.
    Reach = Widest * (1.f + 1e-5f) + 1e-4f;
}

void FPairableBodies::Rebuild()
{
    Narrow.clear();
    Wide.clear();
    bAllFinite = true;
    btScalar Widest = 0.f;
    for (FPhysicsBody* Body : Members)
    {
        if (!std::isfinite(CornerSum(Body->BoundsMin, Body->BoundsMaxGrown))) bAllFinite = false;
        else if (WidthOf(*Body) > WideSize) Wide.push_back(Body);
        else
        {
            Narrow.push_back({Body->BoundsMin, Body->BoundsMaxGrown, Body});
            Widest = std::max(Widest, WidthOf(*Body));
        }
    }
    std::sort(Narrow.begin(), Narrow.end(), [](const FEntry& A, const FEntry& B) { return A.Min.x() < B.Min.x(); });
    SetReach(Widest);
}

bool FPairableBodies::Refresh()
{
    if (!bAllFinite) return false;
    btScalar Sum = 0.f, Widest = 0.f;
    for (FEntry& Entry : Narrow)
    {
        const FPhysicsBody& Body = *Entry.Body;
        const btScalar Width = WidthOf(Body);
        if (Width > WideSize) return false;
        Widest = std::max(Widest, Width);
        Entry.Min = Body.BoundsMin;
        Entry.GrownMax = Body.BoundsMaxGrown;
        Sum += CornerSum(Entry.Min, Entry.GrownMax);
    }
    for (const FPhysicsBody* Body : Wide)
    {
        if (!(WidthOf(*Body) > WideSize)) return false;
        Sum += CornerSum(Body->BoundsMin, Body->BoundsMaxGrown);
    }
    if (!std::isfinite(Sum)) return false;
    SetReach(Widest);
    return true;
}

void FPairableBodies::Near(const btVector3& Min, const btVector3& GrownMax, std::vector<FPhysicsBody*>& Out) const
{
    Out.clear();
    // A narrow body that reaches the box along x has its least x within Reach below the
    // box's (Reach allows for the rounding of the difference here too).
    const btScalar From = Min.x() - Reach;
    auto It = std::lower_bound(Narrow.begin(), Narrow.end(), From, [](const FEntry& Entry, btScalar Value) { return Entry.Min.x() < Value; });
    const btScalar To = GrownMax.x();
    for (; It != Narrow.end() && It->Min.x() <= To; ++It)
        if (GrownBoundsOverlap(Min, GrownMax, It->Min, It->GrownMax)) Out.push_back(It->Body);
    for (FPhysicsBody* Body : Wide)
        if (GrownBoundsOverlap(Min, GrownMax, Body->BoundsMin, Body->BoundsMaxGrown)) Out.push_back(Body);
}
