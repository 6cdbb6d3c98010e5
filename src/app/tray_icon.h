#pragma once

#include <QObject>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QSystemTrayIcon;

namespace sv {

// The status icon with its menu. A plain click opens the menu too, not only the context click.
// Menu entries leave as signals; those that are actions of the table name them by id.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    QSystemTrayIcon* icon() const { return icon_.get(); }
    QMenu* menu() const { return menu_.get(); }
    // The tooltip: the program's name, and the labels of the shortcuts that could not be had.
    void showUnavailable(const std::vector<std::string>& labels);
    // A line under the tooltip's first, for as long as this runs; empty for none.
    void setNote(const std::string& note);

signals:
    void showEverythingRequested();
    // An entry that runs an action of the table, by id.
    void actionTriggered(const std::string& id);
    void settingsRequested();
    void quitRequested();

private:
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::vector<std::string> unavailable_;
    std::string note_;
};

}  // namespace sv
