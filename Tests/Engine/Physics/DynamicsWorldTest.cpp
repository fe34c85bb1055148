// The scene's world restages the bounds of an awake unsimulated body that did not move since
// they were handed to the broadphase, instead of handing them over again as Bullet's
// updateAabbs does. That must leave the broadphase exactly as Bullet's call leaves it: its
// lists of recently moved proxies in the same order, the same trees and the same pairs, in
// the same order, so that the narrow phase and the solver meet the same pairs in the same
// order. Checked on a bare broadphase against a twin given Bullet's own calls, and on whole
// worlds of crates pushed about by moving characters against a twin of plain Bullet. The
// scene moves a body within its broadphase leaf in place too (MoveWithinLeaf), checked the
// same ways.
#include "Runtime/Physics/DynamicsWorld.h"
#include "Core/CoreTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace DuskPhysics;

bool SameBits(const btVector3& A, const btVector3& B) { return std::memcmp(A.m_floats, B.m_floats, 3 * sizeof(btScalar)) == 0; }

/// Everything of a broadphase that decides what it does next, written out with proxies by
/// their unique ids, so that two broadphases given the same calls read the same.
std::string StateOf(const btDbvtBroadphase& Broadphase)
{
    std::string State = "stage " + std::to_string(Broadphase.m_stageCurrent) + " calls " + std::to_string(Broadphase.m_updates_call) + " done " +
                        std::to_string(Broadphase.m_updates_done) + " fixed left " + std::to_string(Broadphase.m_fixedleft) + " cleanup " +
                        std::to_string(Broadphase.m_cid) + "\n";
    const auto Bits = [](const btVector3& V) {
        std::string Text;
        for (int Axis = 0; Axis < 3; ++Axis)
        {
            uint32_t Word;
            std::memcpy(&Word, &V.m_floats[Axis], sizeof(Word));
            Text += std::to_string(Word) + " ";
        }
        return Text;
    };
    for (int Stage = 0; Stage <= btDbvtBroadphase::STAGECOUNT; ++Stage)
    {
        State += "list " + std::to_string(Stage) + ":";
        for (const btDbvtProxy* Proxy = Broadphase.m_stageRoots[Stage]; Proxy; Proxy = Proxy->links[1])
            State += " " + std::to_string(Proxy->m_uniqueId) + "@" + std::to_string(Proxy->stage) + " " + Bits(Proxy->m_aabbMin) + Bits(Proxy->m_aabbMax);
        State += "\n";
    }
    for (int Set = 0; Set < 2; ++Set)
    {
        State += "tree " + std::to_string(Set) + ":";
        std::vector<const btDbvtNode*> Open{Broadphase.m_sets[Set].m_root};
        while (!Open.empty())
        {
            const btDbvtNode* Node = Open.back();
            Open.pop_back();
            if (!Node) continue;
            State += " (" + Bits(Node->volume.Mins()) + Bits(Node->volume.Maxs());
            if (Node->isleaf()) State += "leaf " + std::to_string(static_cast<const btDbvtProxy*>(Node->data)->m_uniqueId);
            else
            {
                Open.push_back(Node->childs[1]);
                Open.push_back(Node->childs[0]);
            }
            State += ")";
        }
        State += "\n";
    }
    State += "pairs:";
    const btBroadphasePairArray& Pairs = const_cast<btDbvtBroadphase&>(Broadphase).getOverlappingPairCache()->getOverlappingPairArray();
    for (int Index = 0; Index < Pairs.size(); ++Index)
        State += " " + std::to_string(Pairs[Index].m_pProxy0->m_uniqueId) + "-" + std::to_string(Pairs[Index].m_pProxy1->m_uniqueId);
    return State;
}

TEST(DynamicsWorld, RestagingLeavesTheBroadphaseAsBulletsOwnCallDoes)
{
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher(&Configuration);
    btDbvtBroadphase Bullet, Ours;
    std::mt19937 Random(2027);
    std::uniform_real_distribution<float> Unit(0.f, 1.f), Signed(-1.f, 1.f);
    struct FProxy
    {
        btBroadphaseProxy* Bullet;
        btBroadphaseProxy* Ours;
        btVector3 Min, Max;
    };
    std::vector<FProxy> Proxies;
    for (int32 Index = 0; Index < 40; ++Index)
    {
        const btVector3 Centre(Signed(Random) * 6.f, Signed(Random) * 6.f, Unit(Random));
        const btVector3 Half(0.2f + Unit(Random), 0.2f + Unit(Random), 0.2f + Unit(Random));
        FProxy& Proxy = Proxies.emplace_back();
        Proxy.Min = Centre - Half;
        Proxy.Max = Centre + Half;
        Proxy.Bullet = Bullet.createProxy(Proxy.Min, Proxy.Max, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, &Dispatcher);
        Proxy.Ours = Ours.createProxy(Proxy.Min, Proxy.Max, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, &Dispatcher);
    }
    int32 Restaged = 0, LeftToBullet = 0;
    for (int32 Frame = 0; Frame < 400; ++Frame)
    {
        const std::string Where = "frame " + std::to_string(Frame);
        // Some proxies move, in no particular order: a little (within their leaves' margin),
        // further, or far; some rest for a while and drift into the fixed set.
        std::vector<bool> Awake(Proxies.size(), false);
        for (int32 Move = 0; Move < 12; ++Move)
        {
            const size_t Index = Random() % Proxies.size();
            FProxy& Proxy = Proxies[Index];
            const float Reach = Move % 3 == 0 ? 0.01f : Move % 3 == 1 ? 0.3f : 4.f;
            const btVector3 Step(Signed(Random) * Reach, Signed(Random) * Reach, 0.f);
            Proxy.Min += Step;
            Proxy.Max += Step;
            Bullet.setAabb(Proxy.Bullet, Proxy.Min, Proxy.Max, &Dispatcher);
            Ours.setAabb(Proxy.Ours, Proxy.Min, Proxy.Max, &Dispatcher);
            Awake[Index] = true;
        }
        // A few more are awake without having moved this frame.
        for (int32 Extra = 0; Extra < 3; ++Extra) Awake[Random() % Proxies.size()] = true;
        // The step hands the awake ones' bounds over again, in the order of the proxies.
        for (size_t Index = 0; Index < Proxies.size(); ++Index)
        {
            if (!Awake[Index]) continue;
            const FProxy& Proxy = Proxies[Index];
            Bullet.setAabb(Proxy.Bullet, Proxy.Min, Proxy.Max, &Dispatcher);
            if (RestageUnmoved(Ours, *Proxy.Ours, Proxy.Min, Proxy.Max)) ++Restaged;
            else
            {
                ++LeftToBullet;
                Ours.setAabb(Proxy.Ours, Proxy.Min, Proxy.Max, &Dispatcher);
            }
        }
        ASSERT_EQ(StateOf(Ours), StateOf(Bullet)) << Where << ", before the pairs are worked out";
        Bullet.calculateOverlappingPairs(&Dispatcher);
        Ours.calculateOverlappingPairs(&Dispatcher);
        ASSERT_EQ(StateOf(Ours), StateOf(Bullet)) << Where;
    }
    // Restaged ones were met most often, and ones in the fixed set, left to Bullet, too.
    EXPECT_GT(Restaged, 2000);
    EXPECT_GT(LeftToBullet, 200);
    // Bounds other than the proxy's are left to Bullet.
    const FProxy& First = Proxies[0];
    EXPECT_FALSE(RestageUnmoved(Ours, *First.Ours, First.Min + btVector3(0.001f, 0, 0), First.Max + btVector3(0.001f, 0, 0)));
    for (FProxy& Proxy : Proxies)
    {
        Bullet.destroyProxy(Proxy.Bullet, &Dispatcher);
        Ours.destroyProxy(Proxy.Ours, &Dispatcher);
    }
}

/// Two broadphases given the same proxies, one moved by Bullet's own calls and one through
/// MoveWithinLeaf (and Bullet's call where that leaves a move alone).
struct FTwinBroadphases
{
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Bullet, Ours;
    struct FProxy
    {
        btBroadphaseProxy* Bullet;
        btBroadphaseProxy* Ours;
        btVector3 Min, Max;
    };
    std::vector<FProxy> Proxies;

    void Add(const btVector3& Min, const btVector3& Max)
    {
        Proxies.push_back({Bullet.createProxy(Min, Max, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, &Dispatcher),
                           Ours.createProxy(Min, Max, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, &Dispatcher), Min, Max});
    }
    /// Moves a proxy in both; whether ours was moved in place.
    bool Move(size_t Index, const btVector3& Min, const btVector3& Max)
    {
        FProxy& Proxy = Proxies[Index];
        Proxy.Min = Min;
        Proxy.Max = Max;
        Bullet.setAabb(Proxy.Bullet, Min, Max, &Dispatcher);
        if (MoveWithinLeaf(Ours, *Proxy.Ours, Min, Max)) return true;
        Ours.setAabb(Proxy.Ours, Min, Max, &Dispatcher);
        return false;
    }
    void CalculatePairs()
    {
        Bullet.calculateOverlappingPairs(&Dispatcher);
        Ours.calculateOverlappingPairs(&Dispatcher);
    }
    ~FTwinBroadphases()
    {
        for (FProxy& Proxy : Proxies)
        {
            Bullet.destroyProxy(Proxy.Bullet, &Dispatcher);
            Ours.destroyProxy(Proxy.Ours, &Dispatcher);
        }
    }
};

TEST(DynamicsWorld, MovesWithinALeafLeaveTheBroadphaseAsBulletsOwnCallDoes)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    struct FCase
    {
        const char* Name;
        /// Frames the proxy rests before the move (two take it into the fixed set).
        int32 RestFrames;
        btVector3 MinStep, MaxStep;
        bool bSwapped;
        bool bInPlace;
    };
    // Bullet pads a leaf by 5 cm (gDbvtMargin) when a proxy grows past it.
    const FCase Cases[] = {
        {"the same bounds", 0, {0, 0, 0}, {0, 0, 0}, false, true},
        {"a millimetre along x", 0, {0.001f, 0, 0}, {0.001f, 0, 0}, false, true},
        {"within the padding on every axis", 0, {0.03f, -0.03f, 0.02f}, {0.03f, -0.03f, 0.02f}, false, true},
        {"shrunk", 0, {0.1f, 0.1f, 0.1f}, {-0.1f, -0.1f, -0.1f}, false, true},
        {"turned inside out within the leaf", 0, {0, 0, 0}, {0, 0, 0}, true, true},
        // Its least corner past the leaf: the leaf holds it, but it does not meet the leaf.
        {"turned inside out past the leaf", 0, {0, 0, 0}, {0.2f, 0, 0}, true, false},
        {"grown past the padding", 0, {0, 0, 0}, {0.1f, 0, 0}, false, false},
        {"moved past the padding", 0, {0.2f, 0, 0}, {0.2f, 0, 0}, false, false},
        {"put down far away", 0, {10.f, 0, 0}, {10.f, 0, 0}, false, false},
        {"a NaN", 0, {NaN, 0, 0}, {0, 0, 0}, false, false},
        {"resting in the fixed set, the same bounds", 3, {0, 0, 0}, {0, 0, 0}, false, false},
        {"resting in the fixed set, a millimetre along x", 3, {0.001f, 0, 0}, {0.001f, 0, 0}, false, false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FTwinBroadphases Twins;
        // The one moved, grown once so that its leaf is padded, and two it meets or nearly does.
        Twins.Add(btVector3(0, 0, 0), btVector3(1, 1, 1));
        Twins.Add(btVector3(0.9f, 0, 0), btVector3(2, 1, 1));
        Twins.Add(btVector3(1.3f, 0, 0), btVector3(2, 1, 1));
        Twins.Move(0, btVector3(0, 0, 0), btVector3(1.01f, 1, 1));
        Twins.CalculatePairs();
        for (int32 Frame = 0; Frame < Case.RestFrames; ++Frame) Twins.CalculatePairs();
        ASSERT_EQ(StateOf(Twins.Ours), StateOf(Twins.Bullet)) << "before the move";
        const btVector3 Min = Twins.Proxies[0].Min + Case.MinStep;
        const btVector3 Max = Twins.Proxies[0].Max + Case.MaxStep;
        EXPECT_EQ(Case.bSwapped ? Twins.Move(0, Max, Min) : Twins.Move(0, Min, Max), Case.bInPlace);
        ASSERT_EQ(StateOf(Twins.Ours), StateOf(Twins.Bullet)) << "after the move";
        Twins.CalculatePairs();
        ASSERT_EQ(StateOf(Twins.Ours), StateOf(Twins.Bullet)) << "after the pairs are worked out";
        // A later move of another proxy finds both lists the same.
        Twins.Move(2, btVector3(1.2f, 0, 0), btVector3(1.9f, 1, 1));
        Twins.CalculatePairs();
        ASSERT_EQ(StateOf(Twins.Ours), StateOf(Twins.Bullet)) << "after a later move";
    }
}

TEST(DynamicsWorld, ProxiesMovedAboutWithinAndPastTheirLeavesStayAsBulletsOwn)
{
    FTwinBroadphases Twins;
    std::mt19937 Random(4242);
    std::uniform_real_distribution<float> Unit(0.f, 1.f), Signed(-1.f, 1.f);
    for (int32 Index = 0; Index < 40; ++Index)
    {
        const btVector3 Centre(Signed(Random) * 6.f, Signed(Random) * 6.f, Unit(Random));
        const btVector3 Half(0.2f + Unit(Random), 0.2f + Unit(Random), 0.2f + Unit(Random));
        Twins.Add(Centre - Half, Centre + Half);
    }
    int32 InPlace = 0, LeftToBullet = 0;
    for (int32 Frame = 0; Frame < 400; ++Frame)
    {
        const std::string Where = "frame " + std::to_string(Frame);
        // Some proxies move, in no particular order, several times a frame as characters do:
        // a little (within their leaves' padding), further, far, or not at all; some rest
        // for a while and drift into the fixed set.
        for (int32 Move = 0; Move < 16; ++Move)
        {
            const size_t Index = Random() % Twins.Proxies.size();
            const float Reach = Move % 4 == 0 ? 0.f : Move % 4 == 1 ? 0.01f : Move % 4 == 2 ? 0.08f : 4.f;
            const btVector3 Step(Signed(Random) * Reach, Signed(Random) * Reach, Signed(Random) * Reach * 0.1f);
            if (Twins.Move(Index, Twins.Proxies[Index].Min + Step, Twins.Proxies[Index].Max + Step)) ++InPlace;
            else ++LeftToBullet;
            ASSERT_EQ(StateOf(Twins.Ours), StateOf(Twins.Bullet)) << Where << ", move " << Move;
        }
        Twins.CalculatePairs();
        ASSERT_EQ(StateOf(Twins.Ours), StateOf(Twins.Bullet)) << Where;
    }
    // Both kinds of move were met often.
    EXPECT_GT(InPlace, 500);
    EXPECT_GT(LeftToBullet, 2000);
}

/// Crates on a floor and characters walking through them, in a world of the given kind,
/// moved as the scene moves them: an unsimulated body is placed, its bounds handed to the
/// broadphase, and it is woken for the next step and put to rest after it.
template <class TWorld>
struct FCrateYard
{
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    std::unique_ptr<TWorld> World;
    btBoxShape FloorShape{btVector3(20.f, 20.f, 0.1f)};
    btBoxShape CrateShape{btVector3(0.4f, 0.4f, 0.4f)};
    btCapsuleShapeZ CharacterShape{0.34f, 1.08f};
    std::vector<std::unique_ptr<btCollisionObject>> Fixed;
    std::vector<std::unique_ptr<btRigidBody>> Crates;

    FCrateYard()
    {
        if constexpr (std::is_same_v<TWorld, FDynamicsWorld>) World = std::make_unique<TWorld>(Dispatcher, Broadphase, Solver, Configuration);
        else World = std::make_unique<TWorld>(&Dispatcher, &Broadphase, &Solver, &Configuration);
        World->setForceUpdateAllAabbs(false);
        AddFixed(FloorShape, btVector3(0, 0, -0.1f));
        for (int32 Index = 0; Index < 6; ++Index)
        {
            btVector3 Inertia;
            CrateShape.calculateLocalInertia(250.f, Inertia);
            btRigidBody::btRigidBodyConstructionInfo Info(250.f, nullptr, &CrateShape, Inertia);
            Info.m_startWorldTransform = btTransform(btMatrix3x3::getIdentity(), btVector3(-5.f + 2.f * Index, 0.3f * Index, 0.4f));
            Crates.push_back(std::make_unique<btRigidBody>(Info));
            World->addRigidBody(Crates.back().get());
        }
        for (int32 Index = 0; Index < 10; ++Index) AddFixed(CharacterShape, btVector3(-6.f + 1.3f * Index, -3.f, 0.9f));
    }
    void AddFixed(btCollisionShape& Shape, const btVector3& Where)
    {
        auto& Object = Fixed.emplace_back(std::make_unique<btCollisionObject>());
        Object->setCollisionShape(&Shape);
        Object->setWorldTransform(btTransform(btMatrix3x3::getIdentity(), Where));
        Object->setCollisionFlags(Object->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        Object->setActivationState(ISLAND_SLEEPING);
        World->addCollisionObject(Object.get());
    }
    /// Whether bounds are handed to the broadphase through MoveWithinLeaf first, as the
    /// scene's body syncs hand them, or by Bullet's call alone.
    bool bMoveWithinLeaf = false;
    void Place(btCollisionObject& Object, const btTransform& Where)
    {
        Object.setWorldTransform(Where);
        btVector3 Min, Max;
        Object.getCollisionShape()->getAabb(Where, Min, Max);
        const btVector3 Threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        if (!bMoveWithinLeaf || !MoveWithinLeaf(Broadphase, *Object.getBroadphaseHandle(), Min - Threshold, Max + Threshold))
            Broadphase.setAabb(Object.getBroadphaseHandle(), Min - Threshold, Max + Threshold, &Dispatcher);
        Object.setActivationState(ACTIVE_TAG);
    }
    ~FCrateYard()
    {
        for (auto& Crate : Crates) World->removeRigidBody(Crate.get());
        for (auto& Object : Fixed) World->removeCollisionObject(Object.get());
    }
};

/// Characters walk through crates in plain Bullet's world and in ours, whose characters
/// are placed as given: the crates must move the same, bit for bit, every frame.
void PushCratesAbout(bool bOursMoveWithinLeaf)
{
    FCrateYard<btDiscreteDynamicsWorld> Bullet;
    FCrateYard<FDynamicsWorld> Ours;
    Ours.bMoveWithinLeaf = bOursMoveWithinLeaf;
    std::mt19937 Random(99);
    std::uniform_real_distribution<float> Signed(-1.f, 1.f);
    std::vector<btVector3> Headings(Bullet.Fixed.size() - 1);
    for (btVector3& Heading : Headings) Heading.setValue(Signed(Random) * 0.04f, 0.03f + Signed(Random) * 0.02f, 0.f);
    std::vector<btVector3> Starts;
    for (const auto& Crate : Ours.Crates) Starts.push_back(Crate->getWorldTransform().getOrigin());
    for (int32 Frame = 0; Frame < 600; ++Frame)
    {
        // The characters walk (some frames some of them stand, turned or not), now and
        // then one is put down somewhere else.
        for (size_t Index = 1; Index < Bullet.Fixed.size(); ++Index)
        {
            if ((Frame + Index) % 5 == 0) continue;
            btTransform Where = Bullet.Fixed[Index]->getWorldTransform();
            if (Frame % 97 == int32(Index)) Where.setOrigin(btVector3(Signed(Random) * 6.f, Signed(Random) * 3.f, 0.9f));
            else if ((Frame + Index) % 7 == 0) Where.setBasis(btMatrix3x3(btQuaternion(btVector3(0, 0, 1), Signed(Random))));
            else Where.setOrigin(Where.getOrigin() + Headings[Index - 1] * (Frame % 200 < 100 ? 1.f : -1.f));
            Bullet.Place(*Bullet.Fixed[Index], Where);
            Ours.Place(*Ours.Fixed[Index], Where);
        }
        Bullet.World->stepSimulation(1.f / 60.f, 0);
        Ours.World->stepSimulation(1.f / 60.f, 0);
        for (size_t Index = 1; Index < Bullet.Fixed.size(); ++Index)
        {
            Bullet.Fixed[Index]->setActivationState(ISLAND_SLEEPING);
            Ours.Fixed[Index]->setActivationState(ISLAND_SLEEPING);
        }
        for (size_t Index = 0; Index < Bullet.Crates.size(); ++Index)
        {
            const btTransform& Expected = Bullet.Crates[Index]->getWorldTransform();
            const btTransform& Found = Ours.Crates[Index]->getWorldTransform();
            ASSERT_TRUE(SameBits(Found.getOrigin(), Expected.getOrigin()) && SameBits(Found.getBasis()[0], Expected.getBasis()[0]) &&
                        SameBits(Found.getBasis()[1], Expected.getBasis()[1]) && SameBits(Found.getBasis()[2], Expected.getBasis()[2]))
                << "crate " << Index << ", frame " << Frame;
        }
        ASSERT_EQ(StateOf(Ours.Broadphase), StateOf(Bullet.Broadphase)) << "frame " << Frame;
    }
    // The characters did push the crates about.
    float Moved = 0.f;
    for (size_t Index = 0; Index < Starts.size(); ++Index)
        Moved = std::max(Moved, float((Ours.Crates[Index]->getWorldTransform().getOrigin() - Starts[Index]).length()));
    EXPECT_GT(Moved, 0.5f);
}

TEST(DynamicsWorld, CratesPushedByCharactersMoveAsInBulletsOwnWorld) { PushCratesAbout(false); }

TEST(DynamicsWorld, CratesPushedByCharactersMovedWithinTheirLeavesMoveAsInBulletsOwnWorld) { PushCratesAbout(true); }
} // namespace
