#!/usr/bin/env bash
# Runs inside a fresh Debian 12 root, as root, with the built packages in the folder given:
# installs them as an administrator would, uses the program as an operator would, removes them.
set -uo pipefail
debs=$1
failures=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }
as_operator() {
  runuser -u cajero -- env -i HOME=/home/cajero PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}
export DEBIAN_FRONTEND=noninteractive

apt-get update -q >/dev/null
# A machine with systemd installed (not running in a root like this one): the units are checked.
apt-get install -y -q --no-install-recommends systemd >/dev/null

before=$(dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed')
start=$(date +%s)
apt-get install -y -q "$debs"/tarnelkav_*.deb "$debs"/tarnelkav-dev_*.deb >/tmp/apt-install.log 2>&1 \
  || { cat /tmp/apt-install.log; echo "FAIL: apt-get install of the packages"; exit 1; }
after=$(dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed')
echo "INSTALL: $((after - before)) packages in $(( $(date +%s) - start ))s"
grep -A4 "^TarnelKAV: the fiscal printer" /tmp/apt-install.log

# What the package set up around the program.
check "system user tarnelkav" sh -c 'getent passwd tarnelkav >/dev/null'
check "/var/lib/tarnelkav belongs to it" test "$(stat -c %U:%a /var/lib/tarnelkav)" = tarnelkav:750
check "service installed, not enabled" test "$(systemctl is-enabled tarnelkav.service 2>/dev/null)" = disabled
check "units pass systemd-analyze" systemd-analyze verify --man=no tarnelkav.service tarnelkav-report-z.service \
  tarnelkav-report-z.timer
check "libraries known to the loader" sh -c 'ldconfig -p | grep -q "libistmora.so.1 " && ldconfig -p | grep -q "libzeltcmd.so.1 "'
check "menu entry and manual page" test -f /usr/share/applications/tarnelkav.desktop -a -f /usr/share/man/man1/tarnelkav.1.gz
check "guide where the program looks" test -s /usr/share/tarnelkav/TutorialQZKAV.pdf
check "udev rule for pl2303 and cp210x" grep -q 'DRIVERS=="cp210x", GROUP="dialout"' /lib/udev/rules.d/60-tarnelkav-serial.rules

# The operator: an ordinary user, no display.
useradd -m -s /bin/bash cajero
check "tarnelkav --version" sh -c 'runuser -u cajero -- tarnelkav --version | grep -q "^tarnelkav [0-9]"'
out=$(as_operator tarnelkav --upgrade-database 2>&1)
check "tarnelkav --upgrade-database creates the database" grep -q "Base de datos nueva creada" <<<"$out"
err=$(as_operator tarnelkav 2>&1); status=$?
check "the window without a display explains itself" test "$status" = 1 -a -n "$(grep 'sesion de escritorio' <<<"$err")"
check "the spooler simulator beside the program runs" sh -c \
  'cd "$(mktemp -d)" && /usr/bin/tarnelkav-spooler-sim 2>&1 | grep -q "config.dat"'

if as_operator tarnelkav --help | grep -q -- "--service"; then
  drop=/home/cajero/.local/share/tarnelkav/FacturaFiscal
  as_operator mkdir -p "$drop"
  as_operator sh -c "printf '1|8-123-456|CLIENTE PAQUETE|CALLE 50|||ENTREGA|A-1|TORNILLO|2|12.50|0|7|0|0|0|0\n' >$drop/F0001.txt"
  touch -d '-2 minutes' "$drop/F0001.txt"
  log=$(as_operator env TARNELKAV_INSTALLATION_TIPOINTERFAZ=1 TARNELKAV_WAIT_SCALE=0 tarnelkav --service --once 2>&1)
  status=$?
  echo "$log" | sed 's/^/  service: /'
  check "tarnelkav --service --once exits 0" test "$status" = 0
  check "the dropped file is printed" grep -q "F0001.txt: impreso" <<<"$log"
  check "the drop folder is empty" test -z "$(ls -A "$drop")"
  check "the virtual printer's tape holds it" grep -q "TORNILLO" /home/cajero/.local/share/tarnelkav/hka/hka-journal.txt
else
  echo "SKIP: tarnelkav --service --once over a dropped pipe file: this build does not know --service yet"
fi

# Removing and purging leave the shop's data.
as_operator touch /home/cajero/.local/share/tarnelkav/marker
touch /var/lib/tarnelkav/marker
apt-get remove -y -q tarnelkav-dev tarnelkav >/dev/null 2>&1
check "removed: the program is gone" test ! -e /usr/bin/tarnelkav
check "removed: the operator's data stays" test -f /home/cajero/.local/share/tarnelkav/tarnelkav.fdb
apt-get purge -y -q tarnelkav >/dev/null 2>&1
check "purged: the service's data stays" test -f /var/lib/tarnelkav/marker
check "purged: the operator's data stays" test -f /home/cajero/.local/share/tarnelkav/marker
check "purged: no file of the package is left" test -z "$(ls /lib/systemd/system/tarnelkav* /lib/udev/rules.d/60-tarnelkav* 2>/dev/null)"

echo "installed package: $failures failure(s)"
exit $((failures > 0))
