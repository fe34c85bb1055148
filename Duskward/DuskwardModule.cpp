// The module's registration with the engine, the built-in game name and the ordered table
// of its classes. Everything here runs during static initialisation, in this order: the
// module entry, then the ten class registrants, then the ten registration functions.
#include "DuskwardModule.h"

#include "Assets/ContentPath.h"
#include "CoreUObject/ModuleManager.h"

#include "Ambience/MyActorTest.h"
#include "Player/DuskwardCharacter.h"
#include "Player/DuskwardGameMode.h"
#include "Player/DuskwardHUD.h"
#include "Player/DuskwardProjectile.h"
#include "Navigation/NavPoint.h"
#include "Navigation/PathPlanner.h"
#include "Ambience/PostProcessingManager.h"
#include "Monster/ThirdPersonCharacter.h"
#include "Monster/Monster.h"

IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, Duskward, "Duskward")

// The game's content: the Content/ folder of the source tree the module was built from.
static const FDefaultContentRoot DuskwardContentRoot(DUSKWARD_CONTENT_DIR);

UPackage* RegisterPackage_Duskward()
{
    static UPackage* Package = nullptr;
    if (!Package)
    {
        Package = FindPackage("/Script/Duskward");
        check(Package);
        Package->SetPackageFlags(PKG_CompiledIn);
        Package->SetGuid(DuskwardPackageGuid);
    }
    return Package;
}

// The class table. Registration order: alphabetical by reflected name, except that the
// monster follows its game parent, the third-person character, and so comes last.
static const TClassQueue<ADuskwardCharacter, ADuskwardGameMode, ADuskwardHUD, ADuskwardProjectile, AMyActorTest, ANavPoint,
                         APathPlanner, APostProcessingManager, AThirdPersonCharacter, AMonster>
    DuskwardClasses;
