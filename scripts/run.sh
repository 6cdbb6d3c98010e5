#!/usr/bin/env bash
# Installs what is missing, builds Sketchveil and starts it on the current display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh default --target sketchveil
exec build/default/src/sketchveil "$@"
