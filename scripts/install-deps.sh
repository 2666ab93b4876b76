#!/usr/bin/env bash
# Installs every Debian package TarnelKAV needs to build, run and test.
# Run as root (or through sudo) on Debian 12.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config git
  # desktop program: Qt 6 widgets, Qt SQL drivers for Firebird and ODBC
  qt6-base-dev libqt6sql6-ibase libqt6sql6-odbc
  # embedded Firebird: client library, engine, tools, headers
  firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev
  # outside sources and files
  unixodbc unixodbc-dev libfreexl-dev libxlsxwriter-dev
  # tests: GoogleTest, ODBC drivers and peers, serial-line pairs, a virtual display, fonts
  libgtest-dev libgmock-dev libsqliteodbc odbc-mariadb mariadb-server socat xvfb xauth fonts-dejavu-core
  # test only: the fuzz targets and sanitizer builds (scripts/fuzz.sh, run by scripts/test.sh)
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
