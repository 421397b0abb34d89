// The frame's controls: the keys held give the controls through the
// bindings, and the game's key poll answers from the controls alone.
#include <gtest/gtest.h>

#include "core/sys.h"
#include "game/ship.h"
#include "shell/loop/sys_keys.h"
#include "shell/session/key_table.h"

namespace {

KeyTable Keys(std::initializer_list<int> down)
{
    KeyTable t = {};
    for (int k : down)
        t.down[k] = true;
    return t;
}

}  // namespace

TEST(ShellKeys, TableAndGenericModifiers)
{
    EXPECT_FALSE(KeyHeld(Keys({}), 0x25));
    EXPECT_TRUE(KeyHeld(Keys({0x25}), 0x25));
    KeyTable rightCtrl = Keys({0xA3});
    EXPECT_TRUE(KeyHeld(rightCtrl, 0x11));
    EXPECT_FALSE(KeyHeld(rightCtrl, 0x10));
    EXPECT_TRUE(KeyHeld(Keys({0xA0}), 0x10));  // left Shift
    EXPECT_TRUE(KeyHeld(Keys({0xA5}), 0x12));  // right Alt
    EXPECT_TRUE(KeyHeld(Keys({0x10}), 0x10));
    // A side is not the generic key's: only the generic code stands for both.
    EXPECT_FALSE(KeyHeld(Keys({0x10}), 0xA0));
    // Codes outside the table are never held.
    KeyTable all = {};
    for (bool& d : all.down)
        d = true;
    EXPECT_FALSE(KeyHeld(all, 0));
    EXPECT_FALSE(KeyHeld(all, 256));
    EXPECT_FALSE(KeyHeld(all, -1));
}

TEST(ShellControls, TheBindingsTurnKeysIntoControls)
{
    // Fire and Shield on one key, Bomb on no key, Thrust on either Shift.
    KeyBindings b = defaultKeyBindings;
    b.fire = 0x20;
    b.shield = 0x20;
    b.bomb = 0;
    b.thrust = 0x10;
    FrameControls c = ControlsFromKeys(Keys({0x20, 0xA1, 0x25, 0x28}), b);
    EXPECT_TRUE(ControlHeld(c, 0));   // Shield: Space
    EXPECT_TRUE(ControlHeld(c, 1));   // Clockwise: Left
    EXPECT_FALSE(ControlHeld(c, 2));  // CtrClockwise: Right, not held
    EXPECT_TRUE(ControlHeld(c, 3));   // Thrust: right Shift for the generic Shift
    EXPECT_FALSE(ControlHeld(c, 4));
    EXPECT_TRUE(ControlHeld(c, 5));   // Fire: Space
    EXPECT_FALSE(ControlHeld(c, 6));  // Bomb: bound to nothing
    EXPECT_EQ(c.bits, 0x01 | 0x02 | 0x08 | 0x20);
}

TEST(ShellControls, TheKeyPollAnswersFromTheFramesControls)
{
    keyBindings = defaultKeyBindings;
    FrameControls c = {0};
    HoldControl(&c, 5, true);  // Fire
    HoldControl(&c, 1, true);  // Clockwise
    SetFrameControls(c);
    EXPECT_TRUE(SysKeyHeld(defaultKeyBindings.fire));
    EXPECT_TRUE(SysKeyHeld(defaultKeyBindings.clockwise));
    EXPECT_FALSE(SysKeyHeld(defaultKeyBindings.thrust));
    EXPECT_FALSE(SysKeyHeld(0x41));  // a key no control is bound to
    HoldControl(&c, 5, false);
    EXPECT_TRUE(SysKeyHeld(defaultKeyBindings.fire));  // the poll sees the value given
    SetFrameControls(c);
    EXPECT_FALSE(SysKeyHeld(defaultKeyBindings.fire));
    SetFrameControls(FrameControls{0});
    EXPECT_FALSE(SysKeyHeld(defaultKeyBindings.clockwise));
}

TEST(ShellControls, ControlsSharingAKeyHoldItWhenEitherIs)
{
    keyBindings = defaultKeyBindings;
    keyBindings.shield = keyBindings.fire;
    FrameControls c = {0};
    HoldControl(&c, 0, true);  // Shield only, as a replay may hold it
    SetFrameControls(c);
    EXPECT_TRUE(SysKeyHeld(keyBindings.fire));
    keyBindings = defaultKeyBindings;
    SetFrameControls(FrameControls{0});
}
