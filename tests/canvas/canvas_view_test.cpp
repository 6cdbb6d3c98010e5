#include "canvas/canvas_view.h"

#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "canvas/frame_clock.h"
#include "canvas/stroke_renderer.h"
#include "diagnostics/sample_strokes.h"
#include "ink/laser_burst.h"
#include "support/mouse.h"

namespace sv {
namespace {

using namespace std::chrono_literals;

const Rgb red{1, 0, 0, 1};
const Rgb blue{0, 0, 1, 1};

class Canvas : public testing::Test {
protected:
    Canvas() {
        view.resize(640, 360);
        view.onInteraction = [this] { ++interactions; };
    }

    Stroke line(double y, double x0 = 10, double x1 = 100) {
        return Stroke({{x0, y}, {x1, y}}, red, 4, false, false);
    }

    CanvasView view;
    test::Mouse mouse{&view};
    int interactions = 0;
};

TEST_F(Canvas, PenClickCommitsADotWithOneStep) {
    mouse.press({50, 50});
    mouse.release({50, 50});
    ASSERT_EQ(view.strokes().size(), 1u);
    EXPECT_EQ(view.strokes()[0].points(), (std::vector<Point>{{50, 50}}));
    EXPECT_TRUE(view.strokes()[0].smooth());
    EXPECT_FALSE(view.strokes()[0].highlighter());
    EXPECT_EQ(view.history().undoStack().size(), 1u);
    EXPECT_FALSE(view.live());
}

TEST_F(Canvas, FreehandKeepsPointsAtLeastOneAndAHalfApart) {
    mouse.press({0, 0});
    mouse.move({1, 0});    // 1 from (0,0): dropped
    mouse.move({1.5, 0});  // 1.5: kept
    mouse.move({2.9, 0});  // 1.4 from (1.5,0): dropped
    mouse.move({10, 0});
    mouse.release({30, 0});  // the release point is not added
    ASSERT_EQ(view.strokes().size(), 1u);
    EXPECT_EQ(view.strokes()[0].points(), (std::vector<Point>{{0, 0}, {1.5, 0}, {10, 0}}));
}

TEST_F(Canvas, FreehandTakesColourAndWidthAtThePress) {
    view.setTool(Tool::highlighter);
    view.setPenSize(8);
    view.setColor(blue);
    mouse.press({0, 0});
    view.setColor(red);
    view.setPenSize(3);
    mouse.move({10, 10});
    mouse.release({10, 10});
    const Stroke& s = view.strokes().at(0);
    EXPECT_EQ(s.color(), blue);
    EXPECT_EQ(s.width(), 20);
    EXPECT_TRUE(s.highlighter());
    EXPECT_TRUE(s.smooth());
}

TEST_F(Canvas, ShapeIsDiscardedWithinThreePointsAndTakesTheLastDragStyle) {
    view.setTool(Tool::box);
    mouse.drag({{10, 10}, {40, 40}, {12, 11}});
    EXPECT_TRUE(view.strokes().empty());
    EXPECT_TRUE(view.history().undoStack().empty());

    view.setColor(blue);
    mouse.press({10, 10});
    mouse.move({30, 30});
    view.setColor(red);
    view.setPenSize(5);
    mouse.move({13, 10});
    mouse.release({13, 10});  // exactly 3 away: committed as last drawn
    ASSERT_EQ(view.strokes().size(), 1u);
    const Stroke& s = view.strokes()[0];
    EXPECT_EQ(s.points(), (std::vector<Point>{{10, 10}, {13, 10}, {13, 10}, {10, 10}, {10, 10}}));
    EXPECT_EQ(s.color(), red);
    EXPECT_EQ(s.width(), 5);
    EXPECT_FALSE(s.smooth());
}

TEST_F(Canvas, ShapePressWithoutDragUsesThePressStyle) {
    view.setTool(Tool::line);
    view.setColor(blue);
    mouse.press({10, 10});
    mouse.release({20, 10});
    ASSERT_EQ(view.strokes().size(), 1u);
    EXPECT_EQ(view.strokes()[0].points(), (std::vector<Point>{{10, 10}, {10, 10}}));
    EXPECT_EQ(view.strokes()[0].color(), blue);
}

TEST_F(Canvas, EveryShapeToolDrawsItsOutline) {
    const std::pair<Tool, std::size_t> cases[] = {
        {Tool::line, 2}, {Tool::box, 5}, {Tool::oval, 73}, {Tool::arrow, 5}};
    for (auto [tool, points] : cases) {
        view.clear();
        view.setTool(tool);
        mouse.drag({{100, 100}, {200, 150}});
        ASSERT_EQ(view.strokes().size(), 1u) << rawValue(tool);
        EXPECT_EQ(view.strokes()[0].points().size(), points) << rawValue(tool);
    }
}

TEST_F(Canvas, EraserGestureIsOneHistoryStep) {
    for (double y : {20.0, 40.0, 60.0, 200.0})
        view.inject(line(y));
    const auto steps = view.history().undoStack().size();
    view.setTool(Tool::eraser);
    view.setPenSize(2);  // radius 6
    mouse.drag({{300, 300}, {310, 300}});
    EXPECT_EQ(view.history().undoStack().size(), steps);  // touched nothing

    mouse.drag({{50, 20}, {50, 40}, {50, 50}, {50, 60}});
    ASSERT_EQ(view.strokes().size(), 1u);
    EXPECT_EQ(view.strokes()[0].points()[0].y, 200);
    EXPECT_EQ(view.history().undoStack().size(), steps + 1);
    view.undo();
    EXPECT_EQ(view.strokes().size(), 4u);
}

TEST_F(Canvas, EraseRadiusGrowsWithSize) {
    // A 4-wide line has reach radius + 2: with size 10 the radius is 14, so 16 away touches.
    view.setTool(Tool::eraser);
    for (auto [size, distance, erased] :
         {std::tuple{10.0, 16.0, true}, std::tuple{10.0, 16.5, false}, std::tuple{2.0, 8.0, true},
          std::tuple{2.0, 8.5, false}}) {
        view.clear();
        view.inject(line(100));
        view.setPenSize(size);
        mouse.press({50, 100 + distance});
        mouse.release({50, 100 + distance});
        EXPECT_EQ(view.strokes().empty(), erased) << size << " " << distance;
    }
}

TEST_F(Canvas, RubOutLeavesPiecesInPlace) {
    view.inject(line(10));
    view.inject(line(50));
    view.inject(line(90));
    view.setTool(Tool::rubout);
    view.setPenSize(2);
    mouse.drag({{55, 50}});
    ASSERT_EQ(view.strokes().size(), 4u);
    EXPECT_EQ(view.strokes()[0].points().front().y, 10);
    EXPECT_EQ(view.strokes()[1].points().back().y, 50);
    EXPECT_LT(view.strokes()[1].points().back().x, 55);
    EXPECT_GT(view.strokes()[2].points().front().x, 55);
    EXPECT_EQ(view.strokes()[3].points().front().y, 90);
    EXPECT_EQ(view.strokes()[1].color(), red);
    view.undo();
    EXPECT_EQ(view.strokes().size(), 3u);
}

TEST_F(Canvas, InteractionRunsAtPressAndReleaseOnly) {
    for (Tool tool : allTools) {
        interactions = 0;
        view.setTool(tool);
        mouse.drag({{10, 10}, {20, 20}, {30, 30}, {40, 40}});
        EXPECT_EQ(interactions, 2) << rawValue(tool);
    }
}

TEST_F(Canvas, OtherButtonsDoNothing) {
    mouse.press({10, 10}, Qt::RightButton);
    mouse.move({50, 50});
    mouse.release({50, 50}, Qt::RightButton);
    mouse.press({10, 10}, Qt::MiddleButton);
    mouse.release({10, 10}, Qt::MiddleButton);
    EXPECT_TRUE(view.strokes().empty());
    EXPECT_EQ(interactions, 0);
}

TEST_F(Canvas, ToolChangeMidGestureEndsTheStrokeAndStartsTheNewToolAtThePointer) {
    struct Case {
        const char* name;
        Tool from, to;
        std::size_t strokes, steps;
    } cases[] = {
        // The pen path is kept; the box starts where the pointer was at the switch.
        {"pen to box", Tool::pen, Tool::box, 2, 2},
        {"box to pen", Tool::box, Tool::pen, 2, 2},
        {"line to arrow", Tool::line, Tool::arrow, 2, 2},
        // The eraser starts on the stroke just committed, so it goes again.
        {"pen to eraser", Tool::pen, Tool::eraser, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasView canvas;
        canvas.resize(640, 360);
        test::Mouse m(&canvas);
        canvas.setTool(c.from);
        m.press({10, 10});
        m.move({60, 60});
        canvas.setTool(c.to);
        m.move({100, 80});
        m.release({100, 80});
        EXPECT_FALSE(canvas.live());
        ASSERT_EQ(canvas.strokes().size(), c.strokes);
        EXPECT_EQ(canvas.history().undoStack().size(), c.steps);
        if (c.strokes == 2) {
            const Rect first = canvas.strokes()[0].bounds(), second = canvas.strokes()[1].bounds();
            EXPECT_LE(first.x, 10.5);
            EXPECT_GE(first.x + first.width, 59.5);
            // Nothing of the second gesture lies before the point of the switch.
            EXPECT_GE(second.x, 59.5 - 8);
            EXPECT_GE(second.y, 59.5 - 8);
        }
    }
}

TEST_F(Canvas, ToolChangeBetweenGesturesTouchesNoStroke) {
    view.setTool(Tool::box);
    view.setTool(Tool::pen);
    EXPECT_TRUE(view.strokes().empty());
    EXPECT_TRUE(view.history().undoStack().empty());
}

TEST_F(Canvas, LosingTheGestureEndsItAsAReleaseWould) {
    struct Case {
        const char* name;
        Tool tool;
        QPointF to;
        std::size_t strokes;
    } cases[] = {
        {"pen stroke is kept", Tool::pen, {200, 120}, 1},
        {"box is kept", Tool::box, {200, 120}, 1},
        {"box under three points is dropped", Tool::box, {51, 51}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasView canvas;
        canvas.resize(640, 360);
        canvas.show();
        test::Mouse m(&canvas);
        canvas.setTool(c.tool);
        m.press({50, 50});
        m.move(c.to);
        canvas.hide();  // the ink was hidden while the button was held
        EXPECT_FALSE(canvas.live());
        EXPECT_EQ(canvas.strokes().size(), c.strokes);
        EXPECT_EQ(canvas.history().undoStack().size(), c.strokes);
        // The release that follows, if any, changes nothing; the stroke can be undone.
        m.release(c.to);
        canvas.show();
        EXPECT_EQ(canvas.strokes().size(), c.strokes);
        canvas.undo();
        EXPECT_TRUE(canvas.strokes().empty());
    }
    view.setTool(Tool::highlighter);
    mouse.press({20, 20});
    mouse.move({80, 40});
    view.endGesture();  // switched to click-through
    EXPECT_EQ(view.strokes().size(), 1u);
    EXPECT_TRUE(view.strokes()[0].highlighter());
}

TEST_F(Canvas, UndoRedoClearInject) {
    view.undo();
    view.clear();
    EXPECT_TRUE(view.history().undoStack().empty());

    view.inject(line(10));
    view.inject(line(20));
    view.undo();
    EXPECT_EQ(view.strokes().size(), 1u);
    view.redo();
    EXPECT_EQ(view.strokes().size(), 2u);
    view.clear();
    EXPECT_TRUE(view.strokes().empty());
    view.undo();
    EXPECT_EQ(view.strokes().size(), 2u);
}

TEST(CanvasCursor, ShapesAndSizes) {
    struct Case {
        Tool tool;
        double size;
        int image;
        int hot;
    } cases[] = {
        {Tool::pen, 8, 12, 6},     {Tool::highlighter, 8, 24, 12}, {Tool::pen, 3, 10, 5},
        {Tool::eraser, 8, 27, 13}, {Tool::rubout, 8, 27, 13},      {Tool::eraser, 3, 16, 8},
    };
    CanvasView view;
    for (const Case& c : cases) {
        view.setTool(c.tool);
        view.setPenSize(c.size);
        const auto cursor = view.makeCursor();
        EXPECT_FALSE(cursor.crosshair);
        EXPECT_EQ(cursor.image.size(), QSize(c.image, c.image)) << rawValue(c.tool) << c.size;
        EXPECT_EQ(cursor.hotSpot, QPoint(c.hot, c.hot));
    }
    for (Tool t : {Tool::line, Tool::box, Tool::oval, Tool::arrow}) {
        view.setTool(t);
        EXPECT_TRUE(view.makeCursor().crosshair);
        EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
    }
    // The pen dot is the ink colour, nearly opaque; the highlighter's half transparent; the
    // eraser's ring has a clear middle.
    view.setColor({0, 0, 1, 1});
    view.setPenSize(8);
    view.setTool(Tool::pen);
    QColor centre = view.makeCursor().image.pixelColor(6, 6);
    EXPECT_GT(centre.blue(), 200);
    EXPECT_NEAR(centre.alphaF(), 0.95, 0.02);
    view.setTool(Tool::highlighter);
    EXPECT_NEAR(view.makeCursor().image.pixelColor(12, 12).alphaF(), 0.5, 0.02);
    view.setTool(Tool::eraser);
    EXPECT_EQ(view.makeCursor().image.pixelColor(13, 13).alpha(), 0);
}

// Rendering through the cached layer must give the same pixels as painting every stroke.
QImage grabbed(CanvasView& view) {
    return view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Equal images, or where and how many pixels differ.
testing::AssertionResult samePixels(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size()) {
        return testing::AssertionFailure()
               << "size " << actual.width() << "x" << actual.height() << ", expected "
               << expected.width() << "x" << expected.height();
    }
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int wrong = 0;
    QString first;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == e.pixel(x, y)) continue;
            if (wrong++ == 0) {
                first = QString("(%1,%2) is %3, expected %4")
                            .arg(x)
                            .arg(y)
                            .arg(a.pixel(x, y), 8, 16, QChar('0'))
                            .arg(e.pixel(x, y), 8, 16, QChar('0'));
            }
        }
    }
    if (wrong == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << wrong << " pixels differ; " << first.toStdString();
}

QImage direct(const CanvasView& view) {
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    view.renderAll(p);
    return image;
}

TEST(CanvasRendering, SampleStrokesPixels) {
    CanvasView view;
    view.resize(640, 360);
    view.setPenSize(8);
    for (const Stroke& s : sampleStrokes())
        view.inject(s);
    const QImage image = grabbed(view);
    EXPECT_EQ(image, direct(view));

    auto at = [&](int x, int y) { return image.pixelColor(x, y); };
    auto hex = [&](int x, int y) { return at(x, y).name().toStdString(); };
    EXPECT_EQ(at(40, 80), QColor(255, 59, 48));  // pen wave starts opaque red
    EXPECT_EQ(hex(600, 90), "#0a84ff");          // box edge
    EXPECT_EQ(hex(560, 215), "#34c759");         // ellipse's right-most point
    EXPECT_EQ(hex(180, 265), "#ffffff");         // on the arrow's shaft
    const QColor highlight = at(40, 170);        // highlighter wave at i = 0
    EXPECT_NEAR(highlight.alphaF(), 0.4, 0.02);
    EXPECT_GT(highlight.red(), 240);
    EXPECT_GT(highlight.green(), 200);
    const QColor wash = at(200, 330);  // empty area: the faint wash
    EXPECT_EQ(wash.alpha(), 3);
    EXPECT_EQ(wash.red(), 0);
}

// Without a compositing manager a pixel shows fully or not at all: no wash, and the highlighter
// as rows of full colour with the rows between left empty, so that what it marks shows through.
TEST(CanvasRendering, OpaqueLookStripesTheHighlighterAndDrawsNoWash) {
    CanvasView view;
    view.resize(640, 360);
    view.setPenSize(8);
    for (const Stroke& s : sampleStrokes())
        view.inject(s);
    grabbed(view);
    view.setLook(InkLook::opaque);
    const QImage image = grabbed(view);
    EXPECT_TRUE(samePixels(image, direct(view)));
    EXPECT_EQ(image.pixelColor(200, 330).alpha(), 0);          // no wash
    EXPECT_EQ(image.pixelColor(40, 80), QColor(255, 59, 48));  // the pen as before
    for (int y = 164; y <= 176; ++y) {                         // across the highlighter
        const QColor c = image.pixelColor(40, y);
        SCOPED_TRACE(y);
        if (y % stripePeriod == 0) {
            EXPECT_EQ(c.alpha(), 255);
            EXPECT_GT(c.red(), 240);
        } else {
            EXPECT_EQ(c.alpha(), 0);
        }
    }
    view.setLook(InkLook::translucent);
    EXPECT_NEAR(grabbed(view).pixelColor(40, 170).alphaF(), 0.4, 0.02);
}

TEST(CanvasRendering, LayerStaysRightThroughEditsAndUndo) {
    CanvasView view;
    view.resize(640, 360);
    test::Mouse mouse(&view);
    for (const Stroke& s : sampleStrokes())
        view.inject(s);
    grabbed(view);
    view.setTool(Tool::highlighter);
    mouse.drag({{20, 20}, {300, 200}, {500, 300}});
    EXPECT_TRUE(samePixels(grabbed(view), direct(view)));
    view.setTool(Tool::rubout);
    mouse.drag({{100, 80}, {150, 150}});
    EXPECT_TRUE(samePixels(grabbed(view), direct(view)));
    view.setTool(Tool::eraser);
    mouse.drag({{600, 90}});
    EXPECT_TRUE(samePixels(grabbed(view), direct(view)));
    view.undo();
    EXPECT_TRUE(samePixels(grabbed(view), direct(view)));
    view.redo();
    view.redo();
    EXPECT_TRUE(samePixels(grabbed(view), direct(view)));
}

// Edits that happen while nothing is painted (the ink hidden, or several commands between two
// frames) must still leave the layer equal to painting every stroke once.
TEST(CanvasRendering, LayerStaysRightThroughEditsBetweenPaints) {
    const Stroke mark({{40, 40}, {200, 120}, {300, 60}}, {1, 0.8, 0, 1}, 20, true, true);
    const Stroke line({{60, 200}, {400, 220}}, {0, 0, 1, 1}, 6, false, false);
    struct Case {
        const char* name;
        std::function<void(CanvasView&)> edits;
    } cases[] = {
        {"undo then redo", [](CanvasView& v) { v.undo(), v.redo(); }},
        {"clear then undo", [](CanvasView& v) { v.clear(), v.undo(); }},
        {"two undos, two redos", [](CanvasView& v) { v.undo(), v.undo(), v.redo(), v.redo(); }},
        {"undo, redo, new stroke", [&](CanvasView& v) { v.undo(), v.redo(), v.inject(mark); }},
        {"undo then a new stroke", [&](CanvasView& v) { v.undo(), v.inject(line); }},
        {"erase then undo then redo",
         [](CanvasView& v) {
             test::Mouse m(&v);
             v.setTool(Tool::eraser);
             m.drag({{200, 120}});
             v.undo(), v.redo(), v.undo();
         }},
    };
    for (const bool hidden : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (hidden ? ", hidden" : ""));
            CanvasView view;
            view.resize(640, 360);
            view.inject(line);
            view.inject(mark);
            if (hidden) view.show();
            grabbed(view);
            if (hidden) view.hide();
            c.edits(view);
            if (hidden) view.show();
            EXPECT_EQ(grabbed(view), direct(view));
        }
    }
}

// Edits named by one letter each, for tables of edit sequences: c clear, u undo, r redo, d draw a
// stroke, e erase a stroke, s resize (the first time smaller, cutting strokes at the edge; the
// second time back).
class Editor {
public:
    explicit Editor(CanvasView& view) : view_(view), mouse_(&view) {}

    void operator()(char step) {
        switch (step) {
            case 'c':
                view_.clear();
                break;
            case 'u':
                view_.undo();
                break;
            case 'r':
                view_.redo();
                break;
            case 'd': {
                const double y = 40 + 30 * drawn_++;
                view_.inject(Stroke({{30, y}, {400, y + 50}}, {0, 0.5, 0, 0.5}, 12, true, false));
                break;
            }
            case 'e':
                view_.setTool(Tool::eraser);
                mouse_.drag({{600, 90}});  // the sample box's edge
                break;
            case 's':
                view_.resize(resized_ ? QSize(640, 360) : QSize(500, 300));
                resized_ = !resized_;
                break;
            case 'l':  // a compositing manager started or stopped
                view_.setLook(view_.look() == InkLook::opaque ? InkLook::translucent
                                                              : InkLook::opaque);
                break;
            default:
                ADD_FAILURE() << "no edit '" << step << "'";
        }
    }

private:
    CanvasView& view_;
    test::Mouse mouse_;
    int drawn_ = 0;
    bool resized_ = false;
};

// Clearing keeps the layer for an undo; every way back to a cleared list, or past it, must still
// look like painting every stroke.
TEST(CanvasRendering, LayerStaysRightThroughClearsAndUndos) {
    const char* cases[] = {
        "cu",         "cduu", "curu", "cucu",     "cdcuuu",  "cdcdcuuuuu", "cueu",
        "curduuuu",   "dcu",  "ecu",  "dcdcuuuu", "csu",     "cssu",       "cusru",
        "dcdcsuuuss", "clu",  "cllu", "dclul",    "lcdcuuu", "cucl",
    };
    for (const bool paintEachStep : {true, false}) {
        for (const std::string steps : cases) {
            SCOPED_TRACE(steps +
                         (paintEachStep ? ", painted at each step" : ", painted at the end"));
            CanvasView view;
            view.resize(640, 360);
            for (const Stroke& s : sampleStrokes())
                view.inject(s);
            grabbed(view);
            Editor edit(view);
            for (const char step : steps) {
                edit(step);
                if (paintEachStep) {
                    EXPECT_TRUE(samePixels(grabbed(view), direct(view))) << "after " << step;
                }
            }
            EXPECT_TRUE(samePixels(grabbed(view), direct(view)));
        }
    }
}

// Bringing a cleared list back takes the very layer image it had, painting no stroke, unless the
// canvas changed size in between.
TEST(CanvasRendering, UndoingAClearTakesBackItsLayer) {
    const std::pair<const char*, bool> cases[] = {
        {"u", true}, {"duu", true}, {"uru", true}, {"ueu", true}, {"su", false},
    };
    for (auto [steps, taken] : cases) {
        SCOPED_TRACE(steps);
        CanvasView view;
        view.resize(640, 360);
        for (const Stroke& s : sampleStrokes())
            view.inject(s);
        grabbed(view);
        Editor edit(view);
        edit('c');
        const qint64 kept = view.layer().cacheKey();
        for (const char step : std::string(steps)) {
            grabbed(view);
            edit(step);
        }
        grabbed(view);
        EXPECT_EQ(view.layer().cacheKey() == kept, taken);
    }
}

TEST(CanvasRendering, KeptLayersAreBoundedAndGoWithTheirHistorySteps) {
    CanvasView view;
    view.resize(640, 360);
    view.show();
    const std::size_t layer = 640 * 360 * 4;
    const auto drawAndClear = [&](double y) {
        view.inject(Stroke({{10, y}, {300, y}}, red, 4, false, false));
        grabbed(view);
        view.clear();
    };
    drawAndClear(10);
    EXPECT_EQ(view.keptLayerBytes(), layer);
    drawAndClear(20);
    drawAndClear(30);
    EXPECT_EQ(view.keptLayerBytes(), 2 * layer) << "only the latest two clears keep a layer";

    // Undoing back over both clears, then drawing, drops the redo steps and their layers.
    for (int i = 0; i < 4; ++i)
        view.undo();
    EXPECT_EQ(view.keptLayerBytes(), 2 * layer);
    const Stroke mark({{10, 100}, {300, 100}}, red, 4, false, false);
    view.inject(mark);
    EXPECT_EQ(view.keptLayerBytes(), 0u);

    // Steps falling off the end of the history take their layers with them.
    drawAndClear(40);
    for (int i = 0; i < view.history().limit() - 1; ++i)
        view.inject(mark);
    EXPECT_EQ(view.keptLayerBytes(), layer);
    view.inject(mark);
    EXPECT_EQ(view.keptLayerBytes(), 0u);

    // A layer of another size can never be used again.
    drawAndClear(50);
    view.resize(600, 360);
    EXPECT_EQ(view.keptLayerBytes(), 0u);
}

TEST(FrameInterval, FollowsTheRefreshRateWith60HzForUnknownRates) {
    const FrameClock::Duration at60 = 16'666'666ns;
    const std::pair<double, FrameClock::Duration> cases[] = {
        {60, at60}, {144, 6'944'444ns}, {240, 4'166'666ns},
        {0, at60},  {-1, at60},         {std::numeric_limits<double>::quiet_NaN(), at60},
        {1, at60},  {1e9, at60},
    };
    for (auto [hertz, interval] : cases)
        EXPECT_LE(std::chrono::abs(frameIntervalFor(hertz) - interval), 1ns) << hertz;
}

// Logs when (on the canvas's clock) each paint event reaches a widget.
class PaintLog : public QObject {
public:
    PaintLog(QWidget* widget, const FrameClock& clock) : clock_(clock) {
        widget->installEventFilter(this);
    }
    std::vector<FrameClock::Duration> times;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) times.push_back(clock_.now());
        return false;
    }

private:
    const FrameClock& clock_;
};

// A shown canvas whose frames come from a clock the test moves by hand; it logs its paints and
// reads back what its window shows.
struct FramedCanvas {
    FramedCanvas() {
        view.setFrameClock(std::move(ownedClock));
        view.resize(640, 360);
        view.show();
        QApplication::processEvents();
        log.times.clear();  // Qt's own paints at showing
    }
    QImage onScreen() const { return view.screen()->grabWindow(view.winId()).toImage(); }
    // What the window should show: every stroke painted directly. The offscreen platform's
    // windows have no alpha channel, so that is shown over black.
    QImage expected() const {
        QImage image = direct(view);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] |= 0xff000000;
        }
        return image;
    }
    // Runs the frame that is due now, if any.
    void settle() { clock.advance(0ns); }

    std::unique_ptr<ManualFrameClock> ownedClock = std::make_unique<ManualFrameClock>();
    ManualFrameClock& clock = *ownedClock;
    CanvasView view;
    PaintLog log{&view, clock};
    test::Mouse mouse{&view};
    const FrameClock::Duration frame = view.frameInterval();
};

TEST(CanvasFrames, MotionsWithinOneFrameArePaintedOnceTogether) {
    FramedCanvas f;
    ASSERT_EQ(f.frame, frameIntervalFor(60));  // the offscreen screen's rate
    f.mouse.press({100, 200});
    EXPECT_EQ(f.clock.due(), 0ns) << "the first change after a pause waits for nothing";
    f.settle();
    ASSERT_EQ(f.log.times.size(), 1u);

    // A zig-zag of sixteen motions within one frame, as a 1,000 Hz mouse sends them: every point
    // is kept at once, and painted with all the others when the frame is due.
    for (int i = 1; i <= 16; ++i) {
        f.clock.advance(1ms);
        f.mouse.move({100.0 + 6 * i, i % 2 ? 100.0 : 300.0});
    }
    EXPECT_EQ(f.view.live()->points.size(), 17u);
    EXPECT_EQ(f.log.times.size(), 1u);
    EXPECT_FALSE(samePixels(f.onScreen(), f.expected()));
    f.clock.advance(f.frame);
    ASSERT_EQ(f.log.times.size(), 2u);
    EXPECT_EQ(f.log.times[1], f.frame);
    EXPECT_TRUE(samePixels(f.onScreen(), f.expected()));
    // While the button is held a frame comes each interval and takes the moves waiting for it;
    // the first one that finds nothing new ends that.
    EXPECT_EQ(f.clock.due(), 2 * f.frame);
    f.clock.advance(f.frame);
    EXPECT_EQ(f.log.times.size(), 2u);
    EXPECT_FALSE(f.clock.due()) << "nothing to paint, yet a frame waits";
}

// What runs first in each frame hands the canvas the moves held for it, as a window system that
// keeps a drag's moves does: they are painted in that frame. Its answer decides whether frames
// come while nothing marks them.
TEST(CanvasFrames, TheBeforeFrameHookFeedsItsFrameAndDecidesWhetherFramesGoOn) {
    for (const bool goOn : {true, false}) {
        SCOPED_TRACE(goOn ? "frames go on" : "frames stop");
        FramedCanvas f;
        std::vector<QPointF> held;
        f.view.setBeforeFrame([&] {
            for (const QPointF& p : std::exchange(held, {}))
                f.mouse.move(p);
            return goOn;
        });
        f.mouse.press({100, 100});
        f.settle();
        ASSERT_EQ(f.log.times.size(), 1u);
        held = {{150, 120}, {200, 160}};
        f.clock.advance(f.frame);
        if (goOn) {
            ASSERT_EQ(f.log.times.size(), 2u);
            EXPECT_EQ(f.view.live()->points.size(), 3u);
            EXPECT_TRUE(samePixels(f.onScreen(), f.expected()));
            EXPECT_EQ(f.clock.due(), 2 * f.frame);
        } else {
            EXPECT_EQ(f.log.times.size(), 1u);
            EXPECT_EQ(held.size(), 2u) << "no frame came to take them";
            EXPECT_FALSE(f.clock.due());
        }
    }
}

// Whatever the rate of motions: at most one paint per frame, no motion waits longer than a frame
// to be painted, each paint leaves the window right, and when the pointer stops the last motion
// is painted without any further input.
TEST(CanvasFrames, PaintAtMostOncePerFrameAndNoMotionWaitsLonger) {
    const std::pair<const char*, FrameClock::Duration> cases[] = {
        {"1,000 Hz mouse", 1ms},          {"250 Hz", 4ms},
        {"a motion every 7 ms", 7ms},     {"one per frame", frameIntervalFor(60)},
        {"slower than the frames", 25ms},
    };
    for (auto [name, step] : cases) {
        SCOPED_TRACE(name);
        FramedCanvas f;
        f.mouse.press({20, 180});
        struct Sent {
            FrameClock::Duration at;
            std::size_t paintsBefore;
        };
        std::vector<Sent> sent;
        for (int i = 1; f.clock.now() < 150ms; ++i) {
            const std::size_t paints = f.log.times.size();
            f.clock.advance(step);
            if (f.log.times.size() > paints) {
                EXPECT_TRUE(samePixels(f.onScreen(), f.expected()))
                    << "frame at " << f.log.times.back();
            }
            sent.push_back({f.clock.now(), f.log.times.size()});
            f.mouse.move({20.0 + 4 * i, i % 2 ? 120.0 : 240.0});
        }
        f.clock.advance(f.frame);  // the pointer rests
        EXPECT_TRUE(samePixels(f.onScreen(), f.expected()));
        f.clock.advance(f.frame);  // a frame that finds nothing new ends the frames of the drag
        EXPECT_FALSE(f.clock.due());

        for (std::size_t k = 1; k < f.log.times.size(); ++k)
            EXPECT_GE(f.log.times[k] - f.log.times[k - 1], f.frame) << "paint " << k;
        for (const Sent& s : sent) {
            ASSERT_LT(s.paintsBefore, f.log.times.size());
            EXPECT_LE(f.log.times[s.paintsBefore] - s.at, f.frame) << "motion at " << s.at;
        }
    }
}

// Presses, releases and commands take effect at once and are painted at the next frame, as
// motions are.
TEST(CanvasFrames, CommandsArePaintedAtTheNextFrame) {
    struct Case {
        const char* name;
        std::function<void(FramedCanvas&)> before, command;
        QRect hole = {};  // where the window shows nothing
    } cases[] = {
        {"undo", {}, [](FramedCanvas& f) { f.view.undo(); }},
        {"redo", [](FramedCanvas& f) { f.view.undo(); }, [](FramedCanvas& f) { f.view.redo(); }},
        {"clear", {}, [](FramedCanvas& f) { f.view.clear(); }},
        {"pen press",
         {},
         [](FramedCanvas& f) {
             f.mouse.press({300, 300});
         }},
        {"release of a box within three points of its start",
         [](FramedCanvas& f) {
             f.view.setTool(Tool::box);
             f.mouse.press({300, 200});
             f.mouse.move({420, 330});
         },
         [](FramedCanvas& f) {
             f.mouse.release({301, 201});
         }},
        {"eraser press", [](FramedCanvas& f) { f.view.setTool(Tool::eraser); },
         [](FramedCanvas& f) {
             f.mouse.press({600, 90});
         }},
        {"box drag",
         [](FramedCanvas& f) {
             f.view.setTool(Tool::box);
             f.mouse.press({300, 200});
         },
         [](FramedCanvas& f) {
             f.mouse.move({420, 330});
         }},
        {"hole",
         {},
         [](FramedCanvas& f) {
             f.view.setHole({100, 100, 200, 100});
         },
         {100, 100, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramedCanvas f;
        for (const Stroke& s : sampleStrokes())
            f.view.inject(s);
        if (c.before) c.before(f);
        f.settle();  // painted just now
        ASSERT_EQ(f.log.times.size(), 1u);
        const QImage shown = f.onScreen();

        c.command(f);
        f.clock.advance(f.frame - 1ns);
        EXPECT_EQ(f.log.times.size(), 1u);
        EXPECT_TRUE(samePixels(f.onScreen(), shown));
        f.clock.advance(1ns);
        EXPECT_EQ(f.log.times.size(), 2u);
        QImage expected = f.expected();
        QPainter(&expected).fillRect(c.hole, Qt::black);
        EXPECT_FALSE(samePixels(f.onScreen(), shown));
        EXPECT_TRUE(samePixels(f.onScreen(), expected));
    }
}

// Laser strokes are shown beside the ink, never in it: no history step, and undo, clear and the
// erasers act on the ink as if they were not there.
TEST_F(Canvas, LaserStrokesAreNoInkAndUndoTakesThePenStrokeBefore) {
    mouse.press({10, 50});
    mouse.move({100, 50});
    mouse.release({100, 50});
    view.setTool(Tool::laser);
    mouse.press({10, 80});
    mouse.move({100, 80});
    EXPECT_TRUE(view.live());
    mouse.release({100, 80});
    EXPECT_EQ(view.strokes().size(), 1u);
    EXPECT_EQ(view.history().undoStack().size(), 1u);
    ASSERT_EQ(view.laserStrokes().size(), 1u);
    EXPECT_EQ(view.laserStrokes()[0].points, (std::vector<Point>{{10, 80}, {100, 80}}));
    EXPECT_EQ(view.laserStrokes()[0].style.width, view.penSize());
    EXPECT_EQ(view.laserOpacity(), 1);

    view.setTool(Tool::eraser);
    mouse.press({50, 80});
    mouse.release({50, 80});
    EXPECT_EQ(view.laserStrokes().size(), 1u) << "the eraser went through it";
    EXPECT_EQ(view.history().undoStack().size(), 1u);
    view.undo();
    EXPECT_TRUE(view.strokes().empty()) << "undo took the pen stroke";
    view.redo();
    view.clear();
    EXPECT_TRUE(view.strokes().empty());
    EXPECT_EQ(view.laserStrokes().size(), 1u);
}

// The burst shows fully through the wait, then fades with a paint of its area at every frame,
// and when it is gone the window is as without it and nothing waits on the clock.
TEST(CanvasLaser, FadesAfterTheDelayAndLeavesNothingRunning) {
    FramedCanvas f;
    f.view.setTool(Tool::laser);
    f.view.setLaserDelay(1500ms);
    f.mouse.press({100, 100});
    f.mouse.move({200, 150});
    f.settle();
    f.clock.advance(f.frame);
    f.mouse.release({200, 150});
    const FrameClock::Duration released = f.clock.now();
    f.clock.advance(f.frame);
    EXPECT_TRUE(samePixels(f.onScreen(), f.expected()));
    const QImage shown = f.onScreen();
    EXPECT_EQ(f.clock.due(), released + 1500ms) << "waits for the fade, and nothing before it";

    f.clock.advance(released + 1500ms - f.clock.now());
    EXPECT_EQ(f.view.laserOpacity(), 1);
    const std::size_t paintsBefore = f.log.times.size();
    f.clock.advance(250ms);
    EXPECT_NEAR(f.view.laserOpacity(), 0.5, 0.01);
    EXPECT_GE(f.log.times.size() - paintsBefore, 250ms / f.frame - 1) << "a paint each frame";
    EXPECT_FALSE(samePixels(f.onScreen(), shown)) << "half faded";
    EXPECT_TRUE(samePixels(f.onScreen(), f.expected()));

    f.clock.advance(260ms);
    EXPECT_TRUE(f.view.laserStrokes().empty());
    f.clock.advance(f.frame);
    EXPECT_TRUE(samePixels(f.onScreen(), f.expected()));
    EXPECT_FALSE(f.clock.due()) << "something still runs after the burst is gone";
    const std::size_t paints = f.log.times.size();
    f.clock.advance(10s);
    EXPECT_EQ(f.log.times.size(), paints);
}

// A stroke before the burst is gone, during the fade too, brings all of it back at full strength,
// and the wait starts again when that stroke ends.
TEST(CanvasLaser, AStrokeDuringTheFadeBringsTheBurstBack) {
    FramedCanvas f;
    f.view.setTool(Tool::laser);
    f.mouse.press({100, 100});
    f.mouse.move({200, 100});
    f.mouse.release({200, 100});
    f.clock.advance(LaserBurst::defaultDelay + 200ms);
    EXPECT_LT(f.view.laserOpacity(), 1);
    f.mouse.press({100, 200});
    EXPECT_EQ(f.view.laserOpacity(), 1);
    f.clock.advance(5s);
    EXPECT_EQ(f.view.laserOpacity(), 1) << "no fade while a stroke is drawn";
    f.mouse.move({200, 200});
    f.mouse.release({200, 200});
    EXPECT_EQ(f.view.laserStrokes().size(), 2u);
    f.clock.advance(LaserBurst::defaultDelay + LaserBurst::defaultFade + f.frame);
    EXPECT_TRUE(f.view.laserStrokes().empty());
    EXPECT_TRUE(samePixels(f.onScreen(), f.expected()));
}

// Without a compositing manager pixels show fully or not at all: the burst goes at the end of the
// wait in one paint, without fading.
TEST(CanvasLaser, ShapedCanvasDropsTheBurstAtTheDelayWithoutFading) {
    FramedCanvas f;
    f.view.setLook(InkLook::opaque);
    f.view.setTool(Tool::laser);
    f.mouse.press({100, 100});
    f.mouse.move({200, 150});
    f.mouse.release({200, 150});
    const FrameClock::Duration released = f.clock.now();
    f.clock.advance(LaserBurst::defaultDelay - 1ms);
    EXPECT_EQ(f.view.laserStrokes().size(), 1u);
    EXPECT_EQ(f.view.laserOpacity(), 1);
    const std::size_t paints = f.log.times.size();
    f.clock.advance(released + LaserBurst::defaultDelay - f.clock.now());
    EXPECT_TRUE(f.view.laserStrokes().empty());
    EXPECT_EQ(f.log.times.size(), paints + 1);
    EXPECT_TRUE(samePixels(f.onScreen(), f.expected()));
    EXPECT_FALSE(f.clock.due());
}

}  // namespace
}  // namespace sv
