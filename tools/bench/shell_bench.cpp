// The portable frame on the shell's rasterizer against the bare rasterizer
// work of the same lines: FrameTick at the full pool into an 800 x 600
// indexed framebuffer, batch after batch of the same frames, and the same
// erases and draws of those frames (mapping and lines, nothing else) from
// outlines recorded beforehand, with their ratio.
#include <benchmark/benchmark.h>

#include <stdio.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/frame.h"
#include "core/motion.h"
#include "shell/raster.h"
#include "tools/bench/field.h"

const int32_t FIELD_WIDTH = 800, FIELD_HEIGHT = 600;

// One entity's share of a frame: its old outline erased, its new one drawn.
struct OutlineDraw {
    int count;
    uint8_t color;
    FieldPoint before[MAX_SHAPE_POINTS];
    FieldPoint after[MAX_SHAPE_POINTS];
};

// The lines of each frame of a batch.
static std::vector<OutlineDraw> batchFrames[FULL_POOL_FRAMES];

// The same full pool again, from the simulation's reset.
static void FreshFullPool()
{
    StartProgram(1, FIELD_WIDTH, FIELD_HEIGHT);
    BuildFullPoolField();
}

static void BuildField()
{
    static bool built;
    if (built)
        return;
    built = true;
    ResizeFieldBuffer(FIELD_WIDTH, FIELD_HEIGHT);
    FreshFullPool();

    // The lines of every frame of a batch: what drawn[] holds before it and after.
    for (std::vector<OutlineDraw>& frame : batchFrames) {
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
            std::copy(e->drawn, e->drawn + e->pointCount, frame[i].after);
            i++;
        });
    }
    FreshFullPool();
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

// The rasterizer's share of frame k of a batch and nothing else.
static void BareFrame(int k)
{
    FieldMapping m = MappingFor(fieldBuffer.width, fieldBuffer.height, fieldSize);
    for (const OutlineDraw& d : batchFrames[k]) {
        MapAndDraw(m, d.before, d.count, 0);
        MapAndDraw(m, d.after, d.count, d.color);
    }
    benchmark::DoNotOptimize(fieldBuffer.pixels[0]);
}

static void ShellFrameFullPool(benchmark::State& state)
{
    BuildField();
    FreshFullPool();
    const int entities = LiveRecords();
    int k = 0;
    bool steady = true;
    for (auto _ : state) {
        if (k == FULL_POOL_FRAMES) {
            state.PauseTiming();
            steady = steady && LiveRecords() == entities;
            FreshFullPool();
            k = 0;
            state.ResumeTiming();
        }
        FrameTick();
        k++;
    }
    if (!steady || LiveRecords() != entities)
        state.SkipWithError("the field lost or gained records within a batch");
    state.counters["entities"] = entities;
}

// The same with the drawing counted and hashed, as while state lines are written.
static void ShellFrameTalliedFullPool(benchmark::State& state)
{
    SetDrawTallying(true);
    ShellFrameFullPool(state);
    SetDrawTallying(false);
}

static void BareRasterFullPool(benchmark::State& state)
{
    BuildField();
    ClearFieldBuffer(0);
    int k = 0;
    for (auto _ : state) {
        BareFrame(k);
        k = (k + 1) % FULL_POOL_FRAMES;
    }
    state.counters["entities"] = (double)batchFrames[0].size();
}

static double Best(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(ShellFrameFullPool)->Repetitions(5)->DisplayAggregatesOnly(true)->ComputeStatistics("min", Best);
BENCHMARK(ShellFrameTalliedFullPool)->Repetitions(5)->DisplayAggregatesOnly(true)->ComputeStatistics("min", Best);
BENCHMARK(BareRasterFullPool)->Repetitions(5)->DisplayAggregatesOnly(true)->ComputeStatistics("min", Best);

// The best time per frame of each, for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred || (r.run_type == Run::RT_Aggregate && r.aggregate_name != "min"))
                continue;
            double t = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            auto it = best.find(r.run_name.function_name);
            if (it == best.end() || t < it->second)
                best[r.run_name.function_name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> best;
};

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BuildField();
    char lists[256];
    DescribeLists(lists, sizeof lists);
    printf("full pool: %s (%d records, %d vertices), field %d x %d\n", lists, LiveRecords(),
           LiveVertices(), FIELD_WIDTH, FIELD_HEIGHT);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto f = reporter.best.find("ShellFrameFullPool");
    auto b = reporter.best.find("BareRasterFullPool");
    if (f != reporter.best.end() && b != reporter.best.end() && b->second > 0)
        printf("shell frame/bare raster full pool: %.2f (frame %.1f us, raster %.1f us)\n",
               f->second / b->second, f->second * 1e6, b->second * 1e6);
    auto t = reporter.best.find("ShellFrameTalliedFullPool");
    if (t != reporter.best.end() && b != reporter.best.end() && b->second > 0)
        printf("shell frame with state-line tally/bare raster full pool: %.2f (frame %.1f us)\n",
               t->second / b->second, t->second * 1e6);
    benchmark::Shutdown();
    return 0;
}
