#include "app/settings_follower.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <utility>

#include "diagnostics/report.h"

namespace sv {

namespace {
constexpr int settleMilliseconds = 150;
}

SettingsFollower::SettingsFollower(SettingsFile& file, std::function<const Settings&()> ours,
                                   std::function<void(const Settings&)> follow, QObject* parent)
    : QObject(parent),
      file_(file),
      ours_(std::move(ours)),
      follow_(std::move(follow)),
      known_(ours_()) {
    settle_.setSingleShot(true);
    settle_.setInterval(settleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, [this] {
        watch();
        catchUp();
    });
    // Editors and the program's own saves replace the file, which ends a watch on the file
    // itself: its directory tells of the new one.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_,
            qOverload<>(&QTimer::start));
    watch();
}

void SettingsFollower::watch() {
    const QString path = file_.path();
    const QString dir = QFileInfo(path).absolutePath();
    if (!watcher_.directories().contains(dir) && QFileInfo(dir).isDir()) watcher_.addPath(dir);
    if (!watcher_.files().contains(path) && QFileInfo(path).isFile()) watcher_.addPath(path);
}

void SettingsFollower::catchUp() {
    if (!file_.changedByOthers()) return;
    // Gone, or between an editor's removal and its new file: the next save writes it again.
    // Writing the defaults now could land between the editor's creating and filling its file.
    const QFileInfo info(file_.path());
    if (!info.exists() && !info.isSymLink()) return;
    const Settings base = known_;
    // As at start: the same lines on standard error, and what is unusable is kept beside the
    // next save.
    const Settings theirs = file_.load();
    if (!file_.loadedUsable()) {
        //: Standard error: %1 is the settings file's path. The file was changed while the
        //: program runs and cannot be used at all.
        const QString message =
            QCoreApplication::translate("sv::SettingsFile",
                                        "settings file %1: the program keeps the settings it has; "
                                        "the next change keeps this file as %1.bad")
                .arg(file_.path());
        sv::report(message.toLocal8Bit().toStdString());
        return;
    }
    known_ = theirs;
    const Settings now = Settings::merged(base, ours_(), theirs);
    if (now != ours_()) follow_(now);
}

bool SettingsFollower::save() {
    catchUp();
    if (!file_.save(ours_())) return false;
    known_ = ours_();
    watch();  // the first save may have made the directory
    return true;
}

}  // namespace sv
