// SDL's game controllers to the shell's pads.
#include "sdl/gamepad.h"

#include "shell/session/session.h"

// Keeps the open controllers in a table and answers each button or axis event with a fresh reading
// of the whole pad. HandleGamepadEvent sorts the events, Added fills the first empty place and
// Removed empties it again. pads and padIds share an index, which is also the pad number given to
// the shell; padIds[i] counts only while pads[i] is set.
static SDL_GameController* pads[SHELL_PADS];
static SDL_JoystickID padIds[SHELL_PADS];

bool StartGamepads()
{
    return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

static void Changed(SDL_JoystickID id);

static int PlaceOf(SDL_JoystickID id)
{
    for (int i = 0; i < SHELL_PADS; i++)
        if (pads[i] && padIds[i] == id)
            return i;
    return -1;
}

static void Added(int deviceIndex)
{
    // An added event carries a device index, the later events an instance id, so the index is
    // turned into an id before the table is searched.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (PlaceOf(id) >= 0)
        return;  // a controller there at the start is announced again
    for (int i = 0; i < SHELL_PADS; i++) {
        if (pads[i])
            continue;
        pads[i] = SDL_GameControllerOpen(deviceIndex);
        if (pads[i]) {
            padIds[i] = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[i]));
            Changed(padIds[i]);  // what it holds as it comes
        }
        // One try per controller: if the open failed, the place stays empty for the next one. With
        // every place taken the loop runs out and the controller is ignored.
        return;
    }
}

static void Removed(SDL_JoystickID id)
{
    int i = PlaceOf(id);
    if (i < 0)
        return;
    SDL_GameControllerClose(pads[i]);
    pads[i] = nullptr;
    ShellPadGone(i);
}

static int32_t Axis(SDL_GameController* c, SDL_GameControllerAxis axis)
{
    // SDL gives -32768 to 32767; in 32 bits even -32768 can be negated.
    return SDL_GameControllerGetAxis(c, axis);
}

static void Changed(SDL_JoystickID id)
{
    int i = PlaceOf(id);
    if (i < 0)
        return;
    struct {
        SDL_GameControllerButton button;
        uint16_t bit;
    } const buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, PAD_A},         {SDL_CONTROLLER_BUTTON_B, PAD_B},
        {SDL_CONTROLLER_BUTTON_X, PAD_X},         {SDL_CONTROLLER_BUTTON_Y, PAD_Y},
        {SDL_CONTROLLER_BUTTON_BACK, PAD_BACK},   {SDL_CONTROLLER_BUTTON_START, PAD_START},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_UP},  {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_RIGHT},
    };
    // Built from zero, so a released button loses its bit: A and Start held give PAD_A |
    // PAD_START, and letting go of A leaves PAD_START.
    PadState state = {0, 0, 0, 0};
    for (const auto& b : buttons)
        if (SDL_GameControllerGetButton(pads[i], b.button))
            state.buttons |= b.bit;
    state.leftX = Axis(pads[i], SDL_CONTROLLER_AXIS_LEFTX);
    state.leftTrigger = Axis(pads[i], SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    state.rightTrigger = Axis(pads[i], SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    ShellSetPad(i, state);
}

bool HandleGamepadEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        Added(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Removed(e.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        Changed(e.cbutton.which);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        Changed(e.caxis.which);
        return true;
    }
    return false;
}
