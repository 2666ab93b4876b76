#!/usr/bin/env bash
# Builds the Debian packages into build/packages (tarnelkav_<version>_amd64.deb and
# tarnelkav-dev_<version>_amd64.deb) from the project's build, and checks them with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --package
# The changelog's date: the last commit's, so the same sources give the same package text.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
export SOURCE_DATE_EPOCH
scripts/build.sh
cd "${BUILD_DIR:-build}"
rm -rf packages
cpack -G DEB
lintian --fail-on error packages/*.deb
ls -l packages/*.deb
