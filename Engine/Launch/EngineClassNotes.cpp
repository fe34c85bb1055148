// Descriptions and units of the engine's placeable classes and of the properties a level
// sets on them, for `duskward classes --all` and the level schema.
#include "Launch/ClassNotes.h"

// Fills the table of class notes with one RegisterClassNotes call per class, giving the class
// name, a description and a list of property notes. Each property note holds the property's name,
// its unit or value range, and a sentence of help; an empty middle string means neither applies.
// Classes and properties are named by plain strings, so the compiler won't notice when a rename
// leaves a note behind.
void RegisterEngineClassNotes()
{
    RegisterClassNotes("Actor", "Anything placed in a level; the base of every placeable class",
                       {{"InitialLifeSpan", "s", "Game time after start of play at which the actor is destroyed; 0 keeps it"}});
    RegisterClassNotes("Pawn", "An actor a controller can possess", {
        {"bUseControllerRotationPitch", "", "Turns the pawn with its controller's pitch"},
        {"bUseControllerRotationYaw", "", "Turns the pawn with its controller's yaw"},
        {"bUseControllerRotationRoll", "", "Turns the pawn with its controller's roll"},
        {"Controller", "", "The controller that possesses the pawn (set while playing)"},
    });
    RegisterClassNotes("Character", "A walking pawn: a capsule that walks, falls and jumps", {
        {"CapsuleComponent", "", "The collision capsule, its root"},
        {"CharacterMovement", "", "Walking and falling under gravity"},
    });
    // "extent" and "mass" are explained inside the description and the property list is empty, so
    // the kilograms have to be stated in the sentence itself.
    RegisterClassNotes("PhysicsBox", "A simulated box (a crate): \"extent\" sizes it, \"mass\" weighs it in kg (0: from its volume)", {});
    RegisterClassNotes("TriggerBox", "An invisible box that reports overlaps: safe zones, chargers; \"extent\" sizes it", {});
    RegisterClassNotes("TargetPoint", "An invisible marker", {});
    RegisterClassNotes("PlayerStart", "Where the player's pawn is spawned, at its location and yaw", {});
    RegisterClassNotes("StaticBox", "A world-static box that blocks everything: walls, floors, pillars; \"extent\" sizes it", {});
    RegisterClassNotes("PostProcessVolume", "Screen effects for a camera inside its box (or anywhere when unbound)", {
        {"Settings", "", "The effects; each applies only with its override switched on"},
        {"bUnbound", "", "Applies everywhere, whatever the box"},
    });
    // The description is empty because only the property notes matter here. A VignetteIntensity of
    // 0.4 shows nothing until bOverride_VignetteIntensity is on as well.
    RegisterClassNotes("PostProcessSettings", "", {
        {"bOverride_VignetteIntensity", "", "Switches the vignette on"},
        {"VignetteIntensity", "0..1", "Darkening of the screen's edges"},
    });
    RegisterClassNotes("PointLight", "A lamp that shines all round; seen only by what it lights", {
        {"Intensity", "lm", "Luminous power in lumens (a 100 W bulb gives about 1700)"},
        {"LightColor", "", "The light's colour"},
        {"AttenuationRadius", "cm", "How far the light reaches; it fades smoothly to nothing there"},
        {"bCastShadows", "", "Draws the light's shadows (spot lights)"},
    });
    // Both angles are measured from the axis, so an OuterConeAngle of 40 lights a cone 80 degrees
    // across, and the limit of 80 gives 160.
    RegisterClassNotes("SpotLight", "A lamp that shines in a cone along its rotation; seen only by what it lights", {
        {"InnerConeAngle", "deg", "Half angle from the axis inside which the light is at full strength"},
        {"OuterConeAngle", "deg", "Half angle from the axis where the light ends (at most 80)"},
    });
    // Channels run from 0 to 255, unlike the 0..1 of VignetteIntensity, so full red is 255 and not
    // 1.
    RegisterClassNotes("Color", "", {
        {"R", "0..255", "Red"},
        {"G", "0..255", "Green"},
        {"B", "0..255", "Blue"},
        {"A", "0..255", "Alpha (unused by lights)"},
    });
}
