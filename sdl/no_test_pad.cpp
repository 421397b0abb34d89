// The shipped program: its game controllers are the player's alone.
#include "sdl/test_pad.h"

bool StartTestPad()
{
    return true;
}

void PollTestPad() {}
