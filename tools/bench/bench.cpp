// The simulation benchmark: FrameTick on a full pool and on a level-1 field,
// against the ideal kernel of the same frame, and their ratio. On the
// portable shell's rasterizer also against the bare rasterizer work of the
// same frames' lines.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/motion.h"
#include "core/trig.h"
#include "game/frame.h"
#include "tools/bench/field.h"
#ifdef KRAVOLT_BENCH_RECORD
#include "core/sys_record.h"
#endif
#ifdef KRAVOLT_BENCH_SHELL
#include "shell/picture/sys_raster.h"
#endif

#if defined(KRAVOLT_BENCH_RECORD)
static const char* const backendName = "recording";
#elif defined(KRAVOLT_BENCH_SHELL)
static const char* const backendName = "shell rasterizer";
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

#ifdef KRAVOLT_BENCH_SHELL
// The same frames with the drawing counted and hashed, as while a frontend
// writes state lines.
static void FrameTickTalliedFullPool(benchmark::State& state)
{
    SetDrawTallying(true);
    RunBatches(state, BuildFullPool, FULL_POOL_FRAMES, FrameTick);
    SetDrawTallying(false);
}

// One entity's share of a frame: its old outline erased, its new one drawn.
struct OutlineDraw {
    int count;
    uint8_t color;
    FieldPoint before[MAX_SHAPE_POINTS];
    FieldPoint after[MAX_SHAPE_POINTS];
};

// The lines of each frame of a full-pool batch, as drawn[] holds them
// before the frame and after it.
static std::vector<OutlineDraw> batchFrames[FULL_POOL_FRAMES];

static void RecordBatchLines()
{
    BuildFullPool();
    for (std::vector<OutlineDraw>& frame : batchFrames) {
        frame.clear();
        ForEachLive([&frame](Entity* e) {
            OutlineDraw d;
            d.count = e->pointCount;
            d.color = e->color;
            std::copy(e->drawn, e->drawn + e->pointCount, d.before);
            frame.push_back(d);
        });
        FrameTick();
        size_t i = 0;
        ForEachLive([&frame, &i](Entity* e) {
            std::copy(e->drawn, e->drawn + e->pointCount, frame[i++].after);
        });
    }
}

static void MapAndDraw(const FieldMapping& m, const FieldPoint* p, int n, uint8_t index)
{
    int32_t px, py;
    MapPoint(m, p[0].x, p[0].y, &px, &py);
    if (n == 1) {
        SetClientPixel(px, py, index);
        return;
    }
    for (int i = 1; i < n; i++) {
        int32_t qx, qy;
        MapPoint(m, p[i].x, p[i].y, &qx, &qy);
        DrawClientLine(px, py, qx, qy, index);
        px = qx;
        py = qy;
    }
}

// The rasterizer's share of the batch's frames and nothing else: the same
// erases and draws through the same mapping, no simulation, no seam.
static void BareRasterFullPool(benchmark::State& state)
{
    RecordBatchLines();
    ClearFieldBuffer(0);
    int k = 0;
    for (auto _ : state) {
        FieldMapping m = MappingFor(fieldBuffer.width, fieldBuffer.height, fieldSize);
        for (const OutlineDraw& d : batchFrames[k]) {
            MapAndDraw(m, d.before, d.count, 0);
            MapAndDraw(m, d.after, d.count, d.color);
        }
        benchmark::DoNotOptimize(fieldBuffer.pixels[0]);
        k = (k + 1) % FULL_POOL_FRAMES;
    }
    state.counters["entities"] = (double)batchFrames[0].size();
}
#endif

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
#ifdef KRAVOLT_BENCH_SHELL
KRAVOLT_BENCHMARK(FrameTickTalliedFullPool);
KRAVOLT_BENCHMARK(BareRasterFullPool);
#endif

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

    void PrintRatio(const char* label, const char* frame, const char* ideal,
                    const char* idealName = "ideal")
    {
        auto f = best.find(frame);
        auto i = best.find(ideal);
        if (f == best.end() || i == best.end() || i->second <= 0)
            return;
        printf("frame/%s %s, %s backend: %.2f (frame %.2f us, %s %.2f us)\n", idealName, label,
               backendName, f->second / i->second, f->second * 1e6, idealName,
               i->second * 1e6);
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
#ifdef KRAVOLT_BENCH_SHELL
    ResizeFieldBuffer(800, 600);  // the client area the fields are built for
#endif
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
#ifdef KRAVOLT_BENCH_SHELL
    reporter.PrintRatio("full pool", "FrameTickFullPool", "BareRasterFullPool", "bare raster");
    reporter.PrintRatio("full pool, state-line tally on", "FrameTickTalliedFullPool",
                        "BareRasterFullPool", "bare raster");
#endif
    fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
