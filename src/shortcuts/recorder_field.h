#pragma once

#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QKeyEvent;

namespace sv {

// A key recorder: click it, then press a combination. While it has focus it takes every key,
// so no press reaches a button (Escape and Return included).
class RecorderField : public QLineEdit {
    Q_OBJECT
public:
    explicit RecorderField(QWidget* parent = nullptr);

    // Receives the canonical text of a recorded combination, or "" when the user clears it.
    std::function<void(const std::string&)> onCombo;
    // Receives a message when a key press cannot be used.
    std::function<void(const std::string&)> onError;

    // Shows a shortcut text, or the grey placeholder when it is empty.
    void setShortcut(const std::string& text);

    // The shortcut key code of a key event, by physical position: on X11 the X keycode through
    // the keyboard map, elsewhere the unshifted Qt key off the keypad; tests may replace it.
    using KeyCodeOf = std::function<std::optional<std::uint32_t>(const QKeyEvent&)>;
    static void setKeyCodeSource(KeyCodeOf source);
    static std::optional<std::uint32_t> keyCodeOf(const QKeyEvent& event);

    // The modifier mask of a key event, in the notation's bits.
    static std::uint32_t maskOf(Qt::KeyboardModifiers modifiers);

    void record(const QKeyEvent& event);

    static const char* const needsModifier;
    static const char* const unsupportedKey;
    static const char* const placeholder;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// The shortcut key code of a Qt key as it is without Shift, for platforms that give no X
// keycode. None for keys outside the shortcut table (Qt::Key_Enter is the keypad's).
std::optional<std::uint32_t> keyCodeForQtKey(int qtKey);

}  // namespace sv
