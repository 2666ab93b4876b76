#!/usr/bin/env bash
# Builds the Debian packages and tries them on a fresh Debian 12 root made for the purpose:
# installed with apt-get as an administrator would, used by an ordinary user, removed again.
# Run as root (it uses chroot and mount). Takes several minutes: not part of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/fresh-root.sh
[ "$(id -u)" -eq 0 ] || { echo "test-package.sh: run as root (it uses chroot and mount)" >&2; exit 2; }

scripts/package.sh

root=$(mktemp -d /var/tmp/tarnelkav-package.XXXXXX)
rmdir "$root"
fresh_root_make "$root"
trap 'fresh_root_remove "$root"' EXIT
mkdir -p "$root/tmp/debs"
cp "${BUILD_DIR:-build}"/packages/*.deb packaging/tests/installed_package_test.sh "$root/tmp/debs/"
fresh_root_run "$root" /tmp/debs/installed_package_test.sh /tmp/debs
