/*
 * Drives a toolbar view with simulated mouse input and compares the signals it emits with expected
 * lines of text. The fixture builds the view over a model it owns, adopts the view's measured size
 * and only then connects recorders that append to `heard`. From there, pointer gestures go in
 * through `mouse` and come out as lines, while changes to the model are followed through the
 * view's controls, sizes and tips. Since `heard` keeps growing until it is cleared, a test clears
 * it between steps and compares the whole vector, which catches missing, repeated and stray
 * signals alike.
 */
#include "toolbar/toolbar_root.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "shortcuts/settings.h"
#include "support/mouse.h"
#include "tips/tip_controller.h"
#include "toolbar/toolbar_model.h"

namespace sv {
namespace {

using ToolbarLayout::Section;

// Default stream formatting drops trailing zeros, so 3.0 becomes "3" and the tables can say "size
// 3". It also rounds to six significant digits.
std::string text(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
std::string text(QPointF p) {
    return text(p.x()) + "," + text(p.y());
}
std::string text(Size s) {
    return text(s.width) + "x" + text(s.height);
}

// A view over a model of its own, set up as the program does, with every signal it emits
// written into `heard` as one line.
class Toolbar : public testing::Test {
protected:
    void SetUp() override { make(Settings().palette); }
    // The tip controller is shared by the whole process, so a tip still pending or visible would
    // otherwise carry over into the next test.
    void TearDown() override { TipController::shared().hideNow(); }

    // A new view; the palette is set once, before any view reads it.
    void make(std::vector<std::string> palette) {
        // The old view goes first, so it neither reacts to the model changes below nor writes
        // lines about them.
        root.reset();
        model.setPalette(std::move(palette));
        model.setShortcuts(Settings::defaultHotkeys());
        root = std::make_unique<ToolbarRoot>(&model);
        // Without this the model would hold a different size from the one measured, and later
        // model changes would add "natural" lines to `heard`.
        model.setNatural(root->measuredNatural());  // adopted, as the controller would
        root->resize(root->fittingSize());
        // The previous mouse was bound to the view destroyed above, so it has to be replaced
        // before the next gesture.
        mouse = test::Mouse(root.get());
        // Connected last, so that nothing emitted while the view is being built and sized reaches
        // `heard`.
        listen();
    }

    void listen() {
        ToolbarRoot* r = root.get();
        auto say = [this](std::string line) { heard.push_back(std::move(line)); };
        connect(r, &ToolbarRoot::actionTriggered,
                [say](const std::string& id) { say("action " + id); });
        connect(r, &ToolbarRoot::settingsRequested, [say] { say("settings"); });
        connect(r, &ToolbarRoot::quitRequested, [say] { say("quit"); });
        connect(r, &ToolbarRoot::toolChosen,
                [say](Tool t) { say("tool " + std::string(rawValue(t))); });
        connect(r, &ToolbarRoot::colorChosen,
                [say](const std::string& hex) { say("color " + hex); });
        connect(r, &ToolbarRoot::sizeChosen, [say](double v) { say("size " + text(v)); });
        connect(r, &ToolbarRoot::dockChosen,
                [say](Dock d) { say("dock " + std::string(rawValue(d))); });
        connect(r, &ToolbarRoot::tuckRequested, [say] { say("tuck"); });
        connect(r, &ToolbarRoot::expandRequested, [say] { say("expand"); });
        connect(r, &ToolbarRoot::dragMoved, [say](QPointF press, QPointF pointer) {
            say("drag " + text(press) + " to " + text(pointer));
        });
        connect(r, &ToolbarRoot::dragFinished, [say] { say("drop"); });
        connect(r, &ToolbarRoot::naturalSizeMeasured, [say](Size s) { say("natural " + text(s)); });
    }
    // The view is both sender and context, so the connections end with it and a second make() does
    // not record twice. On one thread the slot runs inside the emit, so the line is there as soon
    // as the emitting call returns.
    static void connect(ToolbarRoot* r, auto signal, auto slot) {
        QObject::connect(r, signal, r, std::move(slot));
    }

    // Turns a section and an index within it into the view's flat control number. The callers pass
    // the result straight on without testing for -1, so they must name a control the current bar
    // has.
    int find(Section section, int index) const {
        for (int i = 0; i < root->controlCount(); ++i) {
            if (root->item(i).section == section && root->item(i).index == index) return i;
        }
        return -1;
    }
    QPointF centre(Section section, int index) const {
        return root->controlRect(find(section, index)).center();
    }
    // Drag signals carry global positions, so expected points in view coordinates go through here
    // first.
    std::string global(QPointF p) const { return text(root->mapToGlobal(p)); }

    // Presses on a control, moves by `offset`, releases there.
    void click(Section section, int index, QPointF offset = {}) {
        // Taken once, so press, move and release share one origin even if the press changes the
        // view.
        const QPointF p = centre(section, index);
        mouse.press(p);
        if (!offset.isNull()) mouse.move(p + offset);
        mouse.release(p + offset);
    }

    ToolbarModel model;
    // Declared after the model, so it is destroyed first and its pointer to the model stays valid
    // until then.
    std::unique_ptr<ToolbarRoot> root;
    test::Mouse mouse{nullptr};
    std::vector<std::string> heard;
};

// Comparing against a one-element vector means a second emission, or an extra "natural" line,
// fails just as a missing one does.
TEST_F(Toolbar, EveryButtonEmitsItsIntentOnce) {
    // Whatever the palette holds is sent as it is spelled.
    make({"#FF3B30", "#0a84ff", "#FFFFFF"});
    const struct Case {
        Section section;
        int index;
        const char* heard;
    } cases[] = {
        {Section::mode, 0, "action cursor"},    {Section::mode, 1, "tuck"},
        {Section::tools, 0, "tool pen"},        {Section::tools, 1, "tool highlighter"},
        {Section::tools, 2, "tool eraser"},     {Section::tools, 3, "tool rubout"},
        {Section::tools, 4, "tool line"},       {Section::tools, 5, "tool box"},
        {Section::tools, 6, "tool oval"},       {Section::tools, 7, "tool arrow"},
        {Section::colors, 0, "color #FF3B30"},  {Section::colors, 1, "color #0a84ff"},
        {Section::colors, 2, "color #FFFFFF"},  {Section::sizes, 0, "size 3"},
        {Section::sizes, 1, "size 5"},          {Section::sizes, 2, "size 8"},
        {Section::sizes, 3, "size 11"},         {Section::sizes, 4, "size 16"},
        {Section::sizes, 5, "size 24"},         {Section::docks, 0, "dock Left"},
        {Section::docks, 1, "dock Right"},      {Section::docks, 2, "dock Top"},
        {Section::docks, 3, "dock Bottom"},     {Section::docks, 4, "dock Float"},
        {Section::commands, 0, "action undo"},  {Section::commands, 1, "action redo"},
        {Section::commands, 2, "action clear"}, {Section::commands, 3, "action toggleOverlay"},
        {Section::commands, 4, "settings"},     {Section::commands, 5, "quit"},
    };
    for (const Case& c : cases) {
        click(c.section, c.index);
        EXPECT_EQ(heard, std::vector<std::string>{c.heard}) << int(c.section) << " " << c.index;
        heard.clear();
    }
    // The view changes nothing itself: the model is as it was.
    EXPECT_EQ(model.dock(), Dock::left);
    // The last tool clicked was the arrow and the last dock Float, and "tuck" was clicked too, so
    // a view that wrote to the model itself would show up here.
    EXPECT_EQ(model.tool(), Tool::pen);
    EXPECT_FALSE(model.collapsed());
}

TEST_F(Toolbar, ClickEmitsOnlyWithinTenPoints) {
    // The limit holds for each axis separately: (9, 9) is about 12.7 points away in a straight
    // line and still clicks, while (12, 0) does not.
    click(Section::tools, 5, {9, 9});  // box: 9 points of movement still clicks
    EXPECT_EQ(heard, std::vector<std::string>{"tool box"});
    heard.clear();
    click(Section::tools, 6, {12, 0});  // oval: a 12-point drag does nothing, and moves nothing
    EXPECT_EQ(root->pressedItem(), -1);
    click(Section::tools, 6, {0, -10});  // exactly 10 is too far
    const QPointF p = centre(Section::tools, 6);
    // A right press and release in place must stay silent. The check below covers this and both
    // drags before it, as `heard` is not cleared in between.
    mouse.press(p, Qt::RightButton);
    mouse.release(p, Qt::RightButton);
    EXPECT_EQ(heard, std::vector<std::string>{});
}

TEST_F(Toolbar, TheGripDragsAndDrops) {
    const QPointF grip = centre(Section::grip, 0);
    mouse.press(grip);
    mouse.move(grip + QPointF(2, 0));  // under the 3-point threshold: still no drag
    mouse.move(grip + QPointF(0, 5));
    mouse.move(grip + QPointF(40, 5));
    mouse.release(grip + QPointF(40, 5));
    // Converted after the gesture, which matches the press point only because the view reports
    // drags and does not move its own window. Both lines start from the press, not from the
    // previous move.
    const std::string from = global(grip);
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "drag " + from + " to " + global(grip + QPointF(0, 5)),
                         "drag " + from + " to " + global(grip + QPointF(40, 5)), "drop"}));

    // A press and release on the grip without moving is neither a drag nor a click.
    heard.clear();
    // No drag has begun, so the release must not report a "drop" either.
    mouse.press(grip);
    mouse.release(grip);
    EXPECT_EQ(heard, std::vector<std::string>{});
}

TEST_F(Toolbar, APillTapExpandsAndADragMovesInstead) {
    model.setCollapsed(true);
    EXPECT_EQ(root->fittingSize(), QSize(82, 82));
    root->resize(root->fittingSize());
    EXPECT_EQ(root->controlAt({41, 41}), std::nullopt);  // no control inside the pill

    const QPointF pill(41, 41);
    mouse.press(pill);
    // Five points begin a drag, and the release then ends it with "drop" and no "expand". The
    // 2-point offset further down still counts as a tap.
    mouse.move(pill + QPointF(5, 0));
    mouse.release(pill + QPointF(5, 0));
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "drag " + global(pill) + " to " + global(pill + QPointF(5, 0)), "drop"}));

    heard.clear();
    mouse.press(pill);
    mouse.release(pill + QPointF(2, 0));
    EXPECT_EQ(heard, std::vector<std::string>{"expand"});

    // Outside the circle, in the pill's square corner, a press is not ours.
    heard.clear();
    // This is 21 points from the centre on both axes, about 29.7 in a straight line, which is
    // outside the circle though inside the 82 by 82 square.
    mouse.press({20, 20});
    mouse.release({20, 20});
    EXPECT_EQ(heard, std::vector<std::string>{});
}

TEST_F(Toolbar, MeasuredSizeIsReportedWhileOutAndDifferent) {
    const Size vertical = root->measuredNatural();
    model.setTool(Tool::box);  // the model already has this size
    EXPECT_EQ(heard, std::vector<std::string>{});

    model.setDock(Dock::top);  // a row now: measured anew
    const Size row = root->measuredNatural();
    EXPECT_NE(row, vertical);
    const std::string line = "natural " + text(row);
    // One dock change may measure more than once, so the number of reports is left open, but there
    // must be at least one and they must all carry the final size.
    EXPECT_FALSE(heard.empty());
    for (const std::string& h : heard)
        EXPECT_EQ(h, line);

    heard.clear();
    model.setCollapsed(true);  // tucked away: nothing to measure
    model.setDock(Dock::left);
    // Ends on a horizontal edge again, so the size due on expanding is that of the row, not of the
    // column passed through on the way. Nobody has adopted the row yet, so it still differs from
    // the model's size.
    model.setDock(Dock::bottom);
    EXPECT_EQ(heard, std::vector<std::string>{});

    // Out again: what was measured meanwhile is reported.
    model.setCollapsed(false);
    EXPECT_EQ(heard, std::vector<std::string>{line});

    // A listener that comes late asks once; with the size adopted there is nothing to say.
    heard.clear();
    root->reportMeasuredSize();
    EXPECT_EQ(heard, std::vector<std::string>{line});
    model.setNatural(row);
    // Cleared after the adoption, so only what the explicit request emits is judged.
    heard.clear();
    root->reportMeasuredSize();
    EXPECT_EQ(heard, std::vector<std::string>{});
}

TEST_F(Toolbar, HoverShowsTheTipAfterTheDelayAndAClickHidesIt) {
    TipController& tips = TipController::shared();
    mouse.move(centre(Section::tools, 0));
    EXPECT_TRUE(tips.pending());
    // The panel may not exist yet, or may exist hidden after an earlier tip; both count as not
    // shown.
    EXPECT_TRUE(!tips.panel() || !tips.panel()->isVisible());
    QElapsedTimer t;
    t.start();
    // The delay only runs out while events are processed. The 5000 ms limit turns a tip that never
    // appears into a failure below instead of an endless loop.
    while ((!tips.panel() || !tips.panel()->isVisible()) && t.elapsed() < 5000)
        QApplication::processEvents();
    // Must be an ASSERT, since the next line dereferences the panel.
    ASSERT_TRUE(tips.panel() && tips.panel()->isVisible());
    EXPECT_EQ(tips.panel()->text(), "Pen  (Ctrl+Shift+1)");

    click(Section::tools, 0);
    EXPECT_FALSE(tips.panel()->isVisible());
    EXPECT_FALSE(tips.pending());

    // Entering and leaving before the delay shows nothing.
    mouse.move(centre(Section::tools, 1));
    mouse.move(centre(Section::tools, 1) + QPointF(0, 1000));
    EXPECT_FALSE(tips.pending());
}

TEST_F(Toolbar, CheckedMarksFollowTheModel) {
    auto checked = [&](Section s, int i) { return root->control(find(s, i)).checked; };
    model.setColorHex("#ff3b30");
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(checked(Section::colors, i));  // exact text only
    model.setColorHex("#FF3B30");
    EXPECT_TRUE(checked(Section::colors, 0));

    // The nearest of the steps 3, 5, 8, 11, 16, 24 is marked, and the smaller one on a tie: 9.5 is
    // 1.5 from both 8 and 11 and gives index 2, 4 lies between 3 and 5 and gives index 0. Sizes
    // beyond either end take the end step.
    for (auto [size, step] :
         {std::pair{9.5, 2}, std::pair{100.0, 5}, std::pair{4.0, 0}, std::pair{-1.0, 0}}) {
        model.setSize(size);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(checked(Section::sizes, i), i == step) << size << " " << i;
    }

    // With drawing off the cursor button is marked and no tool is, whichever tool the model holds.
    model.setDraw(false);
    EXPECT_TRUE(checked(Section::mode, 0));
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(checked(Section::tools, i));
    model.setDraw(true);
    EXPECT_FALSE(checked(Section::mode, 0));
    model.setTool(Tool::arrow);
    EXPECT_TRUE(checked(Section::tools, 7));

    // The arrow points towards the docked edge; a floating bar uses the left one.
    const std::pair<Dock, const char*> tuck[] = {{Dock::left, "chevron.left"},
                                                 {Dock::right, "chevron.right"},
                                                 {Dock::top, "chevron.up"},
                                                 {Dock::bottom, "chevron.down"},
                                                 {Dock::floating, "chevron.left"}};
    for (auto [dock, symbol] : tuck) {
        model.setDock(dock);
        EXPECT_EQ(root->control(find(Section::mode, 1)).symbol, symbol);
        // Relies on the dock buttons standing in the order of the Dock enumerators.
        EXPECT_TRUE(checked(Section::docks, int(dock)));
    }

    auto eye = [&] { return root->control(find(Section::commands, 3)).symbol; };
    model.setInkVisible(false);
    EXPECT_EQ(eye(), "eye.slash");
    model.setInkVisible(true);
    EXPECT_EQ(eye(), "eye");
    // The overlay button shows its state by its symbol, not by a checked mark.
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(checked(Section::commands, i));
}

TEST_F(Toolbar, TipsCarryTheModelsShortcutsOnlyForActions) {
    auto tip = [&](Section s, int i) { return root->control(find(s, i)).tip; };
    EXPECT_EQ(tip(Section::tools, 3), "Rub out (part of stroke)  (Ctrl+Shift+4)");
    EXPECT_EQ(tip(Section::commands, 2), "Clear all ink  (Ctrl+Shift+C)");
    EXPECT_EQ(tip(Section::mode, 0),
              "Cursor (click through to the app underneath)  (Ctrl+Shift+0)");
    EXPECT_EQ(tip(Section::mode, 1), "Tuck the toolbar away  (Ctrl+Shift+T)");
    EXPECT_EQ(tip(Section::docks, 4), "Undock: float anywhere");
    EXPECT_EQ(tip(Section::commands, 4), "Settings: keyboard shortcuts");
    EXPECT_EQ(tip(Section::commands, 5), "Quit Sketchveil");
    EXPECT_EQ(tip(Section::colors, 0), "Color #FF3B30");
    EXPECT_EQ(tip(Section::sizes, 3), "Pen size 11");
    EXPECT_EQ(tip(Section::grip, 0),
              "Drag to move. Drop near an edge to dock, or away from an edge to float.");

    // New shortcuts show at once; a cleared or missing one leaves the bare label; ids that are
    // not hot-key actions never gain one.
    auto shortcuts = Settings::defaultHotkeys();
    shortcuts["pen"] = "Alt+P";
    shortcuts["undo"] = "";
    // Erased rather than emptied, to cover a lookup that finds no entry beside one that finds an
    // empty string.
    shortcuts.erase("redo");
    // This entry and the next are in the map, yet their tips must stay as they were.
    shortcuts["settings"] = "Ctrl+Alt+S";
    shortcuts["quit"] = "Ctrl+Q";
    model.setShortcuts(shortcuts);
    EXPECT_EQ(tip(Section::tools, 0), "Pen  (Alt+P)");
    EXPECT_EQ(tip(Section::commands, 0), "Undo");
    EXPECT_EQ(tip(Section::commands, 1), "Redo");
    EXPECT_EQ(tip(Section::commands, 4), "Settings: keyboard shortcuts");
    EXPECT_EQ(tip(Section::commands, 5), "Quit Sketchveil");
}

TEST_F(Toolbar, ScaledCardAndFittingSize) {
    model.setNatural({500, 60});
    model.setScale(0.8);
    // The card scales to 500 * 0.8 = 400 by 60 * 0.8 = 48, and the 18-point margin on each side is
    // added unscaled: 400 + 36 = 436 and 48 + 36 = 84. Input is accepted on the card only, hence
    // the region's origin at (18, 18).
    EXPECT_EQ(root->fittingSize(), QSize(436, 84));
    EXPECT_EQ(root->inputRegion().boundingRect(), QRect(18, 18, 400, 48));
}

TEST_F(Toolbar, HorizontalBarHasAGripAcrossIt) {
    model.setDock(Dock::top);
    // The control's rectangle follows the new dock at once, without the view being resized in
    // between.
    const QRectF grip = root->controlRect(find(Section::grip, 0));
    EXPECT_EQ(grip.size(), QSizeF(16, 28));  // 4 by 28 with 6 on both sides along the bar
}

}  // namespace
}  // namespace sv
