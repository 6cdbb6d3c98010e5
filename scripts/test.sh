#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit, widget and
# end-to-end tests on a private X server, then the unit and widget tests under sanitizers and
# a short run of each fuzz harness.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
scripts/build.sh default
ctest --preset default
# The unit and widget tests again with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer (the end-to-end, X11, install and package tests need the normal build and are
# left out).
scripts/build.sh asan
ctest --preset asan
# Every fuzz harness for 20 seconds on a copy of its seed corpus.
scripts/fuzz.sh 20
