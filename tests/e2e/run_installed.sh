#!/usr/bin/env bash
# Installs the game into a temporary prefix and checks it as a desktop player
# meets it: the installed files and their validators, then the launcher under
# a virtual X server with the program folder read-only for the player, which
# makes the game play from the player's own data folder.
#
# Usage: run_installed.sh BUILD_FOLDER
# Exit status: 0 all steps passed, 1 a step failed, 2 bad usage, 77 skipped
# (no X server, or no way to make the program folder read-only here).
# E2E_KEEP_WORK=1 keeps the temporary folder (screenshots, logs) for a look.

# Most helpers below run only through poll, which shellcheck cannot follow.
# shellcheck disable=SC2317

set -u

readonly kAppId="org.example.cartapareil"
readonly kStartCaption="[1 joueur] - Cartapareil 1.91"
readonly kIconSides="16 22 24 32 48 64 128 256"
readonly kTwipsPerPixel=15

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [ $# -ne 1 ] || [ ! -f "$1/CMakeCache.txt" ]; then
    echo "usage: $0 BUILD_FOLDER (a configured and built CMake build folder)" >&2
    exit 2
fi
build="$(cd "$1" && pwd)"

pass() { echo "PASS: [${SECONDS}s] $*"; }
fail() {
    echo "FAIL: [${SECONDS}s] $*"
    local log
    for log in "$work"/*.log; do
        [ -s "$log" ] || continue
        echo "------- $(basename "$log")"
        tail -n 20 "$log"
    done
    exit 1
}
skip() {
    echo "SKIP: $*"
    exit 77
}

pick_tool() {
    if [ -x "/usr/bin/$1" ]; then echo "/usr/bin/$1"; else command -v "$1"; fi
}
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (tools/setup.sh installs it)"
done

work="$(mktemp -d "${TMPDIR:-/tmp}/cartapareil-install.XXXXXX")"
# The player below may be another user, who must reach the installed tree.
chmod 755 "$work"
prefix="$work/prefix"
home="$work/home"
runtime_dir="$work/runtime"
shots="$work/shots"
mkdir -p "$home" "$runtime_dir" "$shots"
chmod 700 "$runtime_dir"

xvfb_pid=""
game_pid=""

now_ms() { date +%s%3N; }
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
cleanup() {
    stop_process "$game_pid"
    stop_process "$xvfb_pid"
    wait 2>/dev/null
    if [ "${E2E_KEEP_WORK:-0}" = 1 ]; then
        echo "work folder kept: $work"
    else
        chmod -R u+w "$work" 2>/dev/null
        rm -rf "$work"
    fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# ---------------------------------------------------------------- 1. install

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "1. cmake --install into $prefix"
program_dir="$prefix/lib/cartapareil"
[ -x "$program_dir/cartapareil" ] || fail "1. no program in $program_dir"
if [ ! -L "$prefix/bin/cartapareil" ] ||
    [ "$(readlink -f "$prefix/bin/cartapareil")" != "$program_dir/cartapareil" ]; then
    fail "1. the launcher $prefix/bin/cartapareil does not lead to $program_dir/cartapareil"
fi
decks=()
for deck in "$program_dir"/*/; do
    deck="$(basename "$deck")"
    [ -e "$program_dir/$deck/.cartapareil-exemple" ] && fail "1. the build's marker was installed in \"$deck\""
    decks+=("$deck")
done
[ "${#decks[@]}" -ge 2 ] || fail "1. the program folder holds ${#decks[@]} sample decks, expected 2 or more"
for deck in "Chiffres et mots" "Formes et couleurs"; do
    [ -d "$program_dir/$deck" ] || fail "1. sample deck \"$deck\" is not installed"
done
if [ -f "$build/bin/Cartapareil.ini" ]; then
    cmp -s "$build/bin/Cartapareil.ini" "$program_dir/Cartapareil.ini" ||
        fail "1. the build's Cartapareil.ini is not installed beside the program"
fi
pass "1. installed: program, launcher and sample decks (${decks[*]}) in $program_dir"

# ---------------------------------------------------------------- 2. desktop files

desktop="$prefix/share/applications/$kAppId.desktop"
metainfo="$prefix/share/metainfo/$kAppId.metainfo.xml"
desktop-file-validate "$desktop" >"$work/desktop-file-validate.log" 2>&1 ||
    fail "2. desktop-file-validate refuses $desktop: $(cat "$work/desktop-file-validate.log")"
appstreamcli validate --no-net "$metainfo" >"$work/appstreamcli.log" 2>&1 ||
    fail "2. appstreamcli validate refuses $metainfo: $(cat "$work/appstreamcli.log")"
grep -qx 'Name\[fr\]=Cartapareil' "$desktop" || fail "2. the menu entry has no French name"
grep -q '^Comment\[fr\]=' "$desktop" || fail "2. the menu entry has no French comment"
grep -qx 'Categories=Game;BoardGame;CardGame;' "$desktop" || fail "2. the menu entry's categories"
exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
[ "$exec_line" = "\"$prefix/bin/cartapareil\"" ] ||
    fail "2. the menu entry starts $exec_line, not the launcher $prefix/bin/cartapareil"
grep -q '<p xml:lang="fr">' "$metainfo" || fail "2. the metainfo has no French description"
IDENTIFY="$(pick_tool identify)"
for side in $kIconSides; do
    png="$prefix/share/icons/hicolor/${side}x${side}/apps/$kAppId.png"
    [ -f "$png" ] || fail "2. no ${side}x${side} icon"
    size="$("$IDENTIFY" -format '%wx%h' "$png" 2>>"$work/imagemagick.log")"
    [ "$size" = "${side}x${side}" ] || fail "2. the ${side}x${side} icon is $size"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/$kAppId.svg" ] || fail "2. no scalable icon"
pass "2. menu entry and metainfo pass both validators; icons at $kIconSides and scalable"

# ---------------------------------------------------------------- 3. the player

# The program folder is made read-only for the player. Root writes through
# permission bits, so as root the game runs as an unprivileged user.
chmod -R a-w "$program_dir"
runner=()
if [ "$(id -u)" -eq 0 ]; then
    player_uid="$(id -u nobody 2>/dev/null)"
    player_gid="$(id -g nobody 2>/dev/null)"
    if [ -z "$player_uid" ] || ! command -v setpriv >/dev/null 2>&1; then
        skip "running as root with no unprivileged user or no setpriv: the program folder cannot be made read-only"
    fi
    runner=(setpriv "--reuid=$player_uid" "--regid=$player_gid" --clear-groups)
    chown -R "$player_uid:$player_gid" "$home" "$runtime_dir"
fi
if ! "${runner[@]}" test -x "$program_dir/cartapareil"; then
    skip "the player cannot reach $work: set TMPDIR to a folder every user can enter"
fi
if "${runner[@]}" touch "$program_dir/.probe" 2>/dev/null; then
    rm -f "$program_dir/.probe"
    skip "the program folder stays writable for the player here"
fi
pass "3. the program folder is read-only for the player${runner[*]:+ (run through ${runner[*]})}"

# ---------------------------------------------------------------- 4. X server

command -v Xvfb >/dev/null 2>&1 || skip "the X server cannot start: Xvfb is not installed"
for tool in xdotool import convert python3; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (tools/setup.sh installs the test tools)"
done
IMPORT="$(pick_tool import)"
CONVERT="$(pick_tool convert)"

xvfb_ready() {
    local owner
    owner="$({ tr -dc '0-9' <"/tmp/.X${display_number}-lock"; } 2>/dev/null)"
    [ "$owner" = "$xvfb_pid" ] && xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    is_running "$xvfb_pid" || xvfb_died=1
    return 1
}
xvfb_ready_or_died() { xvfb_ready || [ "$xvfb_died" = 1 ]; }
start_xvfb() {
    local attempt first=$((100 + ($$ + RANDOM) % 800))
    for ((attempt = 0; attempt < 10; attempt++)); do
        display_number=$((first + attempt * 37))
        [ -e "/tmp/.X${display_number}-lock" ] || [ -e "/tmp/.X11-unix/X${display_number}" ] && continue
        export DISPLAY=":$display_number"
        xvfb_died=0
        Xvfb "$DISPLAY" -nolisten tcp -noreset -screen 0 1024x768x24 >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        poll 15 xvfb_ready_or_died && [ "$xvfb_died" = 0 ] && return 0
        stop_process "$xvfb_pid"
        xvfb_pid=""
    done
    return 1
}
start_xvfb || skip "the X server cannot start: Xvfb did not come up on any of 10 display numbers"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
pass "4. Xvfb on display $DISPLAY"

# ---------------------------------------------------------------- helpers

windows_named() {
    local title="$1" pattern id
    # shellcheck disable=SC2016  # the sed expression is meant literally
    pattern="^$(printf '%s' "$title" | sed 's/[][\\.*^$()+?{}|]/\\&/g')\$"
    for id in $(xdotool search --name "$pattern" 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$title" ] && echo "$id"
    done
}
one_window_named() {
    local ids
    ids="$(windows_named "$1")"
    [ -n "$ids" ] && [ "$(echo "$ids" | wc -l)" -eq 1 ] && found_window="$ids"
}
caption_is_a_deal() {
    local caption
    caption="$(xdotool getwindowname "$1" 2>/dev/null)"
    [ "$caption" != "$kStartCaption" ] && [ "${caption% - "$kStartCaption"}" != "$caption" ] &&
        dealt_caption="$caption"
}
px() { echo $(($1 / kTwipsPerPixel)); }
shot_count=0
screenshot() {
    shot_count=$((shot_count + 1))
    last_shot="$shots/shot-$shot_count.png"
    "$IMPORT" -window root "$last_shot" 2>>"$work/imagemagick.log"
}
pointer_to() {
    xdotool mousemove $((origin_x + $1 - 1)) $((origin_y + $2 - 1))
    sleep 0.05
    xdotool mousemove $((origin_x + $1)) $((origin_y + $2))
    sleep 0.05
}
# The open game list's rectangle in client pixels, inside its frame. Its
# height is the list's height before it opens: once open the list is taller
# (room for 20 lines), so this stays inside it whatever the font, and the
# card outlines below it are never read as more lines.
list_rect() { echo "$(($(px 120) + 4)) $(($(px 540) + 2)) 200 $(($(px 4155) - 4))"; }
list_line_centres() {
    local x y w h
    read -r x y w h <<<"$(list_rect)"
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
list_hash() {
    local x y w h
    read -r x y w h <<<"$(list_rect)"
    "$CONVERT" "$last_shot" -crop "${w}x${h}+$((origin_x + x))+$((origin_y + y))" +repage \
        -format '%#' info: 2>>"$work/imagemagick.log"
}
# True when a fresh screenshot shows the open list with some lines, the same
# in two screenshots in a row; sets lines and shown_list.
list_is_shown() {
    local first
    screenshot
    first="$(list_hash)"
    lines="$(list_line_centres)"
    [ "$(echo "$lines" | grep -c .)" -ge 2 ] || return 1
    sleep 0.1
    screenshot
    [ "$(list_hash)" = "$first" ] && shown_list="$first"
}

# Starts "$1" as the player, waits for its window, opens the game list and
# reads it: sets win, origin_x, origin_y, lines, line_count and shown_list.
start_and_open_list() {
    local step="$1" program="$2"
    "${runner[@]}" env HOME="$home" XDG_RUNTIME_DIR="$runtime_dir" "$program" >>"$work/game.log" 2>&1 &
    game_pid=$!
    poll 20 one_window_named "$kStartCaption" ||
        fail "$step. no single window named \"$kStartCaption\" within 20 s"
    win="$found_window"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    origin_x="$X" origin_y="$Y"
    pointer_to "$(px $((120 + 1395 / 2)))" "$(px $((150 + 405 / 2)))"
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    poll 10 list_is_shown || fail "$step. the game list did not open"
    line_count="$(echo "$lines" | grep -c .)"
}
close_game() {
    local step="$1" status
    python3 "$here/wm_delete.py" "$win" 2>>"$work/wm_delete.log" ||
        fail "$step. could not send the close request to window $win"
    poll 10 has_ended "$game_pid" || fail "$step. the program still runs 10 s after its window was asked to close"
    wait "$game_pid"
    status=$?
    game_pid=""
    [ "$status" -eq 0 ] || fail "$step. the program ended with status $status"
}

data="$home/.local/share/cartapareil"

# ---------------------------------------------------------------- 5. portable reference

# A copy of the program folder the player can write: the game plays from it
# and leaves the player's data folder alone.
cp -a "$program_dir" "$work/portable"
chmod -R u+w "$work/portable"
[ ${#runner[@]} -eq 0 ] || chown -R "$player_uid:$player_gid" "$work/portable"
# One line for the random deal, one per sample theme and one per sample deck.
themes=0
if [ -f "$program_dir/Cartapareil.ini" ]; then
    themes="$(LC_ALL=C awk '
        /^\[/ { in_themes = ($0 ~ /^\[Th.mes\]\r?$/); next }
        in_themes && /=/ && !/^;/ { n++ }
        END { print n + 0 }' "$program_dir/Cartapareil.ini")"
fi
expected_lines=$((1 + themes + ${#decks[@]}))
start_and_open_list 5 "$work/portable/cartapareil"
portable_list="$shown_list"
portable_lines="$line_count"
[ "$portable_lines" -eq "$expected_lines" ] ||
    fail "5. the game list shows $portable_lines lines, expected $expected_lines (random deal, $themes themes, ${#decks[@]} decks)"
close_game 5
[ ! -e "$data" ] || fail "5. a game run from a writable folder created $data"
pass "5. from a writable copy the game lists $portable_lines lines and leaves the player's data folder alone"

# ---------------------------------------------------------------- 6. first start

start_and_open_list 6 "$prefix/bin/cartapareil"
for deck in "${decks[@]}"; do
    diff -r "$program_dir/$deck" "$data/$deck" >/dev/null ||
        fail "6. the data folder $data has no whole copy of \"$deck\""
done
if [ -f "$program_dir/Cartapareil.ini" ]; then
    cmp -s "$program_dir/Cartapareil.ini" "$data/Cartapareil.ini" ||
        fail "6. the sample themes were not copied to $data"
fi
[ "$shown_list" = "$portable_list" ] ||
    fail "6. the game list differs from the portable one ($line_count lines, $portable_lines expected)"
pass "6. the launcher shows the game; $data holds the samples; the game list is the portable one"
wm_class="$(sed -n 's/^StartupWMClass=//p' "$desktop")"
xdotool search --classname "^${wm_class}\$" 2>/dev/null | grep -qx "$win" ||
    fail "6. the window's class is not \"$wm_class\", which the menu entry names"
pass "6. the window's class is the menu entry's \"$wm_class\""

read -r last_y <<<"$(echo "$lines" | tail -n 1)"
pointer_to "$(($(px 120) + 60))" "$last_y"
xdotool click 1
poll 20 caption_is_a_deal "$win" || fail "6. a click on the last line of the list dealt nothing"
pass "6. the last line deals: \"$dealt_caption\""

"${runner[@]}" env HOME="$home" XDG_RUNTIME_DIR="$runtime_dir" "$prefix/bin/cartapareil" >>"$work/second.log" 2>&1 &
second_pid=$!
poll 10 has_ended "$second_pid" || fail "6. a second copy on the same data folder still runs after 10 s"
wait "$second_pid" || fail "6. the second copy ended with a failure status"
is_running "$game_pid" || fail "6. the first copy ended when the second started"
pass "6. a second copy on the same data folder ends at once"
close_game 6

# ---------------------------------------------------------------- 7. second start

# The player adds a deck and edits the themes; nothing of it is undone.
"${runner[@]}" cp -r "$data/Formes et couleurs" "$data/Mes images" || fail "7. add the player's deck"
printf '; mes thèmes à moi\r\n' | "${runner[@]}" tee -a "$data/Cartapareil.ini" >/dev/null ||
    fail "7. edit the player's Cartapareil.ini"
cp "$data/Cartapareil.ini" "$work/edited.ini"
start_and_open_list 7 "$prefix/bin/cartapareil"
[ "$line_count" -eq $((portable_lines + 1)) ] ||
    fail "7. the game list shows $line_count lines, expected $((portable_lines + 1)) with the player's deck"
cmp -s "$data/Cartapareil.ini" "$work/edited.ini" || fail "7. the player's Cartapareil.ini was overwritten"
close_game 7
pass "7. a second start lists the player's deck and keeps the edited Cartapareil.ini"

echo "installed_desktop: all steps passed"
exit 0
