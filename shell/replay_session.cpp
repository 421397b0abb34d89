// Recording the session's replay and playing one back, over the key-script
// and replay format the runner reads.
#include "shell/replay_session.h"

#include <string.h>

#include "shell/key_script.h"
#include "shell/replay.h"

// Keeps one recording and one playback for the shell, translating between its commands and the
// names of the key script. A recording is begun, fed commands and controls frame by frame, and can
// be turned into text at any moment; a playback is loaded and then asked for the same things by
// frame. The two share no state. Held controls pass through as plain arrays, which is why the
// counts must agree.
static_assert(SHELL_CONTROL_COUNT == CONTROL_COUNT, "the seven controls in the same order");

static ReplayOptions recordOptions;
static ScriptRecorder recorder;
static KeyScript playbackScript;
static ScriptPlayer player;

void BeginSessionRecording(const ReplayHeading& h)
{
    // The frame count stays 0 here; SessionReplayText fills it in on its own copy.
    recordOptions = ReplayOptions{h.seed, 0, h.width, h.height, h.field, h.drawDelay, h.hiscore};
    StartRecording(&recorder);
}

static uint8_t ScriptNameOf(const ShellCommand& c)
{
    switch (c.kind) {
    case COMMAND_LEVEL:
        // Relies on NAME_F1 to NAME_F12 being consecutive and on a value of 0..11: value 3 gives
        // NAME_F1 + 3.
        return (uint8_t)(NAME_F1 + c.value);
    case COMMAND_SMALLER:
        return NAME_SMALLER;
    case COMMAND_LARGER:
        return NAME_LARGER;
    case COMMAND_NORMAL:
        return NAME_NORMAL;
    case COMMAND_NEW_GAME:
        return NAME_NEW_GAME;
    case COMMAND_SIZE:
        break;
    }
    return NAME_SIZE;
}

void SessionRecordCommand(uint32_t frame, const ShellCommand& c)
{
    // A size carries a width and a height, which a name alone cannot hold.
    if (c.kind == COMMAND_SIZE)
        RecordSize(&recorder, frame, c.width, c.height);
    else
        RecordCommand(&recorder, frame, ScriptNameOf(c));
}

void SessionRecordControls(uint32_t frame, const bool held[SHELL_CONTROL_COUNT])
{
    RecordControls(&recorder, frame, held);
}

size_t SessionReplayText(char* out, size_t size)
{
    // The controls still held close at the last frame in a copy: the
    // recording goes on.
    ScriptRecorder finished = recorder;
    FinishRecording(&finished);
    ReplayOptions options = recordOptions;
    options.frames = finished.lastFrame;
    return FormatReplay(out, size, options, finished.script);
}

bool LoadSessionPlayback(const char* text, size_t length, ReplayHeading* h, char* error,
                         size_t errorSize)
{
    ReplayOptions o;
    KeyScript script;
    if (!ParseReplay(text, length, &o, &script, error, errorSize))
        return false;
    // Parsing went into locals, so refused text leaves the current playback and the caller's
    // heading as they were.
    playbackScript = script;
    StartPlayback(playbackScript, &player);
    *h = ReplayHeading{o.seed, o.frames, o.width, o.height, o.field, o.drawDelay, o.hiscore};
    return true;
}

int SessionPlaybackCommands(uint32_t frame, ShellCommand* out, int room)
{
    int n = 0;
    ScriptItem item;
    // Room is tested before NextCommand, so a full array does not take a command from the player
    // and lose it.
    while (n < room && NextCommand(&player, frame, &item)) {
        ShellCommand c = {COMMAND_NEW_GAME, 0, 0, 0};
        // The reverse of ScriptNameOf: NAME_F1 + 3 becomes level value 3.
        if (item.name >= NAME_F1 && item.name <= NAME_F12)
            c = ShellCommand{COMMAND_LEVEL, item.name - NAME_F1, 0, 0};
        else if (item.name == NAME_SMALLER)
            c.kind = COMMAND_SMALLER;
        else if (item.name == NAME_LARGER)
            c.kind = COMMAND_LARGER;
        else if (item.name == NAME_NORMAL)
            c.kind = COMMAND_NORMAL;
        else if (item.name == NAME_SIZE)
            c = ShellCommand{COMMAND_SIZE, 0, item.width, item.height};
        out[n++] = c;
    }
    return n;
}

void SessionPlaybackControls(uint32_t frame, bool held[SHELL_CONTROL_COUNT])
{
    HeldControls(&player, frame, held);
}
