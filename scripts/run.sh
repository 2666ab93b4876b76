#!/usr/bin/env bash
# Installs what the program needs, builds, and starts TarnelKAV on its embedded defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec "${BUILD_DIR:-build}/bin/tarnelkav" "$@"
