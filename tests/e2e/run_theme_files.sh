#!/usr/bin/env bash
# Themes and pictures in and out of the real program under a virtual X server:
# a theme exported from the editor's list menu with keys only, then a second
# start given that theme file and a folder of pictures, which hands them to
# the running game: both then appear in its game list.
#
# Usage: run_theme_files.sh PATH_TO_CARTAPAREIL
# Exit status: 0 all steps passed, 1 a step failed (the X server not coming
# up included), 2 bad usage. E2E_KEEP_WORK=1 keeps the temporary folder for a
# look.

# Most helpers below run only through poll, which shellcheck cannot follow.
# shellcheck disable=SC2317

set -u

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"

exe="$(program_argument "$@")" || exit 2

need_xvfb
need_tools xdotool import convert python3

make_work themes
prog_dir="$work/program"
home="$work/home"
mkdir -p "$prog_dir" "$home/Documents"
second_pid=""

cleanup() {
    stop_processes "$second_pid" "$game_pid" "$xvfb_pid"
    remove_work
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The program with one playable theme and no deck.
copy_program "$exe" "$prog_dir" || fail "1. copy the program into $prog_dir"
printf '[Th\xe8mes]\r\nChiffres=Arial;G;40;0,0,0/255,0,0;[1-20];\r\n' >"$prog_dir/Cartapareil.ini"
# A folder of ten pictures (PNG) outside the program folder.
pictures="$work/Mes photos"
mkdir -p "$pictures"
for i in 1 2 3 4 5 6 7 8 9 10; do
    "$CONVERT" -size 64x64 "xc:rgb($((i * 20)),80,$((250 - i * 20)))" "$pictures/photo$(printf %02d "$i").png" ||
        fail "1. draw the pictures"
done
pass "1. program folder with the theme \"Chiffres\"; ten pictures in \"$pictures\""

start_xvfb_or_fail 1280x1024x24
export XDG_RUNTIME_DIR="$runtime_dir" HOME="$home"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_DOCUMENTS_DIR

start_game 2 game.log "$prog_dir/cartapareil"
open_game_list 2
[ "$line_count" -eq 2 ] || fail "2. the game list shows $line_count lines, expected 2"
xdotool key Escape
pass "2. the game runs; its list holds the random entry and \"Chiffres\""

# ---------------------------------------------------------------- 3. export, keys only

editor_named() { one_window_named "Éditeur de thèmes"; }
save_box() { one_window_named "Exporter le thème"; }
exported="$work/Chiffres partagés.cartapareil"

focus_window 3 "$win"
xdotool key F9
poll "$kStepLimit" editor_named || fail "3. F9 opened no theme editor within $kStepLimit s; $(program_seen)"
editor="$found_window"
focus_window 3 "$editor"
# The list has the focus; Down goes to its first theme; Shift+F10 opens the
# menu, whose "Exporter le thème..." is E: E is pressed once the menu shows.
xdotool key Down
before_menu="$(shown_windows)"
xdotool key shift+F10
poll "$kStepLimit" new_window_shown "$before_menu" ||
    fail "3. Shift+F10 on the editor's list showed no menu within $kStepLimit s; $(program_seen)"
screenshot
cp "$last_shot" "$shots/menu.png"
xdotool key e
poll "$kStepLimit" save_box ||
    fail "3. the menu's first command opened no save dialog within $kStepLimit s; $(program_seen)"
focus_window 3 "$found_window"
# The file name box has the focus, holding the theme's name: replace it by a full path.
xdotool key ctrl+a
xdotool type --delay 20 "$exported"
xdotool key Return
poll "$kStepLimit" test -s "$exported" || fail "3. no theme file written at $exported within $kStepLimit s"
grep -q $'^Chiffres=Arial;G;40;0,0,0/255,0,0;\\[1-20\\];\r$' "$exported" ||
    fail "3. the theme file does not hold the theme: $(od -c "$exported" | head -5)"
head -c 10 "$exported" | od -An -tx1 | grep -q '5b 54 68 e8 6d 65 73 5d 0d 0a' ||
    fail "3. the theme file does not begin with the section in Windows-1252 and CR LF"
focus_window 3 "$editor"
xdotool key Escape
poll "$kStepLimit" sh -c "! xdotool search --name '^Éditeur de thèmes\$' >/dev/null 2>&1 || \
    [ -z \"\$(xdotool search --onlyvisible --name '^Éditeur de thèmes\$' 2>/dev/null)\" ]" ||
    fail "3. Esc did not close the editor within $kStepLimit s"
pass "3. Shift+F10 on the editor's list, Return, a path typed: the theme file is written"

# ---------------------------------------------------------------- 4. second start

import_box() { one_window_named "Importer des thèmes"; }
"$prog_dir/cartapareil" "$exported" "$pictures" >"$work/second.log" 2>&1 &
second_pid=$!
poll "$kStepLimit" has_ended "$second_pid" ||
    fail "4. the second start still runs after $kStepLimit s, with the windows: $(windows_of "$second_pid")"
wait "$second_pid" || fail "4. the second start ended with a failure status: $(cat "$work/second.log")"
second_pid=""
is_running "$game_pid" || fail "4. the running game ended"
# The running game asks: add the theme (Yes, the default), then, its name
# being taken, add it as "Chiffres (2)" (Alt+A).
poll "$kStepLimit" import_box ||
    fail "4. the running game asked nothing about the theme file within $kStepLimit s; $(program_seen)"
first_box="$found_window"
focus_window 4 "$first_box"
xdotool key Return
# The second question comes in a box of the same name, once the first has gone.
other_import_box() { import_box && [ "$found_window" != "$first_box" ]; }
poll "$kStepLimit" other_import_box ||
    fail "4. the running game did not ask about the name already taken within $kStepLimit s; $(program_seen)"
focus_window 4 "$found_window"
xdotool key alt+a
poll "$kStepLimit" grep -q '^Chiffres (2)=' "$prog_dir/Cartapareil.ini" ||
    fail "4. \"Chiffres (2)\" was not written into the settings file within $kStepLimit s"
poll "$kStepLimit" test -d "$prog_dir/Mes photos" ||
    fail "4. the folder was not added as a deck within $kStepLimit s"
[ "$(find "$prog_dir/Mes photos" -name '*.png' | wc -l)" -eq 10 ] ||
    fail "4. the new deck does not hold the ten pictures"
[ -z "$(find "$prog_dir" -maxdepth 1 -name '.ajout-*')" ] || fail "4. a temporary folder was left"
no_import_box() { [ -z "$(windows_named "Importer des thèmes")" ]; }
poll "$kStepLimit" no_import_box || fail "4. a box \"Importer des thèmes\" stayed open for $kStepLimit s"
open_game_list 4
[ "$line_count" -eq 4 ] ||
    fail "4. the game list shows $line_count lines, expected 4 (with \"Chiffres (2)\" and \"Mes photos\")"
cp "$last_shot" "$shots/list.png"
xdotool key Escape
pass "4. a second start handed both paths over: the list now shows \"Chiffres (2)\" and \"Mes photos\""

# ---------------------------------------------------------------- 5. a missing path

"$prog_dir/cartapareil" "$work/absent.cartapareil" >"$work/third.log" 2>&1 &
second_pid=$!
poll "$kStepLimit" has_ended "$second_pid" ||
    fail "5. the third start still runs after $kStepLimit s, with the windows: $(windows_of "$second_pid")"
second_pid=""
poll "$kStepLimit" one_window_named "Cartapareil" ||
    fail "5. no message about the missing path within $kStepLimit s; $(program_seen)"
focus_window 5 "$found_window"
xdotool key Return
pass "5. a missing path is told in the running game"

close_game 6

# ---------------------------------------------------------------- 7. no runtime folder

# Without a runtime folder of the user's own, the lock and the socket go to a
# private folder in the user's cache, never to the shared temporary folder,
# and a second start still hands its paths over there.
unset XDG_RUNTIME_DIR XDG_CACHE_HOME
private="$home/.cache/cartapareil/instance"
start_game 7 private.log "$prog_dir/cartapareil"
has_socket() { compgen -G "$private/cartapareil-*.socket" >/dev/null; }
poll 10 has_socket || fail "7. no socket in $private: $(ls -la "$private" 2>&1)"
[ "$(stat -c '%a %u' "$private")" = "700 $(id -u)" ] ||
    fail "7. the private folder is not the user's alone: $(stat -c '%A %U' "$private")"
for socket in "$private"/cartapareil-*.socket; do
    if [ "$(stat -c '%F %u' "$socket")" != "socket $(id -u)" ] ||
        [ "$(($(stat -c '0%a' "$socket") & 077))" -ne 0 ]; then
        fail "7. the socket is open to others: $(stat -c '%A %U %F' "$socket")"
    fi
done
"$prog_dir/cartapareil" "$work/absent.cartapareil" >"$work/private-second.log" 2>&1 &
second_pid=$!
poll 10 has_ended "$second_pid" || fail "7. the second start still runs after 10 s"
wait "$second_pid" || fail "7. the second start failed: $(cat "$work/private-second.log")"
second_pid=""
poll 10 one_window_named "Cartapareil" || fail "7. the running game was not handed the path"
timeout 5 xdotool windowfocus --sync "$found_window" 2>/dev/null
xdotool key Return
pass "7. without a runtime folder: lock and socket in $private (owner only), the path handed over"

close_game 8
echo "theme_files: all steps passed"
exit 0
