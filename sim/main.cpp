// kravolt-sim: the game's simulation with no window, driven by a key script
// or a replay.
// Everything that can be wrong with the input is found before the first
// state line is printed.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <new>
#include <vector>

#include "shell/formats/key_script.h"
#include "shell/formats/replay.h"
#include "sim/random_keys.h"
#include "sim/sim_options.h"
#include "sim/sim_run.h"

const size_t KEY_SCRIPT_MAX_BYTES = 16u << 20;
const size_t PATH_SHOWN = 200;  // of a file name in a message

static char stdoutBuffer[1 << 16];

static int Refuse(const char* reason)
{
    fprintf(stderr, "kravolt-sim: %s\n", reason);
    return 2;
}

// what is "key script" or "replay", for the messages.
static bool ReadScriptText(const char* path, const char* what, std::vector<char>* text,
                           char* error, size_t errorSize)
{
    bool fromStdin = strcmp(path, "-") == 0;
    char quoted[PATH_SHOWN + 4];
    QuoteArgument(path, PATH_SHOWN, quoted);
    FILE* in = fromStdin ? stdin : fopen(path, "rb");
    if (!in) {
        snprintf(error, errorSize, "cannot read %s '%s': %s", what, quoted, strerror(errno));
        return false;
    }
    char chunk[8192];
    bool ok = true;
    for (;;) {
        size_t n = fread(chunk, 1, sizeof chunk, in);
        if (text->size() + n > KEY_SCRIPT_MAX_BYTES) {
            snprintf(error, errorSize, "%s '%s' is larger than %u bytes", what, quoted,
                     (unsigned)KEY_SCRIPT_MAX_BYTES);
            ok = false;
            break;
        }
        text->insert(text->end(), chunk, chunk + n);
        if (n < sizeof chunk) {
            if (ferror(in)) {
                snprintf(error, errorSize, "cannot read %s '%s': %s", what, quoted,
                         strerror(errno));
                ok = false;
            }
            break;
        }
    }
    if (!fromStdin)
        fclose(in);
    return ok;
}

// replayed: the heading read, when the run came from --replay.
static bool SaveScript(const SimOptions& o, const ReplayOptions& replayed,
                       const KeyScript& script, char* error, size_t errorSize)
{
    // The heading is a comment line of the saved script: a line break in a
    // file name would end the comment and start a line of keys.
    char heading[REPLAY_HEADING_SIZE + PATH_SHOWN];
    char quoted[PATH_SHOWN + 4];
    if (o.replayPath) {
        // Saved from a replay, it is a replay again, of the same ticket.
        ReplayOptions h = replayed;
        h.hiscore = o.hiscore;  // as the run took it
        FormatReplayHeading(h, heading);
    } else if (o.randomKeys) {
        snprintf(heading, sizeof heading, "kravolt-sim key script: --random-keys %u, %u frames",
                 (unsigned)o.randomKeysSeed, (unsigned)o.frames);
    } else if (o.keysPath) {
        QuoteArgument(o.keysPath, PATH_SHOWN, quoted);
        snprintf(heading, sizeof heading, "kravolt-sim key script: from %s", quoted);
    } else {
        snprintf(heading, sizeof heading, "kravolt-sim key script: no keys");
    }
    FILE* out = fopen(o.saveKeysPath, "w");
    bool ok = out && WriteKeyScript(out, script, heading);
    if (out && fclose(out) != 0)
        ok = false;
    if (!ok) {
        QuoteArgument(o.saveKeysPath, PATH_SHOWN, quoted);
        snprintf(error, errorSize, "cannot write key script '%s': %s", quoted, strerror(errno));
    }
    return ok;
}

int main(int argc, char** argv)
{
    // A buffer of our own, so that printing the first line allocates nothing.
    setvbuf(stdout, stdoutBuffer, _IOFBF, sizeof stdoutBuffer);

    char error[512];
    SimOptions options;
    if (!ParseSimOptions(argc, argv, &options, error, sizeof error))
        return Refuse(error);

    KeyScript script;
    ReplayOptions r;
    try {
        if (options.replayPath) {
            std::vector<char> text;
            if (!ReadScriptText(options.replayPath, "replay", &text, error, sizeof error))
                return Refuse(error);
            if (!ParseReplay(text.data(), text.size(), &r, &script, error, sizeof error))
                return Refuse(error);
            options.seed = r.seed;
            options.frames = r.frames;
            options.width = r.width;
            options.height = r.height;
            options.field = r.field;
            options.drawDelay = r.drawDelay;
            options.hiscore = r.hiscore > 0 ? r.hiscore : 0;  // as the command line takes it
        } else if (options.keysPath) {
            std::vector<char> text;
            if (!ReadScriptText(options.keysPath, "key script", &text, error, sizeof error))
                return Refuse(error);
            if (!ParseKeyScript(text.data(), text.size(), &script, error, sizeof error))
                return Refuse(error);
        } else if (options.randomKeys) {
            GenerateRandomKeys(options.randomKeysSeed, options.frames, &script);
        }
        if (options.saveKeysPath && !SaveScript(options, r, script, error, sizeof error))
            return Refuse(error);
        return RunSimulation(options, script, stdout);
    } catch (const std::bad_alloc&) {
        return Refuse("out of memory for the key script");
    }
}
