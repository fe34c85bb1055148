#pragma once
// The project's collision settings, Config/Collision.json under the content root:
//     {"profiles": [{"name": "Projectile", "collisionEnabled": "QueryAndPhysics",
//                    "objectType": "WorldDynamic", "default": "Block",
//                    "responses": {"Pawn": "Ignore"}}]}
// Each profile is added to UCollisionProfile, replacing a profile of the same name.
#include "Assets/LoadProblems.h"
#include "Runtime/Physics/CollisionProfile.h"

namespace FCollisionSettings
{
/// <content root>/Config/Collision.json.
FString GetSettingsFile();
/// Reads File and adds its profiles, all of them or (with problems) none. A missing file
/// adds nothing and is no problem.
void Load(const FString& File, FLoadProblems& Problems);
} // namespace FCollisionSettings
