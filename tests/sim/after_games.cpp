// kravolt-sim-after-games: the runner's game, played in a process that has
// played other games first. Takes kravolt-sim's options (no key script file)
// and prints what kravolt-sim would; the earlier games' lines go nowhere.
// Compared with kravolt-sim itself, it shows whether the reset leaves
// anything of an earlier game behind.
#include <stdio.h>

#include "shell/formats/key_script.h"
#include "sim/random_keys.h"
#include "sim/sim_options.h"
#include "sim/sim_run.h"

// Games that leave much behind: lost lives and levels, spawn clocks run
// down, other field sizes, window shapes and clocks, a high score; the last
// one stops with a message showing and its timer running, the gun cooling
// down, shots, glyphs and debris in flight.
static const char* const earlierGames[][16] = {
    {"--seed", "99", "--random-keys", "7", "--frames", "20000", "--field", "-5", "--width",
     "1000", "--height", "300", "--hiscore", "777777", "--draw-delay", "20"},
    {"--seed", "5", "--random-keys", "3", "--frames", "4081", "--field", "6", "--width", "300",
     "--height", "900", "--hiscore", "1", "--draw-delay", "200"},
};

static int Play(int argc, const char* const* argv, FILE* out)
{
    char error[512];
    SimOptions options;
    if (!ParseSimOptions(argc, argv, &options, error, sizeof error)) {
        fprintf(stderr, "kravolt-sim-after-games: %s\n", error);
        return 2;
    }
    if (options.keysPath || options.saveKeysPath) {
        fprintf(stderr, "kravolt-sim-after-games: no key script files here\n");
        return 2;
    }
    KeyScript script;
    if (options.randomKeys)
        GenerateRandomKeys(options.randomKeysSeed, options.frames, &script);
    return RunSimulation(options, script, out);
}

int main(int argc, char** argv)
{
    FILE* nowhere = fopen("/dev/null", "w");
    if (!nowhere)
        return 2;
    for (const auto& game : earlierGames) {
        const char* args[17] = {"kravolt-sim"};
        for (int i = 0; i < 16; i++)
            args[i + 1] = game[i];
        Play(17, args, nowhere);
    }
    fclose(nowhere);
    return Play(argc, argv, stdout);
}
