// Physical keys to Windows virtual-key codes, so that the Keys settings
// mean the same key on every build. The position on the keyboard counts,
// not the character it types.
#pragma once

#include <stdint.h>

// A KeyboardEvent.code string ("ArrowLeft", "KeyS", "Space", "F5", ...);
// 0 when the key has no virtual-key code here.
int VirtualKeyFromCode(const char* code);

// The other way, for showing a binding: the KeyboardEvent.code of the key
// that gives virtualKey (the first, where several do), or nullptr.
const char* CodeOfVirtualKey(int virtualKey);

// The key's name as a player reads it on the key or in the help ("S",
// "Left arrow", "+", "Keypad 5", "Left Ctrl"), for showing a binding and
// the reason a key is refused; "key N" for a code no key here gives.
const char* KeyLabel(int virtualKey);

// A USB HID keyboard usage id (page 7), which is also an SDL scancode; 0
// when unknown.
int VirtualKeyFromUsage(uint32_t usage);

// Virtual-key codes the shell itself looks at.
// Generic modifier codes and the two keys each stands for.
const int VK_SHIFT_ANY = 0x10, VK_CONTROL_ANY = 0x11, VK_MENU_ANY = 0x12;
const int VK_LSHIFT_KEY = 0xA0, VK_RSHIFT_KEY = 0xA1;
const int VK_LCONTROL_KEY = 0xA2, VK_RCONTROL_KEY = 0xA3;
const int VK_LMENU_KEY = 0xA4, VK_RMENU_KEY = 0xA5;
const int VK_ESCAPE_KEY = 0x1B;
const int VK_F1_KEY = 0x70;
const int VK_F12_KEY = 0x7B;
