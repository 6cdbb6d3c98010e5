/*
 * Checks shortcut parsing, the undo history, stroke geometry and settings, printing a PASS or FAIL
 * line for each check and a summary at the end. Results go through one local function, which asks
 * the caller's verdict before printing and counting. A failed check does not stop the run. The
 * first history is changed by its own checks, so their order matters; the other blocks build their
 * own values.
 */
#include "diagnostics/selftest.h"

#include <ostream>
#include <set>
#include <string>

#include "ink/geometry.h"
#include "ink/history.h"
#include "shortcuts/hotkey.h"
#include "shortcuts/settings.h"

namespace sv::SelfTest {

int run(std::ostream& out) {
    return run(out, [](std::string_view, bool passed) { return passed; });
}

int run(std::ostream& out, const std::function<bool(std::string_view, bool)>& verdict) {
    int failed = 0;
    auto check = [&](std::string_view name, bool passed) {
        // The verdict replaces the result, so a caller can turn a pass into a failure, or the
        // reverse, and both the printed line and the count follow it.
        passed = verdict(name, passed);
        out << (passed ? "PASS " : "FAIL ") << name << '\n';
        if (!passed) ++failed;
    };

    // Shortcut notation.
    {
        const auto h = Hotkey::parse("Ctrl+Shift+D");
        check("hotkey parse", h && h->mods == 4608 && h->keyCode == 2);
    }
    {
        const auto h = Hotkey::parse("Ctrl+Shift+Up");
        check("hotkey arrows", h && h->keyCode == 126);
    }
    check("hotkey needs modifier",
          !Hotkey::parse("D") && !Hotkey::parse("Ctrl+") && !Hotkey::parse("Ctrl+D+E"));
    for (const char* text : {"Ctrl+Shift+D", "Ctrl+Alt+F9", "Ctrl+Shift+Up", "Alt+1",
                             "Ctrl+Shift+PageDown", "Ctrl+Shift+Space"}) {
        const auto h = Hotkey::parse(text);
        // Text that does not parse leaves this empty, so the check below fails instead of reading
        // a missing hotkey.
        const auto back = h ? Hotkey::format(h->mods, h->keyCode) : std::nullopt;
        check(std::string("hotkey roundtrip ") + text, back && *back == text);
    }
    {
        bool all = true;
        std::set<std::string> combos;
        for (const auto& [id, text] : Settings::defaultHotkeys()) {
            const auto h = Hotkey::parse(text);
            all = all && h.has_value();
            if (h) combos.insert(std::to_string(h->mods) + "-" + std::to_string(h->keyCode));
        }
        check("all default hotkeys parse", all);
        // Equal shortcuts collapse into one set entry, and one that does not parse adds none, so
        // either makes the set smaller than the list.
        check("default hotkeys unique", combos.size() == Settings::defaultHotkeys().size());
    }

    // Undo history: checks 7 to 11 share one history, in order.
    {
        using List = std::vector<int>;
        History<int> h;
        h.record({1});
        h.record({1, 2});
        check("history undo", h.undo() == List{1});
        check("history undo to empty", h.undo() == List{});
        check("history undo none", !h.undo().has_value());
        bool redo = h.redo() == List{1};
        // The && stops further redo calls after the first wrong answer; the last call expects
        // nothing left to redo.
        redo = redo && h.redo() == List{1, 2};
        redo = redo && !h.redo().has_value();
        check("history redo", redo);
        h.record({9});
        // Undoing {9} gives the redo stack an entry; without it the check would pass even if
        // record cleared nothing.
        h.undo();
        h.record({7});
        check("new change clears redo", h.redoStack().empty());

        History<int> small(3);
        for (int i = 1; i <= 10; ++i)
            small.record({i});
        int restored = 0;
        // Ten records against a limit of 3 must leave three undos; the loop ends when undo has
        // nothing to return.
        while (small.undo())
            ++restored;
        check("history limit", restored == 3);
    }

    // Stroke geometry.
    {
        std::vector<Point> points;
        for (int k = 0; k <= 20; ++k)
            points.push_back({5.0 * k, 0});
        const Stroke s(points, {1, 0, 0, 1}, 8, false, true);
        check("hit near", Geometry::hit(s, {50, 6}, 4));
        check("miss far", !Geometry::hit(s, {50, 40}, 4));
        // The points run from x = 0 to 100, so rubbing at 50 with radius 6 should leave ink on
        // both sides: two pieces, the first still starting at 0 and the last ending at 100.
        const auto pieces = Geometry::rubOut(s, {50, 0}, 6);
        check("rubout splits in two", pieces.size() == 2);
        check("rubout keeps ends", !pieces.empty() && pieces.front().points().front().x == 0 &&
                                       pieces.back().points().back().x == 100);
        check("rubout miss is a no-op", Geometry::rubOut(s, {50, 99}, 6).size() == 1);
        check("box has 5 points", Geometry::shape(Tool::box, {10, 10}, {60, 40}, 4).size() == 5);
        const auto oval = Geometry::shape(Tool::oval, {0, 0}, {10, 6}, 4);
        check("oval closes", oval.size() == 73 && std::abs(oval.front().x - oval.back().x) < 0.001);
        check("arrow has head", Geometry::shape(Tool::arrow, {0, 0}, {100, 40}, 4).size() == 5);
    }

    // Settings.
    {
        const std::array<double, 6> expected{3, 5, 8, 11, 16, 24};
        check("settings sizes", Settings::sizes == expected);
        const auto bytes = Settings().encode();
        const auto decoded = bytes ? Settings::decode(*bytes) : std::nullopt;
        check("settings roundtrip",
              decoded && decoded->size == 8 &&
                  decoded->hotkeys.size() == Settings::defaultHotkeys().size());
        // Only a colour is given here, so the pen shortcut checked below has to be filled in by
        // decode.
        const auto old = Settings::decode(R"({"color":"#00FF00"})");
        check("old settings gain new hotkeys", old && old->color == "#00FF00" &&
                                                   old->hotkeys.count("pen") &&
                                                   old->hotkeys.at("pen") == "Ctrl+Shift+1");
    }

    if (failed == 0) {
        out << "ALL PASS\n";
    } else {
        out << failed << " FAILED\n";
    }
    out.flush();
    return failed == 0 ? 0 : 1;
}

}  // namespace sv::SelfTest
