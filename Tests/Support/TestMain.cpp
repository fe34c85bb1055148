// Test programs start the engine once, as the game does, before any test runs: the shipped
// content as the content root, the project's collision settings (constructors set profiles
// on their components), then the class registrations and default objects.
#include "Assets/CollisionSettings.h"
#include "Assets/ContentPath.h"
#include "Runtime/Engine.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Engine tests run without the game module, which declares the content root: they
    // read the shipped content as well.
    FContentPath::SetContentRoot(DUSKWARD_SOURCE_DIR "/Content");
    FLoadProblems Problems;
    FCollisionSettings::Load(FCollisionSettings::GetSettingsFile(), Problems);
    if (!Problems.IsEmpty())
    {
        std::fprintf(stderr, "%s\n", Problems.ToString().c_str());
        return 2;
    }
    FEngine::Initialize();
    return RUN_ALL_TESTS();
}
