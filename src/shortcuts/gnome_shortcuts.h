#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "shortcuts/desktop_bindings.h"

namespace sv {

// Adds, updates and removes our custom keyboard shortcuts in GNOME's settings by running
// gsettings, one call after another, without waiting on the event loop. A request made while
// another runs waits for it. Only entries under
// our own paths are ever written or reset; the others in the list stay as they are.
class GnomeShortcuts : public QObject {
    Q_OBJECT
public:
    // `gsettings` is the program to run (found on PATH when empty).
    explicit GnomeShortcuts(QString gsettings = {}, QObject* parent = nullptr);

    // Whether gsettings is there to run.
    bool available() const { return !gsettings_.isEmpty(); }

    // Makes ours exactly `entries`: writes each, resets ours that are no longer wanted, and
    // puts them into the list after the user's own.
    void apply(const std::vector<desktop::GnomeEntry>& entries);
    // Takes ours out of the list and resets them.
    void remove();
    // Finds how many of ours the list holds (answered by `counted`).
    void count();

signals:
    // One of the above is over: `ok`, or why not in one line.
    void finished(bool ok, const QString& message);
    void counted(int ours);

private:
    using Step = QStringList;
    void applyNow(const std::vector<desktop::GnomeEntry>& entries);
    void removeNow();
    // Reads the list, then runs what `plan` makes of it.
    void withList(std::function<std::vector<Step>(const std::vector<std::string>&)> plan,
                  std::function<void()> done);
    void run(Step args, std::function<void(const QByteArray& out)> next);
    void runAll(std::deque<Step> steps, std::function<void()> done);
    void fail(const QString& why);
    // Runs `job` now when nothing runs, else after what runs and waits before it.
    void enqueue(std::function<void()> job);
    // What ran is over: the next waiting request starts.
    void next();

    QString gsettings_;
    bool running_ = false;
    std::deque<std::function<void()>> waiting_;
    int generation_ = 0;  // a step of an older run that finishes late is ignored
};

}  // namespace sv
