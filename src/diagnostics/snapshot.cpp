#include "diagnostics/snapshot.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <ostream>

#include "canvas/canvas_view.h"
#include "diagnostics/sample_strokes.h"
#include "shortcuts/settings.h"
#include "toolbar/paint_kit.h"
#include "toolbar/toolbar_model.h"
#include "toolbar/toolbar_root.h"

namespace sv::Snapshot {

namespace {

constexpr double pixelsPerPoint = 2;
constexpr int toolbarPadding = 10;
const char* const background = "0D0B14";

// Writes the PNG bytes through a temporary file, so a failed write leaves no half file behind.
// Empty when written, else why not, as the system said it.
QString writePng(const QImage& image, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (!image.save(&file, "PNG")) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why.isEmpty() || file.error() == QFileDevice::NoError
                   ? QStringLiteral("cannot encode the image")
                   : why;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

}  // namespace

int run(const std::string& dirText, std::ostream& out) {
    const QString dir = QString::fromStdString(dirText);
    QDir().mkpath(dir);
    int failures = 0;
    // "FAIL write NAME: REASON", the reason as the system gives it; scripts match the start.
    auto report = [&](const QImage& image, const char* name) {
        if (image.isNull()) {
            out << "FAIL render " << name << '\n';
            ++failures;
        } else if (const QString why = writePng(image, dir + "/" + name + ".png"); !why.isEmpty()) {
            out << "FAIL write " << name << ": " << why.toLocal8Bit().constData() << '\n';
            ++failures;
        } else {
            out << "wrote " << name << '\n';
        }
        out.flush();
    };

    // Like the program, load the settings file, which writes a missing one. The pictures use the
    // defaults, so they do not depend on what the file says.
    SettingsFile().load();

    struct Row {
        const char* name;
        Dock dock;
        bool collapsed;
    };
    for (const Row& row :
         {Row{"toolbar-left", Dock::left, false}, Row{"toolbar-top", Dock::top, false},
          Row{"toolbar-collapsed", Dock::left, true}}) {
        ToolbarModel model;
        model.setPalette(Settings().palette);
        model.setDock(row.dock);
        model.setCollapsed(row.collapsed);
        model.setTool(Tool::pen);
        model.setInkVisible(true);
        ToolbarRoot view(&model);
        const QSize size = view.fittingSize();
        view.resize(size);
        const QSize padded = size + QSize(2 * toolbarPadding, 2 * toolbarPadding);
        QImage image(padded * int(pixelsPerPoint), QImage::Format_ARGB32_Premultiplied);
        if (!image.isNull()) {
            image.setDevicePixelRatio(pixelsPerPoint);
            image.fill(PaintKit::hex(background));
            QPainter p(&image);
            view.render(&p, QPoint(toolbarPadding, toolbarPadding), QRegion(),
                        QWidget::DrawChildren);
        }
        report(image, row.name);
    }

    CanvasView canvas;
    canvas.resize(640, 360);
    canvas.setPenSize(8);
    for (const Stroke& s : sampleStrokes())
        canvas.inject(s);
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull()) {
        image.fill(PaintKit::hex(background));
        QPainter p(&image);
        canvas.renderAll(p);
    }
    report(image, "canvas");
    return failures == 0 ? 0 : 1;
}

}  // namespace sv::Snapshot
