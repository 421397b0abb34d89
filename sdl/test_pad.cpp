// The tests' virtual controller, from lines added to a file.
#include "sdl/test_pad.h"

#include <SDL.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

// Turns lines added to a script file into moves of an SDL virtual joystick. StartTestPad opens the
// file once, and each PollTestPad reads what has come since and runs the complete lines. An open
// script and an attached device are both marked by a number of 0 or more, and with no script
// polling does nothing.
static int script = -1;
static std::string pending;
static int device = -1;
static SDL_Joystick* joystick;

bool StartTestPad()
{
    const char* path = getenv("KRAVOLT_TEST_PAD");
    if (!path || !*path)
        return true;
    script = open(path, O_RDONLY | O_CLOEXEC);
    if (script < 0) {
        fprintf(stderr, "kravolt: cannot read KRAVOLT_TEST_PAD %s\n", path);
        return false;
    }
    return true;
}

static void Run(const std::string& line)
{
    char what[16] = {0}, name[32] = {0};
    int value = 0;
    // n counts the words understood: "attach" gives 1, "button a 1" gives 3. The widths leave room
    // for the ending zero.
    int n = sscanf(line.c_str(), "%15s %31s %d", what, name, &value);
    // A second attach, or a detach with nothing attached, falls through to the message at the end.
    if (n >= 1 && strcmp(what, "attach") == 0 && device < 0) {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                           SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        joystick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    } else if (n >= 1 && strcmp(what, "detach") == 0 && device >= 0) {
        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(device);
        joystick = nullptr;
        device = -1;
    } else if (n == 3 && strcmp(what, "button") == 0 && joystick) {
        SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name);
        if (b != SDL_CONTROLLER_BUTTON_INVALID)
            SDL_JoystickSetVirtualButton(joystick, b, value ? SDL_PRESSED : SDL_RELEASED);
    } else if (n == 3 && strcmp(what, "axis") == 0 && joystick) {
        SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name);
        if (a != SDL_CONTROLLER_AXIS_INVALID)
            SDL_JoystickSetVirtualAxis(joystick, a, (Sint16)value);
    } else {
        fprintf(stderr, "kravolt: KRAVOLT_TEST_PAD: what is '%s'?\n", line.c_str());
    }
}

void PollTestPad()
{
    if (script < 0)
        return;
    char chunk[512];
    ssize_t n;
    // At the end of the file read gives 0 but the place in it is kept, so the next poll finds only
    // newer lines.
    while ((n = read(script, chunk, sizeof chunk)) > 0)
        pending.append(chunk, (size_t)n);
    size_t end;
    // A line still without its end waits in pending for a later poll.
    while ((end = pending.find('\n')) != std::string::npos) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (!line.empty())
            Run(line);
    }
}
