#!/usr/bin/env bash
# End-to-end check of cards read aloud by the real program: a virtual X server
# (Xvfb, no window manager), a speech-dispatcher of the test's own with the
# espeak-ng voices (its log keeps every text it is given and the voice set for
# it; no sound card is needed), and key presses only (xdotool key). Reading is
# switched on from the window's context menu (Shift+F10), the sample theme
# "Animaux en anglais" is dealt, and cards are turned until an English word is
# heard: it must be said with an English voice, and the French names with a
# French one.
#
# Usage: run_read_aloud.sh PATH_TO_CARTAPAREIL PATH_TO_MAKE_SAMPLE_THEMES
# Exit status: 0 all steps passed, 1 a step failed (a missing tool, the X
# server or the speech service not coming up included), 2 bad usage.
# E2E_KEEP_WORK=1 keeps the temporary folder (logs) for a look.

# shellcheck disable=SC2317

set -u

readonly kDeck="Animaux en anglais"
readonly kEnglish="cat dog horse cow pig sheep hen duck rabbit mouse bird fish"
readonly kFrench="chat chien cheval vache cochon mouton poule canard lapin souris oiseau poisson"

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"

if [ $# -ne 2 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
    echo "usage: $0 PATH_TO_CARTAPAREIL PATH_TO_MAKE_SAMPLE_THEMES (executable files)" >&2
    exit 2
fi
exe="$1"
samples_tool="$2"

need_xvfb
need_tools xdotool import convert
need_tools speech-dispatcher
[ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] ||
    fail "the espeak-ng module of speech-dispatcher is missing (tools/setup.sh installs speech-dispatcher-espeak-ng)"

make_work read-aloud
prog_dir="$work/program"
speech_dir="$work/speech"
mkdir -p "$prog_dir" "$speech_dir/config/modules" "$speech_dir/log" "$work/config"
speechd_pid=""

cleanup() {
    stop_processes "$game_pid" "$speechd_pid" "$xvfb_pid"
    remove_work
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

on_failure() {
    show_logs 20
    echo "------- what speech-dispatcher was given"
    grep -E 'DATA:\|' "$speech_dir/log/speech-dispatcher.log" 2>/dev/null | tail -n 30
}

# ---------------------------------------------------------------- speech service

# Its own configuration, socket and log: the test never meets the desktop's
# service. Level 5 logs every command a client sends, texts included. The
# voices' sound goes to libao's null output: a machine without a sound card
# speaks (and finishes speaking) as one with a card does.
cp /etc/speech-dispatcher/modules/espeak-ng.conf "$speech_dir/config/modules/"
cat >"$speech_dir/config/speechd.conf" <<EOF
LogLevel 5
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
AudioOutputMethod "libao"
EOF
mkdir -p "$speech_dir/home"
printf 'default_driver=null\nquiet\n' >"$speech_dir/home/.libao"
socket="$speech_dir/socket"
launch_speechd() {
    rm -f "$socket"
    HOME="$speech_dir/home" speech-dispatcher --run-single --timeout 0 --communication-method unix_socket \
        --socket-path "$socket" --config-dir "$speech_dir/config" --log-dir "$speech_dir/log" \
        --pid-file "$speech_dir/pid" --log-level 5 >>"$work/speechd.log" 2>&1 &
    client_pid=$!
}
speechd_ready() { [ -S "$socket" ]; }
speechd_seen() {
    echo "no socket at $socket; its output: $(tail -n 5 "$work/speechd.log" | tr '\n' ' ')"
}
start_client 1 speech-dispatcher launch_speechd speechd_ready speechd_seen
speechd_pid="$client_pid"
pass "1. a speech-dispatcher of the test's own listens on $socket"
export SPEECHD_ADDRESS="unix_socket:$socket"
# Under the address sanitizer, its check of every strstr call makes the
# speech library's parsing of the voice list (thousands of lines, searched
# from the start each time) take minutes: a build with the sanitizer leaves
# that one check out, and no other build reads the setting.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_strstr=0"

# ---------------------------------------------------------------- the program

copy_program "$exe" "$prog_dir" || fail "1. copy the program into $prog_dir"
"$samples_tool" "$work" >>"$work/samples.log" 2>&1 || fail "1. the sample themes were not written"
# The deck alone besides "(Au hasard)", so that it is the game list's second line.
LC_ALL=C awk -v deck="$kDeck" '
    /^\[/ { print; next }
    index($0, deck "=") == 1 { print }' "$work/Cartapareil.ini" >"$prog_dir/Cartapareil.ini"
grep -q "^Animaux en anglais=fr,en" "$prog_dir/Cartapareil.ini" ||
    fail "1. the sample \"$kDeck\" has no languages: $(cat "$prog_dir/Cartapareil.ini")"

start_xvfb_or_fail 1024x768x24
export XDG_RUNTIME_DIR="$runtime_dir"
# The player's preferences go to a folder of the test's own.
export XDG_CONFIG_HOME="$work/config"
preferences="$XDG_CONFIG_HOME/Cartapareil/Cartapareil.conf"

start_game 1 game.log "$prog_dir/cartapareil"
pass "1. the program's window is up (id $win)"
focus_window 1 "$win"

keys() { xdotool key --window "$win" --delay 60 "$@"; }

# ---------------------------------------------------------------- switched on by keys

# Down and Enter once the menu shows.
before_menu="$(shown_windows)"
keys shift+F10
poll "$kStepLimit" new_window_shown "$before_menu" ||
    fail "2. Shift+F10 showed no menu within $kStepLimit s; $(program_seen)"
keys Down Return
reading_on() { grep -q "LireLesCartesAVoixHaute=true" "$preferences" 2>/dev/null; }
poll "$kStepLimit" reading_on ||
    fail "2. Shift+F10, Down and Enter did not switch reading on ($preferences: $(cat "$preferences" 2>/dev/null))"
pass "2. Shift+F10 opens the menu, Enter switches \"Lire les cartes à voix haute\" on, kept in $preferences"
# The service lists its voices once asked (it may take seconds); until it
# answers nothing is said.
voices_listed() { grep -q "VOICE LIST SENT" "$speech_dir/log/speech-dispatcher.log" 2>/dev/null; }
poll "$kStartLimit" voices_listed ||
    fail "2. the program did not ask speech-dispatcher for its voices within $kStartLimit s"

# ---------------------------------------------------------------- a card of the deck

keys Tab Return
poll "$kStepLimit" list_is_shown ||
    fail "3. Tab and Enter did not open the game list within $kStepLimit s; lines seen at y: $(tr '\n' ' ' <<<"$lines")"
keys Down Return
dealt() { [ "$(xdotool getwindowname "$win")" = "$kDeck - $kStartCaption" ]; }
poll "$kStepLimit" dealt || fail "3. Tab, Enter, Down and Enter did not deal \"$kDeck\": $(xdotool getwindowname "$win")"
pass "3. \"$kDeck\" dealt with the keyboard"

# The texts given to the service, each with the voice set for it: "voice|text".
# A text is what a client sends between its SPEAK command and the line ".".
spoken() {
    awk '
        !/DATA:\|/ { next }
        { data = $0; sub(/.*DATA:\|/, "", data); sub(/\r$/, "", data) }
        data ~ /^SET SELF SYNTHESIS_VOICE / { voice = substr(data, 26); next }
        toupper(data) == "SPEAK" { in_text = 1; next }
        data == "." { in_text = 0; next }
        in_text { print voice "|" data }' "$speech_dir/log/speech-dispatcher.log"
}
heard_english() {
    local word
    for word in $kEnglish; do
        spoken | grep -q "|$word\$" && return 0
    done
    return 1
}

# Card after card, row by row, until an English word has been said: each
# card is given a few seconds to be heard before the next is turned, and the
# last has the whole step's time. Half the cards are English, so a word said
# late is still heard, at a later card.
for ((card = 0; card < 20; card++)); do
    keys Return
    poll 3 heard_english && break
    if ((card % 5 == 4)); then keys Down Left Left Left Left; else keys Right; fi
done
poll "$kStepLimit" heard_english ||
    fail "4. no English word was said after turning every card; said: $(spoken | tr '\n' ';')"

while IFS='|' read -r voice text; do
    for word in $kEnglish; do
        if [ "$text" = "$word" ]; then
            case "$voice" in
            English*) pass "4. \"$text\" is said with the English voice \"$voice\"" ;;
            *) fail "4. \"$text\" is said with the voice \"$voice\", not an English one" ;;
            esac
        fi
    done
    for word in $kFrench; do
        if [ "$text" = "$word" ]; then
            case "$voice" in
            French*) pass "4. \"$text\" is said with the French voice \"$voice\"" ;;
            *) fail "4. \"$text\" is said with the voice \"$voice\", not a French one" ;;
            esac
        fi
    done
done < <(spoken)

is_running "$game_pid" || fail "the program ended during the game"
echo "e2e_read_aloud: all steps passed"
exit 0
