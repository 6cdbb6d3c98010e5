#!/usr/bin/env bash
# Builds the Debian package build/package/sketchveil_<version>_<arch>.deb (preset "package": the
# program alone, hardened, installed under /usr) and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh package
rm -f build/package/sketchveil_*.deb
cpack --preset package
ls build/package/sketchveil_*.deb
