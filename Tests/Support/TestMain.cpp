// Test programs start the engine once, as the game does, before any test runs.
#include "Runtime/Engine.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    FEngine::Initialize();
    return RUN_ALL_TESTS();
}
