#!/usr/bin/env bash
# Settings as administrators write them, run through the program: each case ends with
# the exit status it should, a message naming the key and the line where one is due,
# and never a new database created in place of the shop's.
set -u
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY TARNELKAV_DATABASE TARNELKAV_DATA TARNELKAV_CONFIG
fail() { echo "FAIL: $*"; exit 1; }

# The shop's database, made by a first start, then put where the settings name it.
TARNELKAV_DATA=$work/shop TARNELKAV_CONFIG=$work/shop.ini TARNELKAV_DATABASE_FORCEDWRITES=0 \
  "$program" --upgrade-database >/dev/null 2>&1 || fail "first start"
for folder in "Ventas, 2024" "Ventas; 2024" "shared"; do
  mkdir -p "$work/$folder"
  cp "$work/shop/tarnelkav.fdb" "$work/$folder/tarnelkav.fdb"
done
mv "$work/shared/tarnelkav.fdb" "$work/shared/tienda.fdb"

n=0
# check NAME STATUS TEXT SETTINGS [VARIABLE=VALUE ...]; an empty TARNELKAV_DATA= lets paths/data count
check() {
  local name=$1 status=$2 text=$3 content=$4
  shift 4
  n=$((n + 1))
  local dir=$work/case$n
  mkdir -p "$dir"
  printf '%s' "$content" >"$dir/tarnelkav.ini"
  local out got
  # Started from another folder: no path may depend on where the program is started.
  out=$(cd / && env TARNELKAV_CONFIG="$dir/tarnelkav.ini" TARNELKAV_DATA="$dir/data" "$@" \
    "$program" --upgrade-database 2>&1)
  got=$?
  [ "$got" = "$status" ] || fail "$name: exit $got, expected $status: $out"
  text=${text//@INI@/$dir/tarnelkav.ini}
  grep -qF -- "$text" <<<"$out" || fail "$name: no \"$text\" in: $out"
  if [ "$status" != 0 ]; then
    grep -q "^Favor Ingresar nuevamente: " <<<"$out" || fail "$name: no start-up message: $out"
  fi
  local made
  made=$(find "$dir" -name '*.fdb*')
  [ -z "$made" ] || fail "$name: a new database was created: $made"
}

check "comma in the path" 0 "Base de datos abierta: $work/Ventas, 2024/tarnelkav.fdb" \
  "[database]
location=$work/Ventas, 2024/tarnelkav.fdb
"
check "semicolon in the path, blanks around" 0 "Base de datos abierta: $work/Ventas; 2024/tarnelkav.fdb" \
  "; la base de la tienda
[database]
location =  $work/Ventas; 2024/tarnelkav.fdb  
"
check "relative paths" 0 "Base de datos abierta: $work/shared/tienda.fdb" \
  "[paths]
data=../shared
[database]
location=tienda.fdb
" TARNELKAV_DATA=
check "named database missing" 1 "database/location en el archivo de configuración @INI@, línea 2" \
  "[database]
location=$work/Ventas 2024/tarnelkav.fdb
"
check "empty location" 1 "@INI@, línea 2: el valor \"\" de database/location está vacío" \
  "[database]
location=
"
check "import kind not a number" 1 "@INI@, línea 3: el valor \"abc\" de installation/TipoInterfaz no es un número entero" \
  "[installation]

TipoInterfaz=abc
"
check "durability not 0 or 1" 1 "@INI@, línea 2: el valor \"quizas\" de database/forcedWrites debe ser 0 (no) o 1 (sí)" \
  "[database]
forcedWrites=quizas
"
check "quote not closed" 1 "@INI@, línea 2: las comillas del valor de location no están bien cerradas" \
  "[database]
location=\"$work/Ventas, 2024/tarnelkav.fdb
"
check "line without =" 1 "@INI@, línea 2: \"location $work/x.fdb\" no tiene la forma clave=valor" \
  "[database]
location $work/x.fdb
"
check "key written twice" 1 "@INI@, línea 4: la clave Database/Location ya aparece en la línea 2" \
  "[database]
location=$work/Ventas, 2024/tarnelkav.fdb
[Database]
Location=$work/shop/tarnelkav.fdb
"
check "environment value not a number" 1 \
  "la variable de entorno TARNELKAV_INSTALLATION_TIPOINTERFAZ: el valor \"3x\" de installation/TipoInterfaz" \
  "" TARNELKAV_INSTALLATION_TIPOINTERFAZ=3x

# A service or kiosk start has no locale at all; folders with accents still work.
accented="$work/Datos de Peña, Ñandú"
run_without_locale() {
  env -u LANG -u LC_ALL -u LC_CTYPE -u LANGUAGE TARNELKAV_CONFIG="$accented/tarnelkav.ini" \
    TARNELKAV_DATA="$accented" TARNELKAV_DATABASE_FORCEDWRITES=0 "$program" --upgrade-database 2>&1
}
out=$(run_without_locale) || fail "first start without a locale: $out"
grep -qF "Base de datos nueva creada: $accented/tarnelkav.fdb" <<<"$out" || fail "no new database: $out"
out=$(run_without_locale) || fail "second start without a locale: $out"
grep -qF "Pasos de actualizacion aplicados: ninguno" <<<"$out" || fail "second start: $out"
echo "settings: all $n cases and the start without a locale passed"
