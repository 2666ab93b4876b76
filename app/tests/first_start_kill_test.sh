#!/usr/bin/env bash
# A first start killed while it builds the new database (a closed terminal, a power cut)
# must not damage the installation: the next start, run as a user would, finds either no
# database or a whole one, and ends with a whole one. Twenty kills at random moments inside
# the building; every installation must recover.
set -u
program=$1
rounds=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY TARNELKAV_DATABASE
fail() { echo "FAIL: $*"; exit 1; }
now_us() { echo $(($(date +%s%N) / 1000)); }

start() {  # data folder; the program's output on stdout
  TARNELKAV_DATA=$1 TARNELKAV_CONFIG=$1.ini "$program" --upgrade-database 2>&1
}

# How long the building takes here: from the temporary file's appearance to the database's.
measure=$work/measure
start "$measure" >/dev/null &
pid=$!
until [ -e "$measure/tarnelkav.fdb.creando" ] || [ -e "$measure/tarnelkav.fdb" ]; do sleep 0.002; done
began=$(now_us)
until [ -e "$measure/tarnelkav.fdb" ]; do sleep 0.002; done
building=$(($(now_us) - began))
wait "$pid" || fail "an uninterrupted first start failed"
[ "$building" -gt 0 ] || building=1

inside=0
for round in $(seq "$rounds"); do
  data=$work/install$round
  start "$data" >/dev/null &
  pid=$!
  until [ -e "$data/tarnelkav.fdb.creando" ] || ! kill -0 "$pid" 2>/dev/null; do sleep 0.002; done
  # Within the first four fifths: the building time varies from one start to the next.
  delay=$((RANDOM * RANDOM % (building * 4 / 5 + 1)))
  sleep "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))"
  [ -e "$data/tarnelkav.fdb.creando" ] && [ ! -e "$data/tarnelkav.fdb" ] && inside=$((inside + 1))
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null

  out=$(start "$data") || fail "round $round (killed after ${delay} us): the next start failed: $out"
  grep -q "Tablas compartidas abiertas" <<<"$out" || fail "round $round: not a whole start: $out"
  # Every upgrade step already in place: the schema is whole, whoever built it.
  grep -q "Pasos de actualizacion aplicados: ninguno" <<<"$out" || fail "round $round: schema not whole: $out"
  [ ! -e "$data/tarnelkav.fdb.creando" ] || fail "round $round: the half-built file was left"
done
echo "first start killed $rounds times ($inside of them while building, which takes about $((building / 1000)) ms here): all recovered"
# Kills that all missed the building would prove nothing.
[ "$inside" -ge $((rounds / 2)) ] || fail "only $inside kills landed inside the building"
