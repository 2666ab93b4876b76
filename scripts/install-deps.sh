#!/usr/bin/env bash
# Installs the Debian packages TarnelKAV needs. Run as root (or with sudo available) on Debian 12.
#
#   scripts/install-deps.sh            what building and running the program needs
#   scripts/install-deps.sh --tests    that, and what only the tests need
#   scripts/install-deps.sh --package  that, and what building the .deb needs
#
# A package goes into program_packages only when the program or its build uses it; servers and
# tools that only the tests start belong in test_packages.
set -euo pipefail

program_packages=(
  # build
  build-essential cmake ninja-build pkg-config
  # desktop program: Qt 6 widgets, Qt SQL driver for ODBC, a font (the window,
  # and the user's guide rendered at build time), Qt's own dialogs in Spanish
  qt6-base-dev libqt6sql6-odbc fonts-dejavu-core qt6-translations-l10n
  # embedded Firebird: client library, engine, tools, headers
  firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev
  # outside sources and files
  unixodbc unixodbc-dev libfreexl-dev libxlsxwriter-dev
)

test_packages=(
  # GoogleTest
  libgtest-dev libgmock-dev
  # ODBC drivers and the servers behind them (the tests start private instances)
  libsqliteodbc odbc-mariadb mariadb-server odbc-postgresql postgresql
  # a Firebird server for the several-desk tests (each test program starts its own)
  firebird3.0-server
  # serial-line pairs, a virtual display and keys sent to it
  socat xvfb xauth xdotool
  # reading back exported workbooks (unzip) and printed pages (pdftotext)
  unzip poppler-utils
  # the fuzz targets and sanitizer builds (scripts/fuzz.sh, run by scripts/test.sh)
  clang libclang-rt-14-dev
)

package_packages=(
  # CPack finds the shared libraries to declare with file(1) and dpkg-shlibdeps; lintian checks the result
  file dpkg-dev lintian
)

# package:service — services that a package's installation starts and enables. The tests run
# their own instances, so a test set-up stops and disables these again after installing them.
test_services=(
  mariadb-server:mariadb
  postgresql:postgresql
  firebird3.0-server:firebird3.0
)

wanted=("${program_packages[@]}")
with_tests=0
for arg in "$@"; do
  case $arg in
    --tests) wanted+=("${test_packages[@]}"); with_tests=1 ;;
    --package) wanted+=("${package_packages[@]}") ;;
    *) echo "install-deps.sh: unknown option $arg (use --tests or --package)" >&2; exit 2 ;;
  esac
done

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for p in "${wanted[@]}"; do
  installed "$p" || missing+=("$p")
done
((${#missing[@]})) || exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

# Only a service that this run installed is stopped: one the administrator had before stays as it was.
stop_and_disable() {
  local service=$1
  if [ -d /run/systemd/system ]; then
    $SUDO systemctl disable --now "$service" || true
  elif [ -x "/etc/init.d/$service" ]; then
    $SUDO "/etc/init.d/$service" stop || true
    $SUDO update-rc.d "$service" disable || true
  fi
}
if ((with_tests)); then
  for entry in "${test_services[@]}"; do
    package=${entry%%:*}
    [[ " ${missing[*]} " == *" $package "* ]] && stop_and_disable "${entry#*:}"
  done
fi
exit 0
