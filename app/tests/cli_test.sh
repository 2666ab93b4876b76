#!/usr/bin/env bash
# The program's command-line options, run as an administrator would: no display.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY TARNELKAV_DATABASE
export TARNELKAV_DATA=$work/data TARNELKAV_CONFIG=$work/tarnelkav.ini TARNELKAV_DATABASE_FORCEDWRITES=0
fail() { echo "FAIL: $*"; exit 1; }

"$program" --version | grep -q "^tarnelkav 3.1.6$" || fail "--version"
"$program" --help | grep -q -- "--upgrade-database" || fail "--help"

out=$("$program" --upgrade-database 2>/dev/null) || fail "--upgrade-database on a new installation exited $?"
grep -q "Base de datos nueva creada" <<<"$out" || fail "no new database reported: $out"
grep -q "Tablas compartidas abiertas" <<<"$out" || fail "shared tables not opened: $out"
[ -f "$work/data/config.dat" ] || fail "config.dat not written"

out=$("$program" --upgrade-database 2>/dev/null) || fail "second start exited $?"
grep -q "Pasos de actualizacion aplicados: ninguno" <<<"$out" || fail "steps changed a current database: $out"

printf 'not a database' > "$work/broken.fdb"
err=$(TARNELKAV_DATABASE=$work/broken.fdb "$program" --upgrade-database 2>&1 >/dev/null) && fail "a broken database started"
grep -q "^Favor Ingresar nuevamente: " <<<"$err" || fail "no start-up message: $err"
[ "$(cat "$work/broken.fdb")" = "not a database" ] || fail "the broken file was changed"

# Another program holding the file with the engine's stock set-up: a clear refusal, no damage.
if command -v isql-fb >/dev/null; then
  mkfifo "$work/isql.in"
  (env -u FIREBIRD -u FIREBIRD_LOCK isql-fb -user SYSDBA "$work/data/tarnelkav.fdb" <"$work/isql.in" >"$work/isql.out" 2>&1 &)
  exec 7>"$work/isql.in"
  echo "SELECT COUNT(*) FROM EMPRESA;" >&7
  for _ in $(seq 50); do grep -q COUNT "$work/isql.out" 2>/dev/null && break; sleep 0.1; done
  size=$(stat -c %s "$work/data/tarnelkav.fdb")
  err=$("$program" --upgrade-database 2>&1 >/dev/null) && { exec 7>&-; fail "a database held by another program started"; }
  exec 7>&-
  grep -q "^Favor Ingresar nuevamente: No se puede abrir la base de datos" <<<"$err" || fail "no clear message: $err"
  sleep 0.5
  [ "$(stat -c %s "$work/data/tarnelkav.fdb")" = "$size" ] || fail "the held database changed size"
fi

# The service code never stands on the command line: standard input, or typed without echo.
echo 2468 | "$program" --set-service-code >/dev/null || fail "--set-service-code from standard input"
grep -qE "ServiceCodeHash=\"?pbkdf2-sha256" "$work/tarnelkav.ini" || fail "service code not stored hashed"
grep -q "2468" "$work/tarnelkav.ini" && fail "service code stored in the clear"
stored=$(cat "$work/tarnelkav.ini")
for refused in "--set-service-code 1357" "--set-service-code=1357"; do
  # shellcheck disable=SC2086
  echo 1357 | "$program" $refused >/dev/null 2>&1 && fail "$refused was accepted"
done
"$program" --set-service-code </dev/null >/dev/null 2>&1 && fail "an empty standard input was accepted"
[ "$(cat "$work/tarnelkav.ini")" = "$stored" ] || fail "a refused service code changed the settings"

# At a terminal: asked twice, nothing echoed.
if command -v socat >/dev/null; then
  mkfifo "$work/tty.in"
  socat PIPE:"$work/tty.in"'!!'CREATE:"$work/tty.out" EXEC:"$program --set-service-code",pty,setsid,ctty,stderr &
  socat_pid=$!
  exec 8>"$work/tty.in"
  wait_for() { for _ in $(seq 100); do grep -q "$1" "$work/tty.out" 2>/dev/null && return 0; sleep 0.1; done; return 1; }
  wait_for "Codigo de servicio: " || fail "no prompt at a terminal"
  echo 9753 >&8
  wait_for "Repita codigo de servicio: " || fail "the code was not asked again"
  echo 9753 >&8
  wait_for "guardado" || fail "the typed code was not stored: $(cat "$work/tty.out")"
  exec 8>&-
  wait "$socat_pid"
  grep -q 9753 "$work/tty.out" && fail "the typed code was echoed"
  [ "$(cat "$work/tarnelkav.ini")" = "$stored" ] && fail "the typed code was not stored"
fi
echo "command line: all checks passed"
