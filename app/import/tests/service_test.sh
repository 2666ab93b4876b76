#!/usr/bin/env bash
# tarnelkav --service run as an administrator would from a script: no display, the
# virtual HKA printer, the fixed waits at zero; its exit status and its log lines.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY TARNELKAV_DATABASE
export TARNELKAV_DATA=$work/data TARNELKAV_CONFIG=$work/tarnelkav.ini TARNELKAV_DATABASE_FORCEDWRITES=0
export TARNELKAV_WAIT_SCALE=0 TARNELKAV_INSTALLATION_TIPOINTERFAZ=1
drop=$work/data/FacturaFiscal
fail() { echo "FAIL: $*"; exit 1; }
line() { printf '1|8-123-456|%s|CALLE 50|||ENTREGA|A-1|TORNILLO|2|12.50|0|7|0|0|0|0\n' "$1"; }

mkdir -p "$drop"
line "CLIENTE UNO" >"$drop/F0001.txt"
touch -d '-2 minutes' "$drop/F0001.txt"
line "CLIENTE DOS" >"$drop/F0002.txt"
"$program" --service --once 2>"$work/log" || fail "--service --once on two good files exited $?: $(cat "$work/log")"
grep -qE '^[0-9-]{10} [0-9:]{8} tipo 1 F0001\.txt: impreso VIRTUAL000001 00000001$' "$work/log" || fail "F0001: $(cat "$work/log")"
grep -qE ' tipo 1 F0002\.txt: impreso VIRTUAL000001 00000002$' "$work/log" || fail "F0002: $(cat "$work/log")"
[ -z "$(ls -A "$drop")" ] || fail "printed files left in the drop folder: $(ls "$drop")"

"$program" --service --once 2>"$work/log" || fail "nothing pending exited $?"
grep -q "impreso VIRTUAL" "$work/log" && fail "printed with nothing pending: $(cat "$work/log")"

printf '1|C|N|D|||O|A-1|TORNILLO|dos|12.50|0|7|0|0|0|0\n' >"$drop/malo.txt"
"$program" --service --once 2>"$work/log"
[ $? -eq 1 ] || fail "a bad file did not end with status 1: $(cat "$work/log")"
grep -qF "tipo 1 malo.txt: Archivo malo.txt, linea 1: el campo 9 (cantidad) 'dos' no es un numero valido." "$work/log" \
  || fail "no cause logged: $(cat "$work/log")"
[ -f "$drop/malo.txt" ] || fail "the bad file was removed"
rm "$drop/malo.txt"

line "SIN PAPEL" >"$drop/F0003.txt"
TARNELKAV_PRINTER_VIRTUALPAPEROUT=1 "$program" --service --once 2>"$work/log"
[ $? -eq 1 ] || fail "paper out did not end with status 1: $(cat "$work/log")"
grep -q "F0003.txt: ERROR: " "$work/log" || fail "no printer error logged: $(cat "$work/log")"
[ -f "$drop/F0003.txt" ] || fail "the file of an unprinted document was removed"
"$program" --service --once 2>"$work/log" || fail "the next start did not print the pending file: $(cat "$work/log")"
grep -q "F0003.txt: impreso VIRTUAL000001 00000003$" "$work/log" || fail "F0003 not printed: $(cat "$work/log")"

# The closing payment is carried out but its answer is lost (the 8th command: S1, jR, jS, j1,
# j4, the item, the subtotal, then "101"): the printer's counter shows it printed, so it is
# stored and its file removed, and not printed a second time.
tape=$work/data/hka/hka-journal.txt
before=$(grep -c "^FACTURA No\." "$tape")
line "RESPUESTA PERDIDA" >"$drop/F0005.txt"
touch -d '-1 minute' "$drop/F0005.txt"
TARNELKAV_PRINTER_VIRTUALLOSEANSWERATCOMMAND=8 "$program" --service --once 2>"$work/log" \
  || fail "a lost closing answer ended with status $?: $(cat "$work/log")"
grep -q "F0005.txt: impreso VIRTUAL000001 00000004$" "$work/log" || fail "F0005 not stored: $(cat "$work/log")"
[ "$(grep -c "^FACTURA No\." "$tape")" -eq $((before + 1)) ] || fail "a lost answer printed twice: $(tail -40 "$tape")"
[ -f "$drop/F0005.txt" ] && fail "the printed file stayed"

# Without --once it runs until stopped; SIGTERM ends it cleanly.
"$program" --service 2>"$work/log" &
pid=$!
for _ in $(seq 100); do grep -q "en marcha" "$work/log" && break; sleep 0.1; done
grep -q "TimerVelk en marcha" "$work/log" || fail "the service did not start: $(cat "$work/log")"
line "CON SERVICIO" >"$drop/F0004.txt"
for _ in $(seq 100); do grep -q "F0004.txt: impreso" "$work/log" && break; sleep 0.1; done
grep -q "F0004.txt: impreso VIRTUAL000001 00000005$" "$work/log" || fail "a file dropped while running: $(cat "$work/log")"
kill -TERM $pid
wait $pid
[ $? -eq 0 ] || fail "SIGTERM did not end the service with status 0"

TARNELKAV_INSTALLATION_TIPOINTERFAZ=3 "$program" --service --once 2>"$work/log"
[ $? -eq 2 ] || fail "a kind without a polled pass was not refused"
grep -q "El tipo de interfaz 3 no toma documentos solo; --service atiende los tipos 1, 5, 6, 7, 10, 12." "$work/log" \
  || fail "no clear refusal: $(cat "$work/log")"
echo "service: all checks passed"
