// Descriptions and units of the module's classes and properties, for designers: shown by
// `duskward classes --all` and carried into the level schema.
#include "Launch/ClassNotes.h"

namespace
{
// Each entry gives a property's name, its unit (empty where none applies) and its description.
// Class and properties are named by string, so the compiler does not tie them to the reflected
// members: a rename there needs the same edit here. Firing and IsInSafeZone are written by the
// content graphs PlayerLight and PlayerSafeZone.
FClassNotesRegistrant CharacterNotes("DuskwardCharacter", "The player's first-person character: health, sprint and a light", {
    {"FirstPersonCameraComponent", "", "The first-person camera"},
    {"BaseTurnRate", "degrees/s", "Yaw speed at full TurnRate"},
    {"BaseLookUpRate", "degrees/s", "Pitch speed at full LookUpRate"},
    {"Firing", "", "The light is on; drains LightRem (set by the content)"},
    {"IsInSafeZone", "", "The player stands in a safe zone (set by the content)"},
    {"TryingToSprint", "", "Sprint is held"},
    {"Health", "points", "Health; a hit takes 20, regenerates below 100"},
    {"PercentWalk", "fraction", "Movement input scale while walking"},
    {"MaxSprintAmmount", "s", "Seconds of running a full sprint charge holds"},
    {"SprintRegenPerSecond", "charge/s", "Sprint charge regained per second"},
    {"SprintExaustionPenalty", "s", "Length of the exhaustion after an empty charge"},
    {"MaxLightAmmount", "s", "Seconds of light a full charge holds"},
    {"LightRem", "s", "Light charge left"},
    {"LightRegenPerSecond", "charge/s", "Light charge regained per second of RegenLight"},
    {"HealthRegenPerSecond", "points/s", "Health regained per second"},
    {"DelayToHealing", "s", "Pause in regeneration after each hit"},
});
// An empty list registers the class description alone, with no property notes.
FClassNotesRegistrant GameModeNotes("DuskwardGameMode", "Names the player's pawn class and the HUD", {});
FClassNotesRegistrant HudNotes("DuskwardHUD", "Draws the crosshair", {});
// The 3 s and 5 cm are plain text, not read from the class, so a change to either value must be
// repeated here by hand.
FClassNotesRegistrant ProjectileNotes("DuskwardProjectile", "A bouncing projectile that pushes simulated boxes; lives 3 s", {
    {"CollisionComp", "", "The 5 cm collision sphere, its root"},
    {"ProjectileMovement", "", "Flight and bounces"},
});
FClassNotesRegistrant DamageNotes("MyActorTest", "A test actor carrying damage values", {
    {"TotalDamage", "points", "Damage over the whole time"},
    {"DamageTimeInSeconds", "s", "Time the damage is spread over"},
    {"DamagePerSecond", "points/s", "Derived: TotalDamage / DamageTimeInSeconds"},
});
// Links are directed: if A lists B and B does not list A, a walk over the links gets from A to B
// but not back.
FClassNotesRegistrant NavPointNotes("NavPoint", "A navigation point; the planner links it to its Neighbors", {
    {"Neighbors", "", "Points a monster may walk to from here (one way: link back for two)"},
});
// The path command uses the first planner it finds in the level and spawns one if there is none.
FClassNotesRegistrant PlannerNotes("PathPlanner", "Plans monster routes over the navigation points (one per level)", {});
// Without PPVol the manager's tick writes nothing, and its level check reports a missing volume or
// an override that is off. At 50 health the edge darkening is 50 * 0.01 * 0.3 = 0.15, before the
// pulse.
FClassNotesRegistrant ManagerNotes("PostProcessingManager", "Darkens the screen's edges as the player's health falls", {
    {"PPVol", "", "The post-process volume whose vignette it drives (override switched on)"},
});
FClassNotesRegistrant ThirdPersonNotes("ThirdPersonCharacter", "A third-person walking character: the monster's base", {
    {"BaseLookUpRate", "degrees/s", "Pitch speed at full LookUpRate"},
});
// WalkSpeed and RunSpeed scale movement input, so they are fractions and not distances per second.
// Pain builds at PainPerSecond: from 0, at 5 pain/s, a threshold of 10 is passed after 2 s of
// hurt. AgroState turns to RunAway on PainOverThreshold or when the player is in a safe zone, so
// either cause alone is enough.
FClassNotesRegistrant MonsterNotes("Monster", "A monster that wanders its points, chases the player once it notices and flees when hurt", {
    {"IsIntersectingWithPlayer", "", "Touches the player (set by the content); it hits 0.25 s later"},
    {"WalkSpeed", "fraction", "Movement input scale while wandering (class defaults only)"},
    {"RunSpeed", "fraction", "Movement input scale while chasing and fleeing (class defaults only)"},
    {"WanderPoints", "", "Navigation points it wanders between (at least one)"},
    {"RunAwaySpot", "", "Navigation point it flees to"},
    {"PainThreshold", "pain", "Pain above which it flees"},
    {"PainPerSecond", "pain/s", "Pain gained per second of GetHurt"},
    {"InSafeZone", "", "The player is in a safe zone (set by the content); it flees"},
    {"PathPlanner", "", "The level's path planner"},
    {"Pain", "pain", "Accumulated pain; reset when it arrives at its run-away spot"},
});
} // namespace
