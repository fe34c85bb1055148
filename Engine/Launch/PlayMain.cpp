// duskward-play: the game in a window (Launch/PlayWindowProgram.h).
#include "Launch/PlayWindowProgram.h"

int main(int argc, char** argv) { return RunPlayWindow(argc, argv); }
