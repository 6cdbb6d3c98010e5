// The canvas moving between screens of pixel ratios 1 and 2: the layer a clear kept is taken back
// only at the ratio it was painted at, and the ink stays right either way. A program of its own,
// whose offscreen platform has a screen of each ratio.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTemporaryFile>
#include <QWindow>
#include <utility>

#include "canvas/canvas_view.h"
#include "diagnostics/sample_strokes.h"

namespace sv {
namespace {

QScreen* screenAt(qreal ratio) {
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->devicePixelRatio() == ratio) return s;
    }
    return nullptr;
}

void moveTo(CanvasView& view, QScreen* screen) {
    view.windowHandle()->setScreen(screen);
    view.move(screen->geometry().topLeft());
    QApplication::processEvents();
}

QImage grabbed(CanvasView& view) {
    return view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage direct(const CanvasView& view, qreal ratio) {
    QImage image((QSizeF(view.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    view.renderAll(p);
    return image;
}

// Moving to a screen of another ratio keeps the window's pixels, so the canvas has as many pixels
// as before at another ratio: the layer kept by a clear matches in size but must not be used.
TEST(CanvasPixelRatio, ClearThenUndoOnAScreenOfAnotherRatio) {
    ASSERT_TRUE(screenAt(1) && screenAt(2));
    for (const auto& [from, to] : {std::pair{1.0, 2.0}, std::pair{2.0, 1.0}}) {
        SCOPED_TRACE(QString("ratio %1 to %2").arg(from).arg(to).toStdString());
        CanvasView view;
        view.winId();
        moveTo(view, screenAt(from));
        view.resize(640, 360);
        view.show();
        for (const Stroke& s : sampleStrokes())
            view.inject(s);
        grabbed(view);
        view.clear();
        const QImage kept = view.layer();

        moveTo(view, screenAt(to));
        ASSERT_EQ(view.devicePixelRatioF(), to);
        ASSERT_EQ((QSizeF(view.size()) * to).toSize(), kept.size());
        grabbed(view);
        view.undo();
        EXPECT_EQ(grabbed(view), direct(view, to));
        EXPECT_NE(view.layer().cacheKey(), kept.cacheKey());
    }
}

}  // namespace
}  // namespace sv

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QTemporaryFile config;
    config.open();
    // A logical DPI of 192 over the base 96 gives a pixel ratio of 2.
    config.write(R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": false, )"
                 R"("screens": [{"name": "A", "x": 0, "y": 0, "width": 1920, "height": 1080}, )"
                 R"({"name": "B", "x": 1920, "y": 0, "width": 1280, "height": 720, )"
                 R"("logicalDpi": 192, "logicalBaseDpi": 96}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.fileName()).toLocal8Bit());
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
