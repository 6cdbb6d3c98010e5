#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit, widget and
# end-to-end tests on a private X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh default
ctest --preset default
