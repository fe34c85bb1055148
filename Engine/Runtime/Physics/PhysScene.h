#pragma once
// FPhysScene: one Bullet collision world per UWorld. Static boxes, simulated bodies,
// characters' capsules, trigger volumes and projectiles live here. Bullet works in metres:
// every position, size, velocity and impulse is scaled by 0.01 here and nowhere else.
// Bodies that are not simulated rest except in the step after they moved, so simulated
// bodies at rest on them fall asleep (and wake when touched or pushed); a body put where it
// already is has not moved. A step in which nothing can move (no simulated body awake, and
// none sharing a broadphase pair with a body that just moved) is left out. A sweep repeated
// with the same inputs, where nothing was made, moved, removed or changed since, returns
// the answer it gave before. Queries and the overlap pass look up the bodies near what they
// test in an index of the bodies by their bounds (BodyIndex.h), never in a scan of every
// body. Plain cases skip Bullet's general tests: a sweep whose bounds reach no blocking body,
// an upright capsule dropped straight onto a box's flat top, spheres and upright capsules
// swept against unrotated boxes, upright capsules and spheres (ExactSweep.h), line traces
// (RayTests.h), and overlap tests of spheres and upright capsules against unrotated boxes,
// spheres and capsules, decided by their distance wherever it is more than a millimetre
// from touching.
#include "Runtime/EngineTypes.h"

#include <memory>

class UPrimitiveComponent;
class UWorld;
struct FOverlapPassState;

/// One body in the scene; owned by the scene, referenced by its component.
struct FPhysicsBody;

class FPhysScene
{
public:
    /// World units (cm) to Bullet's metres.
    static constexpr float UnitsToMeters = 0.01f;
    static constexpr float MetersToUnits = 100.f;
    /// Gravity along Z in units per second squared.
    static constexpr float DefaultGravityZ = -980.f;

    explicit FPhysScene(UWorld& InWorld);
    ~FPhysScene();
    FPhysScene(const FPhysScene&) = delete;
    FPhysScene& operator=(const FPhysScene&) = delete;

    /// Adds a body for the component's shape at its current transform.
    FPhysicsBody* CreateBody(UPrimitiveComponent& Component);
    void DestroyBody(FPhysicsBody* Body);
    /// Moves a body to its component's current transform (kinematic and static bodies).
    void SyncBodyToComponent(FPhysicsBody* Body);
    /// Applies new collision settings of the component to its body.
    void UpdateBodyCollision(FPhysicsBody* Body);

    bool IsSimulating(const FPhysicsBody* Body) const;
    void AddImpulseAtLocation(FPhysicsBody* Body, const FVector& Impulse, const FVector& Location);
    void AddImpulse(FPhysicsBody* Body, const FVector& Impulse, bool bVelChange);
    FVector GetLinearVelocity(const FPhysicsBody* Body) const;
    void SetLinearVelocity(FPhysicsBody* Body, const FVector& Velocity);
    float GetMass(const FPhysicsBody* Body) const;

    /// Advances simulated bodies by DeltaSeconds and writes their transforms back to
    /// their components.
    void Step(float DeltaSeconds);

    /// The frame's overlap pass (OverlapEvents.h): raises begin and end overlap events for
    /// the pairs of components that started or stopped overlapping since the last pass.
    void UpdateOverlaps();

    /// What the overlap pass keeps from one frame to the next (OverlapEvents.cpp).
    FOverlapPassState& GetOverlapPassState();
    /// Starts the overlap pass's queries: collision settings that changed without the
    /// scene being told are noted as changes.
    void BeginOverlapPass();
    /// Which components an overlap query may report.
    struct FOverlapFilter
    {
        virtual ~FOverlapFilter() = default;
        /// Asked first, with the other body's collision settings as the pass began (read
        /// without touching its component): false leaves the body out. It must never refuse
        /// a body that Accepts would let through.
        virtual bool MayAccept(ECollisionEnabled::Type Enabled, ECollisionChannel ObjectType, const FCollisionResponseContainer& Responses) const
        {
            (void)Enabled, (void)ObjectType, (void)Responses;
            return true;
        }
        virtual bool Accepts(const UPrimitiveComponent& Other) const = 0;
    };
    /// One of the overlap pass's queries of a body: the components of other bodies that its
    /// own shape, grown by Grow, touches, among those Accept lets through, written to Out in
    /// the order the bodies were added. Slot (0 or 1) keeps one answer per kind of query.
    struct FOverlapQuery
    {
        int32 Slot = 0;
        float Grow = 0.f;
        const FOverlapFilter* Accept = nullptr;
        TArray<UPrimitiveComponent*>* Out = nullptr;
        /// Accept lets through only pawns and bodies with an Overlap response (true of the
        /// pass's queries of a body that has no Overlap response itself): the query then looks
        /// among those bodies alone (FPairableBodies).
        bool bPairableOnly = false;
    };
    /// Runs Source's overlap queries (Count of them, in distinct slots). Accept is asked
    /// (MayAccept, then Accepts) before any shapes are compared. What a body that neither
    /// moved nor changed since the last pass gave is reused; the queries that must look
    /// again share one look-up of the bodies nearby.
    void FindComponentOverlaps(const UPrimitiveComponent& Source, const FOverlapQuery* Queries, int32 Count);
    /// Ends the overlap pass's queries: changes from here on count for the next pass.
    void EndOverlapPass();

    /// The first body along the segment whose response to Channel is Block. A trace that
    /// starts inside such a body (deeper than a tenth of a millimetre) is blocked there: a
    /// hit at distance 0 marked bStartPenetrating, its normal facing back along the trace.
    bool LineTraceSingle(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel Channel,
                         const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams) const;
    /// The first blocking body met by Shape moving from Start to End. A body blocks when its
    /// response to Channel is Block and ResponseParams block its object type.
    bool SweepSingle(FHitResult& OutHit, const FVector& Start, const FVector& End, const FRotator& Rotation, ECollisionChannel Channel,
                     const FCollisionShape& Shape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams) const;
    /// Bodies that Shape at Location overlaps with any response other than Ignore (in both
    /// directions), in the order the bodies were added.
    TArray<UPrimitiveComponent*> OverlapMulti(const FVector& Location, const FRotator& Rotation, ECollisionChannel Channel,
                                              const FCollisionShape& Shape, const FCollisionQueryParams& Params,
                                              const FCollisionResponseParams& ResponseParams) const;
    /// The smallest move that takes Shape at Location out of every blocking body, when
    /// it overlaps one (used to free characters that start inside geometry).
    bool ComputePenetration(FVector& OutAdjustment, const FVector& Location, const FRotator& Rotation, ECollisionChannel Channel,
                            const FCollisionShape& Shape, const FCollisionQueryParams& Params,
                            const FCollisionResponseParams& ResponseParams) const;

private:
    struct FImpl;
    std::unique_ptr<FImpl> Impl;
    std::unique_ptr<FOverlapPassState> OverlapState;
};
