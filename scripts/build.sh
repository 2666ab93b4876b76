#!/usr/bin/env bash
# Configures and builds TarnelKAV into ./build (or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
command -v ninja >/dev/null && options+=(-G Ninja)
# A compiler cache, where installed, makes rebuilds in several work trees cheap.
command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# Configured every time, so a GoogleTest installed since the last build brings the tests in.
cmake -S . -B "$BUILD_DIR" "${options[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
