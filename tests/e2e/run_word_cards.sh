#!/usr/bin/env bash
# The real program at 200 % under a virtual X server: a game of three pairs
# of the sample deck "Objets à lire" (a picture and its written word). The
# board shows six cards in a block in the middle, nothing where the others
# were; a word card turned face up is read back by OCR as its word.
#
# Usage: run_word_cards.sh PATH_TO_CARTAPAREIL
# Exit status: 0 passed, 1 a step failed, 2 bad usage, 77 no X server.
# E2E_SHOTS_DIR=FOLDER copies the board and the word card's screenshots there.
# E2E_KEEP_WORK=1 keeps the temporary folder.

# shellcheck disable=SC2317

set -u

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"

readonly kScale=2
readonly kDeck="Objets à lire"
readonly kWords="soleil lune etoile maison arbre pomme ballon fleur poisson bateau"

exe="$(program_argument "$@")" || exit 2
exe_dir="$(dirname "$exe")"

need_xvfb
need_tools xdotool import convert tesseract

make_work words
prog_dir="$work/program"
mkdir -p "$prog_dir"
cleanup() {
    stop_processes "$game_pid" "$xvfb_pid"
    remove_work
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# ---------------------------------------------------------------- 1. program folder

copy_program "$exe" "$prog_dir" || fail "1. copy the program into $prog_dir"
[ -d "$exe_dir/$kDeck" ] || fail "1. sample deck \"$kDeck\" is missing beside $exe (the build makes it)"
cp -r "$exe_dir/$kDeck" "$prog_dir/" || fail "1. copy sample deck \"$kDeck\""
grep -q "^ImagesEtMots=1"$'\r'"\$" "$prog_dir/$kDeck/Cartapareil-jeu.ini" ||
    fail "1. the sample deck's settings file does not switch \"Images et mots\" on"
# The player's preferences of this run alone: three pairs.
mkdir -p "$work/config/Cartapareil"
printf '[General]\nNombreDePaires=3\n' >"$work/config/Cartapareil/Cartapareil.conf"
pass "1. program folder with \"$kDeck\"; three pairs chosen in the run's own preferences"

start_xvfb_or_fail 1600x1200x24
export XDG_RUNTIME_DIR="$runtime_dir"

# ---------------------------------------------------------------- 2. deal

start_game 2 game.log env XDG_CONFIG_HOME="$work/config" QT_SCALE_FACTOR=$kScale \
    "$prog_dir/cartapareil"
pass "2. the program shows its window at 200 % (${WIDTH}x${HEIGHT})"

# The list at 200 %: (Au hasard), then the deck.
list_lines_at_scale() {
    screenshot
    lines="$(text_line_centres $((kScale * ($(px 120) + 4))) $((kScale * ($(px 540) + 2))) \
        $((kScale * 200)) $((kScale * 100)))"
    [ "$(echo "$lines" | grep -c .)" -eq 2 ]
}
click_jouer $kScale
poll 10 list_lines_at_scale || fail "2. the game list did not show its two lines; saw: $lines"
read -r _ line2_y <<<"$(echo "$lines" | tr '\n' ' ')"
pointer_to $((kScale * kListLineX)) "$line2_y"
xdotool click 1
deck_caption="$kDeck - $kStartCaption"
has_caption() { [ "$(xdotool getwindowname "$win" 2>/dev/null)" = "$deck_caption" ]; }
poll 20 has_caption ||
    fail "2. the deck did not deal: caption \"$(xdotool getwindowname "$win")\""
pass "2. \"$kDeck\" dealt"

# ---------------------------------------------------------------- 3. the board of six

# Card i of the 3 x 2 block, in client pixels at 200 %, less a margin.
readonly kMargin=8
card_rect() {
    local i="$1"
    echo "$((kScale * (8 + 128 + 120 * (i % 3)) + kMargin)) $((kScale * (46 + 136 + 120 * (i / 3)) + kMargin))" \
        "$((kScale * 113 - 2 * kMargin)) $((kScale * 113 - 2 * kMargin))"
}
card_centre() {
    local i="$1"
    echo "$((kScale * (8 + 128 + 120 * (i % 3) + 56)))" "$((kScale * (46 + 136 + 120 * (i / 3) + 56)))"
}
# Where the full board's first and last cards lay.
readonly kOldFirst="$((kScale * (8 + 8) + kMargin)) $((kScale * (46 + 16) + kMargin)) $((kScale * 96)) $((kScale * 96))"
readonly kOldLast="$((kScale * (8 + 488) + kMargin)) $((kScale * (46 + 376) + kMargin)) $((kScale * 96)) $((kScale * 96))"
region_colours() {
    "$CONVERT" "$last_shot" -crop "$(client_crop "$@")" +repage -format '%k' info: \
        2>>"$work/imagemagick.log"
}
# Six backs alike, and nothing drawn where the full board's corner cards were.
board_of_six() {
    local back i
    screenshot
    # shellcheck disable=SC2046
    back="$(region_hash $(card_rect 0))"
    # shellcheck disable=SC2046
    [ "$(region_colours $(card_rect 0))" -gt 1 ] || return 1
    for i in 1 2 3 4 5; do
        # shellcheck disable=SC2046
        [ "$(region_hash $(card_rect "$i"))" = "$back" ] || return 1
    done
    # shellcheck disable=SC2086
    [ "$(region_colours $kOldFirst)" -eq 1 ] && [ "$(region_colours $kOldLast)" -eq 1 ]
}
poll 10 board_of_six || fail "3. the board does not show six backs in a block, and nothing else"
board_shot="$last_shot"
pass "3. six cards, one back each, in a block; the corners of the full board are empty"

# ---------------------------------------------------------------- 4. a word card read back

# The text of card i in the last screenshot, by OCR, made small and plain.
card_text() {
    # shellcheck disable=SC2046
    "$CONVERT" "$last_shot" -crop "$(client_crop $(card_rect "$1"))" +repage -colorspace gray \
        -resize 200% -threshold 50% "$work/card-$1.png" 2>>"$work/imagemagick.log" || return 1
    tesseract "$work/card-$1.png" - --psm 7 2>>"$work/tesseract.log" |
        iconv -f UTF-8 -t ASCII//TRANSLIT 2>/dev/null | tr -cd 'A-Za-z' | tr 'A-Z' 'a-z'
}
card_reads_a_word() {
    screenshot
    read_text="$(card_text "$1")"
    [ -n "$read_text" ] && grep -qw -- "$read_text" <<<"$kWords"
}
word_card=""
for i in 0 1 2 3 4 5; do
    read -r x y <<<"$(card_centre "$i")"
    pointer_to "$x" "$y"
    xdotool click 1
    sleep 0.3
    if poll 3 card_reads_a_word "$i"; then
        word_card="$i"
        break
    fi
done
[ -n "$word_card" ] || fail "4. no turned card read as one of the deck's words; last read: \"$read_text\""
word_shot="$last_shot"
pass "4. card $((word_card + 1)) turned face up reads \"$read_text\" by OCR"

if [ -n "${E2E_SHOTS_DIR:-}" ]; then
    mkdir -p "$E2E_SHOTS_DIR"
    "$CONVERT" "$board_shot" -crop "$(client_crop 0 0 "$WIDTH" "$HEIGHT")" +repage \
        "$E2E_SHOTS_DIR/board-3-pairs.png"
    "$CONVERT" "$word_shot" -crop "$(client_crop 0 0 "$WIDTH" "$HEIGHT")" +repage \
        "$E2E_SHOTS_DIR/word-card.png"
    echo "screenshots in $E2E_SHOTS_DIR"
fi

close_game 5
pass "5. the program ends with status 0"
