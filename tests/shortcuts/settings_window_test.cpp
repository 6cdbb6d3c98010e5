/*
 * Exercises the shortcut settings from the inside out: a SettingsView alone, a RecorderField
 * alone, then the window as a started AppController opens it. The window tests drive the
 * controller, change the draft through view(), and judge the result by the fake hot-key service's
 * active map, the settings file read back through onDisk(), and widget geometry. Opening the
 * window releases the registered shortcuts and closing it registers them again, so many tests
 * close it and run the event loop before the next step. Tests that change the application font put
 * it back at their end, because that font is shared by the whole process.
 */
#include "shortcuts/settings_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSystemTrayIcon>

#include "app/app_controller.h"
#include "shortcuts/desktop_bindings_section.h"
#include "shortcuts/recorder_field.h"
#include "shortcuts/settings_view.h"
#include "support/controller_fixture.h"

namespace sv {
namespace {

// Every action of the table has a default key.
const std::size_t keyed = Settings::defaultHotkeys().size();

// Three rows are enough for the view alone. "laser" is left out on purpose, so the map below can
// hold an entry that no row shows.
std::vector<Action> someActions() {
    return {{"pen", "Pen", {}}, {"undo", "Undo", {}}, {"redo", "Redo", {}}};
}

TEST(SettingsViewSet, ConflictsAreRefusedByTextIgnoringCase) {
    Settings::HotkeyMap map{{"pen", "Ctrl+Shift+1"},
                            {"undo", "Ctrl+Shift+Z"},
                            {"redo", "Ctrl+Shift+Y"},
                            {"laser", "Ctrl+L"}};
    SettingsView view(someActions(), map);

    // The lower-case text must still collide with the entry of "undo". The message spells the
    // combination as "Ctrl+Shift+Z", not as typed, and the refused text leaves the draft of "redo"
    // as it was.
    view.set("redo", "ctrl+shift+z");
    EXPECT_EQ(view.message(),
              "Ctrl+Shift+Z is already used by \"Undo\". Change or clear that one first.");
    EXPECT_EQ(view.draft().at("redo"), "Ctrl+Shift+Y");

    view.set("pen", "Ctrl+L");  // an identifier no row shows is named by itself
    EXPECT_EQ(view.message(),
              "Ctrl+L is already used by \"laser\". Change or clear that one first.");

    // The refusal above left a message standing, so the empty message checked next also shows that
    // an accepted set() removes the old one.
    view.set("undo", "Ctrl+Shift+Z");  // its own entry is no conflict
    EXPECT_EQ(view.message(), "");
    view.set("pen", "Ctrl+Shift+K");
    EXPECT_EQ(view.draft().at("pen"), "Ctrl+Shift+K");
    EXPECT_EQ(view.recorder("pen")->text(), "Ctrl+Shift+K");

    // Brings up a conflict again, so there is a message for the two ways of clearing to differ on:
    // the row's button leaves it, set() with an empty text removes it.
    view.set("redo", "Ctrl+Shift+Z");
    view.clearButton("undo")->click();  // the x button keeps the message
    EXPECT_EQ(view.draft().at("undo"), "");
    EXPECT_FALSE(view.message().empty());
    EXPECT_EQ(view.recorder("undo")->text(), "");
    EXPECT_EQ(view.recorder("undo")->placeholderText(), "click, then press keys");
    view.set("redo", "");  // an empty text clears the row and the message
    EXPECT_EQ(view.message(), "");

    view.resetToDefaults();
    EXPECT_EQ(view.draft(), Settings::defaultHotkeys());  // the extra identifier is gone too
}

// Key presses as the window system delivers them to a focused recorder.
class Recorder : public testing::Test {
protected:
    // The callbacks write into the fixture's vectors, so a test sees how often each one ran as
    // well as with what text.
    Recorder() {
        field.onCombo = [this](const std::string& t) { combos.push_back(t); };
        field.onError = [this](const std::string& t) { errors.push_back(t); };
    }
    // sendEvent() delivers the event before it returns, so the results can be read at once, the
    // event may live on the stack, and the field needs neither focus nor a visible window.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(&field, &e);
    }
    RecorderField field;
    std::vector<std::string> combos, errors;
};

// The modifiers come out in one fixed order, Ctrl, Alt, Shift, Cmd. A bare Backspace or Delete
// yields the empty combination, which clears a row, while Ctrl+Backspace is a key like others.
// Bare Escape, Return and Tab count as keys that lack a modifier.
TEST_F(Recorder, KeyTable) {
    const auto ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier,
               meta = Qt::MetaModifier;
    // One of combo and error is set in each entry. An empty combo is an expected result and
    // differs from nullptr.
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        const char* combo;  // nullptr: an error is expected instead
        const char* error;
    } cases[] = {
        {Qt::Key_K, ctrl | shift, "Ctrl+Shift+K", nullptr},
        {Qt::Key_Q, meta, "Cmd+Q", nullptr},
        {Qt::Key_F9, ctrl | alt, "Ctrl+Alt+F9", nullptr},
        {Qt::Key_Space, ctrl | alt | shift | meta, "Ctrl+Alt+Shift+Cmd+Space", nullptr},
        {Qt::Key_Backspace, Qt::NoModifier, "", nullptr},
        {Qt::Key_Delete, Qt::NoModifier, "", nullptr},
        {Qt::Key_Backspace, ctrl, "Ctrl+Backspace", nullptr},
        {Qt::Key_Escape, ctrl, "Ctrl+Escape", nullptr},
        {Qt::Key_Return, ctrl, "Ctrl+Enter", nullptr},
        {Qt::Key_K, Qt::NoModifier, nullptr, RecorderField::needsModifier},
        {Qt::Key_Escape, Qt::NoModifier, nullptr, RecorderField::needsModifier},
        {Qt::Key_Return, Qt::NoModifier, nullptr, RecorderField::needsModifier},
        {Qt::Key_Tab, Qt::NoModifier, nullptr, RecorderField::needsModifier},
        {Qt::Key_F13, ctrl, nullptr, RecorderField::unsupportedKey},
        {Qt::Key_Plus, ctrl, nullptr, RecorderField::unsupportedKey},
        // Keypad keys are other positions than the main keys with the same symbol.
        {Qt::Key_1, ctrl | Qt::KeypadModifier, nullptr, RecorderField::unsupportedKey},
        {Qt::Key_Enter, ctrl | Qt::KeypadModifier, nullptr, RecorderField::unsupportedKey},
        {Qt::Key_Minus, ctrl | Qt::KeypadModifier, nullptr, RecorderField::unsupportedKey},
        {Qt::Key_Up, ctrl | Qt::KeypadModifier, nullptr, RecorderField::unsupportedKey},
    };
    // One field serves the whole table, so what the previous entry recorded has to go first.
    for (const Case& c : cases) {
        combos.clear();
        errors.clear();
        press(c.key, c.mods);
        // Tests the pointer, not the text: the entries for bare Backspace and Delete hold "" and
        // belong in this branch.
        if (c.combo) {
            // Comparing the whole vector also fails when the callback runs twice for one press.
            EXPECT_EQ(combos, std::vector<std::string>{c.combo}) << c.combo;
            EXPECT_TRUE(errors.empty());
        } else {
            EXPECT_TRUE(combos.empty()) << c.error;
            EXPECT_EQ(errors, std::vector<std::string>{c.error});
        }
    }
    combos.clear();
    press(Qt::Key_Control, ctrl);  // a modifier alone records nothing yet
    EXPECT_TRUE(combos.empty());
}

// The mask is a sum of single bits: Ctrl with Shift gives 4608, Alt with Meta gives 2304. The
// keypad and group-switch modifiers add no bit, so alone they give 0.
TEST(RecorderMask, ModifierBits) {
    EXPECT_EQ(RecorderField::maskOf(Qt::ControlModifier | Qt::ShiftModifier), 4096u + 512u);
    EXPECT_EQ(RecorderField::maskOf(Qt::AltModifier | Qt::MetaModifier), 2048u + 256u);
    EXPECT_EQ(RecorderField::maskOf(Qt::KeypadModifier | Qt::GroupSwitchModifier), 0u);
}

class SettingsWindowFlow : public test::ControllerFixture {
protected:
    // The base fixture constructs the controller without starting it. These tests need it started,
    // since the shortcuts must be registered before the window opens.
    void SetUp() override { make(/*start=*/true); }
    // Call this only while the window is open: settingsWindow() is null otherwise and would be
    // dereferenced. The view is looked up on each call because every opening may bring a new one.
    SettingsView* view() const { return controller->settingsWindow()->view(); }
};

TEST_F(SettingsWindowFlow, OpeningUnregistersClosingRegistersAgain) {
    EXPECT_EQ(hotkeys->active.size(), keyed);
    controller->openSettings();
    ASSERT_TRUE(controller->settingsWindow());
    EXPECT_TRUE(hotkeys->active.empty());
    EXPECT_EQ(controller->settingsWindow()->windowTitle(), "Sketchveil shortcuts");
    EXPECT_GE(controller->settingsWindow()->width(), 440);
    EXPECT_GE(controller->settingsWindow()->height(), 640);

    SettingsWindow* first = controller->settingsWindow();
    controller->openSettings();  // while open: the same window
    EXPECT_EQ(controller->settingsWindow(), first);

    controller->settingsWindow()->close();  // the window's own close button
    // The controller drops the window and registers the shortcuts again by the time the pending
    // events have run, so both checks come after this line.
    QApplication::processEvents();
    EXPECT_EQ(controller->settingsWindow(), nullptr);
    EXPECT_EQ(hotkeys->active.size(), keyed);
}

// At twice the font resolution a 1080-pixel screen is 540 points tall, and an 800 by 600 one
// 300: the window must fit, with the rows scrolling and every button on the screen.
TEST_F(SettingsWindowFlow, FitsTheScreenWithItsButtonsReachable) {
    controller->openSettings();
    SettingsWindow* window = controller->settingsWindow();
    ASSERT_TRUE(window);
    // The size before any fitting is the upper bound for the cases below. One window passes
    // through all of them, so the roomy last case also checks that it does not grow past this size
    // after having been shrunk.
    const int usualWidth = window->width(), usualHeight = window->height();
    const struct {
        const char* what;
        QRect available;
    } cases[] = {
        {"1920x1080 at 2x", QRect(0, 0, 960, 540)},
        {"800x600 at 2x", QRect(0, 0, 400, 300)},
        {"second screen, short", QRect(1920, 100, 1280, 400)},
        {"plenty of room", QRect(0, 0, 1920, 1080)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->fitTo(c.available);
        QApplication::processEvents();
        // geometry() leaves out the window frame, so the top edge is moved up by the height
        // allowed for it. On the second screen, which starts at y 100, the content must therefore
        // start no higher than 100 plus that allowance.
        const QRect outer =
            window->geometry().adjusted(0, -SettingsWindow::frameAllowance.height(), 0, 0);
        EXPECT_TRUE(c.available.contains(outer)) << outer.y() << " " << outer.height();
        EXPECT_LE(window->height(), usualHeight);
        EXPECT_LE(window->width(), usualWidth);
        for (QPushButton* b :
             {view()->resetButton(), view()->cancelButton(), view()->saveButton()}) {
            // The buttons sit inside nested widgets, so their corner is translated to window
            // coordinates before it is compared with the window's own rectangle.
            const QRect r(b->mapTo(window, QPoint(0, 0)), b->size());
            EXPECT_TRUE(window->rect().contains(r)) << b->text().toStdString();
        }
    }
}

// The rows of a real window against its scroll area: each row whole in the viewport or brought
// there by scrolling, the scroll bar shown exactly when something lies beyond the viewport, and
// the message line and the buttons beside the viewport, never over it.
class SettingsWindowRows : public SettingsWindowFlow {
protected:
    static constexpr QRect largeScreen{0, 0, 1920, 1080};
    static constexpr QRect smallScreen{0, 0, 400, 300};  // 800x600 at twice the resolution

    // Opens the window, fits it and waits until the layout rests. It also stores the area in
    // `opened`, which expectEveryRowReachable() needs for its height check, so tests of this class
    // open the window through here.
    SettingsWindow* open(const QRect& available) {
        opened = available;
        controller->openSettings();
        SettingsWindow* window = controller->settingsWindow();
        window->fitTo(available);
        window->show();
        settle();
        return window;
    }
    // The search goes down through nested children and returns the first scroll area found, or
    // null if there is none.
    QScrollArea* area() const { return view()->findChild<QScrollArea*>(); }
    // The window follows its content, and the scroll bars their range, each on a later turn
    // of the event loop: turns until a turn changes none of them.
    void settle() {
        // Takes in everything that can still move: the window's geometry, the viewport's size and
        // whether either scroll bar shows. A scroll bar that appears shrinks the viewport, which
        // can in turn change the other one.
        const auto state = [this] {
            const QScrollArea* scroll = area();
            return std::tuple(controller->settingsWindow()->geometry(), scroll->viewport()->size(),
                              scroll->verticalScrollBar()->isVisible(),
                              scroll->horizontalScrollBar()->isVisible());
        };
        // The limit turns a layout that flips back and forth into a test failure instead of an
        // endless loop.
        for (int turn = 0; turn < 20; ++turn) {
            const auto before = state();
            QApplication::processEvents();
            if (state() == before) return;
        }
        ADD_FAILURE() << "the window keeps changing";
    }
    // Gives a widget's rectangle in window coordinates, so widgets with different parents can be
    // tested for overlap.
    QRect inWindow(const QWidget* w) const {
        return {w->mapTo(controller->settingsWindow(), QPoint(0, 0)), w->size()};
    }

    // Returns whether any row needs scrolling to be seen, up or down: only where the window
    // already takes the screen's whole height.
    bool expectEveryRowReachable() {
        // Needs a window opened by open() and settled after the last change; otherwise the sizes
        // and scroll ranges read here may be stale. Its checks do not abort, so the result is
        // returned even after a failure.
        SettingsWindow* window = controller->settingsWindow();
        const QScrollArea* scroll = area();
        const QScrollBar* down = scroll->verticalScrollBar();
        const QScrollBar* across = scroll->horizontalScrollBar();
        const QWidget* viewport = scroll->viewport();
        const QRect port = inWindow(viewport);
        EXPECT_TRUE(window->rect().contains(port)) << port.bottom() << " " << window->height();
        // A maximum of 0 means that the content fits in that direction, so the bar must be hidden
        // then and shown otherwise.
        for (const QScrollBar* bar : {down, across})
            EXPECT_EQ(bar->isVisibleTo(window), bar->maximum() > 0) << "range " << bar->maximum();
        std::vector<QWidget*> beside{view()->resetButton(), view()->cancelButton(),
                                     view()->saveButton()};
        // The message line is found by its text, as the label currently showing the view's
        // message.
        for (QLabel* l : view()->findChildren<QLabel*>()) {
            if (!view()->message().empty() &&
                l->text() == QString::fromStdString(view()->message()))
                beside.push_back(l);
        }
        // Three buttons, plus the message label while there is a message. The count fails if no
        // label shows the message or if two do, which the loop below would not notice.
        EXPECT_EQ(beside.size(), view()->message().empty() ? 3u : 4u);
        for (const QWidget* w : beside) {
            EXPECT_TRUE(window->rect().contains(inWindow(w))) << w->metaObject()->className();
            EXPECT_FALSE(port.intersects(inWindow(w))) << w->metaObject()->className();
        }
        // The stretch of the rows that scrolling can bring into the viewport.
        const QRect reach(0, 0, across->maximum() + viewport->width(),
                          down->maximum() + viewport->height());
        bool scrolls = false;
        // Rows are measured in the coordinates of the scrolled content, where `reach` starts at 0,
        // 0. With a viewport 200 high and a scroll maximum of 350, for example, parts must lie
        // within the first 550 pixels.
        for (const Action& a : controller->actions()) {
            std::vector<QWidget*> parts{view()->recorder(a.id)};
            // A hidden note takes no part in the check; isVisibleTo() asks whether it would show
            // along with the window, even if it is scrolled out of sight.
            for (QLabel* note : {view()->desktopTrigger(a.id), view()->unavailableNote(a.id)}) {
                if (note->isVisibleTo(window)) parts.push_back(note);
            }
            for (const QWidget* part : parts) {
                const QRect r(part->mapTo(scroll->widget(), QPoint(0, 0)), part->size());
                EXPECT_TRUE(reach.contains(r))
                    << a.id << " at " << r.y() << " of " << reach.height();
                // A part taller than the viewport could not be seen whole at any scroll position.
                EXPECT_LE(r.height(), viewport->height()) << a.id;
                // QRect's bottom() is the last row of pixels inside it, top + height - 1. In a
                // viewport 200 high, a part that ends at 199 is still whole and one that ends at
                // 200 needs scrolling.
                if (r.bottom() >= viewport->height()) scrolls = true;
            }
            EXPECT_LE(view()->recorder(a.id)->width(), viewport->width()) << a.id;
        }
        // Scrolling is accepted only when the window has used up the height it was given: on the
        // small screen, 300 less the frame allowance.
        if (scrolls) {
            EXPECT_EQ(window->height(), opened.height() - SettingsWindow::frameAllowance.height());
        }
        return scrolls;
    }

    QRect opened;  // the available area the window was fitted to
};

TEST_F(SettingsWindowRows, ScrollOnlyWhenTheyDoNotFit) {
    // Kept to be restored after the loop, and as the base of each factor, so that the enlargements
    // do not multiply from case to case.
    const QFont original = QApplication::font();
    const struct {
        const char* what;
        QRect available;
        double font;
        bool scrolls;
    } cases[] = {
        {"1920x1080", largeScreen, 1.0, false},
        {"1280x720", QRect(1920, 0, 1280, 720), 1.0, false},
        {"1920x1080 at 2x", QRect(0, 0, 960, 540), 1.0, true},
        {"800x600 at 2x", smallScreen, 1.0, true},
        {"1920x1080, larger font", largeScreen, 2.0, false},
        {"1280x720, larger font", QRect(1920, 0, 1280, 720), 2.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFont font = original;
        font.setPointSizeF(original.pointSizeF() * c.font);
        // Set before the window opens, so its content is laid out with this font from the start.
        QApplication::setFont(font);
        open(c.available);
        EXPECT_EQ(expectEveryRowReachable(), c.scrolls);
        // While the window is open, openSettings() returns to the same one. It has to be closed
        // and gone before the next case can start from a fresh window.
        controller->settingsWindow()->close();
        QApplication::processEvents();
    }
    QApplication::setFont(original);
}

TEST_F(SettingsWindowRows, AMessageTakesRoomOfItsOwn) {
    for (const QRect& screen : {largeScreen, smallScreen}) {
        SCOPED_TRACE(screen.height());
        // Doubles as the expected scroll result: the large screen has room for the window to grow
        // by the message, the small one already scrolls without it.
        const bool small = screen == smallScreen;
        open(screen);
        // A conflict, the last row still whole.
        view()->set("collapse", "Ctrl+Shift+1");
        // The message line changes the layout over several event-loop turns; measuring earlier
        // would compare old positions.
        settle();
        // Fatal, because without a message the check below would pass while looking at the three
        // buttons alone.
        ASSERT_FALSE(view()->message().empty());
        EXPECT_EQ(expectEveryRowReachable(), small);
        // A key without a modifier, pressed into a recorder.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier);
        // The recorder's error reaches the same message line and replaces the conflict text.
        QApplication::sendEvent(view()->recorder("collapse"), &press);
        settle();
        ASSERT_EQ(view()->message(), RecorderField::needsModifier);
        EXPECT_EQ(expectEveryRowReachable(), small);
        // The message goes again.
        view()->set("collapse", "Ctrl+Shift+J");
        settle();
        ASSERT_TRUE(view()->message().empty());
        EXPECT_EQ(expectEveryRowReachable(), small);
        controller->settingsWindow()->close();
        QApplication::processEvents();
    }
}

// The notes a session adds take room of their own; on a large screen the window makes it.
TEST_F(SettingsWindowRows, NotesAndSectionsLeaveEveryRowReachable) {
    enum class Extra { desktopOwnsKeys, keysThatDoNotWork, desktopBindings };
    const struct {
        const char* what;
        Extra extra;
    } cases[] = {
        {"the desktop owns the keys", Extra::desktopOwnsKeys},
        {"shortcuts that do not work", Extra::keysThatDoNotWork},
        {"the desktop's own bindings", Extra::desktopBindings},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the controller from SetUp() or the previous case, together with its fake
        // service, so refused keys and desktop triggers do not carry over. It also renews the
        // `hotkeys` pointer, so the service is set up after this call.
        make(/*start=*/true);
        if (c.extra == Extra::desktopOwnsKeys) {
            hotkeys->desktop = std::map<std::string, std::string>{{"pen", "Meta+P"}};
            hotkeys->configurable = true;
        } else if (c.extra == Extra::keysThatDoNotWork) {
            hotkeys->refuse = {*Hotkey::parse("Ctrl+Shift+Z"), *Hotkey::parse("Ctrl+Shift+C")};
            // The service looks at `refuse` only when a shortcut is registered. Setting the
            // unchanged map again causes that registration, and with it the notes.
            controller->setHotkeys(controller->settings().hotkeys);
        }
        for (const QRect& screen : {largeScreen, smallScreen}) {
            SCOPED_TRACE(screen.height());
            open(screen);
            if (c.extra == Extra::desktopBindings) {
                // The section belongs to the view of the current opening, so it is added again for
                // each screen. The function passed to it supplies a fixed binding, which keeps the
                // test independent of the desktop it runs on.
                view()->addSection(new DesktopBindingsSection(
                    DesktopBindingsSection::Desktop::configFile,
                    [] {
                        return std::vector<desktop::Binding>{{"pen", "Pen", "Ctrl+Shift+1"}};
                    },
                    "sketchveil"));
                settle();
            }
            const bool scrolls = expectEveryRowReachable();
            // On the large screen either result is accepted here, since expectEveryRowReachable()
            // itself demands the full height before rows may scroll.
            if (screen == smallScreen) {
                EXPECT_TRUE(scrolls);
            }
            controller->settingsWindow()->close();
            QApplication::processEvents();
        }
    }
}

// The window must not present a key that does nothing as if it worked.
TEST_F(SettingsWindowFlow, RowsSayWhichShortcutsDoNotWorkUntilTheyAreChanged) {
    auto map = Settings::defaultHotkeys();
    // Modifiers with no key after them, which cannot be registered.
    map["pen"] = "Ctrl+Shift+";
    map["eraser"] = "Ctrl+Shift+0";  // the cursor's
    hotkeys->refuse.push_back(*Hotkey::parse("Ctrl+Shift+Z"));
    // Unlike set() in the view, this takes a map with a broken and a duplicate entry as it stands,
    // so the trouble first shows at registration.
    controller->setHotkeys(map);
    controller->openSettings();
    ASSERT_TRUE(controller->settingsWindow());
    QApplication::processEvents();

    // Of the two rows that share Ctrl+Shift+0, "cursor" keeps the key and "eraser" gets the note.
    // Rows without trouble have a note widget too, merely hidden.
    const struct {
        const char* id;
        const char* says;  // null: no note
    } cases[] = {
        {"pen", "does not name one key"},
        {"eraser", "already the shortcut of Cursor"},
        {"undo", "held by another program"},
        {"cursor", nullptr},
        {"redo", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        QLabel* note = view()->unavailableNote(c.id);
        ASSERT_TRUE(note);
        EXPECT_EQ(note->isVisibleTo(view()), c.says != nullptr);
        if (c.says) {
            EXPECT_TRUE(note->text().contains(c.says)) << note->text().toStdString();
        }
    }
    // A new key or a cleared row is no longer the one that failed.
    view()->set("eraser", "Ctrl+Alt+E");
    view()->clearRow("pen");
    // The notes go as soon as the draft changes, before anything is saved, while the untouched row
    // of "undo" keeps its own.
    EXPECT_FALSE(view()->unavailableNote("eraser")->isVisibleTo(view()));
    EXPECT_FALSE(view()->unavailableNote("pen")->isVisibleTo(view()));
    EXPECT_TRUE(view()->unavailableNote("undo")->isVisibleTo(view()));
}

TEST_F(SettingsWindowFlow, SaveWritesTheDraftAndTheNewShortcutsWork) {
    controller->openSettings();
    view()->set("pen", "Ctrl+Shift+K");
    view()->clearButton("undo")->click();
    EXPECT_EQ(onDisk().hotkeys.at("pen"), "Ctrl+Shift+1");  // nothing saved before Save
    view()->saveButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(controller->settingsWindow(), nullptr);
    EXPECT_EQ(onDisk().hotkeys.at("pen"), "Ctrl+Shift+K");
    EXPECT_EQ(onDisk().hotkeys.at("undo"), "");
    // "pen" swaps one registration for another and "undo" loses its own, so the count is one below
    // the full table of 18.
    EXPECT_EQ(hotkeys->active.size(), 17u);  // undo has no shortcut now

    // Leaves the pen first; otherwise the check after the press could pass without the shortcut
    // having done anything.
    controller->selectTool(Tool::box);
    ASSERT_TRUE(hotkeys->press(*Hotkey::parse("Ctrl+Shift+K")));
    QApplication::processEvents();
    EXPECT_EQ(controller->tool(), Tool::pen);

    // A cleared shortcut stays cleared across a restart.
    make(/*start=*/true);
    // make() builds the new controller on the same settings directory, so this value was loaded
    // from the file and not refilled from the defaults.
    EXPECT_EQ(controller->settings().hotkeys.at("undo"), "");
}

TEST_F(SettingsWindowFlow, ResetThenCancelChangesNothingResetThenSaveWritesTheDefaults) {
    auto map = controller->settings().hotkeys;
    map["pen"] = "Alt+P";
    map["laser"] = "Ctrl+L";
    // Stores the changed map at once, which gives the reset something to differ from, both in a
    // changed key and in an extra entry.
    controller->setHotkeys(map);
    controller->openSettings();
    view()->resetButton()->click();
    view()->cancelButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(onDisk().hotkeys.at("pen"), "Alt+P");

    controller->openSettings();
    view()->resetButton()->click();
    view()->saveButton()->click();
    QApplication::processEvents();
    // The whole map is compared, so a leftover "laser" entry would fail as well as a wrong key.
    EXPECT_EQ(onDisk().hotkeys, Settings::defaultHotkeys());
}

TEST_F(SettingsWindowFlow, EscapeInAFocusedRecorderIsAKeyNotCancel) {
    controller->openSettings();
    SettingsWindow* window = controller->settingsWindow();
    RecorderField* field = view()->recorder("redo");
    field->setFocus();
    // Qt offers a key to the focused widget as a ShortcutOverride before it tries shortcuts;
    // accepting it turns the key into an ordinary press. sendEvent() bypasses that sequence, so
    // the test sends both events itself, in this order.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(field, &override);
    EXPECT_TRUE(override.isAccepted());  // the Cancel shortcut never sees it
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(field, &escape);
    EXPECT_EQ(controller->settingsWindow(), window);
    EXPECT_EQ(view()->message(), RecorderField::needsModifier);
    window->close();
}

TEST_F(SettingsWindowFlow, ReturnSavesAndEscapeCancelsWhileNoRecorderHasTheFocus) {
    // Goes straight to the target. Qt passes a key press that a widget ignores on to its parent,
    // so a Return the recorder did not take could still reach the window and save.
    const auto key = [](QWidget* target, int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    };
    controller->openSettings();
    view()->set("pen", "Ctrl+Shift+K");
    // In a recorder Return is a key to record: the window stays, nothing is saved.
    view()->recorder("undo")->setFocus();
    key(view()->recorder("undo"), Qt::Key_Return);
    ASSERT_TRUE(controller->settingsWindow());
    EXPECT_EQ(view()->message(), RecorderField::needsModifier);
    EXPECT_EQ(onDisk().hotkeys.at("pen"), "Ctrl+Shift+1");

    key(controller->settingsWindow(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(controller->settingsWindow());
    EXPECT_EQ(onDisk().hotkeys.at("pen"), "Ctrl+Shift+1");

    // The main Return key and the keypad's Enter are different key codes in Qt, so both are tried.
    for (const int enter : {Qt::Key_Return, Qt::Key_Enter}) {
        controller->openSettings();
        view()->set("pen", "Ctrl+Shift+K");
        key(controller->settingsWindow(), enter);
        QApplication::processEvents();
        EXPECT_FALSE(controller->settingsWindow());
        EXPECT_EQ(onDisk().hotkeys.at("pen"), "Ctrl+Shift+K");
        // Puts the old key back on disk; without this the second round would find the first
        // round's result and prove nothing.
        controller->setHotkeys(Settings::defaultHotkeys());
    }
}

TEST_F(SettingsWindowFlow, WhereTheDesktopOwnsTheKeysEachRowShowsItsKeyAndItsDialogOpens) {
    // An X11 session: nothing about the desktop.
    controller->openSettings();
    // isHidden() tells whether the widget itself was hidden, so it gives an answer even if the
    // window has not appeared on a screen.
    EXPECT_TRUE(view()->desktopNote()->isHidden());
    // Our own grabs: which keys are taken when.
    EXPECT_FALSE(view()->liveNote()->isHidden());
    EXPECT_TRUE(view()->desktopTrigger("pen")->isHidden());
    controller->settingsWindow()->close();
    QApplication::processEvents();

    // Covers three cases: "pen" has a key, "undo" is known with an empty one, and "redo" is
    // missing from the map. The last two must read the same.
    hotkeys->desktop = std::map<std::string, std::string>{{"pen", "Meta+P"}, {"undo", ""}};
    controller->openSettings();
    EXPECT_FALSE(view()->desktopNote()->isHidden());
    EXPECT_TRUE(view()->liveNote()->isHidden());  // the desktop's keys work all the time
    EXPECT_EQ(view()->desktopTrigger("pen")->text(), "The desktop uses: Meta+P");
    EXPECT_EQ(view()->desktopTrigger("undo")->text(), "The desktop uses: no key");
    EXPECT_EQ(view()->desktopTrigger("redo")->text(), "The desktop uses: no key");
    EXPECT_TRUE(view()->configureButton()->isHidden());  // the desktop has no dialog
    controller->settingsWindow()->close();
    QApplication::processEvents();

    hotkeys->configurable = true;
    controller->openSettings();
    ASSERT_FALSE(view()->configureButton()->isHidden());
    view()->configureButton()->click();
    EXPECT_EQ(hotkeys->configured, 1);
    // The user changed a key in the desktop's dialog; the window follows.
    hotkeys->setDesktopTriggers({{"pen", "Ctrl+Alt+P"}});
    // The fake signals the change, and the open window takes over the new trigger without being
    // opened again.
    QApplication::processEvents();
    EXPECT_EQ(view()->desktopTrigger("pen")->text(), "The desktop uses: Ctrl+Alt+P");
    controller->settingsWindow()->close();
}

TEST_F(SettingsWindowFlow, EveryLabelFitsOnOneLineAtTheDefaultFontAndLarger) {
    const QFont original = QApplication::font();
    for (const double factor : {1.0, 1.25}) {
        SCOPED_TRACE(factor);
        QFont font = original;
        font.setPointSizeF(original.pointSizeF() * factor);
        QApplication::setFont(font);
        controller->openSettings();
        SettingsWindow* window = controller->settingsWindow();
        // Labels get their real widths once the shown window has been laid out, so the measurement
        // below waits for this and the event loop.
        window->show();
        QApplication::processEvents();
        for (const Action& a : controller->actions()) {
            const QLabel* label = view()->label(a.id);
            ASSERT_TRUE(label) << a.id;
            EXPECT_FALSE(label->wordWrap()) << a.label;
            // The text's width in the label's own font must fit into the label. With word wrap
            // off, a narrower label would cut the text.
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                << a.label << " is cut at " << label->width() << " pixels";
        }
        window->close();
        QApplication::processEvents();
    }
    QApplication::setFont(original);
}

TEST_F(SettingsWindowFlow, TrayTooltipListsUnavailableShortcutsInTableOrder) {
    QSystemTrayIcon* tray = controller->statusItem();
    ASSERT_TRUE(tray);
    EXPECT_EQ(tray->toolTip(), "Sketchveil");

    hotkeys->refuse = {*Hotkey::parse("Ctrl+Shift+C")};
    controller->setHotkeys(controller->settings().hotkeys);  // registers again
    EXPECT_EQ(tray->toolTip(), "Sketchveil: shortcut unavailable: Clear all");

    auto map = controller->settings().hotkeys;
    // Does not name a key, so "undo" fails for another reason than "clear", which the service
    // still refuses. The tooltip lists both kinds together, with Undo first by its place in the
    // table.
    map["undo"] = "Ctrl+Nothing";
    controller->setHotkeys(map);
    EXPECT_EQ(tray->toolTip(), "Sketchveil: shortcut unavailable: Undo, Clear all");

    // A keyboard change takes the pen's key away, then gives it back.
    hotkeys->setKeyless({*Hotkey::parse("Ctrl+Shift+1")});
    // Here the registration stays in place but isActive() turns false, so the tooltip must follow
    // the service's signal and not just the result of registering.
    QApplication::processEvents();
    EXPECT_EQ(tray->toolTip(), "Sketchveil: shortcut unavailable: Pen, Undo, Clear all");
    hotkeys->setKeyless({});
    QApplication::processEvents();
    EXPECT_EQ(tray->toolTip(), "Sketchveil: shortcut unavailable: Undo, Clear all");
}

TEST_F(SettingsWindowFlow, TrayMenuEntries) {
    QMenu* menu = controller->statusMenu();
    ASSERT_TRUE(menu);
    QStringList titles;
    for (QAction* a : menu->actions())
        titles << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(titles,
              (QStringList{"Show toolbar and ink", "Hide / show ink", "Draw / cursor", "Clear", "-",
                           QString::fromUtf8("Shortcuts\u2026"), "Quit Sketchveil"}));

    // The positions count the separator: it is number 4, so Shortcuts is 5 and Quit is 6.
    // Reordering the menu changes what the calls below trigger.
    auto trigger = [&](int i) {
        menu->actions()[i]->trigger();
        QApplication::processEvents();
    };
    trigger(1);
    EXPECT_FALSE(controller->inkVisible());
    EXPECT_TRUE(controller->draw());  // hide / show leaves draw mode alone
    controller->setCursorMode();
    trigger(2);  // draw / cursor from cursor mode with hidden ink shows it
    EXPECT_TRUE(controller->draw());
    EXPECT_TRUE(controller->inkVisible());
    // Tucks the toolbar away, so that the first entry has something to bring back, in the model
    // and in the saved settings.
    controller->tuck();
    trigger(0);
    EXPECT_FALSE(controller->model()->collapsed());
    EXPECT_FALSE(onDisk().collapsed);
    trigger(5);
    EXPECT_TRUE(controller->settingsWindow());
    // Closing registers the shortcuts again, so quitting below has some to release.
    controller->settingsWindow()->close();
    QApplication::processEvents();

    // Drops the entries made so far, so the front of the log is the first thing that quitting
    // does.
    log.clear();
    trigger(6);
    // Fatal, since front() and back() of an empty vector are undefined. The two checks after it
    // require that shortcuts are released before the process is told to end.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "unregister");
    EXPECT_EQ(log.back(), "terminate");
}

}  // namespace
}  // namespace sv
