// The overlap pass's list of the bodies a pawn can pair with, against a plain test of every
// listed body, over generated searches: crowds of characters packed tight and spread out,
// crates and zones of every width up to a floor's, moved a little and far between searches,
// some growing too wide for the sorted list (or narrow again), some listed and unlisted. A
// look-up must find exactly the listed bodies whose bounds come within the query clearance of
// its box, each once; bounds that are not finite leave the look-up to the scene's index.
#include "Runtime/Physics/PairableBodies.h"
#include "Runtime/Physics/PhysicsBody.h"
#include "Runtime/Physics/QueryBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>

namespace
{
using namespace DuskPhysics;

class PairableBodies : public testing::Test
{
protected:
    void Place(FPhysicsBody& Body, const btVector3& Centre, const btVector3& Half)
    {
        Body.BoundsMin = Centre - Half;
        Body.BoundsMax = Centre + Half;
        Body.BoundsMaxGrown = GrowByClearance(Body.BoundsMax);
    }

    btVector3 RandomHalf()
    {
        // Mostly characters, then crates and zones about as wide as the list keeps sorted,
        // now and then a floor.
        const int Kind = int(Random() % 12);
        if (Kind == 0) return btVector3(20.f, 20.f, 0.1f);
        if (Kind < 3) return btVector3(FPairableBodies::WideSize * 0.5f + (Unit(Random) - 0.5f) * 0.2f, 0.5f + Unit(Random), 1.5f);
        if (Kind < 5) return btVector3(0.2f + Unit(Random) * 0.5f, 0.2f + Unit(Random) * 0.5f, 0.4f);
        return btVector3(0.42f, 0.42f, 0.88f);
    }

    btVector3 RandomPoint(btScalar Spread) { return btVector3((Unit(Random) - 0.5f) * Spread, (Unit(Random) - 0.5f) * Spread, Unit(Random) * 2.f); }

    /// Lists the bodies that take part in this search, in the order they were made (as the
    /// scene lists its bodies), and sorts them.
    void List()
    {
        List_.Reset();
        for (const auto& Body : Bodies)
            if (Body->Order % 7 != Skipped) List_.Add(*Body);
        List_.Finish();
    }

    /// Each look-up against a test of every listed body.
    void ExpectLookUpsAgree(btScalar Spread, int32 Count)
    {
        for (int32 LookUp = 0; LookUp < Count; ++LookUp)
        {
            const btVector3 Centre = RandomPoint(Spread);
            const btVector3 Half(0.4f + Unit(Random) * 0.6f, 0.4f + Unit(Random) * 0.6f, 0.9f);
            const btVector3 Min = Centre - Half, Max = Centre + Half;
            ASSERT_TRUE(List_.Takes(Min, Max));
            std::vector<FPhysicsBody*> Found;
            List_.Near(Min, GrowByClearance(Max), Found);
            std::sort(Found.begin(), Found.end(), [](const FPhysicsBody* A, const FPhysicsBody* B) { return A->Order < B->Order; });
            std::vector<FPhysicsBody*> Expected;
            for (const auto& Body : Bodies)
                if (Body->Order % 7 != Skipped && GrownBoundsOverlap(Min, GrowByClearance(Max), Body->BoundsMin, Body->BoundsMaxGrown))
                    Expected.push_back(Body.get());
            ASSERT_EQ(Found, Expected) << "look-up " << LookUp << " at " << Centre.x() << ", " << Centre.y();
            Reached += !Expected.empty();
        }
    }

    std::mt19937 Random{20270103u};
    std::uniform_real_distribution<btScalar> Unit{0.f, 1.f};
    std::vector<std::unique_ptr<FPhysicsBody>> Bodies;
    FPairableBodies List_;
    uint64 Skipped = 7; // none
    int32 Reached = 0;
};

TEST_F(PairableBodies, FindsEveryListedBodyNearTheBoxOnceAsTheyMove)
{
    for (const btScalar Spread : {4.f, 12.f, 40.f})
    {
        Bodies.clear();
        for (int32 Made = 0; Made < 60; ++Made)
        {
            auto Body = std::make_unique<FPhysicsBody>();
            Body->Order = uint64(Made);
            Place(*Body, RandomPoint(Spread), RandomHalf());
            Bodies.push_back(std::move(Body));
        }
        for (int32 Search = 0; Search < 40; ++Search)
        {
            // Most searches follow small steps (the list's order kept and mended); some a
            // body's jump across the scene, a change of size that moves it between the
            // narrow and the wide, or a change of which bodies are listed.
            for (const auto& Body : Bodies)
            {
                const btVector3 Centre = (Body->BoundsMin + Body->BoundsMax) * 0.5f;
                const btVector3 Half = (Body->BoundsMax - Body->BoundsMin) * 0.5f;
                Place(*Body, Centre + btVector3(Unit(Random) - 0.5f, Unit(Random) - 0.5f, 0.f) * 0.1f, Half);
            }
            const uint32 Change = Random() % 8;
            FPhysicsBody& Picked = *Bodies[Random() % Bodies.size()];
            if (Change == 0) Place(Picked, RandomPoint(Spread), (Picked.BoundsMax - Picked.BoundsMin) * 0.5f);
            else if (Change == 1) Place(Picked, (Picked.BoundsMin + Picked.BoundsMax) * 0.5f, RandomHalf());
            else if (Change == 2) Skipped = Random() % 8;
            List();
            ExpectLookUpsAgree(Spread, 30);
        }
    }
    EXPECT_GT(Reached, 1000) << "most look-ups should find bodies";
}

TEST_F(PairableBodies, BoundsThatAreNotFiniteLeaveTheLookUpToTheIndex)
{
    for (int32 Made = 0; Made < 3; ++Made)
    {
        auto Body = std::make_unique<FPhysicsBody>();
        Body->Order = uint64(Made);
        Place(*Body, btVector3(btScalar(Made), 0.f, 0.f), btVector3(0.4f, 0.4f, 0.9f));
        Bodies.push_back(std::move(Body));
    }
    const btVector3 Min(-1.f, -1.f, -1.f), Max(1.f, 1.f, 1.f);
    List();
    EXPECT_TRUE(List_.Takes(Min, Max));
    const btScalar NotANumber = std::numeric_limits<btScalar>::quiet_NaN(), Infinity = std::numeric_limits<btScalar>::infinity();
    EXPECT_FALSE(List_.Takes(btVector3(NotANumber, 0.f, 0.f), Max));
    EXPECT_FALSE(List_.Takes(Min, btVector3(0.f, 0.f, Infinity)));
    // A body that flew off to nowhere, while the list is kept from search to search and when
    // it is made afresh; once the body is back, look-ups are taken again.
    for (const bool bSameBodies : {true, false})
    {
        Bodies[1]->BoundsMin.setY(NotANumber);
        if (!bSameBodies) Skipped = 0;
        List();
        EXPECT_FALSE(List_.Takes(Min, Max));
        Place(*Bodies[1], btVector3(1.f, 0.f, 0.f), btVector3(0.4f, 0.4f, 0.9f));
        List();
        EXPECT_TRUE(List_.Takes(Min, Max));
        ExpectLookUpsAgree(3.f, 20);
    }
}
} // namespace
