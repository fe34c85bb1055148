#include "Navigation/NavPoint.h"

#include "DuskwardModule.h"
#include "CoreUObject/Property.h"
#include "Runtime/World.h"

namespace
{
/// The navigation graph's change count of one world.
struct FNavGraphChanges
{
    uint64 Count = 0;
};
} // namespace

IMPLEMENT_REFLECTED_CLASS(ANavPoint, DuskwardPackage)
{
    Desc.ClassFlags = DuskwardExportedClassFlags;
    REFLECT_PROPERTY(Neighbors, CPF_EditAnywhere | CPF_BlueprintReadWrite);
}

const FName ANavPoint::NavPointTag("ANavPoint");

ANavPoint::ANavPoint(const FObjectInitializer& ObjectInitializer) : ATargetPoint(ObjectInitializer)
{
    // Add-unique: the class defaults and every placed point carry the tag exactly once.
    Tags.AddUnique(NavPointTag);
}

float ANavPoint::DistanceToPoint(const ANavPoint* Other) const
{
    check(Other);
    return FVector::Dist(GetActorLocation(), Other->GetActorLocation());
}

void ANavPoint::NoteGraphChanged()
{
    if (UWorld* World = GetWorld()) ++World->GetSubsystem<FNavGraphChanges>().Count;
}

uint64 ANavPoint::GetGraphChanges(UWorld* World) { return World ? World->GetSubsystem<FNavGraphChanges>().Count : 0; }

void ANavPoint::PostPropertyChange(const UProperty& Property)
{
    Super::PostPropertyChange(Property);
    static const FName NeighborsName("Neighbors");
    if (Property.GetFName() == NeighborsName) NoteGraphChanged();
}

void ANavPoint::EndPlay()
{
    Super::EndPlay();
    // Planners keep their picture of the graph between searches; this is how they learn
    // that a point is gone without testing every point before every search.
    NoteGraphChanged();
}
