#!/usr/bin/env bash
# Configures and builds TarnelKAV into ./build (or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
command -v ninja >/dev/null && options+=(-G Ninja)
# A compiler cache, where installed, makes rebuilds in several work trees cheap.
command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
[ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S . -B "$BUILD_DIR" "${options[@]}"
cmake --build "$BUILD_DIR" -j "$(nproc)"
