#!/usr/bin/env bash
# Installs what is missing (the test tools and servers too), builds, runs every test, then
# every fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
scripts/build.sh
(cd "${BUILD_DIR:-build}" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j "$(nproc)" --timeout 300)
# A short run of every fuzz target: a reader that crashes on its first odd input is caught here.
scripts/fuzz.sh "${FUZZ_SECONDS:-5}"
