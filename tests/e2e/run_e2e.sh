#!/usr/bin/env bash
# End-to-end check of the real program in a real X window (Xvfb, no window
# manager): start-up caption and size, the game list under "Jouer", a deal,
# turning a card, the stop question and its French buttons, the single-instance
# rule and a normal close.
#
# Usage: run_e2e.sh PATH_TO_CARTAPAREIL
# Exit status: 0 all steps passed, 1 a step failed (the X server not coming
# up included), 2 bad usage.
# E2E_KEEP_WORK=1 keeps the temporary folder (screenshots, logs) for a look.
#
# Every wait is a bounded poll for a state, with a limit far above what an
# idle machine needs. Each run has its own program folder, X display
# and runtime folder, so runs in parallel and a developer's own game never meet.

# Most helpers below run only through poll, which shellcheck cannot follow.
# shellcheck disable=SC2317

set -u

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"

# Client area 9360 x 8265 twips at 15 twips per pixel.
readonly kClientWidth=624 kClientHeight=551

exe="$(program_argument "$@")" || exit 2
exe_dir="$(dirname "$exe")"

# A failed step also keeps the last screenshot beside the test and tells
# whether the X server still runs.
on_failure() {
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
    show_logs 20
}

need_xvfb
need_tools xdotool import convert python3 tesseract

make_work e2e
prog_dir="$work/program"
mkdir -p "$prog_dir"
second_pid=""

cleanup() {
    stop_processes "$second_pid" "$game_pid" "$xvfb_pid"
    remove_work
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# ---------------------------------------------------------------- X server

start_xvfb_or_fail 1600x1200x24
echo "Xvfb on display $DISPLAY"
export XDG_RUNTIME_DIR="$runtime_dir"

# ---------------------------------------------------------------- helpers

# True when window $1 is named $2.
has_caption() { [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ]; }

# Number of distinct colours in a rectangle of the last screenshot.
region_colours() {
    "$CONVERT" "$last_shot" -crop "$(client_crop "$@")" +repage \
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

# Centres (client y) of the text lines shown in the open game list.
list_line_centres() { text_line_centres $(($(px 120) + 4)) $(($(px 540) + 2)) 200 200; }

# ---------------------------------------------------------------- 1. program folder

copy_program "$exe" "$prog_dir" || fail "1. copy the program into $prog_dir"
for deck in "Chiffres et mots" "Formes et couleurs"; do
    if [ ! -d "$exe_dir/$deck" ]; then
        fail "1. sample deck \"$deck\" is missing beside $exe (the build makes it)"
    fi
    cp -r "$exe_dir/$deck" "$prog_dir/" || fail "1. copy sample deck \"$deck\""
done
pass "1. program folder $prog_dir holds the program and both sample decks"

# ---------------------------------------------------------------- 2. start-up

start_game 2 game.log "$prog_dir/cartapareil"
is_running "$game_pid" || fail "2. the program ended after showing its window"
pass "2. start-up window \"$kStartCaption\" (id $win)"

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
poll "$kStepLimit" board_shows_one_back ||
    fail "2. the idle board did not show one back on every cell within $kStepLimit s"
idle_back="$board_back"
pass "2. idle board shows the default back on every cell"

# ---------------------------------------------------------------- 3. game list

# True when a fresh screenshot shows $1 lines in the open game list; sets
# lines to their centres.
list_shows_lines() {
    screenshot
    lines="$(list_line_centres)"
    [ "$(echo "$lines" | grep -c .)" -eq "$1" ]
}

# Opens the list and reads where its lines are.
click_jouer 3
poll "$kStepLimit" list_shows_lines 3
line_count="$(echo "$lines" | grep -c .)"
[ "$line_count" -eq 3 ] ||
    fail "3. the game list should show 3 lines (random entry and two decks), found $line_count"
read -r line1_y line2_y line3_y <<<"$(echo "$lines" | tr '\n' ' ')"
pass "3. mouse-down on \"Jouer\" opens the game list with 3 lines (at y $line1_y, $line2_y, $line3_y)"

# 3a. Release on "Jouer", then a separate click on line 3.
click_list_line "$line3_y"
deck_caption="Formes et couleurs - $kStartCaption"
poll "$kStepLimit" has_caption "$win" "$deck_caption" ||
    fail "3a. a click on line 3 did not give the caption \"$deck_caption\" within $kStepLimit s; the caption is \"$(xdotool getwindowname "$win")\""
pass "3a. a click on line 3 deals \"Formes et couleurs\""

# 3b. Press on "Jouer", drag onto line 2, release there.
pointer_to "$kJouerX" "$kJouerY"
xdotool mousedown 1
poll "$kStepLimit" list_shows_lines 3 ||
    fail "3b. a press on \"Jouer\" did not show the game list's 3 lines within $kStepLimit s; lines seen at y: $(tr '\n' ' ' <<<"$lines")"
pointer_to "$kListLineX" "$((line2_y - 3))"
pointer_to "$kListLineX" "$line2_y"
xdotool mouseup 1
deck_caption="Chiffres et mots - $kStartCaption"
poll "$kStepLimit" has_caption "$win" "$deck_caption" ||
    fail "3b. $kStepLimit s after a drag onto line 2 the caption is \"$(xdotool getwindowname "$win")\", expected \"$deck_caption\""
pass "3b. press on \"Jouer\", drag onto line 2 and release deals: \"$deck_caption\""

# ---------------------------------------------------------------- 4. turning a card

# The dealt board: one deck back, not the default one, on every cell.
poll "$kStepLimit" board_shows_one_back "$idle_back" ||
    fail "4. the dealt board did not show the deck's back on every cell within $kStepLimit s"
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
poll "$kStepLimit" card_turned || fail "4. a click on card 1 did not turn it face up within $kStepLimit s"
pass "4. a click on card 1 shows a face different from the back"
[ "$(card_hash 19)" = "$deck_back" ] || fail "4. card 20 changed although only card 1 was clicked"
[ "$(card_hash 7)" = "$deck_back" ] || fail "4. card 8 changed although only card 1 was clicked"
pass "4. untouched cards 8 and 20 still show the back"

# ---------------------------------------------------------------- 4b. the stop question

# The game runs (a card is up): Esc asks whether to stop it, in a box whose
# buttons speak French. The buttons are read off the screen.
readonly kStopTitle="On arrête ?"
focus_window 4b "$win"
xdotool key Escape
poll "$kStepLimit" one_window_named "$kStopTitle" ||
    fail "4b. Esc during a game showed no box \"$kStopTitle\" within $kStepLimit s; $(program_seen)"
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
poll "$kStepLimit" box_reads_french ||
    fail "4b. the stop question's buttons do not read \"OK\" and \"Annuler\"; read: $(tr '\n' ' ' <<<"$read_text")"
grep -qi "cancel" <<<"$read_text" && fail "4b. the stop question still shows \"Cancel\""
pass "4b. the stop question's buttons read \"OK\" and \"Annuler\""

# Esc answers Cancel, the default: the game goes on, the turned card stays up.
focus_window 4b "$box"
xdotool key Escape
box_gone() { [ -z "$(windows_named "$kStopTitle")" ]; }
poll "$kStepLimit" box_gone || fail "4b. Esc did not close the stop question within $kStepLimit s"
screenshot
[ "$(card_hash 0)" != "$deck_back" ] || fail "4b. the game stopped although the answer was Cancel"
pass "4b. Esc in the box answers Cancel: the game goes on"

# ---------------------------------------------------------------- 5. single instance

"$prog_dir/cartapareil" >"$work/second.log" 2>&1 &
second_pid=$!
poll "$kStepLimit" has_ended "$second_pid" ||
    fail "5. a second copy from the same folder still runs after $kStepLimit s, with the windows: $(windows_of "$second_pid")"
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

close_game 6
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

start_game 7 game2.log "$prog_dir/cartapareil"
poll "$kStepLimit" board_shows_one_back || fail "7. the idle board did not show within $kStepLimit s"

focus_window 7 "$win"
xdotool key F9
poll "$kStepLimit" visible_window_named "$kEditorTitle" ||
    fail "7. F9 did not show \"$kEditorTitle\" within $kStepLimit s; $(program_seen)"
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
poll "$kStepLimit" no_visible_window_named "$kEditorTitle" ||
    fail "7. the editor's close box left it shown for $kStepLimit s"
is_running "$game_pid" || fail "7. the editor's close box ended the program"
pass "7. the editor's close box hides it and the program runs on"

focus_window 7 "$win"
xdotool key F9
poll "$kStepLimit" visible_window_named "$kEditorTitle" ||
    fail "7. F9 did not show the editor again within $kStepLimit s; $(program_seen)"
editor="$found_window"
focus_window 7 "$editor"
xdotool key alt+a
poll "$kStepLimit" visible_window_named "Ajouter un thème" ||
    fail "7. Alt+A did not ask for a theme name within $kStepLimit s; $(program_seen)"
focus_window 7 "$found_window"
xdotool type --delay 30 "Nombres"
xdotool key Return
poll "$kStepLimit" no_visible_window_named "Ajouter un thème" ||
    fail "7. the name box stayed open for $kStepLimit s"
# The new theme's first list has the keyboard focus.
focus_window 7 "$editor"
xdotool type --delay 30 "[1-12]"
# The click below reaches the program after the keys, whenever it reads them.
xdotool mousemove --sync $((editor_x + 2220 / kTwipsPerPixel + 50)) $((editor_y + 8280 / kTwipsPerPixel + 12))
xdotool click 1
poll "$kStepLimit" no_visible_window_named "$kEditorTitle" ||
    fail "7. \"Enregistrer\" did not close the editor within $kStepLimit s"
new_theme_saved() {
    grep -q "^Nombres=Arial;;50;0,0,0/0,0,0;\[1-12\];"$'\r'"\$" "$prog_dir/Cartapareil.ini"
}
poll "$kStepLimit" new_theme_saved ||
    fail "7. the settings file does not hold the new theme: $(cat "$prog_dir/Cartapareil.ini")"
pass "7. a theme added by name with the list [1-12] is saved to the settings file"

click_jouer 7
poll "$kStepLimit" list_shows_lines 4 ||
    fail "7. the game list does not show 4 lines after the save; lines seen at y: $(tr '\n' ' ' <<<"$lines")"
read -r _ _ _ line4_y <<<"$(echo "$lines" | tr '\n' ' ')"
click_list_line "$line4_y"
deck_caption="Nombres - $kStartCaption"
poll "$kStepLimit" has_caption "$win" "$deck_caption" ||
    fail "7. line 4 did not deal the new theme: caption \"$(xdotool getwindowname "$win")\""
pass "7. the new theme is in the game list and deals: \"$deck_caption\""

close_window 7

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
    start_game 8 game-dense.log env QT_SCALE_FACTOR=$scale "$prog_dir/cartapareil"
    if [ "$WIDTH" -ne $((scale * kClientWidth)) ] || [ "$HEIGHT" -ne $((scale * kClientHeight)) ]; then
        fail "8. client area at 200 % is ${WIDTH}x${HEIGHT}, expected $((scale * kClientWidth))x$((scale * kClientHeight))"
    fi
    pass "8. at 200 % the client area is ${WIDTH}x${HEIGHT}"

    click_jouer 8 "$scale"
    # Line 4 is the text theme added in step 7.
    click_list_line "$line4_y" "$scale"
    poll "$kStepLimit" has_caption "$win" "$dense_caption" ||
        fail "8. line 4 did not deal at 200 % within $kStepLimit s: caption \"$(xdotool getwindowname "$win")\""
    # Cells 1, 8 and 20 at this scale, as "x y side".
    local x y side cell
    read -r x y side _ <<<"$(card_rect 0)"
    x=$((scale * x)) y=$((scale * y)) side=$((scale * side))
    dense_cell() {
        local cx cy
        read -r cx cy _ <<<"$(card_rect "$1")"
        region_hash $((scale * cx)) $((scale * cy)) "$side" "$side"
    }
    # The dealt board: one picture on cells 1, 8 and 20; sets cell to it.
    dense_board_dealt() {
        screenshot
        cell="$(dense_cell 0)"
        [ -n "$cell" ] && [ "$cell" = "$(dense_cell 7)" ] && [ "$cell" = "$(dense_cell 19)" ]
    }
    poll "$kStepLimit" dense_board_dealt ||
        fail "8. the dealt board at 200 % did not show one back on cells 1, 8 and 20 within $kStepLimit s"

    read -r card_x card_y <<<"$(card_centre 0)"
    pointer_to $((scale * card_x)) $((scale * card_y))
    xdotool click 1
    # Card 1 turned: unlike the backs of cells 8 and 20, which stay alike,
    # and the same in two screenshots in a row (so not caught half drawn).
    dense_card_turned() {
        screenshot
        cell="$(dense_cell 0)"
        local back
        back="$(dense_cell 7)"
        [ -n "$cell" ] && [ -n "$back" ] && [ "$cell" != "$back" ] &&
            [ "$back" = "$(dense_cell 19)" ] || return 1
        sleep 0.1
        screenshot
        [ "$(dense_cell 0)" = "$cell" ]
    }
    poll "$kStepLimit" dense_card_turned ||
        fail "8. a click on card 1 at 200 % did not turn it within $kStepLimit s"
    local card="$work/dense-card.png" blown="$work/dense-card-blown.png" sharp blurred
    "$CONVERT" "$last_shot" -crop "$(client_crop "$x" "$y" "$side" "$side")" +repage \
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

    close_window 8
}
check_high_density

echo "e2e_real_window: all steps passed"
exit 0
