// The `duskward` program.
#include "Launch/Launcher.h"

int main(int argc, char** argv) { return RunLauncher(argc, argv); }
