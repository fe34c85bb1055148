// The navigation links (the array property Config/Run.json names "Links"): each one's
// straight line clear of walls, each one answered by a link back (a one-way link makes the
// way back a detour, or impossible), and every wander point and run-away spot (the
// properties named "WanderPoints" and "RunAwaySpots") reachable over the links from the
// point nearest the actor that names them, where its routes start.
#include "Launch/LevelCheck.h"
#include "Launch/PlayRecorder.h"
#include "CoreUObject/PropertyAccess.h"
#include "Runtime/PlaceableActors.h"
#include "Runtime/World.h"

#include <limits>
#include <queue>

namespace
{
using namespace FLevelCheck;

// A level entry paired with its spawned actor. The pointers are borrowed from the level and the
// world, so a graph must not outlive the check's input.
struct FNode
{
    const FLevelActor* Entry = nullptr;
    const AActor* Actor = nullptr;
    /// The actors each link leads to, in the order of the property's elements.
    TArray<const AActor*> Links;
};

// IndexOf gives an actor's position in Nodes; the two are filled together and have to stay in
// step.
struct FGraph
{
    TArray<FNode> Nodes;
    TMap<const AActor*, int32> IndexOf;

    // Gives -1 for an actor that is not a node, null included, so callers must test the result
    // before indexing with it.
    int32 Find(const AActor* Actor) const
    {
        const int32* Index = IndexOf.Find(Actor);
        return Index ? *Index : -1;
    }
};

// The actors a reference property of Actor names: one (or none) or an array's elements.
TArray<const AActor*> ReadTargets(const AActor& Actor, FName Property)
{
    // Elements that hold no actor stay in the list as null instead of being dropped: callers use
    // the position here as the element number in the JSON pointer, and a gap would shift those
    // after it.
    TArray<const AActor*> Out;
    if (Property.IsNone()) return Out;
    const TResult<FPropertyValue> Value = GetPropertyValue(&Actor, Property);
    if (!Value) return Out;
    if (UObject* const* One = std::get_if<UObject*>(&*Value)) Out.Add(Cast<AActor>(*One));
    else if (const auto* Many = std::get_if<TArray<UObject*>>(&*Value))
        for (UObject* Object : *Many) Out.Add(Cast<AActor>(Object));
    return Out;
}

// Makes a node of every spawned actor whose class has the links property, even if it links
// nowhere. When the run settings name no such property the graph stays empty, and both checks then
// find nothing.
FGraph BuildGraph(const FLevelCheckInput& Input)
{
    FGraph Graph;
    for (const FLevelActor& Entry : Input.Level.Actors)
    {
        const AActor* Actor = FindSpawned(Input, Entry);
        if (!Actor || Input.Run.Links.IsNone() || !Actor->GetClass()->FindPropertyByName(Input.Run.Links)) continue;
        // Num() is read before the node is added, so it is the index the node is about to get.
        Graph.IndexOf.Add(Actor, Graph.Nodes.Num());
        Graph.Nodes.Add({&Entry, Actor, ReadTargets(*Actor, Input.Run.Links)});
    }
    return Graph;
}

// The shortest route from one node to every other over the links (-1: none), in cm.
TArray<double> RouteLengths(const FGraph& Graph, int32 From)
{
    // Dijkstra's search, with straight-line distances as costs. A negative length marks a node not
    // reached yet, which is safe as a marker because real lengths start at 0. From must be a valid
    // index.
    TArray<double> Length(Graph.Nodes.Num(), -1.0);
    using FItem = std::pair<double, int32>;
    // std::greater turns the queue into a min-heap, so the cheapest open route is taken first.
    std::priority_queue<FItem, std::vector<FItem>, std::greater<>> Open;
    Length[From] = 0.0;
    Open.push({0.0, From});
    while (!Open.empty())
    {
        const auto [Cost, Index] = Open.top();
        Open.pop();
        // A node is pushed again whenever a shorter route turns up, and the old item stays queued.
        // With A to B 500, A to C 100 and C to B 200, B is queued at 500 and then at 300; when the
        // 500 item comes up it is dropped here.
        if (Cost > Length[Index]) continue;
        const FVector Here = Graph.Nodes[Index].Actor->GetActorLocation();
        for (const AActor* Target : Graph.Nodes[Index].Links)
        {
            const int32 Next = Graph.Find(Target);
            // Links to null or to actors outside the graph lead nowhere and are ignored.
            if (Next < 0) continue;
            const double Through = Cost + FVector::Dist(Here, Target->GetActorLocation());
            if (Length[Next] >= 0.0 && Length[Next] <= Through) continue;
            Length[Next] = Through;
            Open.push({Through, Next});
        }
    }
    return Length;
}

FString LinkPointer(const FLevelCheckInput& Input, const FNode& Node, size_t Element)
{
    return ActorPointer(*Node.Entry) + "/properties/" + Input.Run.Links.ToString() + "/" + std::to_string(Element);
}

// Traces from one actor's location to the other's, ignoring both so that their own collision does
// not count. Just the single hit returned is examined, and it counts as a wall only if its owner
// is a static box.
const AActor* FindWallBetween(const UWorld& World, const AActor& From, const AActor& To)
{
    FHitResult Hit;
    FCollisionQueryParams Params;
    Params.AddIgnoredActor(&From);
    Params.AddIgnoredActor(&To);
    if (!World.LineTraceSingle(Hit, From.GetActorLocation(), To.GetActorLocation(), ECC_WorldStatic, Params)) return nullptr;
    const AActor* Owner = Hit.GetActor();
    return Owner && Owner->IsA(AStaticBox::StaticClass()) ? Owner : nullptr;
}

void CheckEachLink(const FLevelCheckInput& Input, const FGraph& Graph, TArray<FCheckFinding>& Out)
{
    for (const FNode& Node : Graph.Nodes)
        for (size_t Element = 0; Element < Node.Links.size(); ++Element)
        {
            const AActor* Target = Node.Links[Element];
            const int32 TargetIndex = Graph.Find(Target);
            // Empty elements, targets that are not nodes and links to oneself are skipped. Past
            // this line TargetIndex is valid and Target is not null.
            if (!Target || TargetIndex < 0 || Target == Node.Actor) continue;
            const FString Link = "the link from \"" + Node.Actor->GetName() + "\" to \"" + Target->GetName() + "\"";
            if (const AActor* Wall = FindWallBetween(Input.World, *Node.Actor, *Target))
                Out.Add({Input.Level.File, LinkPointer(Input, Node, Element), Link + " runs through the wall \"" + Wall->GetName() + "\""});
            const FNode& Back = Graph.Nodes[TargetIndex];
            // A link straight back settles the matter; the search below is run for one-way links
            // only.
            if (std::find(Back.Links.begin(), Back.Links.end(), Node.Actor) != Back.Links.end()) continue;
            const double Direct = FVector::Dist(Node.Actor->GetActorLocation(), Target->GetActorLocation());
            // Searches from the target back to this node. If the link is 400 cm and the way round
            // is 1200 cm, the message reads "1200 cm instead of 400 cm (+800 cm)".
            const double Return = RouteLengths(Graph, TargetIndex)[Graph.Find(Node.Actor)];
            FString What = Link + " is one-way: ";
            if (Return < 0.0) What += "there is no way back from \"" + Target->GetName() + "\" at all";
            else
                What += "the way back takes " + Centimetres(Return) + " instead of " + Centimetres(Direct) + " (+" + Centimetres(Return - Direct) + ")";
            Out.Add({Input.Level.File, LinkPointer(Input, Node, Element), What});
        }
}

// The node nearest Location, where the planner starts a route from there.
int32 NearestNode(const FGraph& Graph, const FVector& Location)
{
    // Stays -1 when the graph has no nodes, so callers must rule that out first.
    int32 Best = -1;
    double BestDistance = std::numeric_limits<double>::max();
    for (int32 Index = 0; Index < Graph.Nodes.Num(); ++Index)
    {
        // Squared distances order the same as plain ones and save the root. On a tie the earlier
        // node wins, as the comparison is strict.
        const double Distance = FVector::DistSquared(Graph.Nodes[Index].Actor->GetActorLocation(), Location);
        if (Distance < BestDistance) Best = Index, BestDistance = Distance;
    }
    return Best;
}

void CheckTargetsReachable(const FLevelCheckInput& Input, const FGraph& Graph, TArray<FCheckFinding>& Out)
{
    // Without nodes NearestNode would return -1, which RouteLengths cannot index with.
    if (Graph.Nodes.empty()) return;
    for (const FLevelActor& Entry : Input.Level.Actors)
    {
        const AActor* Actor = FindSpawned(Input, Entry);
        if (!Actor) continue;
        for (const FName Property : {Input.Run.WanderPoints, Input.Run.RunAwaySpots})
        {
            const TArray<const AActor*> Targets = ReadTargets(*Actor, Property);
            // Also covers a property the settings leave unnamed, for which ReadTargets returns an
            // empty list. A non-empty list means the property was read from this actor, so the
            // class lookup below relies on finding it.
            if (Targets.empty()) continue;
            const int32 Start = NearestNode(Graph, Actor->GetActorLocation());
            const TArray<double> Lengths = RouteLengths(Graph, Start);
            // Tells a single reference from an array, since ReadTargets returns a list for both:
            // the pointer ends in "/properties/" and the name for a single one, with "/2" added
            // for an array's third element.
            const bool bArray = Actor->GetClass()->FindPropertyByName(Property)->GetKindName() == FString("ArrayProperty");
            for (size_t Element = 0; Element < Targets.size(); ++Element)
            {
                const int32 Goal = Graph.Find(Targets[Element]);
                // Goal is tested before it indexes Lengths. Targets outside the graph are not
                // reported, and a target that is the start node itself has length 0 and counts as
                // reached.
                if (!Targets[Element] || Goal < 0 || Lengths[Goal] >= 0.0) continue;
                FString Pointer = ActorPointer(Entry) + "/properties/" + Property.ToString();
                if (bArray) Pointer += "/" + std::to_string(Element);
                Out.Add({Input.Level.File, Pointer,
                         "\"" + Targets[Element]->GetName() + "\" cannot be reached over the links from \"" + Graph.Nodes[Start].Actor->GetName() +
                             "\", the point nearest \"" + Actor->GetName() + "\": it never gets there"});
            }
        }
    }
}
} // namespace

// Both checks share one graph, built once from the world as spawned. Findings on the links
// themselves come before those on wander points and run-away spots.
void FLevelCheck::CheckLinks(const FLevelCheckInput& Input, TArray<FCheckFinding>& Out)
{
    const FGraph Graph = BuildGraph(Input);
    CheckEachLink(Input, Graph, Out);
    CheckTargetsReachable(Input, Graph, Out);
}
