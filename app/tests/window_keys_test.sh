#!/usr/bin/env bash
# A till that starts the program alone on its display, without a window manager: the function
# keys work from the start and after a message, with keys only (no click, and no focusing by
# this script). Before, nobody made a window active there: F2 did nothing after the start-up
# message, and F5 nothing after "Debe ingresar un valor...".
set -u
program=$1
work=$(mktemp -d)
pid=
xvfb=
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$work/log" 2>/dev/null; exit 1; }
for tool in Xvfb xdotool isql-fb; do
  command -v "$tool" >/dev/null || fail "$tool is needed (scripts/install-deps.sh --tests)"
done

# A display of its own, numbered by the server.
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$work/display")
unset WAYLAND_DISPLAY TARNELKAV_DATABASE
export QT_QPA_PLATFORM=xcb TARNELKAV_DATA=$work/data TARNELKAV_CONFIG=$work/tarnelkav.ini

keys() { xdotool key --delay 60 "$@"; sleep 0.6; }
typed() { xdotool type --delay 40 "$1"; sleep 0.3; }
# The program's messages are windows titled "TarnelKAV": wait for one, answer it with Enter,
# and wait until it is gone.
answerMessage() {
  timeout 60 xdotool search --sync --onlyvisible --name '^TarnelKAV$' >/dev/null || fail "no message: $1"
  sleep 0.5
  keys Return
  for _ in $(seq 100); do xdotool search --onlyvisible --name '^TarnelKAV$' >/dev/null || return 0; sleep 0.1; done
  fail "the message stayed open: $1"
}

"$program" >"$work/log" 2>&1 &
pid=$!
# The start-up message (the virtual printer), then the main window.
answerMessage "the virtual printer at start-up"
timeout 30 xdotool search --sync --onlyvisible --name 'MI NEGOCIO' >/dev/null || fail "no main window"
sleep 1
# "Clientes" from the menu, a new customer, a save refused for the missing legal name, then
# the name and a save that is taken.
keys Down Down Down Down Down Return
keys F2
typed "V-77"
keys Tab
typed "Siete"
keys F5
answerMessage "the legal name is missing"
typed "Siete SA"
keys F5

kill -TERM "$pid"
wait "$pid" || fail "the program ended with status $?"
pid=
stored=$(FIREBIRD=$work/data/firebird FIREBIRD_LOCK=$work/data/firebird/lock isql-fb -user SYSDBA -q \
  "$work/data/tarnelkav.fdb" <<<"SET HEADING OFF; SELECT TRIM(RAZONSOCIAL) FROM CLIENTE WHERE IDT = 'V-77';" |
  tr -d '[:space:]')
[ "$stored" = "SieteSA" ] || fail "the customer was not stored by the keys (found '$stored')"
echo "F2 and F5 worked from the keyboard alone without a window manager"
