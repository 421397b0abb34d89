// The key script: the names a line can hold, the reader over a bounded
// buffer, the writer, and a script's frames as a shell plays or records
// them. Portable: the headless runner and every frontend share the format.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <vector>

#include "shell/formats/frame_controls.h"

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
    NAME_SIZE,     // "Size=WxH": the client area became W x H
    NAME_COUNT
};

static_assert(NAME_BOMB + 1 == CONTROL_COUNT, "a control's name is its index");

// W and H of "Size=WxH" are 1..SCRIPT_SIZE_MAX.
const int32_t SCRIPT_SIZE_MAX = 32767;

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
    int32_t width = 0;  // NAME_SIZE only: the client area's new size
    int32_t height = 0;
};

// Items in the order written; a line with several names gives one item each.
struct KeyScript {
    std::vector<ScriptItem> items;
};

// Longest line the reader takes, newline not counted.
const size_t KEY_SCRIPT_MAX_LINE = 1024;

// The name as a script writes it; "Size" for NAME_SIZE, whose line holds
// "Size=WxH".
const char* ScriptNameText(uint8_t name);

// Reads the script in text[0..length) and never beyond; the text need not
// be terminated. On failure returns false, leaves a one-line reason naming
// the line number in error (at most errorSize bytes, terminated) and keeps
// the items read so far.
bool ParseKeyScript(const char* text, size_t length, KeyScript* script, char* error,
                    size_t errorSize);

// What the user wrote, fit to quote in a one-line message: printable
// characters only (any other byte shows as '?'), at most 32 of them and
// "..." for the rest; out is terminated within outSize bytes.
void QuoteText(const char* text, size_t length, char* out, size_t outSize);

// The same for the lines of a larger text: the first line of text is line
// firstLine, and a reason starts "<what> line N: ".
bool ParseScriptLines(const char* text, size_t length, int firstLine, const char* what,
                      KeyScript* script, char* error, size_t errorSize);

// One item a line, in order, after "# heading" when heading is not null:
// read back, it holds the same keys in the same frames and gives the same
// commands in the same order. False on a write error.
bool WriteKeyScript(FILE* out, const KeyScript& script, const char* heading);

// The same text into out[0..size), terminated when size is not 0. Returns
// the whole text's length, as snprintf does: a result of size or more
// means the text was cut.
size_t FormatKeyScript(char* out, size_t size, const KeyScript& script, const char* heading);

// A script played frame by frame, frames 1, 2, ... in order.
struct HoldChange {
    uint64_t frame;
    uint8_t control;
    int8_t delta;  // +1 pressed before the frame, -1 released
};

struct ScriptPlayer {
    std::vector<HoldChange> holds;     // by frame
    std::vector<ScriptItem> commands;  // by frame, then as written
    size_t nextHold;
    size_t nextCommand;
    int32_t holding[CONTROL_COUNT];  // overlapping ranges add up
};

// Everything is allocated here; the calls below allocate nothing.
void StartPlayback(const KeyScript& script, ScriptPlayer* player);

// Before tick frame: its commands, in the order written, as count items
// from *first (none: 0). Frames are asked for in order.
size_t FrameCommands(ScriptPlayer* player, uint64_t frame, const ScriptItem** first);

// After the frame's commands: the controls held during tick frame.
FrameControls HeldControls(ScriptPlayer* player, uint64_t frame);

// A game recorded frame by frame, as a script that plays it again.
struct ScriptRecorder {
    KeyScript script;
    uint32_t heldSince[CONTROL_COUNT];  // 0: not held
    uint32_t lastFrame;                 // the last frame whose controls were recorded
};

void StartRecording(ScriptRecorder* recorder);

// A command delivered before tick frame (a control name is not a command).
void RecordCommand(ScriptRecorder* recorder, uint32_t frame, uint8_t name);
void RecordSize(ScriptRecorder* recorder, uint32_t frame, int32_t width, int32_t height);

// The controls held during tick frame; frames 1, 2, ... each once, in order.
void RecordControls(ScriptRecorder* recorder, uint32_t frame, FrameControls controls);

// Closes the ranges of the controls still held at the last frame recorded.
void FinishRecording(ScriptRecorder* recorder);
