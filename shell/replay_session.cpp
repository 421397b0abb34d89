// Recording the session's replay and playing one back.
#include "shell/replay_session.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

static const char* const CONTROL_NAMES[SHELL_CONTROL_COUNT] = {
    "Shield", "Clockwise", "CtrClockwise", "Thrust", "RevThrust", "Fire", "Bomb"};

struct RecordedLine {
    uint32_t first, last;
    std::string names;
};

static ReplayHeading recordHeading;
static std::vector<RecordedLine> recordLines;
static uint32_t holdSince[SHELL_CONTROL_COUNT];  // 0: not held
static uint32_t recordedFrames;

void BeginSessionRecording(const ReplayHeading& heading)
{
    recordHeading = heading;
    recordLines.clear();
    memset(holdSince, 0, sizeof holdSince);
    recordedFrames = 0;
}

static std::string CommandName(const ShellCommand& c)
{
    char text[32];
    switch (c.kind) {
    case COMMAND_LEVEL:
        snprintf(text, sizeof text, "F%d", (int)c.value + 1);
        return text;
    case COMMAND_SMALLER:
        return "+";
    case COMMAND_LARGER:
        return "-";
    case COMMAND_NORMAL:
        return "n";
    case COMMAND_NEW_GAME:
        return "NewGame";
    case COMMAND_SIZE:
        snprintf(text, sizeof text, "Size=%dx%d", (int)c.width, (int)c.height);
        return text;
    }
    return "";
}

void SessionRecordCommand(uint32_t frame, const ShellCommand& command)
{
    recordLines.push_back(RecordedLine{frame, frame, CommandName(command)});
}

void SessionRecordControls(uint32_t frame, const bool held[SHELL_CONTROL_COUNT])
{
    for (int c = 0; c < SHELL_CONTROL_COUNT; c++) {
        if (held[c] && !holdSince[c])
            holdSince[c] = frame;
        if (!held[c] && holdSince[c]) {
            recordLines.push_back(RecordedLine{holdSince[c], frame - 1, CONTROL_NAMES[c]});
            holdSince[c] = 0;
        }
    }
    recordedFrames = frame;
}

size_t SessionReplayText(char* out, size_t size)
{
    char line[160];
    std::string text;
    snprintf(line, sizeof line,
             "# kravolt replay: --seed %u --frames %u --width %d --height %d --field %d "
             "--draw-delay %d --hiscore %d\n",
             (unsigned)recordHeading.seed, (unsigned)recordedFrames, (int)recordHeading.width,
             (int)recordHeading.height, (int)recordHeading.field, (int)recordHeading.drawDelay,
             (int)recordHeading.hiscore);
    text += line;
    std::vector<RecordedLine> lines = recordLines;
    for (int c = 0; c < SHELL_CONTROL_COUNT; c++)
        if (holdSince[c])
            lines.push_back(RecordedLine{holdSince[c], recordedFrames, CONTROL_NAMES[c]});
    for (const RecordedLine& l : lines) {
        if (l.first == l.last)
            snprintf(line, sizeof line, "%u %s\n", (unsigned)l.first, l.names.c_str());
        else
            snprintf(line, sizeof line, "%u-%u %s\n", (unsigned)l.first, (unsigned)l.last,
                     l.names.c_str());
        text += line;
    }
    if (size > 0) {
        size_t n = text.size() < size - 1 ? text.size() : size - 1;
        memcpy(out, text.data(), n);
        out[n] = '\0';
    }
    return text.size();
}

bool LoadSessionPlayback(const char*, size_t, ReplayHeading*, char* error, size_t errorSize)
{
    snprintf(error, errorSize, "watching replays is not built yet");
    return false;
}

int SessionPlaybackCommands(uint32_t, ShellCommand*, int)
{
    return 0;
}

void SessionPlaybackControls(uint32_t, bool held[SHELL_CONTROL_COUNT])
{
    memset(held, 0, SHELL_CONTROL_COUNT * sizeof held[0]);
}
