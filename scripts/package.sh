#!/usr/bin/env bash
# Installs what is missing, builds the Debian package build/package/sketchveil_<version>_<arch>.deb
# (preset "package": the program alone, installed under /usr) and prints its path as the last
# line. The program is compiled as Debian builds its packages: with dpkg-buildflags' flags, every
# hardening feature on, and warnings left as warnings.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
flag() { dpkg-buildflags --get "$1"; }
cmake --preset package \
    -DCMAKE_CXX_FLAGS="$(flag CPPFLAGS) $(flag CXXFLAGS) -fstack-clash-protection" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flag LDFLAGS)" >/dev/null
cmake --build --preset package
rm -f build/package/sketchveil_*.deb
cpack --preset package
ls build/package/sketchveil_*.deb
