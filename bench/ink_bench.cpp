// History and rub-out costs on a busy canvas: 5,000 strokes of 100 points each.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "ink/geometry.h"
#include "ink/history.h"

namespace {

std::atomic<std::size_t> allocatedBytes{0};

}  // namespace

// Counts every heap allocation so a benchmark can report bytes per operation.
void* operator new(std::size_t n) {
    allocatedBytes.fetch_add(n, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace sv {
namespace {

constexpr int strokeCount = 5000;
constexpr int pointsPerStroke = 100;

// Short horizontal wiggles laid out on a grid, so a disc can miss them all or touch just one.
std::vector<Stroke> makeStrokes() {
    std::vector<Stroke> strokes;
    strokes.reserve(strokeCount);
    for (int i = 0; i < strokeCount; ++i) {
        const double x0 = (i % 50) * 40.0, y0 = (i / 50) * 12.0;
        std::vector<Point> pts;
        pts.reserve(pointsPerStroke);
        for (int k = 0; k < pointsPerStroke; ++k)
            pts.push_back({x0 + k * 0.3, y0 + (k % 2)});
        strokes.emplace_back(std::move(pts), Rgb{1, 0, 0, 1}, 3, false, true);
    }
    return strokes;
}

// One drawing step as the canvas does it: append a stroke, record the whole list.
void BM_HistoryRecord(benchmark::State& state) {
    const std::vector<Stroke> base = makeStrokes();
    const Stroke extra = base.front();
    History<Stroke> history;
    std::vector<Stroke> strokes = base;
    history.record(strokes);
    std::size_t bytes = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        const std::size_t before = allocatedBytes.load(std::memory_order_relaxed);
        strokes.push_back(extra);
        history.record(strokes);
        bytes += allocatedBytes.load(std::memory_order_relaxed) - before;
        ++steps;
        if (strokes.size() > base.size() + 50) {
            state.PauseTiming();
            strokes = base;
            state.ResumeTiming();
        }
    }
    state.counters["bytes_per_step"] = static_cast<double>(bytes) / static_cast<double>(steps);
    state.counters["list_of_pointers_bytes"] = static_cast<double>(strokes.size() * sizeof(Stroke));
    state.counters["points_bytes"] =
        static_cast<double>(strokeCount) * pointsPerStroke * sizeof(Point);
}
BENCHMARK(BM_HistoryRecord);

void BM_HistoryUndoRedo(benchmark::State& state) {
    std::vector<Stroke> strokes = makeStrokes();
    History<Stroke> history;
    for (int i = 0; i < 200; ++i) {
        strokes.push_back(strokes.front());
        history.record(strokes);
    }
    bool back = true;
    for (auto _ : state) {
        auto s = back ? history.undo() : history.redo();
        if (!s) {
            back = !back;
            s = back ? history.undo() : history.redo();
        }
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_HistoryUndoRedo);

// One rub-out drag event: every stroke on the canvas goes through rubOut.
void rubOutPass(benchmark::State& state, Point at) {
    const std::vector<Stroke> strokes = makeStrokes();
    std::size_t changed = 0;
    for (auto _ : state) {
        std::vector<Stroke> out;
        out.reserve(strokes.size() + 1);
        for (const Stroke& s : strokes) {
            auto pieces = Geometry::rubOut(s, at, 6);
            if (pieces.size() != 1 || pieces[0].points().size() != s.points().size()) ++changed;
            for (auto& p : pieces)
                out.push_back(std::move(p));
        }
        benchmark::DoNotOptimize(out);
    }
    state.counters["strokes_changed_per_pass"] =
        static_cast<double>(changed) / static_cast<double>(state.iterations());
}

void BM_RubOutTouchesNone(benchmark::State& state) {
    rubOutPass(state, {5000, 5000});
}
void BM_RubOutTouchesOne(benchmark::State& state) {
    rubOutPass(state, {15, 0.5});
}
BENCHMARK(BM_RubOutTouchesNone);
BENCHMARK(BM_RubOutTouchesOne);

}  // namespace
}  // namespace sv

BENCHMARK_MAIN();
