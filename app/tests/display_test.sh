#!/usr/bin/env bash
# The window started where there is no display: a Spanish explanation and status 1, not Qt's abort.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset WAYLAND_DISPLAY QT_QPA_PLATFORM TARNELKAV_DATABASE
export TARNELKAV_DATA=$work/data TARNELKAV_CONFIG=$work/tarnelkav.ini
fail() { echo "FAIL: $*"; exit 1; }

expect_explained() {
  local what=$1; shift
  err=$("$@" 2>&1 >/dev/null)
  status=$?
  [ "$status" -eq 1 ] || fail "$what: exit status $status, expected 1: $err"
  grep -q "^TarnelKAV necesita una sesion de escritorio" <<<"$err" || fail "$what: no explanation: $err"
  grep -q "xvfb-run tarnelkav" <<<"$err" || fail "$what: no hint for a server: $err"
}

expect_explained "no DISPLAY" env -u DISPLAY "$program"

# A named display that nobody serves: Qt's fatal start becomes the same explanation.
display=
for n in $(seq 917 990); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=:$n; break; }
done
expect_explained "unreachable display $display" env DISPLAY="$display" "$program"
grep -q "$display" <<<"$err" || fail "the unreachable display is not named: $err"

[ -e "$work/data/tarnelkav.fdb" ] && fail "a start without a display created the database"
env -u DISPLAY "$program" --version >/dev/null || fail "--version needs a display"
echo "display check: all checks passed"
