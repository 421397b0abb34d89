// The session's recording of the player's game.
#include "shell/session/recording.h"

#include "shell/formats/key_script.h"
#include "shell/session/session.h"

static ReplayOptions recordOptions;
static ScriptRecorder recorder;

void StartSessionRecording(const ReplayOptions& heading)
{
    recordOptions = heading;
    StartRecording(&recorder);
}

void RecordFrameInput(uint32_t k, const FrameInput& input)
{
    for (size_t i = 0; i < input.commandCount; i++) {
        const ScriptItem& c = input.commands[i];
        if (c.name == NAME_SIZE)
            RecordSize(&recorder, k, c.width, c.height);
        else
            RecordCommand(&recorder, k, c.name);
    }
    RecordControls(&recorder, k, input.controls);
}

size_t ShellReplayText(char* out, size_t size)
{
    // The controls still held are closed at the last frame in a copy: the
    // recording goes on.
    ScriptRecorder finished = recorder;
    FinishRecording(&finished);
    ReplayOptions options = recordOptions;
    options.frames = finished.lastFrame;
    return FormatReplay(out, size, options, finished.script);
}
