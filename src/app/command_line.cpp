#include "app/command_line.h"

#include "app/version.h"

namespace sv {

InfoRequest infoRequest(const std::vector<std::string>& args) {
    bool snapshotSeen = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--snapshot" && !snapshotSeen) {
            snapshotSeen = true;
            ++i;  // its directory
            continue;
        }
        if (args[i] == "--help") return InfoRequest::help;
        if (args[i] == "--version") return InfoRequest::version;
    }
    return InfoRequest::none;
}

std::string usage() {
    return "Usage: sketchveil [--selftest | --snapshot DIR | --help | --version]\n"
           "\n"
           "Draw on top of everything on the screen.\n"
           "\n"
           "  (no switch)      start on the current X display; started again on the same\n"
           "                   display, it shows the running one's toolbar and ink instead\n"
           "  --selftest       check the model code, print one line per check, exit 0 or 1\n"
           "  --snapshot DIR   render the toolbar and a sample canvas to PNG files in DIR,\n"
           "                   without a display\n"
           "  --help           print this help and exit\n"
           "  --version        print the version and exit\n"
           "\n"
           "Settings: $XDG_CONFIG_HOME/Sketchveil/settings.json\n"
           "          (by default ~/.config/Sketchveil/settings.json)\n"
           "The default shortcuts are listed in sketchveil(1).\n";
}

std::string versionLine() {
    return "sketchveil " SKETCHVEIL_VERSION "\n";
}

}  // namespace sv
