#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine with apt-get, plays
# the installed game as an ordinary user under a virtual X server, then
# removes and purges the package and checks that nothing of it is left outside
# the player's own data folder.
#
# Installing system-wide needs root, so the test runs only as root, on a
# machine that does not hold the package already; it removes the package again
# whatever happens.
#
# Usage: run_deb.sh BUILD_FOLDER   (the package is built in BUILD_FOLDER/deb)
# Exit status: 0 all steps passed, 1 a step failed, 2 bad usage, 77 skipped.
# E2E_KEEP_WORK=1 keeps the temporary folder (screenshots, logs) for a look.

# Most helpers below run only through poll, which shellcheck cannot follow.
# shellcheck disable=SC2317

set -u

readonly kPackage="cartapareil"
readonly kAppId="org.example.cartapareil"
readonly kLauncher="/usr/games/cartapareil"
readonly kProgramDir="/usr/lib/cartapareil"

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
root="$(cd "$here/../.." && pwd)"

build="$(build_folder_argument "$@")" || exit 2

on_failure() { show_logs 25; }

# ---------------------------------------------------------------- 0. may it run here?

[ "$(id -u)" -eq 0 ] || skip "installing a package system-wide needs root"
for tool in apt-get dpkg dpkg-query dpkg-deb; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing: not a Debian system"
done
if dpkg-query -W -f='${Status}' "$kPackage" 2>/dev/null | grep -qv "not-installed"; then
    skip "the package $kPackage is on this machine already; the test would replace it"
fi
for place in "$kLauncher" "$kProgramDir"; do
    [ -e "$place" ] || [ -L "$place" ] && skip "$place exists already; the test would replace it"
done
need_xvfb
player_uid="$(id -u nobody 2>/dev/null)"
player_gid="$(id -g nobody 2>/dev/null)"
if [ -z "$player_uid" ] || ! command -v setpriv >/dev/null 2>&1; then
    skip "no unprivileged user nobody or no setpriv to play as an ordinary user"
fi
need_tools dpkg-buildpackage dh lintian desktop-file-validate appstreamcli xdotool import convert python3
if ! missing_deps="$(cd "$root" && dpkg-checkbuilddeps 2>&1)"; then
    fail "the build dependencies of debian/control are missing (tools/setup.sh installs them): $missing_deps"
fi

make_work deb
# The player, another user, must reach the folders below.
chmod 755 "$work"
home="$work/home"
mkdir -p "$home"
chown -R "$player_uid:$player_gid" "$home" "$runtime_dir"
runner=(setpriv "--reuid=$player_uid" "--regid=$player_gid" --clear-groups)
player=("${runner[@]}" env HOME="$home" XDG_RUNTIME_DIR="$runtime_dir")
data="$home/.local/share/cartapareil"

installed=0

installed_packages() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | LC_ALL=C sort
}
# dpkg, not apt-get: once removed, a package without configuration files is
# unknown to apt-get, and dpkg purges whatever is left of it or nothing.
purge_package() {
    dpkg --purge "$kPackage" >>"$work/purge.log" 2>&1
}
# What apt-get brought in for the package (fonts, translations on a machine
# set up without them) goes again with it.
purge_brought_in() {
    local brought=()
    mapfile -t brought < <(installed_packages | LC_ALL=C comm -13 "$work/packages-before" -)
    [ ${#brought[@]} -eq 0 ] && return 0
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${brought[@]}" >>"$work/purge.log" 2>&1
}
cleanup() {
    stop_processes "$game_pid" "$xvfb_pid"
    # The machine is left as the test found it, even after a failed step.
    if [ "$installed" = 1 ]; then
        purge_package || echo "could not purge $kPackage: see $work/purge.log"
        purge_brought_in || echo "could not purge what came with $kPackage: see $work/purge.log"
    fi
    remove_work
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# Every name of the package's kind outside the test's own folder: the same set
# must be there after the purge as before the install.
package_traces() {
    find /usr /etc /var /opt -xdev \( -path "$build" -o -path "$root" -o -path "$work" \) -prune \
        -o -iname "*cartapareil*" -print 2>/dev/null | LC_ALL=C sort
}
package_traces >"$work/traces-before"

# ---------------------------------------------------------------- 1. build

project_version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
package_version="$(cd "$root" && dpkg-parsechangelog -S Version)"
if [ -z "$project_version" ] || [ "$package_version" != "$project_version" ]; then
    fail "1. debian/changelog names version $package_version, the project is $project_version"
fi

started=$SECONDS
bash "$root/tools/deb.sh" "$build/deb" >"$work/deb-build.log" 2>&1 ||
    fail "1. tools/deb.sh failed to build the package or lintian found a fault"
deb="$build/deb/${kPackage}_${package_version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "1. no package $deb"
pass "1. package built and lintian-clean in $((SECONDS - started)) s: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

# ---------------------------------------------------------------- 2. install

dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^/\?$' |
    LC_ALL=C sort >"$work/contents"
installed_packages >"$work/packages-before"
installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" \
    >"$work/install.log" 2>&1 || fail "2. apt-get install $deb"
dpkg-query -W -f='${Status}' "$kPackage" | grep -q "install ok installed" ||
    fail "2. dpkg does not list $kPackage as installed"
if [ ! -L "$kLauncher" ] || [ "$(readlink -f "$kLauncher")" != "$kProgramDir/cartapareil" ]; then
    fail "2. the launcher $kLauncher does not lead to $kProgramDir/cartapareil"
fi
decks=()
for deck in "$kProgramDir"/*/; do
    decks+=("$(basename "$deck")")
done
for deck in "Chiffres et mots" "Formes et couleurs"; do
    [ -d "$kProgramDir/$deck" ] || fail "2. sample deck \"$deck\" is not installed"
done
[ -f "$kProgramDir/Cartapareil.ini" ] || fail "2. the sample themes are not installed"
desktop="/usr/share/applications/$kAppId.desktop"
desktop-file-validate "$desktop" >"$work/desktop-file-validate.log" 2>&1 ||
    fail "2. desktop-file-validate refuses $desktop"
[ "$(sed -n 's/^Exec=//p' "$desktop")" = "\"$kLauncher\" %F" ] ||
    fail "2. the menu entry does not start $kLauncher with its files (%F)"
# The package's file type reaches the system's MIME database through its trigger.
[ -f "/usr/share/mime/packages/$kAppId.xml" ] || fail "2. the theme file type is not installed"
printf '[Th\xe8mes]\r\nEssai=Arial;;50;0,0,0/0,0,0;[1-10];\r\n' >"$work/Essai.cartapareil"
if command -v xdg-mime >/dev/null 2>&1; then
    filetype="$(XDG_CURRENT_DESKTOP='' xdg-mime query filetype "$work/Essai.cartapareil" 2>&1)"
    [ "$filetype" = "application/x-cartapareil-theme" ] ||
        fail "2. after the install xdg-mime names a theme file \"$filetype\""
fi
appstreamcli validate --no-net "/usr/share/metainfo/$kAppId.metainfo.xml" \
    >"$work/appstreamcli.log" 2>&1 || fail "2. appstreamcli validate refuses the metainfo"
[ -f "/usr/share/icons/hicolor/48x48/apps/$kAppId.png" ] || fail "2. no 48x48 icon"
"${runner[@]}" touch "$kProgramDir/.probe" 2>/dev/null &&
    fail "2. the ordinary user can write the program folder $kProgramDir"
pass "2. installed: launcher, program, sample decks (${decks[*]}), menu entry, metainfo, icons"

# ---------------------------------------------------------------- 3. X server

start_xvfb_or_fail 1024x768x24
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
pass "3. Xvfb on display $DISPLAY"

# ---------------------------------------------------------------- 4. the player

start_game 4 game.log "${player[@]}" "$kLauncher"

for deck in "${decks[@]}"; do
    diff -r "$kProgramDir/$deck" "$data/$deck" >/dev/null ||
        fail "4. the data folder $data has no whole copy of \"$deck\""
done
cmp -s "$kProgramDir/Cartapareil.ini" "$data/Cartapareil.ini" ||
    fail "4. the sample themes were not copied to $data"
[ -e "$data/.cartapareil-exemples-copies" ] || fail "4. the data folder is not marked as seeded"
pass "4. the game shows its window; $data holds the sample decks and themes"

# One line for the random deal, one per sample theme and one per sample deck.
themes="$(theme_count "$kProgramDir/Cartapareil.ini")"
expected_lines=$((1 + themes + ${#decks[@]}))
open_game_list 4
[ "$line_count" -eq "$expected_lines" ] ||
    fail "4. the game list shows $line_count lines, expected $expected_lines (random deal, $themes themes, ${#decks[@]} decks)"
pass "4. the game list shows $line_count lines: the random deal, $themes themes, ${#decks[@]} decks"

click_list_line "$(echo "$lines" | tail -n 1)"
poll "$kStepLimit" caption_is_a_deal "$win" ||
    fail "4. a click on the last line of the list dealt nothing within $kStepLimit s; $(program_seen)"
pass "4. the last line deals: \"$dealt_caption\""

close_game 4
stop_process "$xvfb_pid"
xvfb_pid=""
pass "4. the game closes with status 0"

# ---------------------------------------------------------------- 5. remove

(cd "$data" && find . | LC_ALL=C sort) >"$work/data-before"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -q "$kPackage" >"$work/remove.log" 2>&1 ||
    fail "5. apt-get remove $kPackage"
left=()
while IFS= read -r path; do
    # Folders shared with other packages (/usr/share/icons/hicolor...) stay.
    if [ -L "$path" ] || { [ -e "$path" ] && [ ! -d "$path" ]; }; then left+=("$path"); fi
done <"$work/contents"
for place in "$kProgramDir" "/usr/share/doc/$kPackage"; do
    [ -e "$place" ] && left+=("$place")
done
[ ${#left[@]} -eq 0 ] || fail "5. apt-get remove left ${left[*]}"
(cd "$data" && find . | LC_ALL=C sort) | cmp -s - "$work/data-before" ||
    fail "5. removing the package changed the player's data folder $data"
pass "5. apt-get remove takes every file of the package and leaves the player's data folder alone"

purge_package || fail "5. dpkg --purge $kPackage"
purge_brought_in || fail "5. apt-get purge of the packages that came with $kPackage"
installed=0
if dpkg-query -W -f='${Status}' "$kPackage" 2>/dev/null | grep -qv "not-installed"; then
    fail "5. dpkg still knows $kPackage after the purge: $(dpkg-query -W -f='${Status}' "$kPackage")"
fi
package_traces >"$work/traces-after"
diff "$work/traces-before" "$work/traces-after" >"$work/traces.log" ||
    fail "5. after the purge these names are left or gone: $(cat "$work/traces.log")"
pass "5. after the purge nothing named cartapareil is left in /usr, /etc, /var or /opt"

echo "installed_desktop_deb: all steps passed"
exit 0
