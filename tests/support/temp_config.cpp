/*
 * Saves the variable's old state before overriding it, puts that back on destruction, and gives
 * tests whole-file reads and writes.
 */
#include "support/temp_config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sv::test {

TempConfig::TempConfig()
    : previous_(qgetenv("XDG_CONFIG_HOME")),
      hadPrevious_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
}

TempConfig::~TempConfig() {
    // qgetenv returns an empty array for both an unset and an empty variable, so the flag tells
    // them apart.
    if (hadPrevious_) {
        qputenv("XDG_CONFIG_HOME", previous_);
    } else {
        qunsetenv("XDG_CONFIG_HOME");
    }
}

QByteArray TempConfig::read(const QString& path) const {
    QFile f(path);
    // A file that cannot be opened reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TempConfig::write(const QString& path, const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

}  // namespace sv::test
