// The key script: its names, its reader over a bounded buffer, and its writer.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <vector>

// Names a script line can hold. The controls come first, in the order of
// the KeyBindings fields, so that a control's value is its field index.
enum ScriptName : uint8_t {
    NAME_SHIELD,
    NAME_CLOCKWISE,
    NAME_CTR_CLOCKWISE,
    NAME_THRUST,
    NAME_REV_THRUST,
    NAME_FIRE,
    NAME_BOMB,
    NAME_F1,  // F1..F12 follow in order
    NAME_F12 = NAME_F1 + 11,
    NAME_SMALLER,  // "+": a smaller field shows everything larger
    NAME_LARGER,   // "-"
    NAME_NORMAL,   // "n"
    NAME_NEW_GAME,
    NAME_COUNT
};

const int CONTROL_COUNT = NAME_BOMB + 1;

inline bool IsControl(uint8_t name)
{
    return name < CONTROL_COUNT;
}

// One name of one line: a control held over first..last, or a command
// delivered once before tick first (then last == first).
struct ScriptItem {
    uint32_t first;
    uint32_t last;
    uint8_t name;
};

// Items in the order written; a line with several names gives one item each.
struct KeyScript {
    std::vector<ScriptItem> items;
};

// Longest line the reader takes, newline not counted.
const size_t KEY_SCRIPT_MAX_LINE = 1024;

const char* ScriptNameText(uint8_t name);

// Reads the script in text[0..length) and never beyond; the text need not
// be terminated. On failure returns false, leaves a one-line reason naming
// the line number in error (at most errorSize bytes, terminated) and keeps
// the items read so far.
bool ParseKeyScript(const char* text, size_t length, KeyScript* script, char* error,
                    size_t errorSize);

// One item a line, in order: read back, it holds the same keys in the same
// frames and gives the same commands in the same order. False on a write
// error.
bool WriteKeyScript(FILE* out, const KeyScript& script, const char* heading);
