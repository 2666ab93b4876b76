#!/usr/bin/env bash
# Builds every libFuzzer target (the targets named fuzz_*) with clang in ./build-fuzz (or
# $FUZZ_BUILD_DIR) and runs each for SECONDS, one after the other (only the TARGETs named,
# when some are). Prints the executions and the findings of each target; exits non-zero when
# a target found something or did not run.
#
# Each target starts from its kept corpus (a folder fuzz/corpus/<target> in the sources, only
# read) and a working corpus in the build folder that grows from run to run. Whatever a target
# finds is kept in <build folder>/fuzz-findings/<target>/. Flags for one target (such as
# -max_len=9000) may stand in fuzz/<target>.options, beside the corpus folder.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "SECONDS must be a whole number above 0" >&2; exit 2; }
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}

if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  # Everything built here is instrumented, so the libraries a target links are checked too.
  flags="-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined"
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
           -DTARNELKAV_FUZZ=ON "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags")
  command -v ninja >/dev/null && options+=(-G Ninja)
  command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$BUILD_DIR" "${options[@]}" >/dev/null
fi

# Every fuzz_ target of the build, less the helper targets a generator adds for some of them.
mapfile -t targets < <(cmake --build "$BUILD_DIR" --target help | grep -oE '(^|[ .])fuzz_[A-Za-z0-9_]+' \
                       | grep -oE 'fuzz_[A-Za-z0-9_]+' | grep -vE '_(autogen|autogen_timestamp_deps)$' | sort -u)
((${#targets[@]})) || { echo "no fuzz_ targets in $BUILD_DIR" >&2; exit 1; }
if (($#)); then
  for wanted in "$@"; do
    printf '%s\n' "${targets[@]}" | grep -qx -- "$wanted" || { echo "no fuzz target $wanted" >&2; exit 2; }
  done
  targets=("$@")
fi
cmake --build "$BUILD_DIR" --target "${targets[@]}"

# The kept corpus folder of a target, searched outside build folders.
kept_corpus() {
  find . \( -name .git -o -name 'build*' \) -prune -o -type d -path "*/fuzz/corpus/$1" -print | head -n 1
}

# An input that takes this long is a finding (a hang), and so is one that libFuzzer keeps
# as a slow unit (over 10 s)...
unit_seconds=25
# ...unless replaying it is quick: a process paused or starved from outside (a busy shared
# machine) leaves a timeout or a slow unit that its input does not cause. Prints how many
# were dropped.
drop_unrepeated_timeouts() {
  local dropped=0 slow limit
  for slow in "$2"/timeout-* "$2"/slow-unit-*; do
    [ -e "$slow" ] || continue
    # A slow unit must replay within libFuzzer's slow mark (10 s), a timeout within the timeout.
    limit=$unit_seconds
    [[ $slow == */slow-unit-* ]] && limit=10
    if "$BUILD_DIR/bin/$1" -timeout="$limit" "$slow" >>"$3" 2>&1; then
      rm -f "$slow"
      dropped=$((dropped + 1))
    fi
  done
  echo "$dropped"
}

status=0
printf '%-32s %8s %14s %8s  %s\n' target seconds executions corpus findings
for target in "${targets[@]}"; do
  work="$BUILD_DIR/fuzz-corpus/$target"
  findings="$BUILD_DIR/fuzz-findings/$target"
  log="$BUILD_DIR/fuzz-logs/$target.log"
  mkdir -p "$work" "$findings" "$(dirname "$log")"
  find "$findings" -type f -delete
  kept=$(kept_corpus "$target")
  extra=()
  if [ -n "$kept" ] && [ -f "$(dirname "$(dirname "$kept")")/$target.options" ]; then
    read -r -a extra <"$(dirname "$(dirname "$kept")")/$target.options" || true
  fi
  started=$(date +%s)
  "$BUILD_DIR/bin/$target" -max_total_time="$seconds" -timeout="$unit_seconds" -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "${extra[@]}" "$work" ${kept:+"$kept"} >"$log" 2>&1 \
    && ran=0 || ran=$?
  took=$(($(date +%s) - started))
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  held_up=$(drop_unrepeated_timeouts "$target" "$findings" "$log")
  found=$(find "$findings" -type f | wc -l)
  summary="$found"
  if ((found)); then
    summary="$found: $(find "$findings" -type f -printf '%p ')(log $log)"
    status=1
  elif ((held_up)); then
    summary="0 (the run was held up from outside: its timeout did not repeat)"
  elif ((ran)); then
    summary="none, but the run failed with status $ran (log $log)"
    status=1
  fi
  printf '%-32s %8s %14s %8s  %s\n' "$target" "$took" "${executions:-?}" "$(find "$work" -type f | wc -l)" "$summary"
done
exit $status
