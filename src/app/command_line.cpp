/*
 * Reads the program's arguments and builds the texts for its information switches. infoRequest()
 * and actionArgument() share one scan, so they agree on which words are switches and which are the
 * value of an earlier switch. The other functions only return text and leave printing to the
 * caller.
 */
#include "app/command_line.h"

#include <algorithm>

#include "app/version.h"
#include "l10n/language.h"
#include "shortcuts/action_table.h"

namespace sv {

namespace {

// Calls `each` with every argument that is not the word after the first "--snapshot" or the
// first "--action", and its position; stops when `each` returns true.
template <typename F>
void scanSwitches(const std::vector<std::string>& args, F each) {
    bool snapshotSeen = false, actionSeen = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // The callback sees a switch before its value is skipped; that lets actionArgument() find
        // "--action" and read the word after it.
        if (each(i)) return;
        if (args[i] == "--snapshot" && !snapshotSeen) {
            snapshotSeen = true;
            ++i;  // its directory
        } else if (args[i] == "--action" && !actionSeen) {
            // Only the first one takes a value. In "--action --help" the second word is an id, so
            // no help is requested; in "--action pen --action --help" the last word counts as a
            // switch.
            actionSeen = true;
            ++i;  // its id
        }
    }
}

}  // namespace

InfoRequest infoRequest(const std::vector<std::string>& args) {
    InfoRequest found = InfoRequest::none;
    scanSwitches(args, [&](std::size_t i) {
        if (args[i] == "--help") found = InfoRequest::help;
        if (args[i] == "--version") found = InfoRequest::version;
        if (args[i] == "--list-actions") found = InfoRequest::listActions;
        // Stops at the first match, so "--version --help" asks for the version.
        return found != InfoRequest::none;
    });
    return found;
}

std::optional<std::string> actionArgument(const std::vector<std::string>& args) {
    std::optional<std::string> found;
    scanSwitches(args, [&](std::size_t i) {
        if (args[i] != "--action") return false;
        // A trailing "--action" gives an empty id, not nullopt, so the caller can tell a missing
        // id from a missing switch.
        found = i + 1 < args.size() ? args[i + 1] : std::string();
        return true;
    });
    return found;
}

QString actionList() {
    QString out;
    const auto line = [&out](std::string_view id, const char* label) {
        const QString name = QString::fromUtf8(id.data(), qsizetype(id.size()));
        // Pads the id to 16 columns but keeps at least two spaces: "pen" gets 13, while a
        // 20-character id makes a 22-column field.
        out += name.leftJustified(std::max<qsizetype>(name.size() + 2, 16));
        out += l10n::translate("sv::Actions", label) + QLatin1Char('\n');
    };
    for (const ActionSpec& a : actionTable())
        line(a.id, a.label);
    for (const ActionSpec& a : outsideCommands())
        line(a.id, a.label);
    return out;
}

QString usage() {
    //: The --help text. Keep the switches, ID, DIR, the paths and sketchveil(1) as they are, the
    //: columns aligned and every line under 80 characters.
    return l10n::translate(
        "sv::CommandLine",
        "Usage: sketchveil [--action ID | --list-actions | --selftest | --snapshot DIR |\n"
        "                  --help | --version]\n"
        "\n"
        "Draw on top of everything on the screen.\n"
        "\n"
        "  (no switch)      start on the current X display; started again on the same\n"
        "                   display, it shows the running one's toolbar and ink instead\n"
        "  --action ID      run one action (pen, toggleOverlay, undo, show, quit, ...) in\n"
        "                   the program running on this display, wait until it ran, exit;\n"
        "                   it never starts the program. Exit status: 0 done, 2 unknown\n"
        "                   action, 3 not running on this display, 4 no answer in time\n"
        "  --list-actions   print every action id with its label and exit\n"
        "  --selftest       check the model code, print one line per check, exit 0 or 1\n"
        "  --snapshot DIR   render the toolbar and a sample canvas to PNG files in DIR,\n"
        "                   without a display\n"
        "  --help           print this help and exit\n"
        "  --version        print the version and exit\n"
        "\n"
        "Settings: $XDG_CONFIG_HOME/Sketchveil/settings.json\n"
        "          (by default ~/.config/Sketchveil/settings.json)\n"
        "The default shortcuts are listed in sketchveil(1).\n");
}

// The version macro must be a string literal, since it is joined to its neighbours at compile
// time. Unlike usage(), this line is not translated.
std::string versionLine() {
    return "sketchveil " SKETCHVEIL_VERSION "\n";
}

}  // namespace sv
