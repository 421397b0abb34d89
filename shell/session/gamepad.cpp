// The standard pad's buttons and axes to the ship's controls.
#include "shell/session/gamepad.h"

// PlayerInput ORs the bits from every pad into those of the keys. Start and Back are not read
// here, since ShellSetPad acts on their press.
FrameControls ControlsFromPad(const PadState& p)
{
    // The comparison is strict: with the threshold at 16383, a stick at -16383 does nothing and
    // one at -16384 turns.
    const bool left = (p.buttons & PAD_LEFT) || p.leftX < -PAD_THRESHOLD;
    const bool right = (p.buttons & PAD_RIGHT) || p.leftX > PAD_THRESHOLD;
    FrameControls c = {0};
    // These indices are the ones ControlsFromKeys passes to HoldControl, so both must keep the
    // same order.
    HoldControl(&c, 0, (p.buttons & PAD_B) != 0);                                 // Shield
    HoldControl(&c, 1, left);                                                     // Clockwise
    HoldControl(&c, 2, right);                                                    // CtrClockwise
    HoldControl(&c, 3, (p.buttons & PAD_UP) || p.rightTrigger > PAD_THRESHOLD);   // Thrust
    HoldControl(&c, 4, (p.buttons & PAD_DOWN) || p.leftTrigger > PAD_THRESHOLD);  // RevThrust
    HoldControl(&c, 5, (p.buttons & PAD_A) != 0);                                 // Fire
    HoldControl(&c, 6, (p.buttons & (PAD_X | PAD_Y)) != 0);                       // Bomb
    return c;
}

// The header's extern declaration gives this const array external linkage.
const char PAD_HELP[] =
    "A game controller plays too:\r\n"
    "\r\n"
    "    D-pad or left stick left, right ... spin left or right\r\n"
    "    D-pad up or right trigger ...... forward thrust\r\n"
    "    D-pad down or left trigger ..... reverse thrust\r\n"
    "    A ..................................... fire!\r\n"
    "    B ..................................... shields\r\n"
    "    X or Y .............................. smartbomb\r\n"
    "    Start ............................... pause\r\n"
    "    Back (Select) ................. new game";
