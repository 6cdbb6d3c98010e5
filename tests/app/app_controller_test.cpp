#include "app/app_controller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>
#include <set>

#include "canvas/canvas_view.h"
#include "canvas/overlay_window.h"
#include "shortcuts/action_table.h"
#include "shortcuts/recorder_field.h"
#include "shortcuts/settings_view.h"
#include "shortcuts/settings_window.h"
#include "support/controller_fixture.h"
#include "toolbar/toolbar_panel.h"

namespace sv {
namespace {

// Every action of the table has a default key.
const std::size_t keyed = Settings::defaultHotkeys().size();

class Controller : public test::ControllerFixture {
protected:
    // The checked at() makes a test that forgets started() fail with an exception, since the
    // overlay list is empty until then.
    CanvasView* canvas(std::size_t i) const { return controller->overlays().at(i)->canvas(); }
    // A horizontal two-point stroke at height y; the tests count strokes and do not look at their
    // shape.
    Stroke line(double y) const { return Stroke({{0, y}, {10, y}}, {1, 0, 0, 1}, 2, false, false); }
};

// The body issues no command before checking: creating the controller is enough to put the file on
// disk.
TEST_F(Controller, ConstructionWritesAMissingSettingsFile) {
    EXPECT_TRUE(QFileInfo::exists(config.settingsPath()));
    EXPECT_TRUE(controller->overlays().empty());  // nothing is shown before start
}

TEST_F(Controller, OneOverlayPerScreenCoveringItsFullFrame) {
    started();
    const auto screens = QGuiApplication::screens();
    ASSERT_EQ(controller->overlays().size(), static_cast<std::size_t>(screens.size()));
    ASSERT_EQ(screens.size(), 2);
    for (int i = 0; i < screens.size(); ++i) {
        OverlayWindow* o = controller->overlays()[static_cast<std::size_t>(i)];
        EXPECT_EQ(o->geometry(), screens[i]->geometry());
        EXPECT_EQ(o->canvas()->size(), screens[i]->geometry().size());
        EXPECT_TRUE(o->isVisible());
        EXPECT_TRUE(o->displayID().has_value());
    }
    EXPECT_NE(controller->overlays()[0]->displayID(), controller->overlays()[1]->displayID());

    // A second rebuild with the same screens keeps the same overlays and their ink.
    canvas(0)->inject(line(5));
    const auto before = controller->overlays();
    emit screens[0]->geometryChanged(screens[0]->geometry());
    QApplication::processEvents();
    EXPECT_EQ(controller->overlays(), before);
    EXPECT_EQ(canvas(0)->strokes().size(), 1u);
}

TEST_F(Controller, UndoRedoAndClearActOnEveryScreen) {
    started();
    canvas(0)->inject(line(1));
    controller->undo();
    EXPECT_TRUE(canvas(0)->strokes().empty());
    EXPECT_TRUE(canvas(1)->strokes().empty());
    controller->redo();
    EXPECT_EQ(canvas(0)->strokes().size(), 1u);

    // The stroke goes to the other canvas, so each history now has one step of its own. Undo is
    // not limited to the screen drawn on last: it also takes back the older stroke on canvas 0.
    canvas(1)->inject(line(2));
    controller->undo();  // one step back on both screens
    EXPECT_TRUE(canvas(0)->strokes().empty());
    EXPECT_TRUE(canvas(1)->strokes().empty());
    controller->redo();

    controller->clear();
    EXPECT_TRUE(canvas(0)->strokes().empty());
    EXPECT_TRUE(canvas(1)->strokes().empty());
    // Clear counts as one undoable step per canvas, so a single undo brings the strokes back on
    // both screens.
    controller->undo();
    EXPECT_EQ(canvas(0)->strokes().size(), 1u);
    EXPECT_EQ(canvas(1)->strokes().size(), 1u);

    // Clear on empty canvases adds no step.
    controller->clear();
    // Counted after the first clear, which did remove strokes and add a step; the second finds
    // nothing to remove and must leave the count alone.
    const auto steps = canvas(0)->history().undoStack().size();
    controller->clear();
    EXPECT_EQ(canvas(0)->history().undoStack().size(), steps);
}

// The sizes step through 3, 5, 8, 11, 16, 24. A size between them first snaps to the nearest, a
// tie going to the smaller, and then moves. 6.5 lies midway between 5 and 8, snaps to 5, and gives
// 8 going up or 3 going down. 100 snaps to 24 and steps down to 16; 4 snaps to 3 and cannot go
// lower.
TEST_F(Controller, StepSizeSnapsClampsAndSaves) {
    started();
    struct Case {
        double from;
        int steps;
        double to;
    } cases[] = {{24, +1, 24}, {3, -1, 3},  {4, +1, 5},    {4, -1, 3},  {6.5, +1, 8},
                 {6.5, -1, 3}, {8, +1, 11}, {100, -1, 16}, {-5, +1, 5}, {9.5, +1, 11}};
    for (const Case& c : cases) {
        controller->choosePenSize(c.from);
        controller->stepSize(c.steps);
        EXPECT_EQ(controller->size(), c.to) << c.from << " " << c.steps;
        EXPECT_EQ(controller->settings().size, c.to);
        EXPECT_EQ(canvas(1)->penSize(), c.to);
        EXPECT_EQ(controller->model()->size(), c.to);
    }
    // The last case, 9.5 one step up, snaps to 8 and ends on 11, so that is what the file must
    // hold.
    EXPECT_EQ(onDisk().size, 11.0);
}

TEST_F(Controller, ColourChoiceLeavesTheErasersAndShowsInk) {
    started();
    controller->selectTool(Tool::rubout);
    controller->setCursorMode();
    controller->toggleOverlay();
    // Without hidden ink here, the later check that the colour choice shows it would prove
    // nothing.
    ASSERT_FALSE(controller->inkVisible());
    controller->setColor("#0A84FF");
    EXPECT_EQ(controller->tool(), Tool::pen);
    EXPECT_TRUE(controller->draw());
    EXPECT_TRUE(controller->inkVisible());
    EXPECT_EQ(controller->model()->colorHex(), "#0A84FF");
    // The hex pairs 0A, 84 and FF are 10, 132 and 255; divided by 255 they give the channels, with
    // full alpha.
    EXPECT_EQ(canvas(0)->color(), (Rgb{10 / 255.0, 132 / 255.0, 1, 1}));
    EXPECT_EQ(onDisk().color, "#0A84FF");

    // Box draws with the colour, so unlike the eraser above it must survive the choice; a switch
    // to the pen here would lose the user's tool.
    controller->selectTool(Tool::box);
    controller->setColor("#000000");
    EXPECT_EQ(controller->tool(), Tool::box);
}

TEST_F(Controller, DrawModeAndInkVisibilityAreIndependentSwitches) {
    started();
    auto clickThrough = [&] {
        for (OverlayWindow* o : controller->overlays()) {
            // The input flag must be the opposite of draw mode: set in cursor mode so clicks reach
            // the windows below, unset in draw mode so the canvas gets them. It is read from the
            // native window, not from the widget.
            if (o->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput) !=
                !controller->draw())
                return false;
        }
        return true;
    };
    controller->setCursorMode();
    EXPECT_FALSE(controller->draw());
    EXPECT_TRUE(controller->inkVisible());  // the ink stays
    EXPECT_TRUE(clickThrough());

    controller->toggleOverlay();
    EXPECT_FALSE(controller->inkVisible());
    EXPECT_FALSE(controller->overlays()[0]->isVisible());
    controller->toggleDraw();  // back to draw mode shows the ink
    EXPECT_TRUE(controller->draw());
    EXPECT_TRUE(controller->inkVisible());
    EXPECT_TRUE(controller->overlays()[1]->isVisible());
    EXPECT_TRUE(clickThrough());

    controller->toggleOverlay();
    // The two directions differ: entering draw mode reveals hidden ink, because drawing unseen
    // makes no sense, while leaving it touches only the input state.
    controller->toggleDraw();  // into cursor mode: visibility unchanged
    EXPECT_FALSE(controller->inkVisible());
    controller->toggleOverlay();
    EXPECT_TRUE(controller->inkVisible());
    EXPECT_FALSE(controller->draw());

    // Ink is hidden and cursor mode is on at this point, so choosing a tool has both switches to
    // turn.
    controller->toggleOverlay();
    controller->selectTool(Tool::oval);  // any tool shows hidden ink and enters draw mode
    EXPECT_TRUE(controller->inkVisible());
    EXPECT_TRUE(controller->draw());
    EXPECT_EQ(canvas(0)->tool(), Tool::oval);
    EXPECT_EQ(controller->model()->tool(), Tool::oval);
}

TEST_F(Controller, OverlaysCreatedWhileHiddenOrInCursorModeTakeTheState) {
    // Commands before the start leave no overlay behind; the start creates them in that state.
    controller->setCursorMode();
    controller->toggleOverlay();
    ASSERT_TRUE(controller->overlays().empty());
    started();
    ASSERT_EQ(controller->overlays().size(), 2u);
    for (OverlayWindow* o : controller->overlays()) {
        EXPECT_FALSE(o->isVisible());
        EXPECT_TRUE(o->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
        EXPECT_EQ(o->canvas()->tool(), Tool::pen);
    }
}

TEST_F(Controller, HotkeysAreNumberedDenselyInTableOrder) {
    started();
    ASSERT_EQ(hotkeys->active.size(), keyed);
    EXPECT_EQ(hotkeys->actionOf(1), "cursor");
    EXPECT_EQ(hotkeys->actionOf(std::uint32_t(keyed)), actionTable().back().id);
    EXPECT_EQ(controller->statusItem()->toolTip(), "Sketchveil");  // nothing refused

    // Registered again: still one registration per shortcut.
    controller->setHotkeys(controller->settings().hotkeys);
    EXPECT_EQ(hotkeys->active.size(), keyed);
}

// Outside drawing the applications keep their Ctrl+Shift keys: only those that bring drawing
// back stay taken, unless the desktop owns the keys (it cannot take them back and forth).
TEST_F(Controller, OnlyTheKeysThatBringDrawingBackStayTakenOutsideDrawing) {
    const auto taken = [this] {
        std::set<std::string> ids;
        for (const auto& [handle, r] : hotkeys->active)
            ids.insert(r.purpose.id);
        return ids;
    };
    const std::set<std::string> alwaysLive{"pen",   "highlighter", "eraser",       "rubout",
                                           "line",  "box",         "oval",         "arrow",
                                           "laser", "toggleDraw",  "toggleOverlay"};
    started();
    EXPECT_EQ(taken().size(), keyed);
    ASSERT_TRUE(controller->perform("cursor"));
    EXPECT_EQ(taken(), alwaysLive);
    ASSERT_TRUE(controller->perform("box"));  // a tool key brings drawing back
    EXPECT_EQ(taken().size(), keyed);
    ASSERT_TRUE(controller->perform("toggleOverlay"));  // the ink hidden
    EXPECT_EQ(taken(), alwaysLive);
    ASSERT_TRUE(controller->perform("toggleOverlay"));
    EXPECT_EQ(taken().size(), keyed);

    // Opened and closed in cursor mode, the settings window registers only those again.
    ASSERT_TRUE(controller->perform("toggleDraw"));
    controller->openSettings();
    EXPECT_TRUE(hotkeys->active.empty());
    controller->settingsWindow()->close();
    QApplication::processEvents();
    EXPECT_EQ(taken(), alwaysLive);

    hotkeys->setDesktopTriggers({{"undo", "Ctrl+Shift+Z"}});
    controller->setHotkeys(controller->settings().hotkeys);
    EXPECT_EQ(taken().size(), keyed);
}

TEST_F(Controller, FailuresAreListedInTableOrderAndSkipNoNumbers) {
    auto map = Settings::defaultHotkeys();
    map["highlighter"] = "Ctrl+Nope";  // third action: does not parse
    map["undo"] = "";                  // cleared: neither registered nor listed
    controller->setHotkeys(map);
    hotkeys->refuse.push_back(*Hotkey::parse("Ctrl+Shift+C"));  // clear: refused by the system
    started();
    EXPECT_EQ(controller->statusItem()->toolTip(),
              "Sketchveil: shortcut unavailable: Highlighter, Clear all");
    EXPECT_EQ(hotkeys->actionOf(2), "pen");
    EXPECT_EQ(hotkeys->actionOf(3), "eraser");
    EXPECT_EQ(hotkeys->active.size(), 15u);
    for (const auto& [handle, r] : hotkeys->active)
        EXPECT_NE(r.purpose.id, "undo");
}

TEST_F(Controller, PressesRunTheirActionAfterTheCurrentEvent) {
    started();
    ASSERT_TRUE(hotkeys->press(*Hotkey::parse("Ctrl+Shift+6")));
    EXPECT_EQ(controller->tool(), Tool::pen);  // queued, not run inside the dispatch
    QApplication::processEvents();
    EXPECT_EQ(controller->tool(), Tool::box);

    // Numbers not given out run nothing.
    hotkeys->pressNumber(0);
    hotkeys->pressNumber(99);
    QApplication::processEvents();
    EXPECT_EQ(controller->tool(), Tool::box);

    hotkeys->press(*Hotkey::parse("Ctrl+Shift+Up"));
    QApplication::processEvents();
    EXPECT_EQ(controller->size(), 11);
}

TEST_F(Controller, QuitUnregistersBeforeTerminating) {
    started();
    log.clear();
    controller->quit();
    ASSERT_EQ(log.size(), keyed + 1);  // each released, then terminate
    EXPECT_EQ(log.front(), "unregister");
    EXPECT_EQ(log.back(), "terminate");
    EXPECT_TRUE(hotkeys->active.empty());
}

TEST_F(Controller, TipAddsTheShortcut) {
    EXPECT_EQ(controller->model()->tip("Undo", "undo"), "Undo  (Ctrl+Shift+Z)");
    auto map = Settings::defaultHotkeys();
    map["undo"] = "";
    controller->setHotkeys(map);
    EXPECT_EQ(controller->model()->tip("Undo", "undo"), "Undo");
    EXPECT_EQ(controller->model()->tip("Quit Sketchveil", "quit"), "Quit Sketchveil");
}

// Keys are stored by position; every place that shows one names it as the keyboard in use
// labels it, and follows a change of layout.
TEST_F(Controller, ShortcutsAreShownAsTheKeyboardLabelsTheirKeys) {
    bool german = true;
    keyLabel = [&](std::uint32_t code) -> std::optional<std::string> {
        if (!german) return std::nullopt;
        if (code == Hotkey::parse("Ctrl+Z")->keyCode) return "Y";
        if (code == Hotkey::parse("Ctrl+Y")->keyCode) return "Z";
        return std::nullopt;
    };
    make(true);
    EXPECT_EQ(controller->model()->tip("Undo", "undo"), "Undo  (Ctrl+Shift+Y)");
    EXPECT_EQ(controller->model()->tip("Redo", "redo"), "Redo  (Ctrl+Shift+Z)");
    EXPECT_EQ(controller->model()->tip("Pen", "pen"), "Pen  (Ctrl+Shift+1)");

    controller->openSettings();
    SettingsView* view = controller->settingsWindow()->view();
    EXPECT_EQ(view->recorder("undo")->text(), "Ctrl+Shift+Y");
    // The key labelled Z is the Y position, which redo has.
    view->set("undo", "Ctrl+Shift+Y");
    EXPECT_EQ(view->message(),
              "Ctrl+Shift+Z is already used by \"Redo\". Change or clear that one first.");
    // Stored by position all the same.
    EXPECT_EQ(view->draft().at("undo"), "Ctrl+Shift+Z");

    german = false;
    layoutChanged();
    EXPECT_EQ(view->recorder("undo")->text(), "Ctrl+Shift+Z");
    EXPECT_EQ(controller->model()->tip("Undo", "undo"), "Undo  (Ctrl+Shift+Z)");
    EXPECT_EQ(controller->settings().hotkeys.at("undo"), "Ctrl+Shift+Z");
}

// A tip, the tray and standard error must not advertise a key that does nothing or runs
// another action: each kind of broken shortcut is named once and its tip says so.
TEST_F(Controller, TipsAndStandardErrorTellWhichShortcutsDoNotWork) {
    auto map = Settings::defaultHotkeys();
    map["pen"] = "Ctrl+Shift+";           // no key
    map["highlighter"] = "Ctrl+Shift+1";  // the pen's default: runs nothing of its own
    map["eraser"] = "Ctrl+Shift+0";       // the cursor's, which comes first in the table
    controller->setHotkeys(map);
    hotkeys->refuse.push_back(*Hotkey::parse("Ctrl+Shift+Z"));  // held by another program
    testing::internal::CaptureStderr();
    started();
    const std::string err = testing::internal::GetCapturedStderr();

    const struct {
        const char* id;
        const char* label;
        const char* tip;
        const char* says;
    } cases[] = {
        {"pen", "Pen", "Pen  (shortcut unavailable)", "does not name one key"},
        {"highlighter", "Highlighter", "Highlighter  (Ctrl+Shift+1)", nullptr},
        {"eraser", "Eraser", "Eraser  (shortcut unavailable)", "already the shortcut of Cursor"},
        {"undo", "Undo", "Undo  (shortcut unavailable)", "held by another program"},
        {"redo", "Redo", "Redo  (Ctrl+Shift+Y)", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(controller->model()->tip(c.label, c.id), c.tip);
        if (c.says) {
            EXPECT_NE(err.find(c.says), std::string::npos) << err;
        }
    }
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = err.find("sketchveil: shortcut", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 3u) << err;

    // Registering again finds the same problems: nothing new to say.
    testing::internal::CaptureStderr();
    controller->setHotkeys(controller->settings().hotkeys);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Controller, CollapseTogglesAndSaves) {
    started();
    controller->collapse();
    EXPECT_TRUE(controller->model()->collapsed());
    EXPECT_TRUE(onDisk().collapsed);
    controller->collapse();
    EXPECT_FALSE(controller->model()->collapsed());
    controller->collapse();
    // showEverything also expands a collapsed toolbar, and saves that as collapse does.
    controller->showEverything();
    EXPECT_FALSE(controller->model()->collapsed());
    EXPECT_FALSE(onDisk().collapsed);
}

TEST_F(Controller, StartTakesColourSizeAndToolbarStateFromTheSettings) {
    config.write(
        config.settingsPath(),
        R"({"color":"#34C759","size":16,"dockSide":"top","collapsed":true,"palette":["#000000"]})");
    // The fixture's first controller was created before this file was written, so a new one is
    // needed to read it.
    make();
    started();
    EXPECT_EQ(controller->size(), 16);
    EXPECT_EQ(canvas(0)->penSize(), 16);
    EXPECT_EQ(controller->model()->colorHex(), "#34C759");
    EXPECT_EQ(controller->model()->dock(), Dock::left);  // "top" is not a dock side
    EXPECT_TRUE(controller->model()->collapsed());
    EXPECT_EQ(controller->model()->palette(), std::vector<std::string>{"#000000"});
}

// The settings file is documented for editing by hand, also while the program runs.
class EditedSettings : public Controller {
protected:
    // Runs the event loop until `done` holds; false if it never does within a generous bound.
    static bool eventually(const std::function<bool()>& done) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        poll.start(10);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        if (!done()) loop.exec();
        return done();
    }

    // As editors save: in place, or a new file renamed over the old one.
    void edit(const QByteArray& json, bool byRename) const {
        if (!byRename) return config.write(config.settingsPath(), json);
        const QString temporary = QFileInfo(config.settingsPath()).absolutePath() + "/.edit~";
        config.write(temporary, json);
        ASSERT_EQ(std::rename(QFile::encodeName(temporary).constData(),
                              QFile::encodeName(config.settingsPath()).constData()),
                  0);
    }
};

TEST_F(EditedSettings, TheRunningProgramFollowsAndTheNextSaveKeepsTheEdit) {
    for (const bool byRename : {false, true}) {
        SCOPED_TRACE(byRename ? "replaced by a rename" : "written in place");
        QFile::remove(config.settingsPath());
        make(true);
        const std::string colour = byRename ? "#00FF01" : "#00FF00";
        edit(QByteArray(R"({"color":")") + colour.c_str() +
                 R"(","size":16,"palette":["#000001","#000002","#000003"],
                 "dockSide":"Right","hotkeys":{"pen":"Alt+P"}})",
             byRename);
        ASSERT_TRUE(eventually([&] { return controller->settings().color == colour; }))
            << "the edit was not taken in";
        EXPECT_EQ(controller->model()->colorHex(), colour);
        EXPECT_EQ(controller->size(), 16);
        EXPECT_EQ(canvas(0)->penSize(), 16);
        EXPECT_EQ(controller->model()->palette(),
                  (std::vector<std::string>{"#000001", "#000002", "#000003"}));
        EXPECT_EQ(controller->model()->dock(), Dock::right);
        // The shortcuts are registered again, from the file.
        EXPECT_FALSE(hotkeys->press(*Hotkey::parse("Ctrl+Shift+1")));
        controller->setCursorMode();
        ASSERT_TRUE(hotkeys->press(*Hotkey::parse("Alt+P")));
        QApplication::processEvents();
        EXPECT_TRUE(controller->draw());
        EXPECT_EQ(controller->tool(), Tool::pen);

        controller->stepSize(+1);
        const Settings saved = onDisk();
        EXPECT_EQ(saved.size, 24);
        EXPECT_EQ(saved.color, colour);
        EXPECT_EQ(saved.dockSide, "Right");
        EXPECT_EQ(saved.palette.size(), 3u);
        EXPECT_EQ(saved.hotkeys.at("pen"), "Alt+P");
    }
}

// A save that comes before the program has noticed the edit still writes on top of it.
TEST_F(EditedSettings, ASaveRightAfterTheEditKeepsIt) {
    started();
    edit(R"({"color":"#00FF00","collapsed":true})", true);
    controller->stepSize(-1);
    const Settings saved = onDisk();
    EXPECT_EQ(saved.size, 5);
    EXPECT_EQ(saved.color, "#00FF00");
    EXPECT_TRUE(saved.collapsed);
    EXPECT_TRUE(controller->model()->collapsed());
    EXPECT_EQ(controller->settings().color, "#00FF00");
}

// An edit the program cannot use is reported, the running program keeps what it has, and the
// next save keeps the file as settings.json.bad, saying so.
TEST_F(EditedSettings, ABrokenEditIsReportedAndKeptBesideTheNextSave) {
    started();
    controller->setColor("#0A84FF");
    const QByteArray broken = R"({"color":"#00FF00",)";
    edit(broken, false);
    testing::internal::CaptureStderr();
    controller->stepSize(+1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("not valid JSON"), std::string::npos) << err;
    EXPECT_NE(err.find("settings.json.bad"), std::string::npos) << err;
    EXPECT_EQ(config.read(config.settingsPath() + ".bad"), broken);
    EXPECT_EQ(controller->settings().color, "#0A84FF");
    EXPECT_EQ(onDisk().color, "#0A84FF");
    EXPECT_EQ(onDisk().size, 11);

    // A file removed meanwhile (as some editors do before writing the new one) is written again
    // by the next save, with what the program has rather than the defaults.
    ASSERT_TRUE(QFile::remove(config.settingsPath()));
    controller->stepSize(+1);
    EXPECT_EQ(onDisk().color, "#0A84FF");
    EXPECT_EQ(onDisk().size, 16);

    // An edit with an unusable member gives that member's default, as at start, with its line.
    testing::internal::CaptureStderr();
    edit(R"({"color":"red","size":5})", true);
    ASSERT_TRUE(eventually([&] { return controller->size() == 5; }));
    const std::string odd = testing::internal::GetCapturedStderr();
    EXPECT_NE(odd.find("\"color\""), std::string::npos) << odd;
    EXPECT_EQ(controller->settings().color, Settings().color);
}

TEST_F(Controller, ModelAnnouncesEveryAssignment) {
    int notes = 0;
    QObject::connect(controller->model(), &ToolbarModel::willChange, [&] { ++notes; });
    controller->model()->setDraw(true);
    controller->model()->setDraw(true);
    // The second call assigns the value already held and is still announced: listeners must not
    // take a signal as proof of a change.
    EXPECT_EQ(notes, 2);
}

}  // namespace
}  // namespace sv
