#!/usr/bin/env bash
# End-to-end check of the real program played with the keyboard alone and read
# as a screen reader reads it: a virtual X server (Xvfb, no window manager), a
# private D-Bus session with its own accessibility bus, key presses only
# (xdotool key, no pointer event), and the window's accessibility tree read
# through AT-SPI (keyboard_a11y.py does the reading and the playing).
#
# Usage: run_keyboard_a11y.sh PATH_TO_CARTAPAREIL
# Exit status: 0 all steps passed, 1 a step failed, 2 bad usage,
# 77 the X server could not be started (the test is skipped).
# E2E_KEEP_WORK=1 keeps the temporary folder (logs) for a look.

# Most helpers below run only through poll or the exit trap, which shellcheck
# cannot follow.
# shellcheck disable=SC2317

set -u

readonly kProgramTitle="Cartapareil 1.91"
readonly kStartCaption="[1 joueur] - ${kProgramTitle}"
readonly kBusLauncher=/usr/libexec/at-spi-bus-launcher
# Debian's own Python, which holds the pyatspi package.
readonly kPython=/usr/bin/python3

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [ $# -ne 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 PATH_TO_CARTAPAREIL (an executable file)" >&2
    exit 2
fi
exe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
exe_dir="$(dirname "$exe")"

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIP: the X server cannot start: Xvfb is not installed (tools/setup.sh installs it)"
    exit 77
fi
for tool in xdotool dbus-run-session dbus-send; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "FAIL: $tool is missing (tools/setup.sh installs the test tools)"
        exit 1
    fi
done
if [ ! -x "$kBusLauncher" ]; then
    echo "FAIL: $kBusLauncher is missing (tools/setup.sh installs at-spi2-core)"
    exit 1
fi
if ! "$kPython" -c "import pyatspi" 2>/dev/null; then
    echo "FAIL: $kPython cannot import pyatspi (tools/setup.sh installs python3-pyatspi)"
    exit 1
fi

# Everything below runs in a D-Bus session of its own, so that the test
# never meets a developer's desktop session or another run.
if [ -z "${CARTAPAREIL_IN_PRIVATE_BUS:-}" ]; then
    export CARTAPAREIL_IN_PRIVATE_BUS=1
    exec dbus-run-session -- bash "$0" "$@"
fi

pass() { echo "PASS: [${SECONDS}s] $*"; }
fail() {
    echo "FAIL: [${SECONDS}s] $*"
    show_logs
    exit 1
}

work="$(mktemp -d "${TMPDIR:-/tmp}/cartapareil-a11y.XXXXXX")"
prog_dir="$work/program"
runtime_dir="$work/runtime"
mkdir -p "$prog_dir" "$runtime_dir"
chmod 700 "$runtime_dir"

xvfb_pid=""
bus_pid=""
game_pid=""

now_ms() { date +%s%3N; }

# Runs "$2..." until it succeeds or $1 seconds have passed, at least once.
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

is_running() {
    local pid="$1" state
    [ -n "$pid" ] || return 1
    kill -0 "$pid" 2>/dev/null || return 1
    state="$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)"
    [ "$state" != "Z" ]
}
has_ended() { ! is_running "$1"; }

stop_process() {
    local pid="$1"
    is_running "$pid" || return 0
    kill -TERM "$pid" 2>/dev/null
    poll 5 has_ended "$pid" || kill -KILL "$pid" 2>/dev/null
}

show_logs() {
    local log
    for log in "$work"/*.log; do
        [ -s "$log" ] || continue
        echo "------- $(basename "$log")"
        tail -n 20 "$log"
    done
}

cleanup() {
    stop_process "$game_pid"
    stop_process "$bus_pid"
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

# As in run_e2e.sh: a display number that looks free, made ours by the
# server's own lock file.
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
        Xvfb "$DISPLAY" -nolisten tcp -noreset -screen 0 1024x768x24 >"$work/xvfb.log" 2>&1 &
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
    exit 77
fi
echo "Xvfb on display $DISPLAY"

export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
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

"$prog_dir/cartapareil" >"$work/game.log" 2>&1 &
game_pid=$!
window_up() {
    local id
    for id in $(xdotool search --name "^\[1 joueur\] - Cartapareil" 2>/dev/null); do
        if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$kStartCaption" ]; then
            win="$id"
            return 0
        fi
    done
    return 1
}
poll 20 window_up || fail "1. no window \"$kStartCaption\" within 20 s"
pass "1. the program's window is up (id $win)"
# No window manager: the window gets the keyboard from xdotool itself.
timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"

"$kPython" "$here/keyboard_a11y.py" "$win" || fail "the keyboard game (steps above)"
is_running "$game_pid" || fail "the program ended during the game"

echo "e2e_keyboard_a11y: all steps passed"
exit 0
