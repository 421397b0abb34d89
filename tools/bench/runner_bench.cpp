// kravolt-sim's speed: state lines per second of a random game with
// --trace, every line written (to /dev/null), as the replay checks and the
// soak run it. The game loop sits under it, so a change to the loop shows
// here.
#include <benchmark/benchmark.h>

#include <stdio.h>

#include "shell/formats/key_script.h"
#include "sim/random_keys.h"
#include "sim/sim_options.h"
#include "sim/sim_run.h"

static void StateLines(benchmark::State& state)
{
    SimOptions options;
    options.frames = (uint32_t)state.range(0);
    options.trace = true;
    options.check = state.range(1) != 0;
    KeyScript script;
    GenerateRandomKeys(3, options.frames, &script);
    FILE* nowhere = fopen("/dev/null", "w");
    if (!nowhere) {
        state.SkipWithError("cannot open /dev/null");
        return;
    }
    for (auto _ : state) {
        if (RunSimulation(options, script, nowhere) != 0)
            state.SkipWithError("the run failed");
    }
    fclose(nowhere);
    state.SetItemsProcessed(state.iterations() * (int64_t)(options.frames + 1));
    state.SetLabel(options.check ? "--trace --check" : "--trace");
}
BENCHMARK(StateLines)->Args({20000, 0})->Args({20000, 1})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
