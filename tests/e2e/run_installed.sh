#!/usr/bin/env bash
# Installs the game into a temporary prefix and checks it as a desktop player
# meets it: the installed files and their validators, then the launcher under
# a virtual X server with the program folder read-only for the player, which
# makes the game play from the player's own data folder.
#
# Usage: run_installed.sh BUILD_FOLDER
# Exit status: 0 all steps passed, 1 a step failed (a missing tool or the X
# server not coming up included), 2 bad usage, 77 skipped (no way to make the
# program folder read-only here).
# E2E_KEEP_WORK=1 keeps the temporary folder (screenshots, logs) for a look.

# Most helpers below run only through poll, which shellcheck cannot follow.
# shellcheck disable=SC2317

set -u

readonly kAppId="org.example.cartapareil"
readonly kIconSides="16 22 24 32 48 64 128 256"

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"

build="$(build_folder_argument "$@")" || exit 2

need_tools desktop-file-validate appstreamcli

make_work install
# The player below may be another user, who must reach the installed tree.
chmod 755 "$work"
prefix="$work/prefix"
home="$work/home"
mkdir -p "$home"

cleanup() {
    stop_processes "$game_pid" "$xvfb_pid"
    remove_work
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# ---------------------------------------------------------------- 1. install

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "1. cmake --install into $prefix"
program_dir="$prefix/lib/cartapareil"
[ -x "$program_dir/cartapareil" ] || fail "1. no program in $program_dir"
if [ ! -L "$prefix/bin/cartapareil" ] ||
    [ "$(readlink -f "$prefix/bin/cartapareil")" != "$program_dir/cartapareil" ]; then
    fail "1. the launcher $prefix/bin/cartapareil does not lead to $program_dir/cartapareil"
fi
decks=()
for deck in "$program_dir"/*/; do
    deck="$(basename "$deck")"
    [ -e "$program_dir/$deck/.cartapareil-exemple" ] && fail "1. the build's marker was installed in \"$deck\""
    decks+=("$deck")
done
[ "${#decks[@]}" -ge 2 ] || fail "1. the program folder holds ${#decks[@]} sample decks, expected 2 or more"
for deck in "Chiffres et mots" "Formes et couleurs"; do
    [ -d "$program_dir/$deck" ] || fail "1. sample deck \"$deck\" is not installed"
done
if [ -f "$build/bin/Cartapareil.ini" ]; then
    cmp -s "$build/bin/Cartapareil.ini" "$program_dir/Cartapareil.ini" ||
        fail "1. the build's Cartapareil.ini is not installed beside the program"
fi
pass "1. installed: program, launcher and sample decks (${decks[*]}) in $program_dir"

# ---------------------------------------------------------------- 2. desktop files

desktop="$prefix/share/applications/$kAppId.desktop"
metainfo="$prefix/share/metainfo/$kAppId.metainfo.xml"
desktop-file-validate "$desktop" >"$work/desktop-file-validate.log" 2>&1 ||
    fail "2. desktop-file-validate refuses $desktop: $(cat "$work/desktop-file-validate.log")"
appstreamcli validate --no-net "$metainfo" >"$work/appstreamcli.log" 2>&1 ||
    fail "2. appstreamcli validate refuses $metainfo: $(cat "$work/appstreamcli.log")"
grep -qx 'Name\[fr\]=Cartapareil' "$desktop" || fail "2. the menu entry has no French name"
grep -q '^Comment\[fr\]=' "$desktop" || fail "2. the menu entry has no French comment"
grep -qx 'Categories=Game;BoardGame;CardGame;' "$desktop" || fail "2. the menu entry's categories"
exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
[ "$exec_line" = "\"$prefix/bin/cartapareil\" %F" ] ||
    fail "2. the menu entry starts $exec_line, not the launcher $prefix/bin/cartapareil with its files (%F)"
grep -qx 'MimeType=application/x-cartapareil-theme;' "$desktop" ||
    fail "2. the menu entry does not declare the theme file type"
grep -q '<p xml:lang="fr">' "$metainfo" || fail "2. the metainfo has no French description"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "2. the metainfo does not give the program's licence, GPL-3.0-or-later"
IDENTIFY="$(pick_tool identify)"
for side in $kIconSides; do
    png="$prefix/share/icons/hicolor/${side}x${side}/apps/$kAppId.png"
    [ -f "$png" ] || fail "2. no ${side}x${side} icon"
    size="$("$IDENTIFY" -format '%wx%h' "$png" 2>>"$work/imagemagick.log")"
    [ "$size" = "${side}x${side}" ] || fail "2. the ${side}x${side} icon is $size"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/$kAppId.svg" ] || fail "2. no scalable icon"
pass "2. menu entry and metainfo pass both validators; icons at $kIconSides and scalable"

# The theme file type, as the desktop finds it in the prefix's MIME database.
need_tools xdg-mime
[ -f "$prefix/share/mime/packages/$kAppId.xml" ] || fail "2. the theme file type is not installed"
[ -f "$prefix/share/mime/mime.cache" ] || fail "2. the install did not update the prefix's MIME database"
printf '[Th\xe8mes]\r\nEssai=Arial;;50;0,0,0/0,0,0;[1-10];\r\n' >"$work/Essai.cartapareil"
filetype="$(env XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS="$prefix/share:/usr/share" \
    XDG_CURRENT_DESKTOP= xdg-mime query filetype "$work/Essai.cartapareil" 2>&1)"
[ "$filetype" = "application/x-cartapareil-theme" ] ||
    fail "2. xdg-mime names a theme file \"$filetype\", not application/x-cartapareil-theme"
pass "2. xdg-mime query filetype names a .cartapareil file $filetype"

# ---------------------------------------------------------------- 3. the player

# The program folder is made read-only for the player. Root writes through
# permission bits, so as root the game runs as an unprivileged user.
chmod -R a-w "$program_dir"
runner=()
if [ "$(id -u)" -eq 0 ]; then
    player_uid="$(id -u nobody 2>/dev/null)"
    player_gid="$(id -g nobody 2>/dev/null)"
    if [ -z "$player_uid" ] || ! command -v setpriv >/dev/null 2>&1; then
        skip "running as root with no unprivileged user or no setpriv: the program folder cannot be made read-only"
    fi
    runner=(setpriv "--reuid=$player_uid" "--regid=$player_gid" --clear-groups)
    chown -R "$player_uid:$player_gid" "$home" "$runtime_dir"
fi
if ! "${runner[@]}" test -x "$program_dir/cartapareil"; then
    skip "the player cannot reach $work: set TMPDIR to a folder every user can enter"
fi
if "${runner[@]}" touch "$program_dir/.probe" 2>/dev/null; then
    rm -f "$program_dir/.probe"
    skip "the program folder stays writable for the player here"
fi
pass "3. the program folder is read-only for the player${runner[*]:+ (run through ${runner[*]})}"
# The player's own home and runtime folder, whoever runs the test.
player=("${runner[@]}" env HOME="$home" XDG_RUNTIME_DIR="$runtime_dir")

# ---------------------------------------------------------------- 4. X server

need_xvfb
need_tools xdotool import convert python3
start_xvfb_or_fail 1024x768x24
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
pass "4. Xvfb on display $DISPLAY"

data="$home/.local/share/cartapareil"

# ---------------------------------------------------------------- 5. portable reference

# A copy of the program folder the player can write: the game plays from it
# and leaves the player's data folder alone.
cp -a "$program_dir" "$work/portable"
chmod -R u+w "$work/portable"
[ ${#runner[@]} -eq 0 ] || chown -R "$player_uid:$player_gid" "$work/portable"
# One line for the random deal, one per sample theme and one per sample deck.
themes=0
[ -f "$program_dir/Cartapareil.ini" ] && themes="$(theme_count "$program_dir/Cartapareil.ini")"
expected_lines=$((1 + themes + ${#decks[@]}))
start_game 5 game.log "${player[@]}" "$work/portable/cartapareil"
open_game_list 5
portable_list="$shown_list"
portable_lines="$line_count"
[ "$portable_lines" -eq "$expected_lines" ] ||
    fail "5. the game list shows $portable_lines lines, expected $expected_lines (random deal, $themes themes, ${#decks[@]} decks)"
close_game 5
[ ! -e "$data" ] || fail "5. a game run from a writable folder created $data"
pass "5. from a writable copy the game lists $portable_lines lines and leaves the player's data folder alone"

# ---------------------------------------------------------------- 6. first start

start_game 6 game.log "${player[@]}" "$prefix/bin/cartapareil"
open_game_list 6
for deck in "${decks[@]}"; do
    diff -r "$program_dir/$deck" "$data/$deck" >/dev/null ||
        fail "6. the data folder $data has no whole copy of \"$deck\""
done
if [ -f "$program_dir/Cartapareil.ini" ]; then
    cmp -s "$program_dir/Cartapareil.ini" "$data/Cartapareil.ini" ||
        fail "6. the sample themes were not copied to $data"
fi
[ "$shown_list" = "$portable_list" ] ||
    fail "6. the game list differs from the portable one ($line_count lines, $portable_lines expected)"
pass "6. the launcher shows the game; $data holds the samples; the game list is the portable one"
wm_class="$(sed -n 's/^StartupWMClass=//p' "$desktop")"
xdotool search --classname "^${wm_class}\$" 2>/dev/null | grep -qx "$win" ||
    fail "6. the window's class is not \"$wm_class\", which the menu entry names"
pass "6. the window's class is the menu entry's \"$wm_class\""

click_list_line "$(echo "$lines" | tail -n 1)"
poll "$kStepLimit" caption_is_a_deal "$win" ||
    fail "6. a click on the last line of the list dealt nothing within $kStepLimit s; $(program_seen)"
pass "6. the last line deals: \"$dealt_caption\""

"${player[@]}" "$prefix/bin/cartapareil" >>"$work/second.log" 2>&1 &
second_pid=$!
poll "$kStepLimit" has_ended "$second_pid" ||
    fail "6. a second copy on the same data folder still runs after $kStepLimit s, with the windows: $(windows_of "$second_pid")"
wait "$second_pid" || fail "6. the second copy ended with a failure status"
is_running "$game_pid" || fail "6. the first copy ended when the second started"
pass "6. a second copy on the same data folder ends at once"
close_game 6

# ---------------------------------------------------------------- 7. second start

# The player adds a deck and edits the themes; nothing of it is undone.
"${runner[@]}" cp -r "$data/Formes et couleurs" "$data/Mes images" || fail "7. add the player's deck"
printf '; mes thèmes à moi\r\n' | "${runner[@]}" tee -a "$data/Cartapareil.ini" >/dev/null ||
    fail "7. edit the player's Cartapareil.ini"
cp "$data/Cartapareil.ini" "$work/edited.ini"
start_game 7 game.log "${player[@]}" "$prefix/bin/cartapareil"
open_game_list 7
[ "$line_count" -eq $((portable_lines + 1)) ] ||
    fail "7. the game list shows $line_count lines, expected $((portable_lines + 1)) with the player's deck"
cmp -s "$data/Cartapareil.ini" "$work/edited.ini" || fail "7. the player's Cartapareil.ini was overwritten"
close_game 7
pass "7. a second start lists the player's deck and keeps the edited Cartapareil.ini"

echo "installed_desktop: all steps passed"
exit 0
