#!/usr/bin/env bash
# End-to-end check of the real program played with the keyboard alone and
# heard through the real screen reader: Debian's Orca, unchanged, in a private
# D-Bus session with its own accessibility bus and speech-dispatcher (espeak-ng
# writing to ALSA's null device, or speech-dispatcher's dummy module), on a
# virtual X server. Orca's debug log records every utterance ("SPEECH
# OUTPUT"); orca_game.py plays a whole game with key presses only, by ear:
# after every key it waits for what Orca must say.
#
# Usage: run_orca.sh PATH_TO_CARTAPAREIL
# Exit status: 0 all steps passed, 1 a step failed (a missing tool, or the X
# server, a bus, speech-dispatcher or Orca not coming up included), 2 bad
# usage.
# E2E_KEEP_WORK=1 keeps the temporary folder (Orca's log, the steps) for a look.
# E2E_DECK plays another sample deck, E2E_PAIRS sets the program to that many
# pairs in the run's own preferences, E2E_PICTURES_AND_WORDS=1 switches the
# deck's "Images et mots" on in its copy.
# E2E_EAR=1 plays by ear instead (ear_game.py orca): "Jouer à l'oreille" on,
# a PulseAudio null sink of the run's own recorded, speech-dispatcher's log
# kept whole, and the program's own speech must stay silent beside Orca.

# Most helpers below run only through poll or the exit trap, which shellcheck
# cannot follow.
# shellcheck disable=SC2317

set -u

readonly kModules=/usr/lib/speech-dispatcher-modules

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"

exe="$(program_argument "$@")" || exit 2

need_xvfb
# Orca writes its debug file line by line only to a terminal: it runs inside
# script(1), whose terminal output goes to the log as it comes.
need_tools orca speech-dispatcher script
if [ -x "$kModules/sd_espeak-ng" ]; then
    speech_module=espeak-ng
elif [ -x "$kModules/sd_dummy" ]; then
    speech_module=dummy
else
    fail "no speech-dispatcher output module (tools/setup.sh installs speech-dispatcher-espeak-ng)"
fi
need_a11y_tools
# Everything below runs in a D-Bus session of its own: Orca, speech-dispatcher
# and the accessibility bus never meet a developer's desktop or another run.
in_private_bus "$@"

make_work orca
bus_pid="" orca_pid="" speechd_pid="" pulse_pid="" recorder_pid=""

stop_orca() {
    # Asked to stop, Orca shuts down cleanly, speech-dispatcher with it.
    [ -n "$orca_pid" ] || return 0
    stop_process "$orca_pid"
    orca_pid=""
}
cleanup() {
    stop_orca
    stop_processes "$game_pid" "$recorder_pid" "$pulse_pid" "$speechd_pid" "$bus_pid" "$xvfb_pid"
    remove_work
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# ---------------------------------------------------------------- a private home

# Orca, speech-dispatcher and the program keep their settings in a home of
# their own, so that nothing of the user's is read or written.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$runtime_dir"
export GSETTINGS_BACKEND=memory
# Orca's own words in French.
export LANGUAGE=fr
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME/orca"
if [ -n "${E2E_PAIRS:-}" ]; then
    mkdir -p "$XDG_CONFIG_HOME/Cartapareil"
    printf '[General]\nNombreDePaires=%s\n' "$E2E_PAIRS" >"$XDG_CONFIG_HOME/Cartapareil/Cartapareil.conf"
fi
if [ "$speech_module" = espeak-ng ]; then
    module_line='AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"'
else
    module_line='AddModule "dummy" "sd_dummy"'
fi
# ALSA's null device takes the sound: no sound card is needed.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
$module_line
DefaultModule $speech_module
DefaultLanguage "fr"
AudioOutputMethod "alsa"
AudioALSADevice "null"
EOF
# Orca starts without asking anything when it finds settings: speech on,
# through speech-dispatcher, in French; no braille.
cat >"$XDG_DATA_HOME/orca/user-settings.conf" <<'EOF'
{
 "general": {
  "enableSpeech": true,
  "enableBraille": false,
  "speechServerFactory": "speechdispatcherfactory",
  "voices": {
   "default": {"established": false, "family": {"name": "", "lang": "fr", "dialect": "", "variant": ""}},
   "uppercase": {"average-pitch": 7.0},
   "hyperlink": {"established": false},
   "system": {"established": false}
  }
 },
 "keybindings": {},
 "pronunciations": {},
 "profiles": {"default": {"profile": ["Default", "default"], "keybindings": {}, "pronunciations": {}}}
}
EOF

# ---------------------------------------------------------------- X server and buses

start_xvfb_or_fail 1024x768x24
echo "Xvfb on display $DISPLAY, speech through $speech_module"
start_a11y_bus
# Orca started by hand does not say it runs; a desktop starting it does.
set_screen_reader_enabled true || fail "ScreenReaderEnabled could not be set on the accessibility bus"

# speech-dispatcher, on the socket Orca looks for first, started here so that
# Orca finds it ready instead of starting one itself and waiting for it.
speechd_socket="$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
mkdir -p "$(dirname "$speechd_socket")"
# Played by ear, its log keeps every text each client gives it.
speechd_log_options=()
if [ "${E2E_EAR:-0}" = 1 ]; then
    mkdir -p "$work/speechd-log"
    speechd_log_options=(--log-dir "$work/speechd-log" --log-level 5)
fi
launch_speechd() {
    rm -f "$speechd_socket"
    speech-dispatcher --run-single --timeout 0 --communication-method unix_socket \
        --socket-path "$speechd_socket" "${speechd_log_options[@]}" >>"$work/speechd.log" 2>&1 &
    client_pid=$!
}
speechd_ready() { [ -S "$speechd_socket" ]; }
speechd_seen() {
    echo "no socket at $speechd_socket; its output: $(tail -n 5 "$work/speechd.log" | tr '\n' ' ')"
}
start_client 1 speech-dispatcher launch_speechd speechd_ready speechd_seen
speechd_pid="$client_pid"
pass "1. speech-dispatcher listens on $speechd_socket"

# The applications on the accessibility bus, by name, one a line.
bus_applications() {
    "$kPython" - <<'EOF' 2>/dev/null
import pyatspi
desktop = pyatspi.Registry.getDesktop(0)
for i in range(desktop.childCount):
    print(desktop.getChildAtIndex(i).name)
EOF
}
# Orca will not start beside another process named orca of the same user,
# whatever its session, and asks pgrep for one. This run's Orca has a session
# and buses of its own: the pgrep it finds first reports none, and it runs
# under its interpreter's name, so that another run's Orca, or a screen
# reader the user runs, and this one never stop each other.
mkdir -p "$work/bin"
cat >"$work/bin/pgrep" <<'EOF'
#!/bin/sh
exit 1
EOF
chmod +x "$work/bin/pgrep"
orca_program="$(command -v orca)"
launch_orca() {
    # A second attempt starts on a fresh log; the first one's is kept beside it.
    [ -f "$work/orca-debug.log" ] && mv "$work/orca-debug.log" "$work/orca-debug-attempt-$(($1 - 1)).log"
    PATH="$work/bin:$PATH" script -q -f -e \
        -c "exec $kPython $orca_program --debug-file=/dev/tty" "$work/orca-debug.log" \
        </dev/null >/dev/null 2>&1 &
    client_pid=$!
}
# Orca is ready once it is an application on the accessibility bus.
orca_on_bus() { bus_applications | grep -qx orca; }
orca_seen() {
    echo "applications on the bus: $(bus_applications | tr '\n' ' ');" \
        "the end of Orca's log: $(tail -n 5 "$work/orca-debug.log" 2>/dev/null | tr '\n' ' ')"
}
start_client 1 Orca launch_orca orca_on_bus orca_seen
orca_pid="$client_pid"
pass "1. Orca runs on a private accessibility bus"

# ---------------------------------------------------------------- the game

if [ "${E2E_EAR:-0}" = 1 ]; then
    start_private_pulseaudio 1
    start_recording 1 "$work/recording.raw"
    pass "1. parec records the null sink of a PulseAudio server of the run's own"
fi

start_program_copy "$exe"

if [ "${E2E_EAR:-0}" = 1 ]; then
    "$kPython" "$here/ear_game.py" orca "$win" "$work/speechd-log/speech-dispatcher.log" \
        "$work/recording.raw" "$work/orca-debug.log" ||
        fail "the game played by ear beside Orca (steps above)"
else
    "$kPython" "$here/orca_game.py" "$win" "$work/orca-debug.log" ||
        fail "the game heard through Orca (steps above)"
fi
is_running "$game_pid" || fail "the program ended during the game"

echo "e2e_orca: all steps passed"
exit 0
