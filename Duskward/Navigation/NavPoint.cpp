#include "Navigation/NavPoint.h"

#include "DuskwardModule.h"
#include "CoreUObject/Property.h"

IMPLEMENT_DUSKWARD_CLASS(ANavPoint, "NavPoint", CLASS_None, nullptr, WithInitializer, nullptr)
IMPLEMENT_DUSKWARD_REGISTRATION(ANavPoint,
    Desc.ClassFlags = DuskwardExportedClassFlags;
    Desc.Properties.ObjectArray<ANavPoint>("Neighbors", MEMBER_OFFSET(ANavPoint, Neighbors), CPF_EditAnywhere | CPF_BlueprintReadWrite);)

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
