// The replay of the session being played, and the replay being watched:
// the shell's side of the key-script format.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The seven controls in the order of the KeyBindings fields.
const int SHELL_CONTROL_COUNT = 7;

// Commands a frame can bring, as the key script names them.
enum ShellCommandKind {
    COMMAND_LEVEL,     // F1..F12: value 0..11
    COMMAND_SMALLER,   // "+"
    COMMAND_LARGER,    // "-"
    COMMAND_NORMAL,    // "n" or "N"
    COMMAND_NEW_GAME,
    COMMAND_SIZE,      // the field's client area became width x height
};

struct ShellCommand {
    ShellCommandKind kind;
    int32_t value;           // the level index of COMMAND_LEVEL
    int32_t width, height;   // COMMAND_SIZE
};

// What the replay's heading holds.
struct ReplayHeading {
    uint32_t seed;
    uint32_t frames;
    int32_t width, height;
    int32_t field;      // the FieldSize number v
    int32_t drawDelay;
    int32_t hiscore;
};

// Recording: a fresh recording for a game started with heading's values
// (its frames are counted as they are recorded).
void BeginSessionRecording(const ReplayHeading& heading);
// Before tick frame: a command delivered, in order.
void SessionRecordCommand(uint32_t frame, const ShellCommand& command);
// The controls held during tick frame (frames recorded in order, each once).
void SessionRecordControls(uint32_t frame, const bool held[SHELL_CONTROL_COUNT]);
// The recording as a replay file's text.
size_t SessionReplayText(char* out, size_t size);

// Playback: false with a reason when text is not a replay.
bool LoadSessionPlayback(const char* text, size_t length, ReplayHeading* heading, char* error,
                  size_t errorSize);
// The commands before tick frame, in the order written; frames asked in order.
int SessionPlaybackCommands(uint32_t frame, ShellCommand* out, int room);
void SessionPlaybackControls(uint32_t frame, bool held[SHELL_CONTROL_COUNT]);
