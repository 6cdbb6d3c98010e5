#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace sv::test {

// Points XDG_CONFIG_HOME at a fresh temporary directory for the life of the object, so no test
// touches a real settings file.
class TempConfig {
public:
    TempConfig();
    ~TempConfig();
    TempConfig(const TempConfig&) = delete;
    TempConfig& operator=(const TempConfig&) = delete;

    QString home() const { return dir_.path(); }
    QString settingsPath() const { return dir_.path() + "/Sketchveil/settings.json"; }

    QByteArray read(const QString& path) const;
    void write(const QString& path, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};

}  // namespace sv::test
