#!/usr/bin/env bash
# End-to-end check of the real program in a real X window (Xvfb, no window
# manager): start-up caption and size, the game list under "Jouer", a deal,
# turning a card, the stop question and its French buttons, the single-instance
# rule and a normal close.
#
# Usage: run_e2e.sh PATH_TO_CARTAPAREIL
# Exit status: 0 all steps passed, 1 a step failed, 2 bad usage,
# 77 the X server could not be started (the test is skipped).
# E2E_KEEP_WORK=1 keeps the temporary folder (screenshots, logs) for a look.
#
# Every wait is a bounded poll. Each run has its own program folder, X display
# and runtime folder, so runs in parallel and a developer's own game never meet.

# Most helpers below run only through poll, which shellcheck cannot follow.
# shellcheck disable=SC2317

set -u

readonly kProgramTitle="Cartapareil 1.91"
readonly kStartCaption="[1 joueur] - ${kProgramTitle}"
# Client area 9360 x 8265 twips at 15 twips per pixel.
readonly kClientWidth=624 kClientHeight=551
readonly kTwipsPerPixel=15

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [ $# -ne 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 PATH_TO_CARTAPAREIL (an executable file)" >&2
    exit 2
fi
exe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
exe_dir="$(dirname "$exe")"

# ---------------------------------------------------------------- reporting

pass() { echo "PASS: [${SECONDS}s] $*"; }
fail() {
    echo "FAIL: [${SECONDS}s] $*"
    save_failure_artifacts
    exit 1
}

# ---------------------------------------------------------------- tools

# Prefer ImageMagick's own binaries over any wrapper earlier on PATH.
pick_tool() {
    if [ -x "/usr/bin/$1" ]; then echo "/usr/bin/$1"; else command -v "$1"; fi
}

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIP: the X server cannot start: Xvfb is not installed (tools/setup.sh installs it)"
    exit 77
fi
for tool in xdotool import convert python3 tesseract; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "FAIL: $tool is missing (tools/setup.sh installs the test tools)"
        exit 1
    fi
done
IMPORT="$(pick_tool import)"
CONVERT="$(pick_tool convert)"

# ---------------------------------------------------------------- clean-up

work="$(mktemp -d "${TMPDIR:-/tmp}/cartapareil-e2e.XXXXXX")"
prog_dir="$work/program"
runtime_dir="$work/runtime"
shots="$work/shots"
mkdir -p "$prog_dir" "$runtime_dir" "$shots"
chmod 700 "$runtime_dir"

xvfb_pid=""
game_pid=""
second_pid=""
last_shot=""

now_ms() { date +%s%3N; }

# Runs the command "$2..." until it succeeds or $1 seconds have passed, at
# least once. The command runs in this shell, so it may set variables.
poll() {
    local seconds="$1" end
    shift
    end=$(($(now_ms) + seconds * 1000))
    while true; do
        "$@" && return 0
        (($(now_ms) >= end)) && return 1
        sleep 0.1
    done
}

has_ended() { ! is_running "$1"; }

is_running() {
    local pid="$1" state
    [ -n "$pid" ] || return 1
    kill -0 "$pid" 2>/dev/null || return 1
    # A child that ended but is not reaped yet has ended all the same.
    state="$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)"
    [ "$state" != "Z" ]
}

stop_process() {
    local pid="$1"
    is_running "$pid" || return 0
    kill -TERM "$pid" 2>/dev/null
    poll 5 has_ended "$pid" || kill -KILL "$pid" 2>/dev/null
}

save_failure_artifacts() {
    if [ -n "$last_shot" ] && [ -f "$last_shot" ]; then
        local keep="$PWD/e2e_real_window-failure.png"
        cp "$last_shot" "$keep" 2>/dev/null && echo "       last screenshot kept in $keep"
    fi
    if [ -n "$xvfb_pid" ]; then
        if is_running "$xvfb_pid"; then
            echo "       Xvfb (pid $xvfb_pid) on $DISPLAY still runs"
        else
            echo "       Xvfb (pid $xvfb_pid) on $DISPLAY has ended"
        fi
    fi
    local log
    for log in "$work"/*.log; do
        [ -s "$log" ] || continue
        echo "------- $(basename "$log")"
        tail -n 20 "$log"
    done
}

cleanup() {
    stop_process "$second_pid"
    stop_process "$game_pid"
    stop_process "$xvfb_pid"
    wait 2>/dev/null
    if [ "${E2E_KEEP_WORK:-0}" = 1 ]; then
        echo "work folder kept: $work"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# ---------------------------------------------------------------- X server

# True once the server started last answers on its display and holds that
# display's lock file, so that it is ours and not another server that was
# there first; false for good (ending the poll early) when it has died.
xvfb_ready() {
    local owner
    owner="$({ tr -dc '0-9' <"/tmp/.X${display_number}-lock"; } 2>/dev/null)"
    if [ "$owner" = "$xvfb_pid" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
        return 0
    fi
    is_running "$xvfb_pid" || xvfb_died=1
    return 1
}
xvfb_ready_or_died() { xvfb_ready || [ "$xvfb_died" = 1 ]; }

# Starts Xvfb on a display number that looks free, trying several: the
# server's own lock file settles a race with another server for the same one.
start_xvfb() {
    local attempt first=$((100 + ($$ + RANDOM) % 800))
    for ((attempt = 0; attempt < 10; attempt++)); do
        display_number=$((first + attempt * 37))
        if [ -e "/tmp/.X${display_number}-lock" ] ||
            [ -e "/tmp/.X11-unix/X${display_number}" ]; then
            continue
        fi
        export DISPLAY=":$display_number"
        xvfb_died=0
        # -noreset: by default the server resets when its last client leaves,
        # and a client connecting during that reset (the program, right after
        # the readiness probe has left) is refused.
        Xvfb "$DISPLAY" -nolisten tcp -noreset -screen 0 1600x1200x24 >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        if poll 15 xvfb_ready_or_died && [ "$xvfb_died" = 0 ]; then
            return 0
        fi
        stop_process "$xvfb_pid"
        xvfb_pid=""
    done
    return 1
}

if ! start_xvfb; then
    echo "SKIP: the X server cannot start: Xvfb did not come up on any of 10 display numbers"
    [ -s "$work/xvfb.log" ] && tail -n 20 "$work/xvfb.log"
    exit 77
fi
echo "Xvfb on display $DISPLAY"

# The program must talk to this server, whatever the caller's session uses.
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$runtime_dir"

# ---------------------------------------------------------------- helpers

# Window ids whose name is exactly $1 (xdotool matches a regular expression).
windows_named() {
    local title="$1" pattern id
    # shellcheck disable=SC2016  # the sed expression is meant literally
    pattern="^$(printf '%s' "$title" | sed 's/[][\\.*^$()+?{}|]/\\&/g')\$"
    for id in $(xdotool search --name "$pattern" 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$title" ] && echo "$id"
    done
}

# True when exactly one window is named $1; sets found_window to its id.
one_window_named() {
    local ids
    ids="$(windows_named "$1")"
    [ -n "$ids" ] && [ "$(echo "$ids" | wc -l)" -eq 1 ] && found_window="$ids"
}

# True when window $1 is named $2.
has_caption() { [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ]; }

px() { echo $(($1 / kTwipsPerPixel)); }

shot_count=0
screenshot() {
    shot_count=$((shot_count + 1))
    last_shot="$shots/shot-$shot_count.png"
    "$IMPORT" -window root "$last_shot" 2>>"$work/imagemagick.log"
}

# Hash of the pixels of a rectangle (client pixels) of the last screenshot.
region_hash() {
    local x="$1" y="$2" w="$3" h="$4"
    "$CONVERT" "$last_shot" -crop "${w}x${h}+$((origin_x + x))+$((origin_y + y))" +repage \
        -format '%#' info: 2>>"$work/imagemagick.log"
}

# Number of distinct colours in a rectangle of the last screenshot.
region_colours() {
    local x="$1" y="$2" w="$3" h="$4"
    "$CONVERT" "$last_shot" -crop "${w}x${h}+$((origin_x + x))+$((origin_y + y))" +repage \
        -format '%k' info: 2>>"$work/imagemagick.log"
}

# Card cell i inside the board frame, in client pixels, less a margin that
# keeps the cell's outline out of the comparison.
readonly kCardMargin=4
card_rect() {
    local i="$1"
    local left=$((120 + 120 + 1800 * (i % 5))) top=$((690 + 240 + 1800 * (i / 5)))
    echo "$(($(px "$left") + kCardMargin)) $(($(px "$top") + kCardMargin))" \
        "$(($(px 1695) - 2 * kCardMargin)) $(($(px 1695) - 2 * kCardMargin))"
}
card_hash() {
    # shellcheck disable=SC2046
    region_hash $(card_rect "$1")
}
card_colours() {
    # shellcheck disable=SC2046
    region_colours $(card_rect "$1")
}
card_centre() {
    local i="$1"
    echo "$(($(px $((120 + 120 + 1800 * (i % 5)))) + $(px 1695) / 2))" \
        "$(($(px $((690 + 240 + 1800 * (i / 5)))) + $(px 1695) / 2))"
}

# Moves the pointer to client pixel ($1, $2). Two motions, so that the
# toolkit sees the pointer move inside the target, not only enter it.
pointer_to() {
    xdotool mousemove $((origin_x + $1 - 1)) $((origin_y + $2 - 1))
    sleep 0.05
    xdotool mousemove $((origin_x + $1)) $((origin_y + $2))
    sleep 0.05
}

# Centres (client y) of the text lines shown in the open game list, found in
# the last screenshot as bands of rows holding dark pixels, so the test does
# not depend on the font's line height.
list_line_centres() {
    local x=$(($(px 120) + 4)) y=$(($(px 540) + 2)) w=200 h=200
    "$CONVERT" "$last_shot" -crop "${w}x${h}+$((origin_x + x))+$((origin_y + y))" +repage \
        -colorspace gray -threshold 50% -negate -scale "1x${h}!" -depth 8 txt:- \
        2>>"$work/imagemagick.log" |
        awk -v top="$y" -F'[(,]' '
            BEGIN { start = -1 }
            NR > 1 {
                row = $2 + 0
                dark = ($3 + 0) > 0
                if (dark && start < 0) start = row
                if (!dark && start >= 0) { printf "%d\n", top + (start + row - 1) / 2; start = -1 }
            }
            END { if (start >= 0) printf "%d\n", top + (start + row) / 2 }'
}

# ---------------------------------------------------------------- 1. program folder

cp "$exe" "$prog_dir/" || fail "1. copy the program into $prog_dir"
for deck in "Chiffres et mots" "Formes et couleurs"; do
    if [ ! -d "$exe_dir/$deck" ]; then
        fail "1. sample deck \"$deck\" is missing beside $exe (the build makes it)"
    fi
    cp -r "$exe_dir/$deck" "$prog_dir/" || fail "1. copy sample deck \"$deck\""
done
pass "1. program folder $prog_dir holds the program and both sample decks"

# ---------------------------------------------------------------- 2. start-up

"$prog_dir/cartapareil" >"$work/game.log" 2>&1 &
game_pid=$!
poll 20 one_window_named "$kStartCaption" ||
    fail "2. no single window named \"$kStartCaption\" within 20 s"
win="$found_window"
is_running "$game_pid" || fail "2. the program ended after showing its window"
pass "2. start-up window \"$kStartCaption\" (id $win)"

eval "$(xdotool getwindowgeometry --shell "$win")"
origin_x="$X" origin_y="$Y"
if [ "$WIDTH" -ne "$kClientWidth" ] || [ "$HEIGHT" -ne "$kClientHeight" ]; then
    fail "2. client area is ${WIDTH}x${HEIGHT}, expected ${kClientWidth}x${kClientHeight}"
fi
pass "2. client area ${WIDTH}x${HEIGHT} at $origin_x,$origin_y"

# True when a fresh screenshot shows one picture (not a flat colour, nor the
# picture $1) on cells 1, 8 and 20; sets board_back to its hash.
board_shows_one_back() {
    local h0
    screenshot
    h0="$(card_hash 0)"
    [ -n "$h0" ] && [ "$h0" != "${1:-}" ] && [ "$h0" = "$(card_hash 7)" ] &&
        [ "$h0" = "$(card_hash 19)" ] && [ "$(card_colours 0)" -gt 1 ] && board_back="$h0"
}

# The idle board: every cell shows the same default back once painted.
poll 10 board_shows_one_back ||
    fail "2. the idle board never showed one back on every cell"
idle_back="$board_back"
pass "2. idle board shows the default back on every cell"

# ---------------------------------------------------------------- 3. game list

read -r jouer_x jouer_y <<<"$(px $((120 + 1395 / 2))) $(px $((150 + 405 / 2)))"

open_list_by_click() {
    pointer_to "$jouer_x" "$jouer_y"
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
}

# True when a fresh screenshot shows $1 lines in the open game list; sets
# lines to their centres.
list_shows_lines() {
    screenshot
    lines="$(list_line_centres)"
    [ "$(echo "$lines" | grep -c .)" -eq "$1" ]
}

# Opens the list and reads where its lines are.
open_list_by_click
poll 5 list_shows_lines 3
line_count="$(echo "$lines" | grep -c .)"
[ "$line_count" -eq 3 ] ||
    fail "3. the game list should show 3 lines (random entry and two decks), found $line_count"
read -r line1_y line2_y line3_y <<<"$(echo "$lines" | tr '\n' ' ')"
list_x=$(($(px 120) + 60))
pass "3. mouse-down on \"Jouer\" opens the game list with 3 lines (at y $line1_y, $line2_y, $line3_y)"

# 3a. Release on "Jouer", then a separate click on line 3.
pointer_to "$list_x" "$line3_y"
xdotool click 1
deck_caption="Formes et couleurs - $kStartCaption"
poll 20 has_caption "$win" "$deck_caption" ||
    fail "3a. a click on line 3 did not give the caption \"$deck_caption\" within 20 s"
pass "3a. a click on line 3 deals \"Formes et couleurs\""

# 3b. Press on "Jouer", drag onto line 2, release there.
pointer_to "$jouer_x" "$jouer_y"
xdotool mousedown 1
sleep 0.1
pointer_to "$list_x" "$((line2_y - 3))"
pointer_to "$list_x" "$line2_y"
xdotool mouseup 1
deck_caption="Chiffres et mots - $kStartCaption"
poll 20 has_caption "$win" "$deck_caption" ||
    fail "3b. after a drag onto line 2 the caption is \"$(xdotool getwindowname "$win")\", expected \"$deck_caption\""
pass "3b. press on \"Jouer\", drag onto line 2 and release deals: \"$deck_caption\""

# ---------------------------------------------------------------- 4. turning a card

# The dealt board: one deck back, not the default one, on every cell.
poll 10 board_shows_one_back "$idle_back" ||
    fail "4. the dealt board never showed the deck's back on every cell"
deck_back="$board_back"
pass "4. dealt board shows the deck's back on every cell"

read -r card_x card_y <<<"$(card_centre 0)"
pointer_to "$card_x" "$card_y"
xdotool click 1
# True when card 1 shows a picture other than the back, the same in two
# screenshots in a row (so not caught half drawn).
card_turned() {
    local h0
    screenshot
    h0="$(card_hash 0)"
    [ -n "$h0" ] && [ "$h0" != "$deck_back" ] && [ "$(card_colours 0)" -gt 1 ] || return 1
    sleep 0.1
    screenshot
    [ "$(card_hash 0)" = "$h0" ]
}
poll 5 card_turned || fail "4. a click on card 1 did not turn it face up within 5 s"
pass "4. a click on card 1 shows a face different from the back"
[ "$(card_hash 19)" = "$deck_back" ] || fail "4. card 20 changed although only card 1 was clicked"
[ "$(card_hash 7)" = "$deck_back" ] || fail "4. card 8 changed although only card 1 was clicked"
pass "4. untouched cards 8 and 20 still show the back"

# ---------------------------------------------------------------- 4b. the stop question

# The game runs (a card is up): Esc asks whether to stop it, in a box whose
# buttons speak French. The buttons are read off the screen.
readonly kStopTitle="On arrête ?"
timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null
xdotool key Escape
poll 10 one_window_named "$kStopTitle" || fail "4b. Esc during a game showed no box \"$kStopTitle\""
box="$found_window"
pass "4b. Esc during a game asks \"$kStopTitle\""

# Text read in the box: the screenshot's box region, enlarged and turned to
# black and white at a few levels (the button icons stand close to the words).
box_text() {
    local geometry level
    geometry="$(xdotool getwindowgeometry --shell "$box")" || return 1
    eval "$geometry"
    screenshot
    for level in 50 60 70; do
        "$CONVERT" "$last_shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -colorspace gray \
            -resize 300% -threshold "${level}%" "$work/box-$level.png" \
            2>>"$work/imagemagick.log" || return 1
        tesseract "$work/box-$level.png" - --psm 11 2>>"$work/tesseract.log"
    done
}
box_reads_french() {
    read_text="$(box_text)"
    grep -q "Annuler" <<<"$read_text" && grep -q "OK" <<<"$read_text"
}
poll 5 box_reads_french ||
    fail "4b. the stop question's buttons do not read \"OK\" and \"Annuler\"; read: $(tr '\n' ' ' <<<"$read_text")"
grep -qi "cancel" <<<"$read_text" && fail "4b. the stop question still shows \"Cancel\""
pass "4b. the stop question's buttons read \"OK\" and \"Annuler\""

# Esc answers Cancel, the default: the game goes on, the turned card stays up.
timeout 5 xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Escape
box_gone() { [ -z "$(windows_named "$kStopTitle")" ]; }
poll 10 box_gone || fail "4b. Esc did not close the stop question"
screenshot
[ "$(card_hash 0)" != "$deck_back" ] || fail "4b. the game stopped although the answer was Cancel"
pass "4b. Esc in the box answers Cancel: the game goes on"

# ---------------------------------------------------------------- 5. single instance

"$prog_dir/cartapareil" >"$work/second.log" 2>&1 &
second_pid=$!
poll 10 has_ended "$second_pid" || fail "5. a second copy from the same folder still runs after 10 s"
wait "$second_pid"
second_status=$?
second_pid=""
[ "$second_status" -eq 0 ] || fail "5. the second copy ended with status $second_status, expected 0"
pass "5. a second copy from the same folder ends at once (status 0)"
is_running "$game_pid" || fail "5. the first copy ended when the second started"
[ "$(windows_named "$deck_caption")" = "$win" ] ||
    fail "5. the first copy's window \"$deck_caption\" is gone or not alone"
[ -z "$(windows_named "$kStartCaption")" ] || fail "5. the second copy showed a window"
pass "5. the first copy still runs with its window"

# ---------------------------------------------------------------- 6. closing

python3 "$here/wm_delete.py" "$win" 2>>"$work/wm_delete.log" ||
    fail "6. could not send the close request to window $win"
poll 10 has_ended "$game_pid" || fail "6. the program still runs 10 s after its window was asked to close"
wait "$game_pid"
game_status=$?
game_pid=""
[ "$game_status" -eq 0 ] || fail "6. the program ended with status $game_status, expected 0"
pass "6. closing the window ends the program with status 0"

# ---------------------------------------------------------------- 7. theme editor

readonly kEditorTitle="Éditeur de thèmes"
# Client area 7935 x 8775 twips.
readonly kEditorWidth=529 kEditorHeight=585

# True when a mapped window is named exactly $1; sets found_window to its id.
visible_window_named() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
            found_window="$id"
            return 0
        fi
    done
    return 1
}
no_visible_window_named() { ! visible_window_named "$1"; }

"$prog_dir/cartapareil" >"$work/game2.log" 2>&1 &
game_pid=$!
poll 20 one_window_named "$kStartCaption" || fail "7. the program did not start again"
win="$found_window"
eval "$(xdotool getwindowgeometry --shell "$win")"
origin_x="$X" origin_y="$Y"
poll 10 board_shows_one_back || fail "7. the idle board never showed"

xdotool windowfocus --sync "$win"
xdotool key F9
poll 10 visible_window_named "$kEditorTitle" || fail "7. F9 did not show \"$kEditorTitle\""
editor="$found_window"
eval "$(xdotool getwindowgeometry --shell "$editor")"
editor_x="$X" editor_y="$Y"
if [ "$WIDTH" -ne "$kEditorWidth" ] || [ "$HEIGHT" -ne "$kEditorHeight" ]; then
    fail "7. the editor's client area is ${WIDTH}x${HEIGHT}, expected ${kEditorWidth}x${kEditorHeight}"
fi
screenshot
pass "7. F9 shows \"$kEditorTitle\" (${WIDTH}x${HEIGHT})"

# The close box hides the editor; the program goes on.
python3 "$here/wm_delete.py" "$editor" 2>>"$work/wm_delete.log" ||
    fail "7. could not send the close request to the editor"
poll 10 no_visible_window_named "$kEditorTitle" || fail "7. the editor's close box left it shown"
is_running "$game_pid" || fail "7. the editor's close box ended the program"
pass "7. the editor's close box hides it and the program runs on"

xdotool windowfocus --sync "$win"
xdotool key F9
poll 10 visible_window_named "$kEditorTitle" || fail "7. F9 did not show the editor again"
editor="$found_window"
xdotool windowfocus --sync "$editor"
xdotool key alt+a
poll 10 visible_window_named "Ajouter un thème" || fail "7. Alt+A did not ask for a theme name"
xdotool windowfocus --sync "$found_window"
xdotool type --delay 30 "Nombres"
xdotool key Return
poll 10 no_visible_window_named "Ajouter un thème" || fail "7. the name box stayed open"
# The new theme's first list has the keyboard focus.
xdotool windowfocus --sync "$editor"
xdotool type --delay 30 "[1-12]"
sleep 0.3
screenshot
cp "$last_shot" "$shots/editor.png"
xdotool mousemove $((editor_x + 2220 / kTwipsPerPixel + 50)) $((editor_y + 8280 / kTwipsPerPixel + 12))
sleep 0.1
xdotool click 1
poll 10 no_visible_window_named "$kEditorTitle" || fail "7. \"Enregistrer\" did not close the editor"
grep -q "^Nombres=Arial;;50;0,0,0/0,0,0;\[1-12\];"$'\r'"\$" "$prog_dir/Cartapareil.ini" ||
    fail "7. the settings file does not hold the new theme: $(cat "$prog_dir/Cartapareil.ini")"
pass "7. a theme added by name with the list [1-12] is saved to the settings file"

open_list_by_click
poll 5 list_shows_lines 4 || fail "7. the game list does not show 4 lines after the save"
read -r _ _ _ line4_y <<<"$(echo "$lines" | tr '\n' ' ')"
pointer_to "$list_x" "$line4_y"
xdotool click 1
deck_caption="Nombres - $kStartCaption"
poll 20 has_caption "$win" "$deck_caption" ||
    fail "7. line 4 did not deal the new theme: caption \"$(xdotool getwindowname "$win")\""
pass "7. the new theme is in the game list and deals: \"$deck_caption\""

python3 "$here/wm_delete.py" "$win" 2>>"$work/wm_delete.log" || fail "7. could not close the program"
poll 10 has_ended "$game_pid" || fail "7. the program did not end"
wait "$game_pid"
game_pid=""

# ---------------------------------------------------------------- 8. high density

# Sum of squared differences between neighbouring pixels of a grey picture:
# how sharp its edges are (a step spread over two pixels counts half).
edge_energy() {
    "$CONVERT" "$1" -colorspace gray -depth 8 gray:- 2>>"$work/imagemagick.log" |
        python3 -c '
import sys
width = int(sys.argv[1])
data = sys.stdin.buffer.read()
height = len(data) // width
total = 0
for y in range(height - 1):
    row = data[y * width:(y + 1) * width]
    below = data[(y + 1) * width:(y + 2) * width]
    for x in range(width - 1):
        total += (row[x] - row[x + 1]) ** 2 + (row[x] - below[x]) ** 2
print(total)' "$2"
}

# At 200 % the window lays out as at 100 %, twice as large, and a turned text
# card holds the detail of a card drawn at 218 pixels: blown down to 109
# pixels and up again, as a card drawn at 109 pixels would be shown, its
# glyph edges lose much of their sharpness.
check_high_density() {
    local scale=2 dense_caption="Nombres - $kStartCaption" side
    QT_SCALE_FACTOR=$scale "$prog_dir/cartapareil" >"$work/game-dense.log" 2>&1 &
    game_pid=$!
    poll 20 one_window_named "$kStartCaption" ||
        fail "8. no window named \"$kStartCaption\" at QT_SCALE_FACTOR=$scale within 20 s"
    win="$found_window"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    origin_x="$X" origin_y="$Y"
    if [ "$WIDTH" -ne $((scale * kClientWidth)) ] || [ "$HEIGHT" -ne $((scale * kClientHeight)) ]; then
        fail "8. client area at 200 % is ${WIDTH}x${HEIGHT}, expected $((scale * kClientWidth))x$((scale * kClientHeight))"
    fi
    pass "8. at 200 % the client area is ${WIDTH}x${HEIGHT}"

    pointer_to $((scale * jouer_x)) $((scale * jouer_y))
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 0.5
    # Line 4 is the text theme added in step 7.
    pointer_to $((scale * list_x)) $((scale * line4_y))
    xdotool click 1
    poll 20 has_caption "$win" "$dense_caption" ||
        fail "8. line 4 did not deal at 200 %: caption \"$(xdotool getwindowname "$win")\""
    sleep 0.5
    screenshot
    read -r x y side _ <<<"$(card_rect 0)"
    x=$((scale * x)) y=$((scale * y)) side=$((scale * side))
    local back_hash
    back_hash="$(region_hash "$x" "$y" "$side" "$side")"

    read -r card_x card_y <<<"$(card_centre 0)"
    pointer_to $((scale * card_x)) $((scale * card_y))
    xdotool click 1
    dense_card_turned() {
        screenshot
        local h
        h="$(region_hash "$x" "$y" "$side" "$side")"
        [ -n "$h" ] && [ "$h" != "$back_hash" ]
    }
    poll 5 dense_card_turned || fail "8. a click on card 1 at 200 % did not turn it"
    sleep 0.3
    screenshot
    local card="$work/dense-card.png" blown="$work/dense-card-blown.png" sharp blurred
    "$CONVERT" "$last_shot" -crop "${side}x${side}+$((origin_x + x))+$((origin_y + y))" +repage \
        "$card" 2>>"$work/imagemagick.log"
    "$CONVERT" "$card" -resize 50% -resize "${side}x${side}!" "$blown" 2>>"$work/imagemagick.log"
    sharp="$(edge_energy "$card" "$side")"
    blurred="$(edge_energy "$blown" "$side")"
    if [ -z "$sharp" ] || [ -z "$blurred" ] || [ "$blurred" -le 0 ]; then
        fail "8. could not measure the turned card (${sharp:-?} / ${blurred:-?})"
    fi
    [ $((sharp * 4)) -gt $((blurred * 5)) ] ||
        fail "8. the turned text card at 200 % is no sharper than a 109-pixel card blown up ($sharp against $blurred)"
    pass "8. the turned text card at 200 % holds detail a blown-up card cannot ($sharp against $blurred)"

    python3 "$here/wm_delete.py" "$win" 2>>"$work/wm_delete.log" || fail "8. could not close the program"
    poll 10 has_ended "$game_pid" || fail "8. the program did not end"
    wait "$game_pid"
    game_pid=""
}
check_high_density

echo "e2e_real_window: all steps passed"
exit 0
