#!/usr/bin/env bash
# Runs README commands on a fresh Debian 12 root, as an administrator would on a new machine,
# and reports for each how many packages it installed and how long it took. Run as root.
#
#   scripts/try-on-fresh-root.sh 'scripts/run.sh --upgrade-database'
#   scripts/try-on-fresh-root.sh scripts/test.sh
#
# The commands run one after the other in the same root, in a copy of the source tree (tracked and
# new files, no build output) at /work/tarnelkav, without a display. The exit status is the first
# failure's. TRY_CCACHE=1 installs ccache there first and shares this machine's cache, so the build
# costs what a rebuild costs here. TRY_KEEP=1 leaves the root in place for a look afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/fresh-root.sh
[ $# -ge 1 ] || { echo "usage: scripts/try-on-fresh-root.sh COMMAND..." >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "try-on-fresh-root.sh: run as root (it uses chroot and mount)" >&2; exit 2; }

root=$(mktemp -d /var/tmp/tarnelkav-try.XXXXXX)
rmdir "$root"
fresh_root_make "$root"
[ "${TRY_KEEP:-0}" = 1 ] || trap 'fresh_root_remove "$root"' EXIT

mkdir -p "$root/work/tarnelkav"
git ls-files -z --cached --others --exclude-standard \
  | while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done \
  | tar --null -T - -cf - | tar -xf - -C "$root/work/tarnelkav"

if [ "${TRY_CCACHE:-0}" = 1 ]; then
  fresh_root_run "$root" "apt-get update -q >/dev/null && apt-get install -y -q --no-install-recommends ccache >/dev/null"
  mkdir -p "$root/root/.cache/ccache" "$root/root/.config/ccache"
  mount --bind "$(ccache -k cache_dir)" "$root/root/.cache/ccache"
  printf 'base_dir = /work\nhash_dir = false\nsloppiness = include_file_ctime,include_file_mtime,pch_defines,time_macros\n' \
    >"$root/root/.config/ccache/ccache.conf"
fi

packages() { fresh_root_run "$root" "dpkg-query -W -f='\${Status}\n' | grep -c 'install ok installed'"; }
report=()
result=0
for command in "$@"; do
  before=$(packages)
  start=$(date +%s)
  status=0
  fresh_root_run "$root" "cd /work/tarnelkav && $command" || status=$?
  seconds=$(( $(date +%s) - start ))
  after=$(packages)
  report+=("'$command': exit $status, ${seconds}s, $((after - before)) packages installed ($before -> $after)")
  [ "$result" -ne 0 ] || result=$status
done

running=$(fresh_root_processes "$root" | xargs -r ps -o comm= -p | sort -u | tr '\n' ' ')
printf 'fresh root: %s\n' "${report[@]}"
echo "fresh root: still running inside: ${running:-nothing}"
[ "${TRY_KEEP:-0}" = 1 ] && echo "fresh root: kept in $root (remove: source scripts/lib/fresh-root.sh; fresh_root_remove $root)"
exit "$result"
