#include "Runtime/Engine.h"

int main()
{
    FEngine::Initialize();
    return 0;
}
