// Pens and touchscreens on the canvas: pressure, the eraser end, hover, every finger, palms.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <string>
#include <vector>

#include "canvas/canvas_view.h"
#include "canvas/palm_rejection.h"
#include "canvas/stroke_renderer.h"
#include "support/mouse.h"
#include "support/pen.h"

namespace sv {
namespace {

// Opaque, so a pixel fully inside a stroke has alpha 255, which the comparison of even pressure
// with the stroked path uses to tell the inside from the edge.
const Rgb red{1, 0, 0, 1};

// The conversion gives the grab the format that the expected image is painted in. QImage's
// equality compares formats as well as pixels, so without it two identical pictures could count as
// different.
QImage grabbed(CanvasView& view) {
    return view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// How the canvas drew before it knew of pressure, written out on its own: the wash, then each
// stroke stroked with a round pen (a filled circle for one point).
QImage drawnAsBefore(const CanvasView& view) {
    // The image has one pixel per logical unit, so it can equal a grab of the view only where the
    // view's pixel ratio is 1.
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(image.rect(), QColor::fromRgbF(0, 0, 0, float(washAlpha)));
    // Ink has to blend over the wash. Left in Source mode, a translucent stroke would replace the
    // wash under it instead of adding to it.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Stroke& s : view.strokes()) {
        QColor c = toQColor(s.color());
        // The highlighter's alpha replaces the one the stroke's colour carries; the two are not
        // multiplied.
        if (s.highlighter()) c.setAlphaF(float(highlighterAlpha));
        const auto& pts = s.points();
        // A path holding only its starting point strokes nothing, so a dot is filled as a circle
        // whose diameter is the stroke's width.
        if (pts.size() == 1) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(
                QRectF(pts[0].x - s.width() / 2, pts[0].y - s.width() / 2, s.width(), s.width()));
            continue;
        }
        QPainterPath path;
        path.moveTo(pts[0].x, pts[0].y);
        // Inner points are control points and the curves meet halfway between neighbours, which
        // keeps the joins smooth. For (0,0), (10,0), (20,10) there is one curve from (0,0) to
        // (15,5) pulled towards (10,0), then a straight line to (20,10). With fewer than three
        // points there is no inner point to curve around, so the stroke falls to the straight
        // branch.
        if (s.smooth() && pts.size() >= 3) {
            for (std::size_t k = 1; k + 1 < pts.size(); ++k)
                path.quadTo(pts[k].x, pts[k].y, (pts[k].x + pts[k + 1].x) / 2,
                            (pts[k].y + pts[k + 1].y) / 2);
            path.lineTo(pts.back().x, pts.back().y);
        } else {
            for (std::size_t k = 1; k < pts.size(); ++k)
                path.lineTo(pts[k].x, pts[k].y);
        }
        p.setPen(QPen(c, s.width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // An earlier dot may have left its brush set, and drawPath would then fill the area
        // enclosed by this path as well as stroking it.
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    return image;
}

// A new view and new devices for each test, so no stroke, tool or undo step carries over. The view
// is declared before the devices because they take its address: it is constructed first and
// destroyed last.
class PenCanvas : public testing::Test {
protected:
    PenCanvas() { view.resize(400, 300); }

    CanvasView view;
    test::Mouse mouse{&view};
    test::Pen pen{&view};
    test::Pen eraser{&view, test::Pen::Kind::eraser};
    test::Touchscreen touch{&view};
};

// Input that reports no pressure makes strokes without widths, and they look exactly as before,
// pixel for pixel, whichever tool drew them.
TEST_F(PenCanvas, InputWithoutPressureDrawsAsBefore) {
    test::Pen plainPen(&view, test::Pen::Kind::penWithoutPressure);
    const std::vector<QPointF> wave = {{20, 40}, {40, 60}, {60, 30}, {80, 70}, {100, 35}};
    struct Case {
        std::string name;
        Tool tool;
        // Must add exactly one stroke, shifted down by dy; the loop below checks the count after
        // each call.
        std::function<void(double dy)> draw;
    } cases[] = {
        {"mouse pen", Tool::pen,
         [&](double dy) {
             mouse.press(wave[0] + QPointF(0, dy));
             for (const QPointF& p : wave)
                 mouse.move(p + QPointF(0, dy));
             mouse.release(wave.back() + QPointF(0, dy));
         }},
        {"pen without pressure", Tool::pen,
         [&](double dy) {
             // The pressures passed here differ on purpose between press and moves: if this kind
             // of pen let them through, the stroke would get widths and fail the check below.
             plainPen.press(wave[0] + QPointF(0, dy), 0.3);
             for (const QPointF& p : wave)
                 plainPen.move(p + QPointF(0, dy), 0.9);
             plainPen.release(wave.back() + QPointF(0, dy));
             plainPen.leave();
         }},
        {"finger", Tool::pen,
         [&](double dy) {
             touch.press({{1, wave[0] + QPointF(0, dy)}});
             for (const QPointF& p : wave)
                 touch.move({{1, p + QPointF(0, dy)}});
             touch.release({{1, wave.back() + QPointF(0, dy)}});
         }},
        {"mouse dot", Tool::pen,
         [&](double dy) {
             mouse.press(QPointF(200, 40 + dy));
             mouse.release(QPointF(200, 40 + dy));
         }},
        {"pressure pen on the highlighter", Tool::highlighter,
         [&](double dy) {
             // This pen does report pressure, and it varies, so a stroke without widths shows that
             // the tool, not the device, decides here.
             pen.press(QPointF(250, 40 + dy), 0.2);
             pen.move(QPointF(300, 60 + dy), 0.9);
             pen.move(QPointF(350, 45 + dy), 0.5);
             pen.release(QPointF(350, 45 + dy));
             pen.leave();
         }},
        {"pressure pen on the box", Tool::box,
         [&](double dy) {
             pen.press(QPointF(250, 80 + dy), 0.2);
             pen.move(QPointF(320, 100 + dy), 0.9);
             pen.release(QPointF(320, 100 + dy));
             pen.leave();
         }},
    };
    double dy = 0;
    for (const Case& c : cases) {
        view.setTool(c.tool);
        const std::size_t before = view.strokes().size();
        c.draw(dy);
        ASSERT_EQ(view.strokes().size(), before + 1) << c.name;
        EXPECT_FALSE(view.strokes().back().hasWidths()) << c.name;
        // Moves the next case down, so the third, the finger, starts at y 40 + 80 = 120. The
        // strokes stay on the canvas together and one comparison at the end covers them all.
        dy += 40;
    }
    const QImage image = grabbed(view);
    const QImage expected = drawnAsBefore(view);
    EXPECT_TRUE(image == expected);
}

// The expected widths follow size * (0.25 + 0.75 * pressure), with the pressure held to 0..1. At
// size 16, pressure 0.5 gives 16 * 0.625 = 10, while 1.3 counts as 1 and -0.2 as 0.
TEST_F(PenCanvas, PressureSetsThePenWidthFromAQuarterToTheSize) {
    view.setPenSize(16);
    struct Case {
        double pressure;
        double width;
    } cases[] = {{0, 4}, {0.5, 10}, {1, 16}, {1.3, 16}, {-0.2, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(view.pressureWidth(c.pressure), c.width) << c.pressure;
    }
    // The third sample is half a unit from the second and is dropped. The widths left come from
    // pressures 0, 0.5 and 1 at x 10, 30 and 50.
    pen.stroke({{{10, 10}, 0}, {{30, 10}, 0.5}, {{30.5, 10}, 1}, {{50, 10}, 1}});
    ASSERT_EQ(view.strokes().size(), 1u);
    const Stroke& s = view.strokes()[0];
    // A point dropped for being too close takes its pressure with it.
    EXPECT_EQ(s.points().size(), 3u);
    EXPECT_EQ(s.widths(), (std::vector<double>{4, 10, 16}));
    // The stroke's own width remains the full pen size, whatever the widths at its points.
    EXPECT_EQ(s.width(), 16);
}

// The filled outline of a stroke pressed evenly and firmly covers what the stroked path covers:
// no holes where its pieces meet, no more than anti-aliasing apart at its edge.
TEST_F(PenCanvas, EvenPressureLooksLikeTheStrokedPath) {
    std::vector<Point> pts;
    // Every seventh point is mirrored across the middle line at half height, which puts sharp
    // corners into the sine. At k = 7, y is about 120, between neighbours near 210 and 205; such
    // turns are where the outline's pieces are hardest to join.
    for (int k = 0; k < 60; ++k)
        pts.push_back({30 + k * 5.0, 150 + 60 * std::sin(k / 4.0) * ((k % 7) ? 1 : -0.5)});
    CanvasView pressed, plain;
    for (CanvasView* v : {&pressed, &plain})
        v->resize(400, 300);
    // The widths all equal the stroke's width of 9, so the two strokes should differ only in how
    // they are painted: as a filled outline here, as a stroked path in the other view.
    pressed.inject(Stroke(pts, red, 9, false, true, std::vector<double>(pts.size(), 9)));
    plain.inject(Stroke(pts, red, 9, false, true));
    const QImage a = grabbed(pressed), b = grabbed(plain);
    int differ = 0, inked = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const int da = std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y)));
            if (qAlpha(b.pixel(x, y)) == 255) {
                ++inked;
                // Looks only at pixels the stroked path covers fully, and allows a slight loss of
                // alpha at seams. The assertion ends the test at the first hole instead of
                // reporting each pixel of it.
                ASSERT_GE(qAlpha(a.pixel(x, y)), 235) << "a hole at " << x << "," << y;
            }
            // Counts differences in both directions, so ink spilling outside the path is caught as
            // well as ink missing inside it.
            if (da > 64) ++differ;
        }
    }
    // Without a good amount of ink the hole check above would hardly run. It also keeps the
    // integer division in the next check at 20 or more.
    EXPECT_GT(inked, 2000);
    EXPECT_LT(differ, inked / 100);
}

// One filled outline: translucent ink is no darker where the stroke crosses itself or where its
// pieces overlap, and a thin end is thinner than a firm one.
TEST_F(PenCanvas, PressureStrokeIsOneTranslucentFill) {
    view.setColor({0, 0, 1, 0.5});
    view.setPenSize(20);
    std::vector<std::pair<QPointF, double>> loop;
    // A figure of eight that passes through (200,150) at its start, at k = 40 and at its end, so
    // the stroke lies over itself there. The pressure climbs from 0.2 to 1 along the way, so the
    // passes have different widths.
    for (int k = 0; k <= 80; ++k) {
        const double t = k / 80.0 * 2 * M_PI;
        loop.push_back({{200 + 80 * std::sin(2 * t), 150 + 60 * std::sin(t)}, 0.2 + 0.8 * k / 80});
    }
    pen.stroke(loop);
    const QImage image = grabbed(view);
    // The maximum over the whole image is enough: a single pixel painted twice would raise it
    // above the limit.
    int maxAlpha = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            maxAlpha = std::max(maxAlpha, qAlpha(image.pixel(x, y)));
    // Half-alpha ink over the faint wash: about 129, never the 192 of a double layer.
    EXPECT_LE(maxAlpha, 131);
    // The lower limit catches a stroke that is missing or too faint, which the upper one would let
    // pass.
    EXPECT_GE(maxAlpha, 126);
}

TEST_F(PenCanvas, EraserEndErasesWholeStrokesWithoutChangingTheTool) {
    mouse.drag({{20, 50}, {200, 50}});
    mouse.drag({{20, 150}, {200, 150}});
    ASSERT_EQ(view.strokes().size(), 2u);
    // Rub-out would cut the line into pieces, so with this tool chosen a whole stroke disappearing
    // can only be the work of the eraser end.
    view.setTool(Tool::rubout);
    eraser.press({100, 52});
    eraser.move({100, 70});
    eraser.release({100, 70});
    ASSERT_EQ(view.strokes().size(), 1u);
    EXPECT_EQ(view.strokes()[0].points().front().y, 150);  // whole, not rubbed out
    EXPECT_EQ(view.tool(), Tool::rubout);
    EXPECT_EQ(view.history().undoStack().size(), 3u);  // two strokes and one erase

    // The pen tip works with the tool at once.
    view.setTool(Tool::pen);
    pen.stroke({{{20, 250}, 1}, {{200, 250}, 1}});
    EXPECT_EQ(view.strokes().size(), 2u);
    // The first undo removes the new pen stroke, leaving one; the second reverts the erase,
    // bringing the count back to two.
    view.undo();
    view.undo();
    EXPECT_EQ(view.strokes().size(), 2u);  // the erased stroke is back
}

// The window system may also send a pen's moves as the pointer's, without pressure: they neither
// add points of full width nor start a stroke of their own.
TEST_F(PenCanvas, PointerEventsDuringAPenStrokeAreIgnored) {
    view.setPenSize(8);
    pen.press({10, 10}, 0);
    mouse.press({10, 10});
    pen.move({20, 10}, 0);
    mouse.move({30, 10});
    pen.move({40, 10}, 0);
    mouse.release({40, 10});
    pen.release({40, 10});
    ASSERT_EQ(view.strokes().size(), 1u);
    // Pressure 0 gives a quarter of size 8. The three entries are the pen's press and its two
    // moves; a pointer move let in at x 30 would add a fourth, and the pen's release where it
    // already was adds none.
    EXPECT_EQ(view.strokes()[0].widths(), (std::vector<double>{2, 2, 2}));
}

TEST_F(PenCanvas, ToolChangeDuringTheEraserEndKeepsErasing) {
    mouse.drag({{20, 50}, {200, 50}});
    mouse.drag({{20, 150}, {200, 150}});
    // Goes down on bare canvas, 40 above the nearest line, so nothing is erased before the tool
    // changes. Both lines are then erased by moves made under the new tool: the gesture keeps what
    // it was at the press.
    eraser.press({100, 10});
    view.setTool(Tool::highlighter);
    eraser.move({100, 50});
    eraser.move({100, 150});
    eraser.release({100, 150});
    EXPECT_TRUE(view.strokes().empty());
    EXPECT_EQ(view.tool(), Tool::highlighter);
}

TEST_F(PenCanvas, BarrelButtonsAndHoverNeverDraw) {
    pen.enter();
    // Moves with no press before them are hovering.
    pen.move({10, 10}, 0);
    pen.move({100, 100}, 0);
    pen.press({100, 100}, 0.5, Qt::RightButton);
    pen.move({150, 100}, 0.5);
    pen.release({150, 100}, Qt::RightButton);
    pen.press({100, 100}, 0.5, Qt::MiddleButton);
    pen.release({100, 100}, Qt::MiddleButton);
    EXPECT_FALSE(view.live());
    EXPECT_TRUE(view.strokes().empty());
    EXPECT_TRUE(view.history().undoStack().empty());
    EXPECT_TRUE(view.penNear());
    // Pressing and releasing the barrel buttons leaves the pen near; that ends when it leaves.
    pen.leave();
    EXPECT_FALSE(view.penNear());
}

TEST_F(PenCanvas, UndoTakesAPressureStrokeAwayWhole) {
    mouse.drag({{20, 20}, {60, 20}});
    std::vector<std::pair<QPointF, double>> ramp;
    // Samples 6 apart are far enough from one another for none to be dropped, so the 51 of them
    // must give 51 widths, also after the undo and redo.
    for (int k = 0; k <= 50; ++k)
        ramp.push_back({{20.0 + 6 * k, 150}, k / 50.0});
    pen.stroke(ramp);
    ASSERT_EQ(view.strokes().size(), 2u);
    view.undo();
    ASSERT_EQ(view.strokes().size(), 1u);
    EXPECT_FALSE(view.strokes()[0].hasWidths());
    view.redo();
    ASSERT_EQ(view.strokes().size(), 2u);
    EXPECT_EQ(view.strokes()[1].widths().size(), 51u);
}

// Rub-out cuts a pressure stroke into pieces that keep their widths, as one undo step.
TEST_F(PenCanvas, RubOutKeepsTheWidthsOfThePieces) {
    view.setPenSize(10);
    std::vector<std::pair<QPointF, double>> ramp;
    for (int k = 0; k <= 40; ++k)
        ramp.push_back({{20.0 + 8 * k, 150}, k / 40.0});
    pen.stroke(ramp);
    view.setTool(Tool::rubout);
    // Crosses the stroke at x 180, which is its middle sample, k = 20. That leaves a piece on
    // either side, and since pressure rises from left to right, widths must rise within each piece
    // and from the first piece to the second.
    mouse.drag({{180, 100}, {180, 150}, {180, 200}});
    ASSERT_EQ(view.strokes().size(), 2u);
    for (const Stroke& piece : view.strokes()) {
        ASSERT_EQ(piece.widths().size(), piece.points().size());
        EXPECT_LT(piece.widths().front(), piece.widths().back());
    }
    EXPECT_LT(view.strokes()[0].widths().back(), view.strokes()[1].widths().front());
    view.undo();
    EXPECT_EQ(view.strokes().size(), 1u);
}

TEST_F(PenCanvas, EveryFingerDrawsItsOwnStrokeAndUndoStep) {
    std::vector<test::Touchscreen::Finger> fingers;
    for (int f = 0; f < 5; ++f)
        fingers.push_back({f + 10, QPointF(30 + 60 * f, 40)});
    touch.press(fingers);
    for (int step = 1; step <= 5; ++step) {
        for (auto& f : fingers)
            f.at += QPointF(0, 30);
        touch.move(fingers);
        EXPECT_EQ(view.liveCount(), 5u);
        EXPECT_TRUE(view.gestureUnderway());
    }
    // The fingers lift one after another.
    touch.release({fingers[2]});
    EXPECT_EQ(view.strokes().size(), 1u);
    touch.release({fingers[0], fingers[1], fingers[3], fingers[4]});
    ASSERT_EQ(view.strokes().size(), 5u);
    EXPECT_FALSE(view.gestureUnderway());
    for (const Stroke& s : view.strokes()) {
        // One point from the press and five from the moves, 40 + 5 * 30 = 190 being the last.
        // Lifting at that same place adds no point.
        EXPECT_EQ(s.points().size(), 6u);
        EXPECT_EQ(s.points().front().y, 40);
        EXPECT_EQ(s.points().back().y, 190);
        EXPECT_FALSE(s.hasWidths());
    }
    EXPECT_EQ(view.history().undoStack().size(), 5u);
    view.undo();
    EXPECT_EQ(view.strokes().size(), 4u);
}

TEST_F(PenCanvas, PenInProximityKeepsFingersFromDrawing) {
    // A finger drawing when the pen comes near: its stroke goes, uncommitted.
    touch.press({{1, {50, 50}}});
    touch.move({{1, {50, 90}}});
    pen.enter();
    EXPECT_EQ(view.liveCount(), 0u);
    touch.move({{1, {50, 120}}});
    // A palm put down while the pen hovers.
    touch.press({{2, {200, 50}}});
    touch.move({{1, {50, 150}}, {2, {200, 120}}});
    EXPECT_EQ(view.liveCount(), 0u);
    // The finger lifts with the pen still near, while the palm stays down past the pen's leaving,
    // so the moves that follow test the palm alone.
    touch.release({{1, {50, 150}}});
    pen.leave();
    // The palm stays dead until it lifts, even with the pen gone.
    touch.move({{2, {200, 150}}});
    touch.release({{2, {200, 150}}});
    EXPECT_TRUE(view.strokes().empty());
    EXPECT_TRUE(view.history().undoStack().empty());
    // With the pen away, fingers draw again.
    touch.press({{3, {100, 50}}});
    touch.move({{3, {100, 90}}});
    touch.release({{3, {100, 90}}});
    EXPECT_EQ(view.strokes().size(), 1u);
}

// Tests the rule by itself, without a canvas. Each case plays its steps on a new object and then
// asks whether touches 1 and 2 may draw; a touch that has not begun, or has ended, may not.
TEST(PalmRejection, Sequences) {
    enum Op { enter, leave, begin1, begin2, end1, end2 };
    struct Case {
        std::string name;
        std::vector<Op> ops;
        // The answers expected after the last step, not along the way. A refusal lasts as long as
        // the touch: id 1 put down near the pen stays refused once the pen leaves, but may draw
        // after it lifts and begins again.
        bool draws1, draws2;
    } cases[] = {
        {"no pen", {begin1, begin2}, true, true},
        {"pen near first", {enter, begin1}, false, false},
        {"pen comes during a touch", {begin1, enter}, false, false},
        {"pen gone before the touch", {enter, leave, begin1}, true, false},
        {"touch outlives the pen", {enter, begin1, leave}, false, false},
        {"next touch after the pen", {enter, begin1, leave, begin2}, false, true},
        {"lifted and put down again", {enter, begin1, end1, leave, begin1}, true, false},
        {"ended", {begin1, end1}, false, false},
    };
    for (const Case& c : cases) {
        PalmRejection palm;
        for (Op op : c.ops) {
            switch (op) {
                case enter:
                    palm.penEntered();
                    break;
                case leave:
                    palm.penLeft();
                    break;
                case begin1:
                    palm.touchBegan(1);
                    break;
                case begin2:
                    palm.touchBegan(2);
                    break;
                case end1:
                    palm.touchEnded(1);
                    break;
                case end2:
                    palm.touchEnded(2);
                    break;
            }
        }
        EXPECT_EQ(palm.draws(1), c.draws1) << c.name;
        EXPECT_EQ(palm.draws(2), c.draws2) << c.name;
    }
    PalmRejection palm;
    palm.touchBegan(4);
    palm.touchBegan(7);
    // The pen's arrival returns the ids of the touches that were down and drawing. Comparing
    // vectors makes their order count too.
    EXPECT_EQ(palm.penEntered(), (std::vector<int>{4, 7}));
}

}  // namespace
}  // namespace sv
