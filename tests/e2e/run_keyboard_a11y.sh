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
# Exit status: 0 all steps passed, 1 a step failed, 2 bad usage,
# 77 the X server could not be started (the test is skipped).
# E2E_KEEP_WORK=1 keeps the temporary folder (logs) for a look.

# Most helpers below run only through poll or the exit trap, which shellcheck
# cannot follow.
# shellcheck disable=SC2317

set -u

readonly kBusLauncher=/usr/libexec/at-spi-bus-launcher
# Debian's own Python, which holds the pyatspi package.
readonly kPython=/usr/bin/python3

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
exe_dir="$(dirname "$exe")"

need_xvfb
need_tools xdotool dbus-run-session dbus-send
[ -x "$kBusLauncher" ] || fail "$kBusLauncher is missing (tools/setup.sh installs at-spi2-core)"
"$kPython" -c "import pyatspi" 2>/dev/null ||
    fail "$kPython cannot import pyatspi (tools/setup.sh installs python3-pyatspi)"

# Everything below runs in a D-Bus session of its own, so that the test
# never meets a developer's desktop session or another run.
if [ -z "${CARTAPAREIL_IN_PRIVATE_BUS:-}" ]; then
    export CARTAPAREIL_IN_PRIVATE_BUS=1
    exec dbus-run-session -- bash "$0" "$@"
fi

make_work "a11y-${player%.py}"
prog_dir="$work/program"
mkdir -p "$prog_dir"
bus_pid=""

cleanup() {
    stop_processes "$game_pid" "$bus_pid" "$xvfb_pid"
    remove_work
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# ---------------------------------------------------------------- X server

start_xvfb_or_skip 1024x768x24
echo "Xvfb on display $DISPLAY"
export XDG_RUNTIME_DIR="$runtime_dir"
# Qt speaks to the accessibility bus whether or not a screen reader runs.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# ---------------------------------------------------------------- accessibility bus

"$kBusLauncher" --launch-immediately >"$work/at-spi.log" 2>&1 &
bus_pid=$!
# Asked without starting it: the session would otherwise start a second one.
bus_answers() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true"
}
poll 10 bus_answers || fail "1. the accessibility bus did not answer within 10 s"
pass "1. accessibility bus in a private D-Bus session"

# ---------------------------------------------------------------- the program

cp "$exe" "$prog_dir/" || fail "1. copy the program into $prog_dir"
[ -d "$exe_dir/Chiffres et mots" ] ||
    fail "1. sample deck \"Chiffres et mots\" is missing beside $exe (the build makes it)"
cp -r "$exe_dir/Chiffres et mots" "$prog_dir/" || fail "1. copy the sample deck"

start_game 1 game.log "$prog_dir/cartapareil"
pass "1. the program's window is up (id $win)"
# No window manager: the window gets the keyboard from xdotool itself.
timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"

"$kPython" "$here/$player" "$win" || fail "$player: the game (steps above)"
is_running "$game_pid" || fail "the program ended during the game"

echo "$player: all steps passed"
exit 0
