#!/usr/bin/env bash
# End-to-end check of the real program played by ear, keys only: a virtual X
# server (Xvfb, no window manager), a speech-dispatcher of the test's own
# whose log keeps every text it is given, and a PulseAudio server of the
# test's own whose only output is a null sink, and the accessibility bus with
# Qt's accessibility on but no screen reader. "Jouer à l'oreille" is switched
# on with its shortcut and a deck is dealt from the keys; then ear_game.py
# either plays a whole game by ear, from what speech-dispatcher is given
# (game), or records the null sink's monitor with parec while the arrows move
# over the board, and finds each row's pitch and the columns' sides in the
# recording (sounds).
#
# Usage: run_play_by_ear.sh PATH_TO_CARTAPAREIL game|sounds
# Exit status: 0 all steps passed, 1 a step failed (a missing tool, or the X
# server, speech-dispatcher or PulseAudio not coming up included), 2 bad usage.
# E2E_KEEP_WORK=1 keeps the temporary folder (logs, recording) for a look.
# E2E_PAIRS sets the program to that many pairs in the run's own preferences.

# shellcheck disable=SC2317

set -u

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"

if [ $# -ne 2 ] || [ ! -x "$1" ] || { [ "$2" != game ] && [ "$2" != sounds ]; }; then
    echo "usage: $0 PATH_TO_CARTAPAREIL game|sounds" >&2
    exit 2
fi
exe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
mode="$2"

need_xvfb
need_tools xdotool setxkbmap xkbcomp python3 dbus-run-session
need_a11y_tools
# A D-Bus session of the run's own: the program never meets a developer's
# desktop, its screen reader or another run.
in_private_bus "$@"

make_work "play-by-ear-$mode"
speechd_pid="" pulse_pid="" recorder_pid="" bus_pid=""

cleanup() {
    stop_processes "$game_pid" "$recorder_pid" "$pulse_pid" "$speechd_pid" "$bus_pid" "$xvfb_pid"
    remove_work
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

on_failure() {
    show_logs 20
    echo "------- what speech-dispatcher was given"
    grep -E ':DATA:\|' "${speechd_log:-/dev/null}" 2>/dev/null | tail -n 30
}

# The program's preferences, in a home of the run's own.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_RUNTIME_DIR="$runtime_dir"
# The accessibility bus keeps its switches in the desktop's settings: here in
# memory only.
export GSETTINGS_BACKEND=memory
preferences="$XDG_CONFIG_HOME/Cartapareil/Cartapareil.conf"
mkdir -p "$(dirname "$preferences")"
if [ -n "${E2E_PAIRS:-}" ]; then
    printf '[General]\nNombreDePaires=%s\n' "$E2E_PAIRS" >"$preferences"
fi
# Under the address sanitizer, its check of every strstr call makes the
# speech library's parsing of the voice list take minutes (see
# run_read_aloud.sh).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_strstr=0"

start_logged_speechd 1
pass "1. a speech-dispatcher of the test's own listens on $speechd_socket"
start_private_pulseaudio 1
pass "1. a PulseAudio server of the test's own plays into a null sink"
if [ "$mode" = sounds ]; then
    start_recording 1 "$work/recording.raw"
    pass "1. parec records the null sink's monitor"
fi

start_xvfb_or_fail 1024x768x24
# Qt's accessibility on, as assistive tools other than screen readers need
# it, and no screen reader: the program's own voice is still the one heard.
start_a11y_bus
set_screen_reader_enabled false || fail "ScreenReaderEnabled could not be set on the accessibility bus"
start_program_copy "$exe"

if [ "$mode" = game ]; then
    "$kPython" "$here/ear_game.py" game "$win" "$speechd_log" ||
        fail "the game played by ear (steps above)"
    grep -q "^JouerALOreille=true" "$preferences" ||
        fail "playing by ear, switched on, is not remembered in $preferences: $(cat "$preferences")"
    pass "playing by ear is remembered in the player's preferences"
else
    "$kPython" "$here/ear_game.py" sounds "$win" "$speechd_log" "$work/recording.raw" ||
        fail "the sounds of the board (steps above)"
fi
is_running "$game_pid" || fail "the program ended during the game"

echo "e2e_play_by_ear ($mode): all steps passed"
exit 0
