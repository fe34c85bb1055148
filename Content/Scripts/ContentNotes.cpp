// Units and descriptions of the Blueprint variables the content graphs read, for designers
// (`duskward classes --all`, the level schema). Keyed by the Blueprint's generated class.
#include "Launch/ClassNotes.h"

namespace
{
FClassNotesRegistrant PlayerNotes("FirstPersonCharacter_C", "The player's character as the content makes it: light, throw, safe zones, chargers", {
    {"LightRange", "cm", "How far the light hurts monsters (MonsterLightPain)"},
    {"LightConeAngle", "degrees", "Half angle of the light's cone (MonsterLightPain)"},
    {"ThrowOffset", "cm", "How far ahead of the camera a thrown projectile starts (PlayerThrow)"},
});
FClassNotesRegistrant MonsterNotes("Monster_C", "The shipped monster: sees, touches, is hurt by the light and flees from safe zones", {
    {"SightRadius", "cm", "How far it sees the player (MonsterSight)"},
    {"SightAngle", "degrees", "Half angle of its view (MonsterSight)"},
    {"ContactMargin", "cm", "Reach beyond the two capsules that counts as contact (MonsterContact)"},
});
FClassNotesRegistrant ScriptedMonsterNotes("ScriptedMonster_C", "A monster without content graphs: scripts tell it what it notices and touches", {});
} // namespace
