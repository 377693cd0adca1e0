#!/usr/bin/env bash
# Builds the Debian package of the game from debian/ and checks it with
# lintian. The build runs in a copy of the source tree, so neither build/ nor
# the tree itself is touched; the packages land in OUTPUT_FOLDER.
#
# Usage: tools/deb.sh [OUTPUT_FOLDER]   (default: build-deb/ in the source tree)
# Installs what is missing for the build (through sudo when not root).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build-deb}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

source "$root/tools/packages.sh"
install_missing dpkg-dev debhelper fakeroot lintian
if ! (cd "$root" && dpkg-checkbuilddeps) >/dev/null 2>&1; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing the build dependencies of debian/control"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get build-dep -y -qq --no-install-recommends "$root"
fi

# dpkg-buildpackage writes beside the folder it builds, so the copy gets a
# folder of its own inside the output folder.
stage="$out/src"
cleanup() { rm -rf "$stage"; }
trap cleanup EXIT
rm -rf "$stage"
mkdir -p "$stage/cartapareil"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # What git knows or would add: committed, edited and new files, without
  # build folders or anything else the project ignores.
  (cd "$root" && git ls-files -z --cached --others --exclude-standard --deduplicate |
    while IFS= read -r -d '' file; do
      if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
    done | tar --null -T - -cf -) | tar -xf - -C "$stage/cartapareil"
else
  tar -C "$root" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -xf - -C "$stage/cartapareil"
fi

started=$SECONDS
(cd "$stage/cartapareil" && dpkg-buildpackage -us -uc -b -j"$(nproc)")
built=$((SECONDS - started))

# Errors and warnings fail the build; a warning that stays is explained in
# debian/cartapareil.lintian-overrides.
lintian --fail-on error,warning --display-info "$stage"/cartapareil_*.changes

rm -f "$out"/cartapareil_*.deb "$out"/cartapareil-dbgsym_*.deb
cp "$stage"/*.deb "$out"/
for deb in "$out"/*.deb; do
  echo "$deb: $(du -k "$deb" | cut -f1) KiB"
done
echo "Package built in ${built} s. Install: sudo apt install $out/cartapareil_*.deb"
