#pragma once
// Named collision profiles: object type, collision switch and a response per channel.
// The engine knows a few built-in profiles; the project's collision settings
// (Content/Config) add or replace profiles such as "Projectile".
#include "Runtime/EngineTypes.h"

struct FCollisionProfile
{
    FName Name;
    ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
    ECollisionChannel ObjectType = ECC_WorldStatic;
    FCollisionResponseContainer Responses{ECR_Block};
};

namespace UCollisionProfile
{
/// The profile of that name, or none.
const FCollisionProfile* FindProfile(FName Name);
/// Adds a profile or replaces the one of the same name.
void AddProfile(const FCollisionProfile& Profile);
/// Every profile by name.
TArray<FName> GetProfileNames();
} // namespace UCollisionProfile
