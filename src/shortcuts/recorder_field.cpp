#include "shortcuts/recorder_field.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/window_system.h"
#include "shortcuts/hotkey.h"

namespace sv {

// The English texts; what the user sees is their translation.
//: Ctrl, Alt, Shift and Cmd are key names, as shortcuts show them: keep them as they are.
const char* const RecorderField::needsModifier = QT_TRANSLATE_NOOP(
    "sv::RecorderField",
    "Use at least one of Ctrl, Alt, Shift or Cmd so it doesn't fire while you type.");
const char* const RecorderField::unsupportedKey = QT_TRANSLATE_NOOP(
    "sv::RecorderField", "That key isn't supported. Try a letter, number, F-key or arrow.");
//: Grey text in an empty shortcut field.
const char* const RecorderField::placeholder =
    QT_TRANSLATE_NOOP("sv::RecorderField", "click, then press keys");

namespace {

constexpr std::uint32_t backspaceCode = 51;
constexpr std::uint32_t forwardDeleteCode = 117;

RecorderField::KeyCodeOf& keyCodeSource() {
    static RecorderField::KeyCodeOf source =
        [](const QKeyEvent& e) -> std::optional<std::uint32_t> {
        // On X11 the key's position decides alone: a key outside the table (the keypad, the
        // extra key of ISO keyboards) must not pass as the main-block key with the same symbol,
        // or the shortcut would be grabbed on a key the user never pressed.
        if (const auto shortcutKeyAt = WindowSystem::instance().shortcutKeyAt())
            return shortcutKeyAt(e.nativeScanCode());
        if (e.modifiers() & Qt::KeypadModifier) return std::nullopt;
        return keyCodeForQtKey(e.key());
    };
    return source;
}

}  // namespace

std::optional<std::uint32_t> keyCodeForQtKey(int key) {
    static const std::pair<int, const char*> names[] = {
        {Qt::Key_Return, "Enter"},
        {Qt::Key_Tab, "Tab"},
        {Qt::Key_Backtab, "Tab"},
        {Qt::Key_Space, "Space"},
        {Qt::Key_Backspace, "Backspace"},
        {Qt::Key_Escape, "Escape"},
        {Qt::Key_Delete, "Delete"},
        {Qt::Key_Left, "Left"},
        {Qt::Key_Right, "Right"},
        {Qt::Key_Up, "Up"},
        {Qt::Key_Down, "Down"},
        {Qt::Key_Home, "Home"},
        {Qt::Key_End, "End"},
        {Qt::Key_PageUp, "PageUp"},
        {Qt::Key_PageDown, "PageDown"},
        {Qt::Key_Minus, "-"},
        {Qt::Key_Equal, "="},
        {Qt::Key_BracketLeft, "["},
        {Qt::Key_BracketRight, "]"},
        {Qt::Key_Semicolon, ";"},
        {Qt::Key_Apostrophe, "'"},
        {Qt::Key_Backslash, "\\"},
        {Qt::Key_Comma, ","},
        {Qt::Key_Period, "."},
        {Qt::Key_Slash, "/"},
        {Qt::Key_QuoteLeft, "`"},
    };
    std::string name;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        name = std::string(1, char('A' + (key - Qt::Key_A)));
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        name = std::string(1, char('0' + (key - Qt::Key_0)));
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        // Appended rather than "F" + …, on which GCC 12 warns of overlapping copies
        // (-Wrestrict) at -O3.
        name = "F";
        name += std::to_string(key - Qt::Key_F1 + 1);
    } else {
        for (const auto& [k, n] : names) {
            if (k == key) name = n;
        }
    }
    if (name.empty()) return std::nullopt;
    for (const auto& entry : Hotkey::named) {
        if (entry.name == name) return entry.code;
    }
    return std::nullopt;
}

RecorderField::RecorderField(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setPlaceholderText(tr(placeholder));
    setCursor(Qt::PointingHandCursor);
}

void RecorderField::setKeyCodeSource(KeyCodeOf source) {
    keyCodeSource() = std::move(source);
}

std::optional<std::uint32_t> RecorderField::keyCodeOf(const QKeyEvent& event) {
    return keyCodeSource()(event);
}

void RecorderField::setShortcut(const std::string& text) {
    const QString t = QString::fromStdString(text);
    if (this->text() != t) setText(t);
}

std::uint32_t RecorderField::maskOf(Qt::KeyboardModifiers m) {
    std::uint32_t mask = 0;
    if (m & Qt::ControlModifier) mask |= Hotkey::controlKey;
    if (m & Qt::AltModifier) mask |= Hotkey::optionKey;
    if (m & Qt::ShiftModifier) mask |= Hotkey::shiftKey;
    if (m & Qt::MetaModifier) mask |= Hotkey::cmdKey;
    return mask;
}

void RecorderField::record(const QKeyEvent& event) {
    // A modifier on its own is not a combination yet.
    switch (event.key()) {
        case Qt::Key_Control:
        case Qt::Key_Shift:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
            return;
        default:
            break;
    }
    const std::uint32_t mask = maskOf(event.modifiers());
    const auto code = keyCodeOf(event);
    if (mask == 0 && code && (*code == backspaceCode || *code == forwardDeleteCode)) {
        if (onCombo) onCombo("");
        return;
    }
    if (mask == 0) {
        if (onError) onError(tr(needsModifier).toStdString());
        return;
    }
    const auto text = code ? Hotkey::format(mask, *code) : std::nullopt;
    if (text) {
        if (onCombo) onCombo(*text);
    } else if (onError) {
        onError(tr(unsupportedKey).toStdString());
    }
}

bool RecorderField::event(QEvent* e) {
    // Claim every key while focused, so shortcuts of buttons (Escape, Return) never fire.
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
    }
    // Tab too: it is a key to record here, not a move to the next field.
    if (e->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
    }
    return QLineEdit::event(e);
}

void RecorderField::keyPressEvent(QKeyEvent* e) {
    record(*e);
    e->accept();
}

void RecorderField::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    e->accept();
}

void RecorderField::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
}
void RecorderField::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
}
void RecorderField::contextMenuEvent(QContextMenuEvent* e) {
    e->ignore();
}

}  // namespace sv
