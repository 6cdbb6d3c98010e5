#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <functional>

#include "shortcuts/settings.h"

namespace sv {

// Keeps the running program and the settings file, which users edit by hand, in step: a change
// someone else makes to the file is taken in as at start, and every save writes on top of what
// the file holds now, so that neither the user's edit nor the program's change is lost.
class SettingsFollower : public QObject {
    Q_OBJECT
public:
    // `file` has just been loaded into what `ours` returns; `follow` takes in the settings the
    // program is to hold after someone else changed the file. Both outlive the follower.
    SettingsFollower(SettingsFile& file, std::function<const Settings&()> ours,
                     std::function<void(const Settings&)> follow, QObject* parent = nullptr);

    // Takes in the file when someone else changed it since it was last read or written.
    void catchUp();
    // Catches up, then writes the program's settings; false when nothing was written.
    bool save();

private:
    // Watches the file and its directory, where they exist and are not yet watched.
    void watch();

    SettingsFile& file_;
    std::function<const Settings&()> ours_;
    std::function<void(const Settings&)> follow_;
    Settings known_;  // what the program last read from the file or wrote to it
    QFileSystemWatcher watcher_;
    // Editors write a file in more than one step; the file is read once they are done.
    QTimer settle_;
};

}  // namespace sv
