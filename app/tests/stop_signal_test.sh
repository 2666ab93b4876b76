#!/usr/bin/env bash
# The window told to stop (SIGTERM from a logout or an administrator, SIGINT from a terminal)
# ends with status 0 within seconds, even with its start-up message open. Before, the database
# engine took the signal, shut itself down, and the window stayed open on a dead database.
set -u
program=$1
work=$(mktemp -d)
trap 'kill -9 $pid 2>/dev/null; rm -rf "$work"' EXIT
unset WAYLAND_DISPLAY TARNELKAV_DATABASE
export QT_QPA_PLATFORM=offscreen TARNELKAV_CONFIG=$work/tarnelkav.ini
fail() { echo "FAIL: $*"; exit 1; }

for signal in TERM INT; do
  data=$work/$signal
  TARNELKAV_DATA=$data "$program" >"$work/$signal.log" 2>&1 &
  pid=$!
  # Up once its database is open and its first message (the virtual printer) waits for an answer.
  for _ in $(seq 300); do [ -e "$data/tarnelkav.fdb" ] && break; sleep 0.1; done
  sleep 3
  kill -0 "$pid" 2>/dev/null || fail "SIG$signal: the program ended before the signal: $(cat "$work/$signal.log")"
  kill -"$signal" "$pid"
  for _ in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "SIG$signal: still running 15 s after the signal: $(cat "$work/$signal.log")"
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "SIG$signal: exit status $status: $(cat "$work/$signal.log")"
done
echo "SIGTERM and SIGINT each end the window with status 0"
