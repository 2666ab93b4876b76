#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in ./build-asan (or
# $ASAN_BUILD_DIR) and runs every test there. Programs the tests start (the service, the
# desks, the simulators) are instrumented too; their reports would not reach a test's output,
# so every report is written to a file and any file fails the run. Takes half an hour on two
# processors the first time, so it is not part of scripts/test.sh. Run scripts/test.sh (or
# scripts/install-deps.sh --tests) once first.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
link="-fsanitize=address,undefined"
# Without the vptr check, as the suite was first run clean (December 2026: no report).
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags -fno-sanitize=vptr"
         "-DCMAKE_EXE_LINKER_FLAGS=$link" "-DCMAKE_SHARED_LINKER_FLAGS=$link" "-DCMAKE_MODULE_LINKER_FLAGS=$link")
command -v ninja >/dev/null && options+=(-G Ninja)
command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD_DIR" "${options[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
# Leaks are not checked: the embedded database engine keeps its caches until the process ends.
status=0
(cd "$BUILD_DIR" && ASAN_OPTIONS="detect_leaks=0:log_path=$reports/asan" \
   UBSAN_OPTIONS="print_stacktrace=1:log_path=$reports/ubsan" QT_QPA_PLATFORM=offscreen \
   ctest --output-on-failure --no-tests=error -j "$(nproc)" --timeout 900) || status=$?
if compgen -G "$reports/*" >/dev/null; then
  echo "sanitizer reports:" >&2
  cat "$reports"/* >&2
  exit 1
fi
exit "$status"
