#!/usr/bin/env bash
# End-to-end check of the real program played with the keyboard alone and read
# as a screen reader reads it: a virtual X server (Xvfb, no window manager), a
# private D-Bus session with its own accessibility bus, key presses only
# (xdotool key, no pointer event), and the window's accessibility tree read
# through AT-SPI (keyboard_a11y.py does the reading and the playing, or the
# player script named as second argument, such as computer_game.py for a game
# against the computer).
#
# Usage: run_keyboard_a11y.sh PATH_TO_CARTAPAREIL [PLAYER_SCRIPT]
# Exit status: 0 all steps passed, 1 a step failed (a missing tool, the X
# server or the bus not coming up included), 2 bad usage.
# E2E_KEEP_WORK=1 keeps the temporary folder (logs) for a look.

# Most helpers below run only through poll or the exit trap, which shellcheck
# cannot follow.
# shellcheck disable=SC2317

set -u

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -x "$1" ]; then
    echo "usage: $0 PATH_TO_CARTAPAREIL (an executable file) [PLAYER_SCRIPT]" >&2
    exit 2
fi
player="${2:-keyboard_a11y.py}"
[ -f "$here/$player" ] || { echo "$0: no player script $here/$player" >&2; exit 2; }
exe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"

need_xvfb
need_a11y_tools
# Everything below runs in a D-Bus session of its own.
in_private_bus "$@"

make_work "a11y-${player%.py}"
bus_pid=""

cleanup() {
    stop_processes "$game_pid" "$bus_pid" "$xvfb_pid"
    remove_work
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# ---------------------------------------------------------------- X server

start_xvfb_or_fail 1024x768x24
echo "Xvfb on display $DISPLAY"
export XDG_RUNTIME_DIR="$runtime_dir"

# ---------------------------------------------------------------- accessibility bus

start_a11y_bus
pass "1. accessibility bus in a private D-Bus session"

# ---------------------------------------------------------------- the program

start_program_copy "$exe"

"$kPython" "$here/$player" "$win" || fail "$player: the game (steps above)"
is_running "$game_pid" || fail "the program ended during the game"

echo "$player: all steps passed"
exit 0
