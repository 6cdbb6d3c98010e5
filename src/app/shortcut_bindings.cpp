#include "app/shortcut_bindings.h"

#include <QCoreApplication>
#include <algorithm>

#include "shortcuts/hotkey.h"

namespace sv {

namespace {

std::string text(const char* english) {
    return QCoreApplication::translate("sv::ShortcutBindings", english).toStdString();
}

}  // namespace

ShortcutBindings::~ShortcutBindings() {
    unregisterAll();
}

void ShortcutBindings::registerAll(const std::vector<Action>& actions,
                                   const Settings::HotkeyMap& shortcuts) {
    unregisterAll();
    bindings_.clear();
    std::uint32_t next = 1;
    // A hand-edited file can give two actions one combination: the first keeps it, and the
    // second must not claim a key that runs something else.
    std::vector<std::pair<Hotkey, std::string>> taken;
    for (const Action& a : actions) {
        const auto it = shortcuts.find(a.id);
        if (it == shortcuts.end() || it->second.empty()) continue;
        const auto hotkey = Hotkey::parse(it->second);
        // Refused until the service takes it: a key that does not parse or that an earlier
        // action has is refused without asking.
        Binding b{a.id, a.label, it->second, std::nullopt, true, hotkey.has_value(),
                  {},   hotkey,  0,          a.alwaysLive};
        if (hotkey) {
            const auto earlier = std::find_if(taken.begin(), taken.end(),
                                              [&](const auto& t) { return t.first == *hotkey; });
            if (earlier != taken.end()) {
                b.takenBy = earlier->second;
                b.hotkey.reset();
            } else {
                taken.emplace_back(*hotkey, a.label);
                if (drawing_ || b.alwaysLive) {
                    take(b, next);
                } else {
                    b.refused = false;  // not asked yet
                    b.number = next++;  // kept for when drawing begins
                }
            }
        }
        bindings_.push_back(std::move(b));
    }
}

bool ShortcutBindings::take(Binding& b, std::uint32_t& next) {
    const std::uint32_t number = b.number ? b.number : next;
    b.handle = service_.registerHotkey(*b.hotkey, number, {b.id, b.label});
    b.refused = !b.handle;
    if (!b.handle) return false;
    if (!b.number) b.number = next++;
    idToAction_[b.number] = b.id;
    return true;
}

void ShortcutBindings::setDrawing(bool drawing) {
    if (drawing == drawing_) return;
    drawing_ = drawing;
    std::uint32_t unused = 0;
    for (Binding& b : bindings_) {
        if (b.alwaysLive || !b.hotkey || !b.number) continue;
        if (drawing && !b.handle) {
            take(b, unused);
        } else if (!drawing && b.handle) {
            service_.unregisterHotkey(*b.handle);
            b.handle.reset();
            idToAction_.erase(b.number);
        }
    }
}

void ShortcutBindings::unregisterAll() {
    for (Binding& b : bindings_) {
        if (b.handle) service_.unregisterHotkey(*b.handle);
        b.handle.reset();
        b.number = 0;  // nothing comes back before the next registerAll
    }
    idToAction_.clear();
}

const std::string* ShortcutBindings::actionFor(std::uint32_t number) const {
    const auto it = idToAction_.find(number);
    return it == idToAction_.end() ? nullptr : &it->second;
}

std::vector<std::string> ShortcutBindings::unavailable() const {
    std::vector<std::string> labels;
    for (const Binding& b : bindings_) {
        if (b.refused || (b.handle && !service_.isActive(*b.handle))) labels.push_back(b.label);
    }
    return labels;
}

std::vector<std::string> ShortcutBindings::failed() const {
    std::vector<std::string> labels;
    for (const Binding& b : bindings_) {
        if (b.refused) labels.push_back(b.label);
    }
    return labels;
}

std::set<std::string> ShortcutBindings::unavailableIds() const {
    std::set<std::string> ids;
    for (const Binding& b : bindings_) {
        // A released handle is registered again when the settings window closes.
        if (b.refused || (b.handle && !service_.isActive(*b.handle))) ids.insert(b.id);
    }
    return ids;
}

std::map<std::string, std::string> ShortcutBindings::reasons() const {
    std::map<std::string, std::string> out;
    for (const Binding& b : bindings_) {
        // Each reason is the rest of a sentence whose subject is the shortcut: "Ctrl+Shift+Z
        // is held by another program…".
        if (!b.parsed) {
            //: Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.
            out[b.id] = text(
                QT_TRANSLATE_NOOP("sv::ShortcutBindings", "does not name one key with a modifier"));
        } else if (!b.takenBy.empty()) {
            //: Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.
            //: %1 is the label of another action ("Undo").
            out[b.id] =
                QCoreApplication::translate("sv::ShortcutBindings", "is already the shortcut of %1")
                    .arg(QString::fromStdString(b.takenBy))
                    .toStdString();
        } else if (b.refused) {
            //: Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.
            out[b.id] = text(
                QT_TRANSLATE_NOOP("sv::ShortcutBindings",
                                  "is held by another program or has no key on this keyboard"));
        } else if (b.handle && !service_.isActive(*b.handle)) {
            //: Why a shortcut does not work: the rest of a sentence whose subject is the shortcut.
            out[b.id] = text(
                QT_TRANSLATE_NOOP("sv::ShortcutBindings", "does not work now: no key gives it"));
        }
    }
    return out;
}

std::vector<std::string> ShortcutBindings::problems() const {
    const auto why = reasons();
    std::vector<std::string> lines;
    for (const Binding& b : bindings_) {
        const auto it = why.find(b.id);
        if (it == why.end()) continue;
        //: A message on standard error: %1 is a shortcut ("Ctrl+Shift+Z"), %2 the label of its
        //: action ("Undo"), %3 why it does not work ("is held by another program…").
        lines.push_back(
            QCoreApplication::translate("sv::ShortcutBindings", "shortcut \"%1\" of %2 %3")
                .arg(QString::fromStdString(b.text), QString::fromStdString(b.label),
                     QString::fromStdString(it->second))
                .toStdString());
    }
    return lines;
}

}  // namespace sv
