#!/usr/bin/env bash
# Runs the README's two commands where a newcomer runs them: in a minimal
# Debian 12 made on the spot (debootstrap --variant=minbase), with nothing
# installed beyond the base system, from a clone of this repository's HEAD.
#
#   tools/fresh_debian.sh [FOLDER]
#
# 1. tools/play.sh, without a display (offscreen platform): the game must be
#    running a while later, and no test program must have been built.
# 2. tools/test.sh, whole: every test, so that its package list is proved
#    complete too.
# A package missing from either list fails here, whatever this machine has.
# Needs root (debootstrap, chroot and mounts); the base system is made in
# FOLDER (default: a new folder under /var/tmp) and removed at the end.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "$(id -u)" -ne 0 ]; then
  echo "tools/fresh_debian.sh makes a Debian system with debootstrap: run it as root." >&2
  exit 2
fi
source "$root/tools/packages.sh"
install_missing debootstrap debian-archive-keyring git

target="${1:-$(mktemp -d /var/tmp/cartapareil-debian.XXXXXX)}"
# mktemp makes the folder for root alone, and it becomes the new system's "/":
# the tests that act as another user (nobody) must be able to pass through it.
chmod 755 "$target"
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -l "${mounted[i]}" 2>/dev/null || true
  done
  # Only what this run made goes away, never a folder whose mounts are still up.
  if ! grep -q " $target/" /proc/mounts; then
    rm -rf --one-file-system "$target"
  fi
}
trap cleanup EXIT

# The machine's own Debian mirror, so that the new system installs from the
# same place this one does.
mirror="$(sed -n 's/^URIs:[[:space:]]*\(.*debian\/\?\)$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n1)"
[ -n "$mirror" ] || mirror="$(awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' /etc/apt/sources.list 2>/dev/null)"
[ -n "$mirror" ] || mirror="http://deb.debian.org/debian"
security="$(sed -n 's/^URIs:[[:space:]]*\(.*debian-security\/\?\)$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n1)"

section() { printf '\n== %s (%s)\n' "$1" "$(date -u +%H:%M:%S)"; }

section "A minimal Debian 12 in $target, from $mirror"
started=$SECONDS
debootstrap --variant=minbase bookworm "$target" "$mirror" >"$target.debootstrap.log" 2>&1 || {
  tail -n 30 "$target.debootstrap.log" >&2
  echo "debootstrap failed: the whole log is $target.debootstrap.log" >&2
  exit 1
}
rm -f "$target.debootstrap.log"
{
  echo "deb $mirror bookworm main"
  echo "deb $mirror bookworm-updates main"
  [ -z "$security" ] || echo "deb $security bookworm-security main"
} >"$target/etc/apt/sources.list"
cp /etc/resolv.conf "$target/etc/resolv.conf"
echo "base system: $((SECONDS - started)) s"

bind() { mount "$@"; mounted+=("${*: -1}"); }
bind -t proc proc "$target/proc"
bind -t sysfs sys "$target/sys"
bind --bind /dev "$target/dev"
bind -t devpts -o newinstance,ptmxmode=0666 devpts "$target/dev/pts"
bind -t tmpfs tmpfs "$target/dev/shm"
bind -t tmpfs tmpfs "$target/run"

git clone --quiet "$root" "$target/root/cartapareil"
in_debian() {
  chroot "$target" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

section "tools/play.sh, without a display"
started=$SECONDS
log="$target/root/play.log"
in_debian /bin/bash -c 'cd /root/cartapareil && QT_QPA_PLATFORM=offscreen exec tools/play.sh' >"$log" 2>&1 &
play=$!
# play.sh installs, builds, then becomes the game: wait for that state, as long
# as the set-up takes, and then for the game to stay up.
game_pid() {
  local p
  for p in $(pgrep -x cartapareil); do
    [ "$(readlink "/proc/$p/root")" = "$target" ] && { echo "$p"; return 0; }
  done
  return 1
}
game=""
while kill -0 "$play" 2>/dev/null; do
  game="$(game_pid)" && break
  sleep 1
done
if [ -z "$game" ]; then
  wait "$play" && status=0 || status=$?
  tail -n 40 "$log" >&2
  echo "tools/play.sh ended (status $status) before the game started; the end of its output is above." >&2
  exit 1
fi
echo "the game started after $((SECONDS - started)) s of set-up and build"
# A game that would stop at once (a missing library or plugin) stops within
# a few event-loop turns: it must still run well after that.
for _ in $(seq 10); do
  sleep 1
  if ! kill -0 "$game" 2>/dev/null; then
    wait "$play" && status=0 || status=$?
    tail -n 40 "$log" >&2
    echo "the game started by tools/play.sh stopped by itself (status $status)." >&2
    exit 1
  fi
done
kill "$game"
wait "$play" 2>/dev/null || true
built_tests="$(find "$target/root/cartapareil/build" -type f \( -name 'tst_*' -o -name 'bench_*' \) -perm -u+x)"
if [ -n "$built_tests" ]; then
  echo "tools/play.sh built test or benchmark programs, which a player does not need:" >&2
  echo "$built_tests" >&2
  exit 1
fi
echo "the game ran for 10 s; no test or benchmark program was built"

section "tools/test.sh"
started=$SECONDS
in_debian /bin/bash -c 'cd /root/cartapareil && tools/test.sh'
echo "tools/test.sh passed in $((SECONDS - started)) s"
