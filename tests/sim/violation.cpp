// kravolt-sim-violation: the runner with one invariant broken on purpose,
// through the run loop's seam for the tests, to show that --check reports it.
//
//     kravolt-sim-violation KIND FRAME [kravolt-sim options]
//
// KIND: enemy-count, lost-record, transition or field-size; the state is
// broken right after frame FRAME (0: after start-up), before its check.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/entity.h"
#include "core/motion.h"
#include "game/state.h"
#include "shell/formats/key_script.h"
#include "sim/random_keys.h"
#include "sim/sim_options.h"
#include "sim/sim_run.h"

static const char* kind;
static uint64_t breakAt;

static void Break(uint64_t frame)
{
    if (frame != breakAt)
        return;
    if (strcmp(kind, "enemy-count") == 0)
        enemyCount += 1;
    else if (strcmp(kind, "lost-record") == 0)
        AllocEntity();  // off freeList, onto no list
    else if (strcmp(kind, "transition") == 0)
        transitionPending ^= 1;
    else if (strcmp(kind, "field-size") == 0)
        fieldSize = FIELD_SIZE_MAX + 1;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: kravolt-sim-violation KIND FRAME [kravolt-sim options]\n");
        return 2;
    }
    kind = argv[1];
    breakAt = strtoull(argv[2], nullptr, 10);
    argv[2] = argv[0];
    char error[512];
    SimOptions options;
    if (!ParseSimOptions(argc - 2, argv + 2, &options, error, sizeof error)) {
        fprintf(stderr, "kravolt-sim-violation: %s\n", error);
        return 2;
    }
    KeyScript script;
    if (options.randomKeys)
        GenerateRandomKeys(options.randomKeysSeed, options.frames, &script);
    return RunSimulation(options, script, stdout, Break);
}
