#include <QtGlobal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "diagnostics/selftest.h"

namespace {

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    for (const auto& a : args) {
        if (a == "--selftest") return sv::SelfTest::run(std::cout);
    }
    if (!hasDisplay()) {
        std::cerr << "sketchveil: no display to draw on (DISPLAY is not set); start it from a desktop session\n";
        return 1;
    }
    return 0;
}
