#pragma once
// Bullet shapes for queries (sweeps, overlap probes), made once for each size and kept.
#include "Runtime/Physics/ExactMatch.h"
#include "Runtime/Physics/PhysicsConversions.h"

#include <memory>
#include <utility>
#include <vector>

class FQueryShapeCache
{
public:
    /// The shape for Shape, made the first time it is asked for; none for a line.
    btConvexShape* Get(const FCollisionShape& Shape)
    {
        for (const auto& [Key, Made] : Shapes)
            if (DuskPhysics::SameShape(Key, Shape)) return Made.get();
        auto Made = DuskPhysics::MakeShape(Shape);
        if (!Made) return nullptr;
        // Sizes are few in a level; a flood of new ones only drops the cache.
        if (Shapes.size() >= 64)
        {
            Shapes.clear();
            ++Drops;
        }
        Shapes.emplace_back(Shape, std::move(Made));
        return Shapes.back().second.get();
    }

    /// How many times the cache was dropped: a shape it gave stays valid while this is the
    /// same.
    uint64 GetDrops() const { return Drops; }

private:
    std::vector<std::pair<FCollisionShape, std::unique_ptr<btConvexShape>>> Shapes;
    uint64 Drops = 0;
};
