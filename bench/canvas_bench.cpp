// Cost of drawing on a full-HD canvas: one pen drag event with its share of the frame's repaint,
// from the mouse and from a pen with pressure, on an empty canvas and over 5,000 committed
// strokes, translucent and shaped to its ink (as without a compositing manager); an undo that
// repaints part of the cached layer of 5,000 strokes; the undo of a clear of 5,000 strokes; and
// the shape of a screen full of ink.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTabletEvent>
#include <cmath>
#include <memory>

#include "canvas/canvas_view.h"
#include "canvas/frame_clock.h"
#include "canvas/stroke_renderer.h"
#include "platform/shaped_window.h"

namespace sv {
namespace {

// `count` handwriting-like strokes of 100 points, about 3 points apart (the canvas keeps points
// at least 1.5 apart), spread over the whole screen; every seventh is a highlighter.
void fill(CanvasView& view, int count) {
    for (int i = 0; i < count; ++i) {
        const double x0 = (i * 37) % 1700, y0 = 20 + (i * 53) % 1040;
        std::vector<Point> pts;
        for (int k = 0; k < 100; ++k)
            pts.push_back({x0 + k * 2.5, y0 + 12 * std::sin(k / 5.0 + i)});
        view.inject(Stroke(std::move(pts), {0.2, 0.5, 1, 1}, 3, i % 7 == 0, true));
    }
}

// A full-HD canvas holding `count` strokes, shown and painted once.
void showFilled(CanvasView& view, int count) {
    view.resize(1920, 1080);
    fill(view, count);
    view.show();
    QApplication::processEvents();
}

void send(QWidget& w, QEvent::Type type, QPointF p, Qt::MouseButtons buttons) {
    QMouseEvent e(type, p, w.mapToGlobal(p),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// A pen with pressure, sending as the mouse above does; the pressure swells and fades.
void sendPen(QWidget& w, QEvent::Type type, QPointF p, Qt::MouseButtons buttons, int i) {
    static QPointingDevice pen(
        "Bench Pen", 4242, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    const double pressure = 0.55 + 0.45 * std::sin(i / 25.0);
    QTabletEvent e(type, &pen, p, w.mapToGlobal(p), pressure, 0, 0, 0, 0, 0, Qt::NoModifier,
                   type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton, buttons);
    QApplication::sendEvent(&w, &e);
}

// Where the pointer is at motion event i: a handwriting-like wave moving right 3 points per
// event, or (zigzag) a spike of 80 points at every event, the worst case for smoothing.
QPointF motion(int i, bool zigzag) {
    const int step = i % 1700;
    if (zigzag) return QPointF(100 + step, 540 + ((i % 2) ? 40 : -40));
    return QPointF(100 + step, 540 + 60 * std::sin(step / 9.0) + 20 * std::sin(step / 2.3));
}

// Each iteration: one motion event of a long pen stroke and its share of the repaints, with a
// frame every `range(1)` events (16: a 1,000 Hz mouse on a 60 Hz screen; 1: a paint per event).
void penDrag(benchmark::State& state, bool zigzag, bool shaped = false, bool pressure = false) {
    CanvasView view;
    if (shaped) {
        view.setAttribute(Qt::WA_TranslucentBackground);
        view.setLook(InkLook::opaque);
        ShapedWindows::setShaped(&view, true);
    }
    auto owned = std::make_unique<ManualFrameClock>();
    ManualFrameClock& clock = *owned;
    view.setFrameClock(std::move(owned));
    const FrameClock::Duration frame = view.frameInterval();
    const int eventsPerFrame = static_cast<int>(state.range(1));
    showFilled(view, static_cast<int>(state.range(0)));
    view.repaint();
    auto down = [&](QPointF p, int i) {
        if (pressure) {
            sendPen(view, QEvent::TabletPress, p, Qt::LeftButton, i);
        } else {
            send(view, QEvent::MouseButtonPress, p, Qt::LeftButton);
        }
    };
    auto up = [&](QPointF p, int i) {
        if (pressure) {
            sendPen(view, QEvent::TabletRelease, p, Qt::NoButton, i);
        } else {
            send(view, QEvent::MouseButtonRelease, p, Qt::NoButton);
        }
    };
    down({100, 540}, 0);
    clock.advance(frame);
    int i = 0;
    for (auto _ : state) {
        ++i;
        const QPointF p = motion(i, zigzag);
        if (pressure) {
            sendPen(view, QEvent::TabletMove, p, Qt::LeftButton, i);
        } else {
            send(view, QEvent::MouseMove, p, Qt::LeftButton);
        }
        if (i % eventsPerFrame == 0) clock.advance(frame);
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        if (i % 1700 == 0) {
            state.PauseTiming();
            up(p, i);
            view.undo();
            down({100, 540}, i);
            clock.advance(frame);
            QApplication::processEvents();
            state.ResumeTiming();
        }
    }
    up({100, 540}, i);
}
void BM_PenDragEvent(benchmark::State& state) {
    penDrag(state, false);
}
// The same drag from a pen with pressure: its stroke has a width per point and is a filled
// outline. Against BM_PenDragEvent, the cost of pressure.
void BM_PressureDragEvent(benchmark::State& state) {
    penDrag(state, false, false, true);
}
void BM_PressureDragEventZigZag(benchmark::State& state) {
    penDrag(state, true, false, true);
}
void BM_PenDragEventZigZag(benchmark::State& state) {
    penDrag(state, true);
}
// Shaped, each paint also settles the painted pixels and traces the shape (sent nowhere here).
void BM_PenDragEventShaped(benchmark::State& state) {
    penDrag(state, false, true);
}
BENCHMARK(BM_PenDragEventShaped)
    ->ArgNames({"strokes", "eventsPerFrame"})
    ->ArgsProduct({{0, 5000}, {16}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PenDragEvent)
    ->ArgNames({"strokes", "eventsPerFrame"})
    ->ArgsProduct({{0, 5000}, {1, 16}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PenDragEventZigZag)
    ->ArgNames({"strokes", "eventsPerFrame"})
    ->ArgsProduct({{0, 5000}, {1, 16}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PressureDragEvent)
    ->ArgNames({"strokes", "eventsPerFrame"})
    ->ArgsProduct({{0, 5000}, {1, 16}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PressureDragEventZigZag)
    ->ArgNames({"strokes", "eventsPerFrame"})
    ->ArgsProduct({{0, 5000}, {1, 16}})
    ->Unit(benchmark::kMicrosecond);

// Undo of the last stroke with 5,000 strokes on screen: the layer is repainted where that
// stroke was, and the canvas there.
void BM_UndoRebuild(benchmark::State& state) {
    CanvasView view;
    showFilled(view, 5000);
    for (auto _ : state) {
        view.undo();
        view.repaint();
        state.PauseTiming();
        view.redo();
        view.repaint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoRebuild)->Unit(benchmark::kMillisecond);

// Bringing back 5,000 cleared strokes: the layer the clear kept is taken back and the canvas
// repainted from it, no stroke painted again.
void BM_UndoClear(benchmark::State& state) {
    CanvasView view;
    showFilled(view, 5000);
    for (auto _ : state) {
        state.PauseTiming();
        view.clear();
        view.repaint();
        state.ResumeTiming();
        view.undo();
        view.repaint();
    }
}
BENCHMARK(BM_UndoClear)->Unit(benchmark::kMillisecond);

// The whole shape of a full-HD screen of ink, as a shaped overlay sends it after a full repaint:
// the time to trace it, its rectangles, and the X server's memory for them (a region keeps one
// 8-byte box per rectangle).
void BM_ShapeOfTheInk(benchmark::State& state) {
    CanvasView view;
    view.resize(1920, 1080);
    view.setLook(InkLook::opaque);
    fill(view, static_cast<int>(state.range(0)));
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        view.renderAll(p);
    }
    ShapeChange shape;
    for (auto _ : state) {
        QImage copy = image.copy();
        ShapeMask shown(copy.size());
        shape = settlePixels(copy, copy.rect(), shown);
        benchmark::DoNotOptimize(shape);
    }
    state.counters["rects"] = static_cast<double>(shape.added.size());
    state.counters["serverKiB"] = static_cast<double>(shape.added.size() * 8) / 1024;
}
BENCHMARK(BM_ShapeOfTheInk)
    ->ArgName("strokes")
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sv

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
