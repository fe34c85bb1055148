#include "Navigation/NavPoint.h"

#include "DuskwardModule.h"
#include "Navigation/PathPlanner.h"
#include "Runtime/World.h"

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

void ANavPoint::EndPlay()
{
    Super::EndPlay();
    // Planners keep their graph between searches; this is how they learn that a point is
    // gone without testing every point before every search.
    for (TActorIterator<APathPlanner> It(GetWorld()); It; ++It) It->NotifyNavPointRemoved();
}
