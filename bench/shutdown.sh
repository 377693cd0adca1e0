#!/usr/bin/env bash
# How long the game takes to end once its window is asked to close while a
# deck of ten "picture bombs" is being decoded (PNG files that claim 30000 x
# 30000 pixels, about 2.6 MB each, seconds each to decode at card size): from
# the close request to the single-instance lock being free (a new start may
# play at once) and to the process having ended. Each run deals the deck,
# waits a second so that decodes are under way, and closes the window as a
# window manager's close box does, under a private X server.
# Usage: bench/shutdown.sh [BUILD_DIR] [RUNS]
# CARTAPAREIL_GAME=/other/build/bin/cartapareil measures another build instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-5}"
# shellcheck source-path=SCRIPTDIR/../tests/e2e
. "$root/tests/e2e/lib.sh"
if [ -z "${CARTAPAREIL_GAME:-}" ]; then
    cmake --build "$build" --target cartapareil_program >/dev/null
fi
exe="${CARTAPAREIL_GAME:-$build/bin/cartapareil}"

need_xvfb
need_tools xdotool import convert python3
make_work shutdown
cleanup() {
    stop_processes "$game_pid" "$xvfb_pid"
    remove_work
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

start_xvfb_or_fail 1280x1024x24
export XDG_RUNTIME_DIR="$runtime_dir"

prog_dir="$work/program"
mkdir -p "$prog_dir/Bombes"
cp "$exe" "$prog_dir/"
# One bomb written once (a few seconds), the deck made of ten copies.
python3 - "$prog_dir/Bombes" <<'EOF'
import shutil, struct, sys, zlib

def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

side = 30000
packer = zlib.compressobj(9)
row = b"\0" * (1 + 3 * side)  # filter byte, then black RGB pixels
parts = [packer.compress(row) for _ in range(side)]
parts.append(packer.flush())
first = f"{sys.argv[1]}/bombe01.png"
with open(first, "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n")
    out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)))
    out.write(chunk(b"IDAT", b"".join(parts)))
    out.write(chunk(b"IEND", b""))
for n in range(2, 11):
    shutil.copyfile(first, f"{sys.argv[1]}/bombe{n:02d}.png")
EOF
echo "deck: $(find "$prog_dir/Bombes" -type f | wc -l) files of $(stat -c %s "$prog_dir/Bombes/bombe01.png") bytes"

# Times, in milliseconds from the close request, to the lock being free and to
# the process having ended; one line "LOCK END".
measure_close() {
    python3 - "$1" "$2" "$e2e_dir/wm_delete.py" "$3" <<'EOF'
import fcntl, importlib.util, os, sys, time

pid, lock_path, wm_delete, window = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
# The close request sent from here, so that the clock starts as it leaves.
spec = importlib.util.spec_from_file_location("wm_delete", wm_delete)
closer = importlib.util.module_from_spec(spec)
spec.loader.exec_module(closer)

def ended():
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:  # gone, or going
        return True

def lock_free():
    fd = os.open(lock_path, os.O_RDONLY)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        fcntl.flock(fd, fcntl.LOCK_UN)
        return True
    except BlockingIOError:
        return False
    finally:
        os.close(fd)

assert not lock_free(), "the running game does not hold its lock"
start = time.monotonic()
if closer.main(["wm_delete.py", window]) != 0:
    sys.exit("the close request could not be sent")
lock_at = end_at = None
while end_at is None or lock_at is None:
    now = (time.monotonic() - start) * 1000
    if lock_at is None and lock_free():
        lock_at = now
    if end_at is None and ended():
        end_at = now
    if now > 120000:
        break  # told as -1: not within two minutes
    time.sleep(0.002)
print(" ".join("-1" if at is None else f"{at:.0f}" for at in (lock_at, end_at)))
EOF
}

has_caption() { [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ]; }

results=()
for ((run = 1; run <= runs; run++)); do
    start_game "$run" "game-$run.log" "$prog_dir/cartapareil"
    lock="$(find "$runtime_dir" -name '*.lock' -print -quit)"
    [ -n "$lock" ] || fail "$run. no lock file in $runtime_dir"
    open_game_list "$run"
    # The list: the random entry, then the deck.
    click_list_line "$(echo "$lines" | sed -n 2p)"
    poll "$kStepLimit" has_caption "$win" "Bombes - $kStartCaption" ||
        fail "$run. the deck was not dealt; the caption is \"$(xdotool getwindowname "$win")\""
    sleep 1
    is_running "$game_pid" || fail "$run. the program ended during the deal"
    read -r lock_ms end_ms <<<"$(measure_close "$game_pid" "$lock" "$win")"
    wait "$game_pid" || true
    game_pid=""
    echo "run $run: lock free after $lock_ms ms, process ended after $end_ms ms" \
        "(-1: not within two minutes)"
    results+=("$lock_ms $end_ms")
done
# A run that did not end within two minutes counts as the longest.
printf '%s\n' "${results[@]}" | awk '{ if ($2 < 0) $2 = 999999; print }' | sort -n -k2 | awk '
    { lock[NR] = $1; end[NR] = $2 }
    END {
        m = int((NR + 1) / 2)
        if (end[m] == 999999) {
            printf "median of %d runs: the process did not end within two minutes\n", NR
            exit
        }
        printf "median of %d runs: process ended %d ms after the close request", NR, end[m]
        printf " (runs sorted by it; that run freed the lock after %d ms)\n", lock[m]
    }'
