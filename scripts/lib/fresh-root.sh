# A fresh Debian 12 root made for the purpose, for trying the project as on a new machine:
# debootstrap into a folder, then chroot. Sourced by the scripts that need one; run as root.
#
#   fresh_root_make DIR      a new root in DIR (copied from a cached base), with /proc, /sys, /dev
#   fresh_root_run DIR CMD   runs CMD with bash inside the root, as root, without a display
#   fresh_root_remove DIR    ends what still runs inside, unmounts and deletes DIR

FRESH_ROOT_MIRROR=${FRESH_ROOT_MIRROR:-http://deb.debian.org/debian}
# The base is downloaded once; every try gets its own copy of it.
FRESH_ROOT_CACHE=${FRESH_ROOT_CACHE:-/var/tmp/tarnelkav-roots/bookworm-minbase}

fresh_root_make() {
  local dir=$1
  if [ ! -x "$FRESH_ROOT_CACHE/bin/bash" ]; then
    command -v debootstrap >/dev/null || apt-get install -y -q --no-install-recommends debootstrap
    rm -rf "$FRESH_ROOT_CACHE.partial"
    mkdir -p "$(dirname "$FRESH_ROOT_CACHE")"
    debootstrap --variant=minbase bookworm "$FRESH_ROOT_CACHE.partial" "$FRESH_ROOT_MIRROR" >/dev/null
    mv "$FRESH_ROOT_CACHE.partial" "$FRESH_ROOT_CACHE"
  fi
  cp -a "$FRESH_ROOT_CACHE" "$dir"
  cp /etc/resolv.conf "$dir/etc/resolv.conf"
  mount -t proc proc "$dir/proc"
  mount -t sysfs sysfs "$dir/sys"
  mount --rbind /dev "$dir/dev"
  mount --make-rslave "$dir/dev"
}

fresh_root_run() {
  local dir=$1; shift
  chroot "$dir" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM=dumb /bin/bash -c "$*"
}

# Processes whose root is DIR: servers that a package started inside, left-overs of a test.
fresh_root_processes() {
  local dir proc
  dir=$(readlink -f "$1")
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/root" 2>/dev/null)" = "$dir" ] && echo "${proc#/proc/}"
  done
  return 0
}

fresh_root_remove() {
  local dir=$1 pids
  pids=$(fresh_root_processes "$dir")
  if [ -n "$pids" ]; then
    kill $pids 2>/dev/null || true
    sleep 3
    pids=$(fresh_root_processes "$dir")
    [ -z "$pids" ] || kill -9 $pids 2>/dev/null || true
  fi
  findmnt -rn -o TARGET | grep "^$dir/" | sort -r | while read -r target; do
    umount -R "$target" 2>/dev/null || true
  done
  if findmnt -rn -o TARGET | grep -q "^$dir/"; then
    echo "fresh root: $dir still has mounts; left in place" >&2
    return 1
  fi
  rm -rf --one-file-system "$dir"
}
