// One table of the keys: HID usage, DOM code and virtual-key code.
#include "shell/session/keymap.h"

#include <stdio.h>
#include <string.h>

// Searches take the first match, so order matters where two rows share a virtual key: 0x0D reads
// back as Enter, not NumpadEnter.
struct KeyName {
    uint16_t usage;
    const char* code;
    uint8_t virtualKey;
    const char* label;  // as the key cap or a player says it
};

// The letters, digits and function keys follow in runs and are computed.
static const KeyName namedKeys[] = {
    {40, "Enter", 0x0D, "Enter"},
    {41, "Escape", 0x1B, "Esc"},
    {42, "Backspace", 0x08, "Backspace"},
    {43, "Tab", 0x09, "Tab"},
    {44, "Space", 0x20, "Space"},
    {45, "Minus", 0xBD, "-"},
    {46, "Equal", 0xBB, "+"},
    {47, "BracketLeft", 0xDB, "["},
    {48, "BracketRight", 0xDD, "]"},
    {49, "Backslash", 0xDC, "\\"},
    {51, "Semicolon", 0xBA, ";"},
    {52, "Quote", 0xDE, "'"},
    {53, "Backquote", 0xC0, "`"},
    {54, "Comma", 0xBC, ","},
    {55, "Period", 0xBE, "."},
    {56, "Slash", 0xBF, "/"},
    {57, "CapsLock", 0x14, "Caps Lock"},
    {70, "PrintScreen", 0x2C, "Print Screen"},
    {71, "ScrollLock", 0x91, "Scroll Lock"},
    {72, "Pause", 0x13, "Pause"},
    {73, "Insert", 0x2D, "Insert"},
    {74, "Home", 0x24, "Home"},
    {75, "PageUp", 0x21, "Page Up"},
    {76, "Delete", 0x2E, "Delete"},
    {77, "End", 0x23, "End"},
    {78, "PageDown", 0x22, "Page Down"},
    {79, "ArrowRight", 0x27, "Right arrow"},
    {80, "ArrowLeft", 0x25, "Left arrow"},
    {81, "ArrowDown", 0x28, "Down arrow"},
    {82, "ArrowUp", 0x26, "Up arrow"},
    {83, "NumLock", 0x90, "Num Lock"},
    {84, "NumpadDivide", 0x6F, "Keypad /"},
    {85, "NumpadMultiply", 0x6A, "Keypad *"},
    {86, "NumpadSubtract", 0x6D, "Keypad -"},
    {87, "NumpadAdd", 0x6B, "Keypad +"},
    {88, "NumpadEnter", 0x0D, "Keypad Enter"},
    {98, "Numpad0", 0x60, "Keypad 0"},
    {99, "NumpadDecimal", 0x6E, "Keypad ."},
    {100, "IntlBackslash", 0xE2, "\\ left of Z"},
    {101, "ContextMenu", 0x5D, "Menu"},
    {224, "ControlLeft", 0xA2, "Left Ctrl"},
    {225, "ShiftLeft", 0xA0, "Left Shift"},
    {226, "AltLeft", 0xA4, "Left Alt"},
    {227, "MetaLeft", 0x5B, "Left Windows"},
    {228, "ControlRight", 0xA3, "Right Ctrl"},
    {229, "ShiftRight", 0xA1, "Right Shift"},
    {230, "AltRight", 0xA5, "Right Alt"},
    {231, "MetaRight", 0x5C, "Right Windows"},
};

// HID usages of the runs.
const uint32_t USAGE_A = 4, USAGE_Z = 29;
// The digit run starts at 1 and ends with 0, unlike the character codes, so 0 needs a case of its
// own.
const uint32_t USAGE_1 = 30, USAGE_0 = 39;
const uint32_t USAGE_F1 = 58, USAGE_F12 = 69;
const uint32_t USAGE_NUMPAD_1 = 89, USAGE_NUMPAD_9 = 97;
const uint32_t USAGE_F13 = 104, USAGE_F24 = 115;

// The runs are worked out by offset and everything else is looked up in namedKeys. An unknown
// usage gives 0, a code KeyHeld never reports as held.
int VirtualKeyFromUsage(uint32_t usage)
{
    if (usage >= USAGE_A && usage <= USAGE_Z)
        return 'A' + (int)(usage - USAGE_A);
    if (usage >= USAGE_1 && usage < USAGE_0)
        return '1' + (int)(usage - USAGE_1);
    if (usage == USAGE_0)
        return '0';
    if (usage >= USAGE_F1 && usage <= USAGE_F12)
        return VK_F1_KEY + (int)(usage - USAGE_F1);
    // Usage 93 gives 0x65, keypad 5. Keypad 0 comes after 9 in the usages but before 1 in the
    // virtual keys, so it has a table row.
    if (usage >= USAGE_NUMPAD_1 && usage <= USAGE_NUMPAD_9)
        return 0x61 + (int)(usage - USAGE_NUMPAD_1);
    // The usages jump from 69 to 104 between F12 and F13, but the virtual keys run straight on
    // from 0x7B to 0x7C.
    if (usage >= USAGE_F13 && usage <= USAGE_F24)
        return 0x7C + (int)(usage - USAGE_F13);
    for (const KeyName& k : namedKeys)
        if (k.usage == usage)
            return k.virtualKey;
    return 0;
}

// The decimal number that text holds from its start to its end, or -1.
static int NumberAfter(const char* text, int maxDigits)
{
    int n = 0, digits = 0;
    for (; *text; text++, digits++) {
        // The digit limit refuses a longer text before n can grow past it: with maxDigits 2, "24"
        // gives 24 and "241" gives -1.
        if (*text < '0' || *text > '9' || digits == maxDigits)
            return -1;
        n = n * 10 + (*text - '0');
    }
    return digits > 0 ? n : -1;
}

// Matching is exact and case-sensitive. Codes that fit no run, such as "NumpadAdd" or "Numpad0",
// fall through to the table.
int VirtualKeyFromCode(const char* code)
{
    if (!code)
        return 0;
    // The checks run left to right, so code[4] is read only once code[3] is known to be a letter
    // and not the terminator.
    if (strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0')
        return code[3];
    if (strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == '\0')
        return code[5];
    if (strncmp(code, "Numpad", 6) == 0 && code[6] >= '1' && code[6] <= '9' && code[7] == '\0')
        return 0x60 + (code[6] - '0');
    if (code[0] == 'F') {
        int n = NumberAfter(code + 1, 2);
        // "F5" gives 0x74. The test on code[1] refuses a leading zero, as in "F05", and n >= 1
        // refuses the -1 of a failed parse.
        if (n >= 1 && n <= 24 && code[1] != '0')
            return VK_F1_KEY + n - 1;
    }
    for (const KeyName& k : namedKeys)
        if (strcmp(k.code, code) == 0)
            return k.virtualKey;
    return 0;
}

// Windows' codes for either of two keys: the left or the right Shift, Ctrl, Alt.
static const KeyName genericModifiers[] = {
    {0, "", VK_SHIFT_ANY, "Shift"},
    {0, "", VK_CONTROL_ANY, "Ctrl"},
    {0, "", VK_MENU_ANY, "Alt"},
};

// A computed label sits in one static buffer that the next computed label overwrites, so copy it
// before asking for another.
const char* KeyLabel(int vk)
{
    static char label[16];
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
        snprintf(label, sizeof label, "%c", vk);
        return label;
    }
    if (vk >= 0x61 && vk <= 0x69) {
        snprintf(label, sizeof label, "Keypad %d", vk - 0x60);
        return label;
    }
    if (vk >= VK_F1_KEY && vk < VK_F1_KEY + 24) {
        snprintf(label, sizeof label, "F%d", vk - VK_F1_KEY + 1);
        return label;
    }
    for (const KeyName& k : namedKeys)
        if (k.virtualKey == vk)
            return k.label;
    // Kept apart from namedKeys so that their usage 0 and empty code never match in the other
    // lookups.
    for (const KeyName& k : genericModifiers)
        if (k.virtualKey == vk)
            return k.label;
    // The longest int, -2147483648, makes 15 characters here, which with the terminator just fills
    // the buffer.
    snprintf(label, sizeof label, "key %d", vk);
    return label;
}

// Computed codes share a static buffer, separate from KeyLabel's, that lasts until the next
// computed code. A result passed to VirtualKeyFromCode gives vk again.
const char* CodeOfVirtualKey(int vk)
{
    // The longest computed code, "Numpad9", needs all eight bytes with its terminator.
    static char code[8];
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
        // Digits sort below letters, so one comparison picks the prefix.
        snprintf(code, sizeof code, vk >= 'A' ? "Key%c" : "Digit%c", vk);
        return code;
    }
    if (vk >= 0x61 && vk <= 0x69) {
        snprintf(code, sizeof code, "Numpad%d", vk - 0x60);
        return code;
    }
    if (vk >= VK_F1_KEY && vk < VK_F1_KEY + 24) {
        snprintf(code, sizeof code, "F%d", vk - VK_F1_KEY + 1);
        return code;
    }
    for (const KeyName& k : namedKeys)
        if (k.virtualKey == vk)
            return k.code;
    // The generic Shift, Ctrl and Alt codes end here too, as they name no single physical key.
    return nullptr;
}
