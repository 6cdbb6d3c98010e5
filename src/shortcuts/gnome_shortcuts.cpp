/*
 * Edits GNOME's custom shortcuts through a chain of gsettings processes that never blocks the
 * caller. Requests become jobs in a queue; the running job reads the current list, plans its steps
 * from it and runs them one by one, the exit of each process starting the next. A job must give
 * its turn back through next() once, either at its end or by way of fail(), or the requests behind
 * it never start.
 */
#include "shortcuts/gnome_shortcuts.h"

#include <QStandardPaths>
#include <algorithm>
#include <memory>

namespace sv {

namespace {

const QString listSchema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
const QString listKey = QStringLiteral("custom-keybindings");

// gsettings addresses a relocatable schema as SCHEMA:PATH, so the entry's path follows the colon
// directly.
QString entrySchema(const std::string& path) {
    return QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:") +
           QString::fromStdString(path);
}

}  // namespace

// findExecutable gives an empty string when it finds nothing, and that is what available() tests.
GnomeShortcuts::GnomeShortcuts(QString gsettings, QObject* parent)
    : QObject(parent),
      gsettings_(gsettings.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("gsettings"))
                                     : std::move(gsettings)) {}

// When nothing runs, the job starts inside this call. Without gsettings, finished(false) is
// therefore emitted before apply() or remove() returns.
void GnomeShortcuts::enqueue(std::function<void()> job) {
    waiting_.push_back(std::move(job));
    if (!running_) next();
}

void GnomeShortcuts::next() {
    running_ = false;
    if (waiting_.empty()) return;
    // Taken off the queue before it runs, since a job that ends at once calls next() again from
    // inside job().
    std::function<void()> job = std::move(waiting_.front());
    waiting_.pop_front();
    running_ = true;
    job();
}

void GnomeShortcuts::apply(const std::vector<desktop::GnomeEntry>& entries) {
    // The job keeps its own copy of the entries, as it may run after the caller's vector is gone.
    enqueue([this, entries] { applyNow(entries); });
}

void GnomeShortcuts::applyNow(const std::vector<desktop::GnomeEntry>& entries) {
    withList(
        [entries](const std::vector<std::string>& current) {
            std::vector<Step> steps;
            for (const desktop::GnomeEntry& e : entries) {
                const QString schema = entrySchema(e.path);
                // Three steps for each entry: two entries and one unwanted path make 2 * 3 + 1 + 1
                // = 8 steps, the list included.
                for (const auto& [key, value] :
                     {std::pair{"name", e.name}, std::pair{"command", e.command},
                      std::pair{"binding", e.binding}}) {
                    steps.push_back({QStringLiteral("set"), schema, QString::fromLatin1(key),
                                     QString::fromStdString(desktop::quoted(value))});
                }
            }
            // Ours from an earlier time that are not wanted now (an action lost its key).
            for (const std::string& path : current) {
                if (!desktop::isOurs(path)) continue;
                const bool wanted = std::any_of(entries.begin(), entries.end(),
                                                [&](const auto& e) { return e.path == path; });
                if (!wanted)
                    steps.push_back({QStringLiteral("reset-recursively"), entrySchema(path)});
            }
            // The list last, so that the desktop finds each entry complete.
            steps.push_back({QStringLiteral("set"), listSchema, listKey,
                             QString::fromStdString(
                                 desktop::formatStringList(desktop::withOurs(current, entries)))});
            return steps;
        },
        [this] { emit finished(true, {}); });
}

void GnomeShortcuts::remove() {
    enqueue([this] { removeNow(); });
}

void GnomeShortcuts::removeNow() {
    withList(
        [](const std::vector<std::string>& current) {
            // The reverse of the order in applyNow(): the list lets go of our entries first, so it
            // does not name one whose values are already reset.
            std::vector<Step> steps{
                {QStringLiteral("set"), listSchema, listKey,
                 QString::fromStdString(desktop::formatStringList(desktop::withoutOurs(current)))}};
            for (const std::string& path : current) {
                if (desktop::isOurs(path))
                    steps.push_back({QStringLiteral("reset-recursively"), entrySchema(path)});
            }
            return steps;
        },
        [this] { emit finished(true, {}); });
}

void GnomeShortcuts::count() {
    if (!available()) return;
    enqueue([this] {
        run({QStringLiteral("get"), listSchema, listKey}, [this](const QByteArray& out) {
            const auto list = desktop::parseStringList(out.toStdString());
            // The turn is given back before the result is looked at, so a list that does not parse
            // cannot hold up later requests.
            next();
            if (list)
                emit counted(static_cast<int>(list->size() - desktop::withoutOurs(*list).size()));
        });
    });
}

// The plan is made from the list as it is when the job runs, not as it was when the request was
// queued.
void GnomeShortcuts::withList(
    std::function<std::vector<Step>(const std::vector<std::string>&)> plan,
    std::function<void()> done) {
    if (!available()) {
        next();
        //: gsettings is the name of a program: keep it as it is.
        emit finished(false, tr("gsettings is not installed"));
        return;
    }
    run({QStringLiteral("get"), listSchema, listKey},
        [this, plan = std::move(plan), done = std::move(done)](const QByteArray& out) {
            const auto list = desktop::parseStringList(out.toStdString());
            // Stops before anything is written: the list is replaced as a whole, so the user's own
            // entries must be known first.
            if (!list) {
                fail(tr("GNOME's list of custom shortcuts could not be read"));
                return;
            }
            const std::vector<Step> steps = plan(*list);
            runAll(std::deque<Step>(steps.begin(), steps.end()), [this, done] {
                // The turn is given back before the signal, so a listener may make a new request
                // from its slot.
                next();
                done();
            });
        });
}

// Starts the first step and hands the rest to its callback. With steps a and b, a runs while b is
// held, then b runs with none left, and the empty queue calls done(). After a failed step the
// callback is not called, so the remaining steps are dropped.
void GnomeShortcuts::runAll(std::deque<Step> steps, std::function<void()> done) {
    if (steps.empty()) {
        done();
        return;
    }
    Step first = std::move(steps.front());
    steps.pop_front();
    run(std::move(first), [this, steps = std::move(steps), done = std::move(done)](
                              const QByteArray&) mutable { runAll(std::move(steps), done); });
}

// The parameter `next` hides the member function of that name; it gets the output only after a
// normal exit with code 0.
void GnomeShortcuts::run(Step args, std::function<void(const QByteArray& out)> next) {
    auto* process = new QProcess(this);
    process->setProgram(gsettings_);
    process->setArguments(args);
    // Kept by value, so that a callback can tell whether a failure has come since its process
    // started.
    const int generation = generation_;
    connect(
        process, &QProcess::finished, this,
        [this, process, generation, next = std::move(next)](int code, QProcess::ExitStatus status) {
            // Deletion waits for the event loop, as this runs inside the process's own signal and
            // its output is still read below.
            process->deleteLater();
            if (generation != generation_) return;
            if (status != QProcess::NormalExit || code != 0) {
                const QString why = QString::fromLocal8Bit(process->readAllStandardError())
                                        .trimmed()
                                        .section('\n', 0, 0);
                //: gsettings is the name of a program: keep it as it is.
                fail(why.isEmpty() ? tr("gsettings failed") : why);
                return;
            }
            next(process->readAllStandardOutput());
        });
    connect(process, &QProcess::errorOccurred, this,
            [this, process, generation](QProcess::ProcessError error) {
                // A process that never started emits no `finished`, so that case is handled here.
                // A crash does emit it, and taking it here too would fail the request twice.
                if (error != QProcess::FailedToStart || generation != generation_) return;
                process->deleteLater();
                //: gsettings is the name of a program: keep it as it is.
                fail(tr("gsettings could not be started"));
            });
    process->start();
}

void GnomeShortcuts::fail(const QString& why) {
    // Raised before next(), so the processes of the following request carry the new number and
    // late ones of this request do not match. Steps already carried out are not undone.
    ++generation_;
    next();
    emit finished(false, why);
}

}  // namespace sv
