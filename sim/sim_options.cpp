// The runner's command line: every option, its range and its default.
#include "sim/sim_options.h"

#include <stdio.h>
#include <string.h>

#include "shell/formats/replay.h"

// Turns the command line into a SimOptions, or into a one-line reason for refusing it. Each option
// is known by one index: the replay heading's options come first, then those of runnerOptions, and
// the name, kind, range and storage are all looked up by it. ParseSimOptions finds the index of
// each argument, reads a value if the kind calls for one and stores it at once. Rules about
// combinations wait until all arguments are read, so the order in which options are given does not
// matter.
static const char* const usage =
    "usage: kravolt-sim [--seed N] [--frames N] [--width W] [--height H] [--field V] "
    "[--draw-delay MS] [--hiscore N] [--keys FILE] [--random-keys SEED] [--save-keys FILE] "
    "[--trace] [--check], or kravolt-sim --replay FILE [--trace] [--check] [--save-keys FILE]";

// With shown at 64, a 70-byte text gives 64 bytes, three dots and the terminator, 68 in all; a
// text of exactly 64 bytes gets no dots.
void QuoteArgument(const char* text, size_t shown, char* out)
{
    size_t n = 0;
    for (; text[n] && n < shown; n++) {
        unsigned char c = (unsigned char)text[n];
        out[n] = (c < 0x20 || c >= 0x7F) ? '?' : (char)c;
    }
    if (text[n]) {
        memcpy(out + n, "...", 3);
        n += 3;
    }
    out[n] = '\0';
}

// The game's options are the replay heading's (their rules and order come
// from there); the runner's own follow them.
enum OptionKind { OPT_VALUE, OPT_PATH, OPT_FLAG };

struct RunnerOption {
    const char* name;
    OptionKind kind;
};

// The order is part of the code: Store and GoesWithReplay use these positions as numbers, so a new
// entry belongs at the end, with its own case in Store.
static const RunnerOption runnerOptions[] = {
    {"--keys", OPT_PATH},    {"--random-keys", OPT_VALUE}, {"--save-keys", OPT_PATH},
    {"--trace", OPT_FLAG},   {"--check", OPT_FLAG},        {"--replay", OPT_PATH},
};
const int RUNNER_OPTION_COUNT = (int)(sizeof runnerOptions / sizeof runnerOptions[0]);
const int OPTION_COUNT = REPLAY_OPTION_COUNT + RUNNER_OPTION_COUNT;

// One rule is enough because --random-keys is the only entry of runnerOptions that takes a number.
static const OptionValueRule randomKeysRule = {"--random-keys", VALUE_UNSIGNED, 0, UINT32_MAX};

static const char* OptionName(int which)
{
    return which < REPLAY_OPTION_COUNT ? replayOptionRules[which].name
                                       : runnerOptions[which - REPLAY_OPTION_COUNT].name;
}

static OptionKind KindOf(int which)
{
    return which < REPLAY_OPTION_COUNT ? OPT_VALUE : runnerOptions[which - REPLAY_OPTION_COUNT].kind;
}

static const OptionValueRule& ValueRule(int which)
{
    return which < REPLAY_OPTION_COUNT ? replayOptionRules[which] : randomKeysRule;
}

// Paths are kept as pointers into argv, not copied, so argv must outlive the options.
static void Store(SimOptions* o, int which, int64_t number, const char* text)
{
    // The numbers assume seven heading options, 0 to 6: --keys, first in runnerOptions, is then 7
    // + 0 = 7, and --replay, the sixth, is 7 + 5 = 12. Another heading option would shift every
    // case from 7 on.
    switch (which) {
    case 0: o->seed = (uint32_t)number; break;
    case 1: o->frames = (uint32_t)number; break;
    case 2: o->width = (int32_t)number; break;
    case 3: o->height = (int32_t)number; break;
    case 4: o->field = (int32_t)number; break;
    case 5: o->drawDelay = (int32_t)number; break;
    // Zero and negative numbers are both stored as 0.
    case 6: o->hiscore = number > 0 ? (int32_t)number : 0; break;
    case 7: o->keysPath = text; break;
    case 8: o->randomKeys = true; o->randomKeysSeed = (uint32_t)number; break;
    case 9: o->saveKeysPath = text; break;
    case 10: o->trace = true; break;
    case 11: o->check = true; break;
    case 12: o->replayPath = text; break;
    }
}

// Beside --replay, which takes the game's options from its heading.
static bool GoesWithReplay(int which)
{
    // In order: --save-keys, --trace, --check and --replay itself.
    return which == 9 || which == 10 || which == 11 || which == 12;
}

// Fields are filled as arguments are read, so after a failure options may already hold some of the
// values.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions* options, char* error,
                     size_t errorSize)
{
    // Used twice: to refuse a repeated option, and after the loop to see what was given beside
    // --replay.
    bool seen[OPTION_COUNT] = {};
    for (int a = 1; a < argc; a++) {
        const char* arg = argv[a];
        int which = -1;
        for (int k = 0; k < OPTION_COUNT; k++) {
            if (strcmp(arg, OptionName(k)) == 0)
                which = k;
        }
        if (which < 0) {
            char quoted[68];
            QuoteArgument(arg, 64, quoted);
            snprintf(error, errorSize, "unknown argument '%s' (%s)", quoted, usage);
            return false;
        }
        const char* name = OptionName(which);
        const OptionKind kind = KindOf(which);
        if (seen[which]) {
            snprintf(error, errorSize, "%s given twice", name);
            return false;
        }
        seen[which] = true;
        if (kind == OPT_FLAG) {
            Store(options, which, 0, nullptr);
            continue;
        }
        if (a + 1 >= argc) {
            snprintf(error, errorSize, "%s needs a value", name);
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "--keys --trace" names a
        // file called "--trace".
        const char* value = argv[++a];
        int64_t number = 0;
        // A path only has to be non-empty here; whether the file opens is not tested.
        bool ok = kind == OPT_PATH ? value[0] != '\0'
                                   : ReadOptionValue(ValueRule(which), value, strlen(value), &number);
        if (!ok) {
            char quoted[68];
            QuoteArgument(value, 64, quoted);
            // For a runner path this is the --random-keys rule, which goes unused because the
            // OPT_PATH branch comes first.
            const OptionValueRule& rule = ValueRule(which);
            if (kind == OPT_PATH)
                snprintf(error, errorSize, "%s needs a file name", name);
            else if (rule.kind == VALUE_ANY_INTEGER)
                snprintf(error, errorSize, "%s: '%s' is not an integer", name, quoted);
            else
                snprintf(error, errorSize, "%s: '%s' is not an integer in %lld..%lld", name,
                         quoted, (long long)rule.min, (long long)rule.max);
            return false;
        }
        Store(options, which, number, value);
    }
    if (options->keysPath && options->randomKeys) {
        snprintf(error, errorSize, "--keys and --random-keys cannot be used together");
        return false;
    }
    if (options->replayPath) {
        for (int k = 0; k < OPTION_COUNT; k++) {
            // Going by seen and not by the stored values also refuses an option that repeats its
            // default, such as "--seed 1".
            if (seen[k] && !GoesWithReplay(k)) {
                snprintf(error, errorSize,
                         "--replay takes the game's options from its heading: only --trace, "
                         "--check and --save-keys go beside it, not %s",
                         OptionName(k));
                return false;
            }
        }
    }
    return true;
}
