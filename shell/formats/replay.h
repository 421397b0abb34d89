// Replay files: a key script under a heading that holds the options of the
// game it plays again. Portable: the headless runner reads and writes them,
// and every frontend records and plays them.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "shell/formats/key_script.h"

// The rules this build plays; a heading without --rules names these.
const uint32_t RULES_VERSION = 1;

// A board's ticket: letters, digits and '-', at most this many.
const size_t REPLAY_TICKET_MAX = 64;

// What a replay's heading holds: the runner's options of the same names.
struct ReplayOptions {
    uint32_t seed;
    uint32_t frames;
    int32_t width, height;  // 1..32767
    int32_t field;          // the FieldSize number v, any integer
    int32_t drawDelay;
    int32_t hiscore;
    uint32_t rules = RULES_VERSION;
    char ticket[REPLAY_TICKET_MAX + 1] = "";  // empty: a game played without a board
};

// Room for the longest heading line, terminator included.
const size_t REPLAY_HEADING_SIZE = 256;

// The heading's text without its "# ", terminated:
// "kravolt replay: --seed N --frames N --width W --height H --field V
// --draw-delay MS --hiscore N" on one line, then "--rules R --ticket T"
// for a game played from a board's ticket (and "--rules R" alone for other
// rules than these), so that every other replay keeps the heading it had.
void FormatReplayHeading(const ReplayOptions& options, char out[REPLAY_HEADING_SIZE]);

// Reads text[0..length) (no terminator needed) as a replay: line 1 the
// heading into options, every later line into script as a key script. A
// rules version other than these is refused. On failure returns false with a one-line reason naming the line ("replay
// line N: ...") in error, at most errorSize bytes, terminated.
bool ParseReplay(const char* text, size_t length, ReplayOptions* options, KeyScript* script,
                 char* error, size_t errorSize);

// The heading, then the script's lines. False on a write error.
bool WriteReplay(FILE* out, const ReplayOptions& options, const KeyScript& script);

// The same text into out[0..size), terminated when size is not 0; returns
// the whole text's length, as snprintf does.
size_t FormatReplay(char* out, size_t size, const ReplayOptions& options,
                    const KeyScript& script);

// The value rules of the heading's options, which the runner's command
// line shares.
enum OptionValueKind {
    VALUE_UNSIGNED,     // digits only, min..max
    VALUE_SIGNED,       // an optional sign and digits, min..max
    VALUE_ANY_INTEGER,  // an optional sign and digits, saturated as the settings convert text
};

struct OptionValueRule {
    const char* name;
    OptionValueKind kind;
    int64_t min, max;
};

// In the heading's order: --seed, --frames, --width, --height, --field,
// --draw-delay, --hiscore (the runner's command line has these too; --rules
// and --ticket only a heading has).
const int REPLAY_OPTION_COUNT = 7;
extern const OptionValueRule replayOptionRules[REPLAY_OPTION_COUNT];

// The whole of text[0..length) as rule's kind of value; no terminator
// needed, no overflow however long the text.
bool ReadOptionValue(const OptionValueRule& rule, const char* text, size_t length,
                     int64_t* value);
