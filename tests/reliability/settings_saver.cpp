// Helper process of the settings reliability tests.
//   settings_saver save PATH   saves two different settings in turn through SettingsFile, without
//                              end; prints "short" or "long" after each save of either
//   settings_saver load PATH   loads PATH once through SettingsFile and prints "decoded" or
//                              "defaults"; it never saves, since PATH may lead to a device
#include <cstdio>
#include <cstring>

#include "reliability/saver_values.h"
#include "shortcuts/settings.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s save|load PATH\n", argv[0]);
        return 2;
    }
    sv::SettingsFile file(QString::fromLocal8Bit(argv[2]));
    if (std::strcmp(argv[1], "load") == 0) {
        const sv::Settings s = file.load();
        std::printf("%s\n", s == sv::Settings{} ? "defaults" : "decoded");
        return 0;
    }
    const sv::Settings values[2] = {sv::test::shortSaverSettings(), sv::test::longSaverSettings()};
    for (unsigned long n = 0;; ++n) {
        if (!file.save(values[n % 2])) {
            std::fprintf(stderr, "save %lu failed\n", n);
            return 1;
        }
        // When the reader falls behind, the pipe fills and this waits: a pause between saves.
        std::printf("%s\n", n % 2 ? "long" : "short");
        std::fflush(stdout);
    }
}
