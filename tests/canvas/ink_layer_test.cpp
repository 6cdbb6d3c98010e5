#include "canvas/ink_layer.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/sample_strokes.h"
#include "ink/history.h"

namespace sv {
namespace {

const QSize canvasSize(640, 360);
const QRect wholeCanvas(QPoint(0, 0), canvasSize);

// Wavy strokes of several points, so that a cut leaves pieces of each.
Stroke wave(double y, Rgb color, double width, bool highlighter) {
    std::vector<Point> pts;
    for (int i = 0; i <= 8; ++i)
        pts.push_back({40 + 25.0 * i, y + (i % 2 ? 12 : -12)});
    return Stroke(std::move(pts), color, width, highlighter, true);
}

// Three strokes that overlap; the translucent one shows it when anything is painted twice.
const Stroke a = wave(60, {1, 0, 0, 1}, 6, false);
const Stroke b = wave(80, {0, 0.4, 1, 0.6}, 14, true);
const Stroke c = wave(100, {0, 0.6, 0, 1}, 4, false);
const Stroke d = wave(70, {1, 0.8, 0, 1}, 20, true);
// Covers more than half the canvas.
const Stroke big({{100, 180}, {540, 180}}, {0, 0, 0, 1}, 300, false, false);

// The area a stroke's pixels can touch, as the canvas marks it.
QRect box(const Stroke& s) {
    return inkBounds(s.bounds(), s.width()).toAlignedRect();
}

// The strokes' areas together, as one change of the list marks them.
QRect boxOf(std::initializer_list<Stroke> strokes) {
    QRectF all;
    for (const Stroke& s : strokes)
        all = all.united(inkBounds(s.bounds(), s.width()));
    return all.toAlignedRect();
}

// Every stroke painted in order over the wash, at the layer's size and pixel ratio.
QImage fromScratch(const InkLayer& layer) {
    QImage image((QSizeF(layer.size()) * layer.pixelRatio()).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(layer.pixelRatio());
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(layer.rect(), layer.wash());
    p.setRenderHint(QPainter::Antialiasing);
    for (const Stroke& s : layer.strokes())
        renderStroke(p, s, layer.look());
    return image;
}

// Equal images, or how many pixels differ and the first that does.
testing::AssertionResult samePixels(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size() ||
        actual.devicePixelRatio() != expected.devicePixelRatio()) {
        return testing::AssertionFailure() << "size or pixel ratio differs";
    }
    int wrong = 0;
    QPoint first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) == expected.pixel(x, y)) continue;
            if (wrong++ == 0) first = QPoint(x, y);
        }
    }
    if (wrong == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << wrong << " pixels differ, the first at (" << first.x() << "," << first.y() << ")";
}

// Changes a layer as a canvas does, with an undo history, and collects what it marks.
class Editor {
public:
    Editor() { layer.resize(canvasSize, 1); }

    void append(const Stroke& s) {
        layer.append(s);
        record();
    }
    void erase(std::vector<Stroke> next, const QRectF& area) {
        layer.erase(std::move(next), area);
        record();
    }
    void clear() {
        if (layer.strokes().empty()) return;
        layer.clear();
        record();
    }
    void undo() {
        if (auto s = history.undo()) layer.adopt(s->toVector());
    }
    void redo() {
        if (auto s = history.redo()) layer.adopt(s->toVector());
    }
    // What was marked since the last call.
    QRegion takeMarked() { return std::exchange(marked, QRegion()); }

    QRegion marked;
    InkLayer layer{[this](const QRegion& area) { marked += area; }};
    History<Stroke> history;

private:
    void record() {
        history.record(layer.strokes());
        layer.keepOnlyLayersIn(history);
    }
};

// Each change marks only the canvas area whose pixels it changes, and the layer is painted again
// from the list only there; appends are painted over what is there. The result is always what
// painting every stroke from scratch gives.
TEST(InkLayer, MarksAndRepaintsOnlyWhatAChangeTouches) {
    struct Case {
        const char* name;
        std::function<void(Editor&)> before;  // then the layer is brought up to date
        std::function<void(Editor&)> change;
        QRegion marked, repainted;
    } cases[] = {
        {"append", {}, [](Editor& e) { e.append(d); }, box(d), {}},
        {"undo", {}, [](Editor& e) { e.undo(); }, box(c), box(c)},
        {"redo is an append", [](Editor& e) { e.undo(); }, [](Editor& e) { e.redo(); }, box(c), {}},
        {"erase",
         {},
         [](Editor& e) {
             e.erase({a, c}, inkBounds(b.bounds(), b.width()));
         },
         box(b),
         box(b)},
        {"clear", {}, [](Editor& e) { e.clear(); }, boxOf({a, b, c}), boxOf({a, b, c})},
        {"undo of a clear takes the kept layer",
         [](Editor& e) { e.clear(); },
         [](Editor& e) { e.undo(); },
         boxOf({a, b, c}),
         {}},
        {"new stroke after an undo",
         {},
         [](Editor& e) {
             e.undo();
             e.append(d);
         },
         QRegion(box(c)) + box(d),
         box(c)},
        {"undo of more than half the canvas", [](Editor& e) { e.append(big); },
         [](Editor& e) { e.undo(); }, wholeCanvas, wholeCanvas},
        {"undo with an append not painted yet",
         {},
         [](Editor& e) {
             e.append(d);
             e.undo();
         },
         wholeCanvas,
         wholeCanvas},
        {"erase with an append not painted yet",
         {},
         [](Editor& e) {
             e.append(d);
             e.erase({a, c, d}, inkBounds(b.bounds(), b.width()));
         },
         QRegion(box(d)) + box(b),
         wholeCanvas},
        {"strokes in another order",
         {},
         [](Editor& e) {
             e.layer.adopt({b, a, c});
         },
         wholeCanvas,
         wholeCanvas},
        {"look", {}, [](Editor& e) { e.layer.setLook(InkLook::opaque); }, wholeCanvas, wholeCanvas},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Editor e;
        for (const Stroke& s : {a, b, c})
            e.append(s);
        e.layer.bringUpToDate();
        if (t.before) t.before(e);
        e.layer.bringUpToDate();
        e.takeMarked();

        t.change(e);
        EXPECT_EQ(e.takeMarked(), t.marked);
        EXPECT_EQ(e.layer.bringUpToDate(), t.repainted);
        EXPECT_TRUE(samePixels(e.layer.image(), fromScratch(e.layer)));
    }
}

// Undoing a clear takes back the very image the layer had, painting no stroke, as long as it
// fits the canvas: its size and pixel ratio, and the look it was painted in. Only a resize or a
// change of look drops it; a change of ratio leaves it for a return to the old one.
TEST(InkLayer, UndoingAClearTakesBackTheLayerThatStillFits) {
    const auto otherRatio = [](Editor& e) { e.layer.fit(canvasSize, 2); };
    const auto firstRatio = [](Editor& e) { e.layer.fit(canvasSize, 1); };
    struct Case {
        const char* name;
        std::vector<std::function<void(Editor&)>> between;  // the clear and its undo
        bool taken;
        bool stillKept;
    } cases[] = {
        {"nothing", {}, true, true},
        {"a stroke drawn and undone",
         {[](Editor& e) { e.append(d); }, [](Editor& e) { e.undo(); }},
         true,
         true},
        {"another pixel ratio", {otherRatio}, false, true},
        {"another pixel ratio and back", {otherRatio, firstRatio}, true, true},
        {"resized and back",
         {[](Editor& e) {
              e.layer.resize({500, 300}, 1);
          },
          [](Editor& e) { e.layer.resize(canvasSize, 1); }},
         false,
         false},
        {"another look and back",
         {[](Editor& e) { e.layer.setLook(InkLook::opaque); },
          [](Editor& e) { e.layer.setLook(InkLook::translucent); }},
         false,
         false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Editor e;
        for (const Stroke& s : sampleStrokes())
            e.append(s);
        e.layer.bringUpToDate();
        const qint64 painted = e.layer.image().cacheKey();
        e.clear();
        EXPECT_EQ(e.layer.keptLayerBytes(), std::size_t(e.layer.image().sizeInBytes()));
        for (const auto& step : t.between) {
            e.layer.bringUpToDate();
            step(e);
        }
        e.layer.bringUpToDate();
        e.undo();
        e.layer.bringUpToDate();
        // Any painting into the image would have changed its key.
        EXPECT_EQ(e.layer.image().cacheKey() == painted, t.taken);
        EXPECT_EQ(e.layer.keptLayerBytes() > 0, t.stillKept);
        EXPECT_TRUE(samePixels(e.layer.image(), fromScratch(e.layer)));
    }
}

// A layer brought up to date bit by bit looks exactly like one painted from scratch, through
// every sequence of changes. One letter per change: d draw a translucent stroke, u undo, r redo,
// c clear, e erase the middle stroke, x cut the first stroke in two, l switch the look, s resize
// (smaller the first time, back the second), p switch the pixel ratio between 1 and 2.
TEST(InkLayer, PaintedBitByBitEqualsPaintedFromScratch) {
    const char* cases[] = {
        "d",   "ddu",  "ddur", "u",      "ud",  "udd", "uud",   "urd", "uur", "e",
        "eu",  "eur",  "ue",   "de",     "x",   "xu",  "dx",    "xd",  "c",   "cu",
        "cud", "cduu", "cucu", "cdcuuu", "dcu", "ucu", "ecu",   "clu", "cpu", "cppu",
        "csu", "cssu", "pd",   "pe",     "dpu", "ls",  "lcdlu",
    };
    for (const bool paintEachStep : {true, false}) {
        for (const std::string steps : cases) {
            SCOPED_TRACE(steps +
                         (paintEachStep ? ", painted at each step" : ", painted at the end"));
            Editor e;
            for (const Stroke& s : sampleStrokes())
                e.append(s);
            e.layer.bringUpToDate();
            int drawn = 0;
            for (const char step : steps) {
                const std::vector<Stroke>& list = e.layer.strokes();
                switch (step) {
                    case 'd': {
                        const double y = 60 + 50 * drawn++;
                        e.append(
                            Stroke({{30, y}, {420, y + 60}}, {0, 0.5, 0, 0.5}, 16, true, false));
                        break;
                    }
                    case 'u':
                        e.undo();
                        break;
                    case 'r':
                        e.redo();
                        break;
                    case 'c':
                        e.clear();
                        break;
                    case 'e': {
                        if (list.empty()) break;
                        const Stroke gone = list[list.size() / 2];
                        std::vector<Stroke> next = list;
                        next.erase(next.begin() + std::ptrdiff_t(list.size() / 2));
                        e.erase(std::move(next), inkBounds(gone.bounds(), gone.width()));
                        break;
                    }
                    case 'x': {
                        if (list.empty() || list[0].points().size() < 4) break;
                        const Stroke cut = list[0];
                        const auto& pts = cut.points();
                        const std::size_t half = pts.size() / 2;
                        std::vector<Stroke> next = list;
                        next[0] = cut.withPoints({pts.begin(), pts.begin() + std::ptrdiff_t(half)});
                        next.insert(
                            next.begin() + 1,
                            cut.withPoints({pts.begin() + std::ptrdiff_t(half + 1), pts.end()}));
                        e.erase(std::move(next), inkBounds(cut.bounds(), cut.width()));
                        break;
                    }
                    case 'l':
                        e.layer.setLook(e.layer.look() == InkLook::opaque ? InkLook::translucent
                                                                          : InkLook::opaque);
                        break;
                    case 's':
                        e.layer.resize(e.layer.size() == canvasSize ? QSize(500, 300) : canvasSize,
                                       e.layer.pixelRatio());
                        break;
                    case 'p':
                        e.layer.fit(e.layer.size(), e.layer.pixelRatio() == 1 ? 2 : 1);
                        break;
                    default:
                        FAIL() << "no change '" << step << "'";
                }
                if (paintEachStep) {
                    e.layer.bringUpToDate();
                    EXPECT_TRUE(samePixels(e.layer.image(), fromScratch(e.layer)))
                        << "after " << step;
                }
            }
            e.layer.bringUpToDate();
            EXPECT_TRUE(samePixels(e.layer.image(), fromScratch(e.layer)));
        }
    }
}

}  // namespace
}  // namespace sv
