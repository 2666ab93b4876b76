#!/usr/bin/env bash
# `tarnelkav --report x|z` as an administrator runs it at the close of the day: no display,
# the exit status and the printer's journal tell what happened.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY TARNELKAV_DATABASE
export TARNELKAV_DATA=$work/data TARNELKAV_CONFIG=$work/tarnelkav.ini TARNELKAV_DATABASE_FORCEDWRITES=0
fail() { echo "FAIL: $*"; exit 1; }
set_model() {
  echo "UPDATE EMPRESA SET IDIMPRESORA = $1; COMMIT;" |
    env -u FIREBIRD -u FIREBIRD_LOCK isql-fb -q -user SYSDBA "$work/data/tarnelkav.fdb" >/dev/null ||
    fail "cannot set the printer model"
}

"$program" --help | grep -q -- "--report" || fail "--help does not list --report"
"$program" --report q >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown report name did not exit 2"

# An unclear request is refused before anything reaches the printer: a Z cannot be undone.
refused() {
  local expected=$1
  shift
  err=$("$program" "$@" 2>&1 >/dev/null)
  [ $? -eq 2 ] || fail "$* did not exit 2: $err"
  grep -q "$expected" <<<"$err" || fail "$*: no reason given: $err"
  grep -qs "REPORTE" "$work/data/hka/hka-journal.txt" && fail "$* printed a report"
  return 0
}
refused "Se pidieron reportes distintos (x, z)" --report x --report z
refused "Se pidieron reportes distintos (z, x)" --report=z --report x
refused "no se combina con --service" --report x --service --once
refused "no se combina con --service" --service --once --report z
refused "Falta el nombre del reporte" --report

# A new installation prints on the virtual HKA printer (model 3).
out=$("$program" --report z 2>&1) || fail "--report z on the virtual HKA printer exited $?: $out"
grep -q "Reporte Z impreso" <<<"$out" || fail "no confirmation: $out"
grep -q "REPORTE Z No. 0001" "$work/data/hka/hka-journal.txt" || fail "no Z report on the HKA tape"
"$program" --report x >/dev/null 2>&1 || fail "--report x exited $?"
grep -q "REPORTE X" "$work/data/hka/hka-journal.txt" || fail "no X report on the HKA tape"

# A port another program holds (the print service, with a vendor library that opens it for one
# program only): the report says so instead of a bare communication error.
err=$(TARNELKAV_PRINTER_VIRTUALPORTOPENFAILS=1 "$program" --report z 2>&1 >/dev/null)
[ $? -eq 1 ] || fail "a port that cannot be opened did not exit 1"
grep -q "puede estar en uso por otro programa" <<<"$err" || fail "no reason given: $err"

# The Z prints but its answer is lost (the status read before it is command 1): the printer's
# Z counter tells it printed, so the closing succeeds and nobody prints a second one.
out=$(TARNELKAV_PRINTER_VIRTUALLOSEANSWERATCOMMAND=2 "$program" --report z 2>&1) ||
  fail "a Z report whose answer was lost exited $?: $out"
grep -q "REPORTE Z No. 0002" "$work/data/hka/hka-journal.txt" || fail "no second Z report on the HKA tape"

err=$(TARNELKAV_PRINTER_VIRTUALPAPEROUT=1 "$program" --report z 2>&1 >/dev/null)
[ $? -eq 1 ] || fail "a printer out of paper did not exit 1"
grep -q "Fin de la entrega del papel" <<<"$err" || fail "no reason given: $err"
[ "$(grep -c "REPORTE Z No." "$work/data/hka/hka-journal.txt")" -eq 2 ] || fail "a refused Z report was printed"

# Model 5: the spooler simulator shipped beside the program.
set_model 5
out=$("$program" --report z 2>&1) || fail "--report z on the spooler simulator exited $?: $out"
grep -q "REPORTE Z No. 0001" "$work/data/spooler-journal.txt" || fail "no Z report in the spooler journal"

err=$(TARNELKAV_SPOOLER_STATUS=6 "$program" --report z 2>&1 >/dev/null)
[ $? -eq 1 ] || fail "a spooler that refused the report did not exit 1"
grep -q "no imprimio el reporte" <<<"$err" || fail "no reason given: $err"

set_model 0
err=$("$program" --report x 2>&1 >/dev/null)
[ $? -eq 1 ] || fail "no printer model did not exit 1"
echo "--report: all checks passed"
