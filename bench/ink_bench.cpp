// History and rub-out costs on a busy canvas: 5,000 strokes of 100 points each.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "ink/geometry.h"
#include "ink/history.h"

namespace {

// Every block carries its size in front of it, so frees are counted too and a benchmark can tell
// what an operation keeps (live bytes) from everything it asked for on the way.
constexpr std::size_t blockHeader = alignof(std::max_align_t);
std::atomic<std::size_t> allocatedBytes{0};
std::atomic<std::size_t> liveBytes{0};

}  // namespace

void* operator new(std::size_t n) {
    char* block = static_cast<char*>(std::malloc(n + blockHeader));
    if (!block) throw std::bad_alloc();
    std::memcpy(block, &n, sizeof n);
    allocatedBytes.fetch_add(n, std::memory_order_relaxed);
    liveBytes.fetch_add(n, std::memory_order_relaxed);
    return block + blockHeader;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    // Through an integer: inlined into a container's node deletion, the subtraction looks to
    // GCC like indexing before the node's own storage (-Warray-bounds).
    char* block = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(p) - blockHeader);
    std::size_t n = 0;
    std::memcpy(&n, block, sizeof n);
    liveBytes.fetch_sub(n, std::memory_order_relaxed);
    std::free(block);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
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

// What one history step costs on the heap with 5,000 strokes on the canvas. "retained" is what
// the history keeps after the step (live bytes after minus before); "allocated" is everything
// the step asked for, kept or not. The canvas's own edit of its list is outside the count. Each
// run starts a history at the full list and takes 50 steps of one kind, well inside the limit so
// that no old step is dropped in between.
enum class Step { append, eraseMiddle, clear, undo };

void BM_HistoryStepBytes(benchmark::State& state, Step kind) {
    constexpr int steps = 50;
    const std::vector<Stroke> base = makeStrokes();
    std::vector<Stroke> extras;
    for (int i = 0; i < steps; ++i)
        extras.emplace_back(std::vector<Point>{{i * 1.0, 0}}, Rgb{0, 0, 1, 1}, 3, false, true);

    std::int64_t retained = 0;
    std::size_t allocated = 0;
    std::int64_t measured = 0;
    // Runs `step` with the heap counted; what it returns is dropped inside the count.
    auto count = [&](auto&& step) {
        const std::size_t live0 = liveBytes.load(std::memory_order_relaxed);
        const std::size_t all0 = allocatedBytes.load(std::memory_order_relaxed);
        step();
        retained += static_cast<std::int64_t>(liveBytes.load(std::memory_order_relaxed)) -
                    static_cast<std::int64_t>(live0);
        allocated += allocatedBytes.load(std::memory_order_relaxed) - all0;
        ++measured;
    };
    for (auto _ : state) {
        state.PauseTiming();
        History<Stroke> history;
        std::vector<Stroke> strokes = base;
        history.record(strokes);
        if (kind == Step::undo) {
            for (const Stroke& s : extras) {
                strokes.push_back(s);
                history.record(strokes);
            }
        }
        state.ResumeTiming();
        for (int i = 0; i < steps; ++i) {
            switch (kind) {
                case Step::append:
                    strokes.push_back(extras[static_cast<std::size_t>(i)]);
                    count([&] { history.record(strokes); });
                    break;
                case Step::eraseMiddle:
                    strokes.erase(strokes.begin() +
                                  static_cast<std::ptrdiff_t>(strokes.size() / 2));
                    count([&] { history.record(strokes); });
                    break;
                case Step::clear:
                    if (i % 2 == 1) {
                        strokes = base;  // drawn again, so that there is something to clear
                        history.record(strokes);
                        break;
                    }
                    strokes.clear();
                    count([&] { history.record(strokes); });
                    break;
                case Step::undo:
                    count([&] { benchmark::DoNotOptimize(history.undo()); });
                    break;
            }
        }
    }
    state.counters["retained_bytes_per_step"] =
        static_cast<double>(retained) / static_cast<double>(measured);
    state.counters["allocated_bytes_per_step"] =
        static_cast<double>(allocated) / static_cast<double>(measured);
}
BENCHMARK_CAPTURE(BM_HistoryStepBytes, append, Step::append)->Iterations(20);
BENCHMARK_CAPTURE(BM_HistoryStepBytes, erase_middle, Step::eraseMiddle)->Iterations(20);
BENCHMARK_CAPTURE(BM_HistoryStepBytes, clear, Step::clear)->Iterations(20);
BENCHMARK_CAPTURE(BM_HistoryStepBytes, undo, Step::undo)->Iterations(20);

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
