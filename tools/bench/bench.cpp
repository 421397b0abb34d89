// The simulation benchmark: FrameTick on a full pool and on a level-1 field,
// against the ideal kernel of the same frame, and their ratio.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>

#include "core/motion.h"
#include "core/trig.h"
#include "game/frame.h"
#include "tools/bench/field.h"
#ifdef KRAVOLT_BENCH_RECORD
#include "core/sys_record.h"
#endif

#ifdef KRAVOLT_BENCH_RECORD
static const char* const backendName = "recording";
#else
static const char* const backendName = "null";
#endif

// Frames of a level-1 batch: from BeginRound on, while the title still shows.
const int LEVEL_ONE_FRAMES = 32;

static void BuildLevelOne()
{
    StartProgram(1, 800, 600);
}

static void BuildFullPool()
{
    StartProgram(1, 800, 600);
    BuildFullPoolField();
}

// What a frame cannot do without, and nothing more: every record turns,
// moves, wraps and has its outline turned into world points in a local
// array. No erase, no drawing, no rules.
static void IdealFrame()
{
    FieldPoint p[MAX_SHAPE_POINTS];
    ForEachLive([&p](Entity* e) {
        e->heading = AddHeading(e->heading, e->spin);
        e->x = Wrap(e->x + e->vx, halfWidth);
        e->y = Wrap(e->y + e->vy, halfHeight);
        int n = e->pointCount;
        for (int i = 0; i < n; i++) {
            int a = (int)(((uint32_t)e->shape[i].angle + (uint32_t)e->heading) & 255);
            p[i].x = e->x + TrigScale(e->shape[i].radius, cosTable[a]);
            p[i].y = e->y + TrigScale(e->shape[i].radius, sinTable[a]);
        }
        benchmark::DoNotOptimize(p);
    });
}

// Runs frame batch by batch, each batch on the field built anew, so that
// every measured frame is one of the first `frames` frames of that field.
template <typename Frame>
static void RunBatches(benchmark::State& state, void (*build)(), int frames, Frame frame)
{
    build();
    const double entities = LiveRecords();
    const double vertices = LiveVertices();
    bool steady = true;
#ifdef KRAVOLT_BENCH_RECORD
    uint32_t polylines = 0, pixels = 0;
#endif
    int k = 0;
    for (auto _ : state) {
        if (k == frames) {
            state.PauseTiming();
            steady = steady && LiveRecords() == entities;
            build();
            k = 0;
            state.ResumeTiming();
        }
#ifdef KRAVOLT_BENCH_RECORD
        uint32_t p0 = drawTally.polylines, q0 = drawTally.pixels;
#endif
        frame();
#ifdef KRAVOLT_BENCH_RECORD
        polylines += drawTally.polylines - p0;
        pixels += drawTally.pixels - q0;
#endif
        k++;
    }
    if (!steady || LiveRecords() != entities) {
        // Something expired, split or was destroyed: these would not be
        // the frames of a steady field.
        state.SkipWithError("the field lost or gained records within a batch");
        return;
    }
    using benchmark::Counter;
    state.counters["entities"] = entities;
    state.counters["vertices"] = vertices;
    state.counters["per_entity"] =
        Counter(entities, Counter::kIsIterationInvariantRate | Counter::kInvert);
#ifdef KRAVOLT_BENCH_RECORD
    state.counters["polylines"] = Counter(polylines, Counter::kAvgIterations);
    state.counters["pixels"] = Counter(pixels, Counter::kAvgIterations);
#endif
}

static void FrameTickFullPool(benchmark::State& state)
{
    RunBatches(state, BuildFullPool, FULL_POOL_FRAMES, FrameTick);
}

static void IdealFullPool(benchmark::State& state)
{
    RunBatches(state, BuildFullPool, FULL_POOL_FRAMES, IdealFrame);
}

static void FrameTickLevelOne(benchmark::State& state)
{
    RunBatches(state, BuildLevelOne, LEVEL_ONE_FRAMES, FrameTick);
}

static void IdealLevelOne(benchmark::State& state)
{
    RunBatches(state, BuildLevelOne, LEVEL_ONE_FRAMES, IdealFrame);
}

// The machine is shared with whatever else runs: the ratios take the best
// of several repetitions, which is the least disturbed.
static double Best(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

#define KRAVOLT_BENCHMARK(f) \
    BENCHMARK(f)->Repetitions(5)->DisplayAggregatesOnly(true)->ComputeStatistics("min", Best)

KRAVOLT_BENCHMARK(FrameTickFullPool);
KRAVOLT_BENCHMARK(IdealFullPool);
KRAVOLT_BENCHMARK(FrameTickLevelOne);
KRAVOLT_BENCHMARK(IdealLevelOne);

// Keeps the best time per frame of every benchmark, for the ratios: the
// "min" statistic, or the best single run when repetitions are turned off.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "min")
                continue;
            double t = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            const std::string& name = r.run_name.function_name;
            auto it = best.find(name);
            if (it == best.end() || t < it->second)
                best[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio(const char* label, const char* frame, const char* ideal)
    {
        auto f = best.find(frame);
        auto i = best.find(ideal);
        if (f == best.end() || i == best.end() || i->second <= 0)
            return;
        printf("frame/ideal %s, %s backend: %.2f (frame %.2f us, ideal %.2f us)\n", label,
               backendName, f->second / i->second, f->second * 1e6, i->second * 1e6);
    }

private:
    std::map<std::string, double> best;
};

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    char lists[256];
    BuildFullPool();
    DescribeLists(lists, sizeof lists);
    printf("full pool: %s (%d records, %d vertices)\n", lists, LiveRecords(), LiveVertices());
    BuildLevelOne();
    DescribeLists(lists, sizeof lists);
    printf("level 1: %s (%d records, %d vertices)\n", lists, LiveRecords(), LiveVertices());
    fflush(stdout);

    // Colours only on a terminal: the figures often go to a file.
    RatioReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_Defaults
                                                  : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("full pool", "FrameTickFullPool", "IdealFullPool");
    reporter.PrintRatio("level 1", "FrameTickLevelOne", "IdealLevelOne");
    fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
