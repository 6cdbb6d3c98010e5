#pragma once

#include <QObject>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ink/color.h"
#include "ink/point.h"
#include "ink/tool.h"
#include "toolbar/dock.h"

namespace sv {

// The toolbar's observable state, shared by the controller and the toolbar view. Every
// assignment of a published property emits willChange() first, also when the value is equal.
class ToolbarModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    Tool tool() const { return tool_; }
    bool draw() const { return draw_; }
    const std::string& colorHex() const { return colorHex_; }
    double size() const { return size_; }
    bool inkVisible() const { return inkVisible_; }
    Dock dock() const { return dock_; }
    bool collapsed() const { return collapsed_; }
    double scale() const { return scale_; }
    Size natural() const { return natural_; }
    const std::vector<std::string>& palette() const { return palette_; }
    bool horizontal() const { return isHorizontal(dock_); }
    // Action id to shortcut text, as the settings store them; an empty text is no shortcut.
    const std::map<std::string, std::string>& shortcuts() const { return shortcuts_; }

    // Actions whose shortcut does not work now (unparsable, taken, held by another program).
    const std::set<std::string>& unavailable() const { return unavailable_; }

    // The label, then "  (shortcut)" when the action `id` has a shortcut that works, or
    // "  (shortcut unavailable)" when it has one that does not: a tip must not advertise a key
    // that does nothing or runs another action.
    std::string tip(const std::string& label, const std::string& id) const;

    void setTool(Tool v) { assign(tool_, v); }
    void setDraw(bool v) { assign(draw_, v); }
    void setColorHex(std::string v) { assign(colorHex_, std::move(v)); }
    void setSize(double v) { assign(size_, v); }
    void setInkVisible(bool v) { assign(inkVisible_, v); }
    void setDock(Dock v) { assign(dock_, v); }
    void setCollapsed(bool v) { assign(collapsed_, v); }
    void setScale(double v) { assign(scale_, v); }
    void setNatural(Size v) { assign(natural_, v); }
    // Published: the user can save new shortcuts while the toolbar is up.
    void setShortcuts(std::map<std::string, std::string> v) { assign(shortcuts_, std::move(v)); }
    void setUnavailable(std::set<std::string> v) { assign(unavailable_, std::move(v)); }
    // Not published: set once at start-up, before any view reads it.
    void setPalette(std::vector<std::string> v) { palette_ = std::move(v); }

signals:
    void willChange();
    // After the new value is in place; views repaint on it.
    void changed();

private:
    template <class T>
    void assign(T& field, T value) {
        emit willChange();
        field = std::move(value);
        emit changed();
    }

    Tool tool_ = Tool::pen;
    bool draw_ = true;
    std::string colorHex_{defaultColorHex};
    double size_ = defaultPenSize;
    bool inkVisible_ = true;
    Dock dock_ = Dock::left;
    bool collapsed_ = false;
    double scale_ = 1.0;
    Size natural_{0, 0};
    std::vector<std::string> palette_;
    std::map<std::string, std::string> shortcuts_;
    std::set<std::string> unavailable_;
};

}  // namespace sv
