#!/usr/bin/env bash
# Installs what is missing, builds the Debian package build/package/sketchveil_<version>_<arch>.deb
# (preset "package": the program alone, hardened, installed under /usr) and prints its path as
# the last line.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh package
rm -f build/package/sketchveil_*.deb
cpack --preset package
ls build/package/sketchveil_*.deb
