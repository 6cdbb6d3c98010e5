// Long-session soak: a scripted session of many strokes on two canvases, with undo, redo,
// clear, eraser and rub-out gestures in between, driven by mouse events as a user would. Checks
// that no canvas keeps more than its 200 undo steps, and prints the stroke counts, resident
// memory every 1,000 strokes (current and peak, from /proc/self/status) and the elapsed time.
//
//   soak [--shaped] [strokes]   default 20000; exit status 1 when a history outgrew its limit
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise. --shaped makes the
// canvases windows shaped to their ink, as overlays are without a compositing manager, and hides
// and shows them now and then: on an X server every change of ink reshapes a real window, and
// the drags go through the server (XTEST) and the input windows over the canvases, as a user's do.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "canvas/canvas_view.h"
#include "canvas/overlay_window.h"
#include "canvas/stroke_renderer.h"
#include "platform/shaped_window.h"
#include "platform/window_system.h"

namespace sv {
namespace {

// VmRSS and VmHWM in KiB.
struct Memory {
    long rss = 0;
    long peak = 0;
};

Memory memoryNow() {
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") status >> m.rss;
        if (key == "VmHWM:") status >> m.peak;
        status.ignore(1 << 16, '\n');
    }
    return m;
}

// The pointer of the X server, moved and pressed through XTEST on a connection of its own.
class ServerPointer {
public:
    ServerPointer() : c_(xcb_connect(nullptr, nullptr)) {
        if (!xcb_connection_has_error(c_))
            root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~ServerPointer() { xcb_disconnect(c_); }
    ServerPointer(const ServerPointer&) = delete;
    ServerPointer& operator=(const ServerPointer&) = delete;
    bool usable() const { return root_ != XCB_NONE; }
    void move(QPoint global) {
        xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                            static_cast<int16_t>(global.x()), static_cast<int16_t>(global.y()), 0);
    }
    // A press waits for the server's clock to tick: a move to the start of a drag and its press
    // in the same millisecond tell nothing of which came first.
    void button(bool down) {
        xcb_test_fake_input(c_, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, down ? 1 : 0,
                            root_, 0, 0, 0);
    }
    // Returns once the server has taken everything sent so far.
    void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

private:
    xcb_connection_t* c_;
    xcb_window_t root_ = XCB_NONE;
};

// Drags on a canvas: mouse events sent to it straight, or the server's pointer moved over it.
class Mouse : public QObject {
public:
    explicit Mouse(QWidget* target) : target_(target) {}
    void useServer(ServerPointer* server) {
        server_ = server;
        target_->installEventFilter(this);
    }
    void press(QPointF p) {
        if (!server_) return send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        server_->move(global(p));
        server_->button(true);
    }
    void move(QPointF p) {
        if (!server_) return send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
        server_->move(global(p));
    }
    void release(QPointF p) {
        if (!server_) return send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        server_->move(global(p));
        server_->button(false);
        waitForRelease();
    }
    long lostReleases = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) ++released_;
        return false;
    }

private:
    QPoint global(QPointF p) const { return target_->mapToGlobal(p).toPoint(); }
    void send(QEvent::Type type, QPointF p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, p, target_->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target_, &e);
    }
    // The gesture is over once its release has reached the canvas.
    void waitForRelease() {
        ++sent_;
        server_->sync();
        QTimer wake;
        wake.start(5);
        const QDeadlineTimer deadline(5000);
        while (released_ < sent_ && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (released_ < sent_) {
            ++lostReleases;
            released_ = sent_;
        }
    }
    QWidget* target_;
    ServerPointer* server_ = nullptr;
    long sent_ = 0;
    long released_ = 0;
};

struct Surface {
    CanvasView view;
    Mouse mouse{&view};
    long limitBreaches = 0;
};

class Session {
public:
    Session(long strokes, bool shaped) : target_(strokes), shaped_(shaped) {
        surfaces_[0].view.resize(1920, 1080);
        surfaces_[1].view.resize(1280, 720);
        surfaces_[1].view.move(1920, 0);
        for (Surface& s : surfaces_) {
            // Frames take the input the window system holds, as an overlay's canvas's do.
            takeInputAtFrames(s.view);
            if (shaped_) {
                s.view.setAttribute(Qt::WA_TranslucentBackground);
                s.view.setLook(InkLook::opaque);
                ShapedWindows::setShaped(&s.view, true);
            }
            s.view.show();
        }
        QApplication::processEvents();
        if (shaped_ && QGuiApplication::platformName() == QLatin1String("xcb") &&
            server_.usable()) {
            for (Surface& s : surfaces_) {
                WindowSystem::instance().catchPointer(&s.view, &s.view, true);
                s.mouse.useServer(&server_);
            }
            WindowSystem::instance().flush();
            QApplication::processEvents();
            std::printf("drags go through the X server\n");
        }
    }

    int run() {
        const auto start = std::chrono::steady_clock::now();
        std::printf("%8s %8s %8s %6s %6s %10s %10s\n", "strokes", "canvas1", "canvas2", "undo1",
                    "undo2", "rss(KiB)", "peak(KiB)");
        long nextReport = 0;
        while (drawn_ < target_) {
            step();
            QApplication::processEvents();  // paint what the step changed
            if (drawn_ >= nextReport) {
                report();
                nextReport += 1000;
            }
        }
        report();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const Memory m = memoryNow();
        std::printf("strokes drawn: %ld (gestures %ld, injected %ld)\n", drawn_, gestures_,
                    injected_);
        std::printf("undo %ld, redo %ld, clear %ld, eraser drags %ld, rub-out drags %ld\n", undos_,
                    redos_, clears_, erases_, rubs_);
        if (shaped_) std::printf("shaped windows, hidden and shown again %ld times\n", hides_);
        const long lost = surfaces_[0].mouse.lostReleases + surfaces_[1].mouse.lostReleases;
        if (lost) std::printf("drags whose release never reached the canvas: %ld\n", lost);
        std::printf("final strokes: canvas1 %zu, canvas2 %zu\n", surfaces_[0].view.strokes().size(),
                    surfaces_[1].view.strokes().size());
        std::printf(
            "resident memory: final %ld KiB, peak %ld KiB, lowest sample %ld KiB, highest sample "
            "%ld KiB\n",
            m.rss, m.peak, lowestRss_, highestRss_);
        std::printf("elapsed: %.1f s (%.2f ms per stroke)\n", seconds,
                    seconds * 1000 / static_cast<double>(drawn_));
        const long breaches = surfaces_[0].limitBreaches + surfaces_[1].limitBreaches;
        std::printf("history limit: %s\n",
                    breaches ? "EXCEEDED" : "kept (at most 200 undo steps on each canvas)");
        return breaches || lost ? 1 : 0;
    }

private:
    QPointF somewhere(const CanvasView& v) {
        return {uniform(0, v.width() - 1), uniform(0, v.height() - 1)};
    }
    double uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random_);
    }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // A point on some stroke of the canvas, so that erase gestures do hit something.
    QPointF onSomeStroke(const CanvasView& v) {
        const auto& strokes = v.strokes();
        if (strokes.empty()) return somewhere(v);
        const auto& pts =
            strokes[static_cast<std::size_t>(pick(static_cast<int>(strokes.size())))].points();
        const Point p = pts[static_cast<std::size_t>(pick(static_cast<int>(pts.size())))];
        return {p.x, p.y};
    }

    // Every point on the canvas: an erase may start at a point of an oval that lies off it, and
    // the server's pointer would press on whatever lies there instead.
    QPointF within(const CanvasView& v, QPointF p) const {
        return {std::clamp(p.x(), 0.0, v.width() - 1.0), std::clamp(p.y(), 0.0, v.height() - 1.0)};
    }

    void drag(Surface& s, QPointF from, int moves, double spread) {
        QPointF p = within(s.view, from);
        s.mouse.press(p);
        for (int i = 0; i < moves; ++i) {
            p = within(s.view, p + QPointF(uniform(-spread, spread), uniform(-spread, spread)));
            s.mouse.move(p);
        }
        s.mouse.release(p);
    }

    void step() {
        Surface& s = surfaces_[pick(2)];
        CanvasView& v = s.view;
        const int roll = pick(1000);
        if (roll < 550) {  // freehand
            v.setTool(pick(4) ? Tool::pen : Tool::highlighter);
            v.setPenSize(
                std::array{3.0, 5.0, 8.0, 11.0, 16.0, 24.0}[static_cast<std::size_t>(pick(6))]);
            v.setColor({uniform(0, 1), uniform(0, 1), uniform(0, 1), 1});
            commit(s, [&] { drag(s, somewhere(v), 5 + pick(60), 12); });
        } else if (roll < 700) {  // a shape
            v.setTool(std::array{Tool::line, Tool::box, Tool::oval,
                                 Tool::arrow}[static_cast<std::size_t>(pick(4))]);
            commit(s, [&] { drag(s, somewhere(v), 3 + pick(10), 80); });
        } else if (roll < 730) {  // a stroke from elsewhere (the injected path)
            std::vector<Point> pts;
            const QPointF o = somewhere(v);
            for (int k = 0; k < 30; ++k)
                pts.push_back({o.x() + k * 2.0, o.y() + (k % 5)});
            v.inject(Stroke(std::move(pts), {0.2, 0.5, 1, 1}, 4, false, true));
            ++drawn_;
            ++injected_;
        } else if (roll < 830) {
            const int n = 1 + pick(3);
            for (int k = 0; k < n; ++k)
                v.undo();
            undos_ += n;
        } else if (roll < 890) {
            v.redo();
            ++redos_;
        } else if (roll < 940) {
            v.setTool(Tool::eraser);
            drag(s, onSomeStroke(v), 3 + pick(15), 20);
            ++erases_;
        } else if (roll < 996 && shaped_ && roll >= 994) {
            v.hide();
            QApplication::processEvents();
            v.show();
            ++hides_;
        } else if (roll < 998) {
            v.setTool(Tool::rubout);
            v.setPenSize(8 + pick(17));
            drag(s, onSomeStroke(v), 3 + pick(15), 20);
            ++rubs_;
        } else {
            v.clear();
            ++clears_;
        }
        // Without clearing now and then the canvas would only grow, and memory with it; the
        // point here is what remains once the ink is gone.
        if (v.strokes().size() > 600) {
            v.clear();
            ++clears_;
        }
        checkLimit(s);
    }

    // Counts the gesture as a stroke when it added one (a shape smaller than 3 points does not).
    template <class Gesture>
    void commit(Surface& s, Gesture gesture) {
        const std::size_t before = s.view.strokes().size();
        gesture();
        if (s.view.strokes().size() == before + 1) {
            ++drawn_;
            ++gestures_;
        }
    }

    void checkLimit(Surface& s) {
        const auto& h = s.view.history();
        if (h.undoStack().size() > 200 || h.undoStack().size() + h.redoStack().size() > 200) {
            if (s.limitBreaches++ == 0) {
                std::printf("history over its limit: %zu undo and %zu redo steps\n",
                            h.undoStack().size(), h.redoStack().size());
            }
        }
    }

    void report() {
        const Memory m = memoryNow();
        if (lowestRss_ == 0 || m.rss < lowestRss_) lowestRss_ = m.rss;
        highestRss_ = std::max(highestRss_, m.rss);
        std::printf("%8ld %8zu %8zu %6zu %6zu %10ld %10ld\n", drawn_,
                    surfaces_[0].view.strokes().size(), surfaces_[1].view.strokes().size(),
                    surfaces_[0].view.history().undoStack().size(),
                    surfaces_[1].view.history().undoStack().size(), m.rss, m.peak);
        std::fflush(stdout);
    }

    long target_;
    bool shaped_;
    long hides_ = 0;
    std::mt19937 random_{20240611};
    ServerPointer server_;
    Surface surfaces_[2];
    long drawn_ = 0, gestures_ = 0, injected_ = 0, undos_ = 0, redos_ = 0, clears_ = 0, erases_ = 0,
         rubs_ = 0;
    long lowestRss_ = 0, highestRss_ = 0;
};

}  // namespace
}  // namespace sv

int main(int argc, char** argv) {
    const bool shaped = argc > 1 && std::string(argv[1]) == "--shaped";
    const int first = shaped ? 2 : 1;
    const long strokes = argc > first ? std::atol(argv[first]) : 20000;
    if (strokes <= 0) {
        std::fprintf(stderr, "usage: %s [--shaped] [strokes]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    return sv::Session(strokes, shaped).run();
}
