# shellcheck shell=bash
# What the end-to-end scripts share: reporting, bounded waits, the run's
# temporary folder, a private X server, the program's window, screenshots, the
# game list, and a private D-Bus session with its accessibility bus. Sourced
# by the run_*.sh scripts; it runs nothing by itself.
#
# The functions work on a few globals a script sets or reads:
#   work            the run's temporary folder (make_work), where logs go
#   xvfb_pid        the X server (start_xvfb_or_fail)
#   game_pid, win   the program and its window (start_game)
#   origin_x/_y     where that window's client area starts on the screen
#   last_shot       the last screenshot (screenshot)
#   lines           centres of the game list's lines (open_game_list)
#   bus_pid         the accessibility bus (start_a11y_bus)
#   client_pid      the helper start_client started last

# Most helpers below run only through poll or from a script, which the
# checker cannot follow.
# shellcheck disable=SC2317

# How long a helper the run starts (the X server, a bus, the screen reader, a
# speech service) may take to come up, and the program to show what a key, a
# click or a start brings. A loaded machine is slow, not wrong: both are far
# above what an idle machine needs, and every wait ends as soon as its state
# is reached.
readonly kStartLimit=120
readonly kStepLimit=60

readonly kProgramTitle="Cartapareil 1.91"
readonly kStartCaption="[1 joueur] - ${kProgramTitle}"
# The program lays its window out in twips, 15 to a pixel.
readonly kTwipsPerPixel=15
# Client pixels of the "Jouer" button's centre, and of a point inside the
# open game list's lines.
readonly kJouerX=$(((120 + 1395 / 2) / kTwipsPerPixel))
readonly kJouerY=$(((150 + 405 / 2) / kTwipsPerPixel))
readonly kListLineX=$((120 / kTwipsPerPixel + 60))

e2e_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
xvfb_pid=""
game_pid=""
last_shot=""

# ---------------------------------------------------------------- reporting

# The absolute path of the program a script takes as its only argument; any
# other arguments give the usage and status 2, which the caller exits with:
#   exe="$(program_argument "$@")" || exit 2
program_argument() {
    if [ $# -ne 1 ] || [ ! -x "$1" ]; then
        echo "usage: $0 PATH_TO_CARTAPAREIL (an executable file)" >&2
        return 2
    fi
    echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
}

# The same for a script that takes a configured CMake build folder.
build_folder_argument() {
    if [ $# -ne 1 ] || [ ! -f "$1/CMakeCache.txt" ]; then
        echo "usage: $0 BUILD_FOLDER (a configured CMake build folder)" >&2
        return 2
    fi
    (cd "$1" && pwd)
}

pass() { echo "PASS: [${SECONDS}s] $*"; }
fail() {
    echo "FAIL: [${SECONDS}s] $*"
    on_failure
    exit 1
}
skip() {
    echo "SKIP: $*"
    exit 77
}

# What a failed step shows after its message; a script may redefine it.
on_failure() { show_logs 20; }

# The last $1 lines of every log the run has written so far.
show_logs() {
    local count="$1" log
    [ -n "${work:-}" ] || return 0
    for log in "$work"/*.log; do
        [ -s "$log" ] || continue
        echo "------- $(basename "$log")"
        tail -n "$count" "$log"
    done
}

# ---------------------------------------------------------------- tools

# Prefer ImageMagick's own binaries over any wrapper earlier on PATH.
pick_tool() {
    if [ -x "/usr/bin/$1" ]; then echo "/usr/bin/$1"; else command -v "$1"; fi
}
IMPORT="$(pick_tool import)"
CONVERT="$(pick_tool convert)"

# A tool the run needs is part of the test set-up, which tools/setup.sh
# installs whole: one that is missing fails the run, never skips it.
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (tools/setup.sh installs it)"
    done
}
need_xvfb() {
    command -v Xvfb >/dev/null 2>&1 ||
        fail "the X server cannot start: Xvfb is missing (tools/setup.sh installs xvfb)"
}

# ---------------------------------------------------------------- processes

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

is_running() {
    local pid="$1" state
    [ -n "$pid" ] || return 1
    kill -0 "$pid" 2>/dev/null || return 1
    # A child that ended but is not reaped yet has ended all the same.
    state="$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)"
    [ "$state" != "Z" ]
}
has_ended() { ! is_running "$1"; }

# poll while the process $2 runs: "$3..." is tried every tenth of a second
# for $1 seconds, and once more when the process has ended, which ends the
# wait at once.
poll_while_running() {
    local seconds="$1" pid="$2" end
    shift 2
    end=$(($(now_ms) + seconds * 1000))
    while true; do
        "$@" && return 0
        is_running "$pid" || { "$@"; return; }
        (($(now_ms) >= end)) && return 1
        sleep 0.1
    done
}

stop_process() {
    local pid="$1"
    is_running "$pid" || return 0
    kill -TERM "$pid" 2>/dev/null
    poll 5 has_ended "$pid" || kill -KILL "$pid" 2>/dev/null
}

# Stops each process given, in turn (an empty id is passed over), and reaps
# every child.
stop_processes() {
    local pid
    for pid in "$@"; do
        stop_process "$pid"
    done
    wait 2>/dev/null
}

# Starts a helper the run needs and waits until it is up: the function "$3"
# starts it in the background and sets client_pid, "$4" is true once it is
# up, and "$5" prints what was seen of it. One that has ended, or is not up
# within kStartLimit seconds, is stopped and started once more; a second miss
# fails the step $1, naming the helper $2, what went wrong and what was seen.
start_client() {
    local step="$1" what="$2" start="$3" ready="$4" seen="$5" attempt status problem=""
    for attempt in 1 2; do
        client_pid=""
        "$start" "$attempt"
        if poll_while_running "$kStartLimit" "$client_pid" "$ready"; then
            [ "$attempt" -eq 1 ] || echo "NOTE: [${SECONDS}s] $what came up at the second attempt"
            return 0
        fi
        if is_running "$client_pid"; then
            problem="$what was not up after $kStartLimit s"
            stop_process "$client_pid"
            wait "$client_pid" 2>/dev/null
        else
            wait "$client_pid" 2>/dev/null
            status=$?
            problem="$what ended with status $status before it was up"
        fi
        [ "$attempt" -eq 2 ] && break
        echo "NOTE: [${SECONDS}s] $problem; seen: $("$seen" 2>&1); starting it once more"
    done
    fail "$step. $what did not come up in two attempts: $problem; seen: $("$seen" 2>&1)"
}

# ---------------------------------------------------------------- work folder

# Makes the run's own folder $TMPDIR/cartapareil-$1.XXXXXX: sets work, and
# runtime_dir (private, for XDG_RUNTIME_DIR) and shots inside it.
make_work() {
    work="$(mktemp -d "${TMPDIR:-/tmp}/cartapareil-$1.XXXXXX")"
    runtime_dir="$work/runtime"
    shots="$work/shots"
    mkdir -p "$runtime_dir" "$shots"
    chmod 700 "$runtime_dir"
}

# Removes the run's folder, read-only parts too, unless E2E_KEEP_WORK=1.
remove_work() {
    if [ "${E2E_KEEP_WORK:-0}" = 1 ]; then
        echo "work folder kept: $work"
    else
        chmod -R u+w "$work" 2>/dev/null
        rm -rf "$work"
    fi
}

# ---------------------------------------------------------------- X server

# True once the server started last answers on its display and holds that
# display's lock file, so that it is ours and not another server that was
# there first.
xvfb_ready() {
    local owner
    owner="$({ tr -dc '0-9' <"/tmp/.X${display_number}-lock"; } 2>/dev/null)"
    [ "$owner" = "$xvfb_pid" ] && xdotool getdisplaygeometry >/dev/null 2>&1
}

# Starts Xvfb with the screen $1 (WIDTHxHEIGHTxDEPTH) on a display number that
# looks free, trying several: a server that ends at once has met another one
# on the same number (the server's own lock file settles that race), and the
# next number is tried. One that does not answer within kStartLimit seconds
# is stopped and started once more; after a second such miss, or ten
# numbers, false, with xvfb_problem saying what was seen.
start_xvfb() {
    local screen="$1" attempt hung=0 first=$((100 + ($$ + RANDOM) % 800))
    xvfb_problem="no free display number among the ten tried"
    for ((attempt = 0; attempt < 10 && hung < 2; attempt++)); do
        display_number=$((first + attempt * 37))
        if [ -e "/tmp/.X${display_number}-lock" ] ||
            [ -e "/tmp/.X11-unix/X${display_number}" ]; then
            continue
        fi
        export DISPLAY=":$display_number"
        # -noreset: by default the server resets when its last client leaves,
        # and a client connecting during that reset (the program, right after
        # the readiness probe has left) is refused.
        Xvfb "$DISPLAY" -nolisten tcp -noreset -screen 0 "$screen" >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        poll_while_running "$kStartLimit" "$xvfb_pid" xvfb_ready && return 0
        if is_running "$xvfb_pid"; then
            hung=$((hung + 1))
            xvfb_problem="Xvfb on $DISPLAY still did not answer after $kStartLimit s"
        else
            xvfb_problem="Xvfb on $DISPLAY ended at once"
        fi
        echo "NOTE: [${SECONDS}s] $xvfb_problem: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')"
        stop_process "$xvfb_pid"
        xvfb_pid=""
    done
    return 1
}

# Gives the server's keyboard the French letters with accents the tests type,
# on keys no program uses. Without them "xdotool type" maps a key to such a
# letter for a moment only: a program that reads the key after the map is
# put back, as a busy one does, loses the letter.
readonly kTypedLetters="eacute egrave agrave ccedilla ugrave ecircumflex"
map_typed_letters() {
    local keys="" keycode=250 letter
    for letter in $kTypedLetters; do
        keys+=" key <I$keycode> { [ $letter, ${letter^} ] };"
        keycode=$((keycode + 1))
    done
    setxkbmap -print | sed "s|^\(\s*xkb_symbols\s*{.*\)};|\1$keys };|" >"$work/keymap.xkb" &&
        xkbcomp -w 0 "$work/keymap.xkb" "$DISPLAY" >>"$work/xkbcomp.log" 2>&1
}

# start_xvfb, and the program made to talk to that server whatever the
# caller's session uses; an X server that does not come up fails the run.
start_xvfb_or_fail() {
    start_xvfb "$1" || fail "the X server did not come up: $xvfb_problem"
    map_typed_letters ||
        fail "the letters with accents could not be added to the X server's keyboard ($work/keymap.xkb)"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
}

# ---------------------------------------------------------------- windows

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

# True when window $1 shows a deal: its caption is "<what> - " before the
# start caption; sets dealt_caption to it.
caption_is_a_deal() {
    local caption
    caption="$(xdotool getwindowname "$1" 2>/dev/null)"
    [ "$caption" != "$kStartCaption" ] || return 1
    [ "${caption% - "$kStartCaption"}" != "$caption" ] || return 1
    # shellcheck disable=SC2034  # read by the scripts
    dealt_caption="$caption"
}

# The names of the windows of the process $1, as "id: name" on one line.
windows_of() {
    local id
    for id in $(xdotool search --pid "$1" 2>/dev/null); do
        printf '%s: "%s"; ' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)"
    done
}

# What was seen of the program when a wait for it ran out.
program_seen() {
    if is_running "$game_pid"; then
        echo "the program runs, with the windows: $(windows_of "$game_pid")"
    else
        echo "the program has ended"
    fi
}

# The windows mapped on the display, one id a line. The display is the run's
# own: every window on it is the program's, menus and boxes included.
shown_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | LC_ALL=C sort; }

# True when a window is mapped that is not among the ids $1 (one a line, as
# shown_windows gives them): sets found_window to it.
new_window_shown() {
    local id
    for id in $(shown_windows); do
        grep -qx "$id" <<<"$1" || {
            found_window="$id"
            return 0
        }
    done
    return 1
}

# Starts the command "$3..." (the program, or a runner in front of it) with
# its output added to $work/$2, and waits for its single window named
# kStartCaption: sets game_pid, win, origin_x and origin_y, and X, Y, WIDTH
# and HEIGHT as xdotool gives them. $1 is the step, for a failure. The
# program is what is under test: one that does not show its window fails the
# step, and is not started again.
start_game() {
    local step="$1" log="$2" status
    shift 2
    # A simple command in the background: game_pid is the program's own.
    "$@" >>"$work/$log" 2>&1 &
    game_pid=$!
    if ! poll_while_running "$kStartLimit" "$game_pid" one_window_named "$kStartCaption"; then
        if is_running "$game_pid"; then
            fail "$step. no single window named \"$kStartCaption\" within $kStartLimit s; $(program_seen)"
        fi
        wait "$game_pid"
        status=$?
        game_pid=""
        fail "$step. the program ended with status $status before showing \"$kStartCaption\""
    fi
    win="$found_window"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    origin_x="$X" origin_y="$Y"
}

# Asks the program's window to close, as a window manager's close box does,
# and waits for the program to end: sets game_status.
close_window() {
    local step="$1"
    python3 "$e2e_dir/wm_delete.py" "$win" 2>>"$work/wm_delete.log" ||
        fail "$step. could not send the close request to window $win"
    poll "$kStepLimit" has_ended "$game_pid" ||
        fail "$step. the program still runs $kStepLimit s after its window was asked to close; $(program_seen)"
    wait "$game_pid"
    game_status=$?
    game_pid=""
}

# close_window, and the program must end with status 0.
close_game() {
    close_window "$1"
    [ "$game_status" -eq 0 ] || fail "$1. the program ended with status $game_status, expected 0"
}

# ---------------------------------------------------------------- the screen

px() { echo $(($1 / kTwipsPerPixel)); }

screenshot() {
    shot_count=$((${shot_count:-0} + 1))
    last_shot="$shots/shot-$shot_count.png"
    "$IMPORT" -window root "$last_shot" 2>>"$work/imagemagick.log"
}

# ImageMagick's geometry of the rectangle X Y W H given in client pixels.
client_crop() { echo "${3}x${4}+$((origin_x + $1))+$((origin_y + $2))"; }

# Hash of the pixels of the rectangle X Y W H (client pixels) of the last
# screenshot.
region_hash() {
    "$CONVERT" "$last_shot" -crop "$(client_crop "$@")" +repage \
        -format '%#' info: 2>>"$work/imagemagick.log"
}

# Moves the pointer to client pixel ($1, $2). Two motions, so that the
# toolkit sees the pointer move inside the target, not only enter it; each
# waits until the server has moved the pointer.
pointer_to() {
    xdotool mousemove --sync $((origin_x + $1 - 1)) $((origin_y + $2 - 1))
    xdotool mousemove --sync $((origin_x + $1)) $((origin_y + $2))
}

# True when window $1 has the keyboard.
has_keyboard() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# Gives window $2 the keyboard (there is no window manager to do it) and
# waits until it has it; $1 is the step, for a failure.
focus_window() {
    local step="$1" window="$2"
    xdotool windowfocus "$window" 2>/dev/null
    poll "$kStepLimit" has_keyboard "$window" ||
        fail "$step. window $window did not get the keyboard within $kStepLimit s; it is with window $(xdotool getwindowfocus 2>/dev/null)"
}

# ---------------------------------------------------------------- the game list

# Presses the mouse on "Jouer", which opens the game list, waits until the
# list shows, and releases the button there. $1 is the step, for a failure;
# $2 the window's scale (QT_SCALE_FACTOR), 1 unless given. Sets lines and
# shown_list as list_is_shown does.
click_jouer() {
    local step="$1" scale="${2:-1}"
    pointer_to $((scale * kJouerX)) $((scale * kJouerY))
    xdotool mousedown 1
    poll "$kStepLimit" list_is_shown "$scale" ||
        fail "$step. a press on \"Jouer\" did not open the game list within $kStepLimit s; lines seen at y: $(tr '\n' ' ' <<<"$lines")"
    xdotool mouseup 1
}

# Clicks the open game list's line whose centre is at client y $1, at the
# window's scale $2 (1 unless given).
click_list_line() {
    local scale="${2:-1}"
    pointer_to $((scale * kListLineX)) $((scale * $1))
    xdotool click 1
}

# Centres (client y) of the text lines in the rectangle X Y W H (client
# pixels) of the last screenshot, found as bands of rows holding dark pixels,
# so that nothing depends on the font's line height.
text_line_centres() {
    local y="$2" h="$4"
    "$CONVERT" "$last_shot" -crop "$(client_crop "$@")" +repage \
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

# The open game list's rectangle in client pixels, inside its frame, in a
# window at the scale $1 (1 unless given). Its height is the list's height
# before it opens: once open the list is taller (room for 20 lines), so this
# stays inside it whatever the font, and the card outlines below it are
# never read as more lines.
list_rect() {
    local scale="${1:-1}"
    echo "$((scale * ($(px 120) + 4))) $((scale * ($(px 540) + 2)))" \
        "$((scale * 200)) $((scale * ($(px 4155) - 4)))"
}

# True when a fresh screenshot shows the open list with some lines, the same
# in two screenshots in a row, in a window at the scale $1 (1 unless given);
# sets lines (client y, at that scale) and shown_list (the list's hash).
list_is_shown() {
    local first rect
    rect="$(list_rect "${1:-1}")"
    screenshot
    # shellcheck disable=SC2086  # the rectangle is four words
    first="$(region_hash $rect)"
    # shellcheck disable=SC2086
    lines="$(text_line_centres $rect)"
    [ "$(echo "$lines" | grep -c .)" -ge 2 ] || return 1
    sleep 0.1
    screenshot
    # shellcheck disable=SC2086
    [ "$(region_hash $rect)" = "$first" ] || return 1
    # shellcheck disable=SC2034  # read by the scripts
    shown_list="$first"
}

# Opens the game list with a click on "Jouer" and reads it: sets lines,
# line_count and shown_list. $1 is the step, for a failure.
open_game_list() {
    click_jouer "$1"
    # shellcheck disable=SC2034  # read by the scripts
    line_count="$(echo "$lines" | grep -c .)"
}

# How many themes the settings file $1 holds: lines with "=" in its
# [Thèmes] section, less the comments.
theme_count() {
    LC_ALL=C awk '
        /^\[/ { in_themes = ($0 ~ /^\[Th.mes\]\r?$/); next }
        in_themes && /=/ && !/^;/ { n++ }
        END { print n + 0 }' "$1"
}

# ---------------------------------------------------------------- accessibility bus

# The scripts that read the program as assistive technology does: through
# the accessibility bus, with Debian's own Python, which holds pyatspi.
readonly kBusLauncher=/usr/libexec/at-spi-bus-launcher
readonly kPython=/usr/bin/python3

# Fails unless the tools for keys and the accessibility bus are there.
need_a11y_tools() {
    need_tools xdotool dbus-run-session dbus-send
    [ -x "$kBusLauncher" ] || fail "$kBusLauncher is missing (tools/setup.sh installs at-spi2-core)"
    "$kPython" -c "import pyatspi" 2>/dev/null ||
        fail "$kPython cannot import pyatspi (tools/setup.sh installs python3-pyatspi)"
}

# Runs the calling script again, with its arguments "$@", in a D-Bus session
# of its own, so that the test never meets a developer's desktop session or
# another run; returns in that second run.
in_private_bus() {
    if [ -z "${CARTAPAREIL_IN_PRIVATE_BUS:-}" ]; then
        export CARTAPAREIL_IN_PRIVATE_BUS=1
        exec dbus-run-session -- bash "$0" "$@"
    fi
}

# Asked without starting it: the session would otherwise start a second one.
a11y_bus_named() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true"
}

# True once the launcher gives the bus's address and, on that bus, the
# registry of applications answers, which is what Qt and a screen reader
# speak to first; sets a11y_seen to what was seen so far.
a11y_bus_answers() {
    local address
    a11y_seen="the launcher is not on the session bus"
    a11y_bus_named || return 1
    address="$(dbus-send --session --print-reply=literal --reply-timeout=5000 --dest=org.a11y.Bus \
        /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ')"
    a11y_seen="the launcher gives no bus address"
    [ -n "$address" ] || return 1
    a11y_seen="the registry does not answer on $address"
    dbus-send --bus="$address" --print-reply --reply-timeout=5000 \
        --dest=org.a11y.atspi.Registry /org/a11y/atspi/accessible/root \
        org.freedesktop.DBus.Properties.Get string:org.a11y.atspi.Accessible \
        string:ChildCount >/dev/null 2>&1
}
a11y_bus_seen() {
    echo "$a11y_seen; launcher log: $(tail -n 5 "$work/at-spi.log" 2>/dev/null | tr '\n' ' ')"
}
launch_a11y_bus() {
    "$kBusLauncher" --launch-immediately >>"$work/at-spi.log" 2>&1 &
    client_pid=$!
}

# Starts the accessibility bus in the private session and waits for it: sets
# bus_pid. Qt speaks to it whether or not a screen reader runs.
start_a11y_bus() {
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    start_client 1 "the accessibility bus" launch_a11y_bus a11y_bus_answers a11y_bus_seen
    # shellcheck disable=SC2034  # stopped by the scripts
    bus_pid="$client_pid"
}

# Tells the accessibility bus that a screen reader runs (true) or not
# (false), as a desktop's switch does when it starts or stops its reader.
set_screen_reader_enabled() {
    dbus-send --session --print-reply --reply-timeout=5000 --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status \
        string:ScreenReaderEnabled variant:boolean:"$1" >/dev/null
}

# Copies the program $1 into the folder $2 with its sound and speech module,
# which it loads from beside itself.
copy_program() {
    cp "$1" "$2/" && cp "$(dirname "$1")/cartapareil-media.so" "$2/"
}

# Copies the program $1 and its sample deck "Chiffres et mots" (or the one
# E2E_DECK names) into a folder of the run's own, starts it there and gives
# its window the keyboard (there is no window manager to do it): sets
# game_pid and win as start_game does.
start_program_copy() {
    local exe="$1" prog_dir="$work/program" deck="${E2E_DECK:-Chiffres et mots}"
    mkdir -p "$prog_dir"
    copy_program "$exe" "$prog_dir" || fail "1. copy the program into $prog_dir"
    [ -d "$(dirname "$exe")/$deck" ] ||
        fail "1. sample deck \"$deck\" is missing beside $exe (the build makes it)"
    cp -r "$(dirname "$exe")/$deck" "$prog_dir/" || fail "1. copy the sample deck"
    if [ "${E2E_PICTURES_AND_WORDS:-0}" = 1 ]; then
        # The deck's own settings, as its menu writes them (Windows-1252, CR LF).
        printf '[Jeu]\r\nImagesEtMots=1\r\nLangueDesMots=fr\r\n' >"$prog_dir/$deck/Cartapareil-jeu.ini" ||
            fail "1. switch \"Images et mots\" on in the deck's copy"
        # The words its cards may say: its pictures' names.
        E2E_WORDS="$(find "$prog_dir/$deck" -maxdepth 1 -type f -name '*.jpg' ! -name 'dos.jpg' \
            -printf '%f\n' | sed 's/\.jpg$//' | LC_ALL=C sort | paste -sd ';')"
        export E2E_WORDS
    fi
    start_game 1 game.log "$prog_dir/cartapareil"
    pass "1. the program's window is up (id $win)"
    focus_window 1 "$win"
}

# ---------------------------------------------------------------- speech and sound of the run's own

# Starts a speech-dispatcher of the run's own in $work/speech, with the
# espeak-ng voices writing to libao's null output (no sound card is needed)
# and a log that keeps every command a client sends, texts included, each
# line led by the client's connection: sets speechd_pid and speechd_log, and
# exports SPEECHD_ADDRESS for the program. $1 is the step, for a failure.
start_logged_speechd() {
    local step="$1"
    need_tools speech-dispatcher
    [ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] ||
        fail "$step. the espeak-ng module of speech-dispatcher is missing (tools/setup.sh installs speech-dispatcher-espeak-ng)"
    speech_dir="$work/speech"
    mkdir -p "$speech_dir/config/modules" "$speech_dir/log" "$speech_dir/home"
    cp /etc/speech-dispatcher/modules/espeak-ng.conf "$speech_dir/config/modules/"
    cat >"$speech_dir/config/speechd.conf" <<CONF
LogLevel 5
DefaultModule espeak-ng
DefaultLanguage "fr"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
AudioOutputMethod "libao"
CONF
    printf 'default_driver=null\nquiet\n' >"$speech_dir/home/.libao"
    speechd_socket="$speech_dir/socket"
    # shellcheck disable=SC2034  # read by the scripts
    speechd_log="$speech_dir/log/speech-dispatcher.log"
    start_client "$step" speech-dispatcher launch_logged_speechd logged_speechd_ready logged_speechd_seen
    # shellcheck disable=SC2034  # read by the scripts
    speechd_pid="$client_pid"
    export SPEECHD_ADDRESS="unix_socket:$speechd_socket"
}
launch_logged_speechd() {
    rm -f "$speechd_socket"
    HOME="$speech_dir/home" speech-dispatcher --run-single --timeout 0 \
        --communication-method unix_socket --socket-path "$speechd_socket" \
        --config-dir "$speech_dir/config" --log-dir "$speech_dir/log" \
        --pid-file "$speech_dir/pid" --log-level 5 >>"$work/speechd.log" 2>&1 &
    client_pid=$!
}
logged_speechd_ready() { [ -S "$speechd_socket" ]; }
logged_speechd_seen() {
    echo "no socket at $speechd_socket; its output: $(tail -n 5 "$work/speechd.log" | tr '\n' ' ')"
}

# Starts a PulseAudio server of the run's own, whose only output is a null
# sink (no sound card is needed) taking 16-bit stereo at the game's own rate,
# so that what the program plays reaches the sink's monitor sample for
# sample: sets pulse_pid, and exports what points the program and parec at
# it and at nothing else (no other server is asked, none is started). It
# runs as the test's user, root included, with no session bus. $1 is the
# step, for a failure.
readonly kToneRate=22050
start_private_pulseaudio() {
    local step="$1"
    need_tools pulseaudio pactl parec
    pulse_dir="$work/pulse"
    mkdir -p "$pulse_dir/runtime" "$pulse_dir/state" "$pulse_dir/config"
    chmod 700 "$pulse_dir/runtime"
    cat >"$pulse_dir/server.pa" <<CONF
load-module module-null-sink sink_name=game_sounds rate=$kToneRate channels=2 format=s16le
set-default-sink game_sounds
load-module module-native-protocol-unix auth-anonymous=1 socket=$pulse_dir/runtime/native
CONF
    printf 'autospawn = no\n' >"$pulse_dir/client.conf"
    export PULSE_SERVER="unix:$pulse_dir/runtime/native"
    export PULSE_CLIENTCONFIG="$pulse_dir/client.conf"
    export PULSE_COOKIE="$pulse_dir/cookie"
    start_client "$step" PulseAudio launch_pulseaudio pulseaudio_ready pulseaudio_seen
    # shellcheck disable=SC2034  # read by the scripts
    pulse_pid="$client_pid"
}
launch_pulseaudio() {
    rm -f "$pulse_dir/runtime/native"
    PULSE_RUNTIME_PATH="$pulse_dir/runtime" PULSE_STATE_PATH="$pulse_dir/state" \
        PULSE_CONFIG_PATH="$pulse_dir/config" HOME="$pulse_dir" \
        pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
        --use-pid-file=no --disable-shm=yes -F "$pulse_dir/server.pa" \
        --log-target=stderr >>"$work/pulseaudio.log" 2>&1 &
    client_pid=$!
}
# pactl's own words follow the locale, which a run may set to French.
pulseaudio_ready() { [ "$(LC_ALL=C LANGUAGE='' pactl get-default-sink 2>/dev/null)" = game_sounds ]; }
pulseaudio_seen() {
    echo "pactl info: $(LC_ALL=C LANGUAGE='' pactl info 2>&1 | tr '\n' ' '); its log: $(tail -n 5 "$work/pulseaudio.log" | tr '\n' ' ')"
}

# Records the null sink's monitor, raw 16-bit stereo at kToneRate, into $2
# from now on: sets recorder_pid. $1 is the step, for a failure.
start_recording() {
    local step="$1"
    recording="$2"
    : >"$recording"
    parec --device=game_sounds.monitor --raw --format=s16le --rate="$kToneRate" --channels=2 \
        --latency-msec=20 >"$recording" 2>>"$work/parec.log" &
    recorder_pid=$!
    # The monitor gives silence as it comes while nothing plays: samples
    # arriving say the recording runs.
    recording_runs() { [ "$(stat -c %s "$recording")" -gt 8820 ]; }
    poll_while_running "$kStartLimit" "$recorder_pid" recording_runs ||
        fail "$step. parec recorded nothing from game_sounds.monitor within $kStartLimit s: $(tail -n 5 "$work/parec.log" | tr '\n' ' ')"
}
