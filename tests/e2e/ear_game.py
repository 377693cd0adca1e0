#!/usr/bin/python3
"""The real program played by ear, keys only: what it says is read from the
log of a speech-dispatcher of the test's own, what it plays from a recording
of a PulseAudio null sink's monitor.

Usage:
  ear_game.py game WINDOW SPEECHD_LOG
      "Jouer à l'oreille" switched on with its shortcut, the buttons said as
      Tab reaches them, a deck dealt from the keys with the board's size said,
      and a whole game played by ear: the first card said by its place, every
      card reached by what it shows, every card turned by its face (learnt
      from what is said, as a blind player learns it), every attempt by its
      verdict, the end by the final message and the way to play again, and
      Enter then opening the list for a second deal.
  ear_game.py sounds WINDOW SPEECHD_LOG RECORDING
      The arrows go down the first column, knock on the board's edge, and go
      along the last row: each card reached plays a tone whose pitch, found in
      the recording, falls a perfect fourth a row, and which sits on the left
      for the first column and on the right for the last.
  ear_game.py orca WINDOW SPEECHD_LOG RECORDING ORCA_LOG
      The same with Orca running: Orca says each card, the tones play, and the
      program itself says nothing at all.

RECORDING is raw signed 16-bit stereo at 22050 Hz, growing as parec writes
it. E2E_DECK names the deck dealt (the second line of the list), E2E_PAIRS
the pairs the program was set to deal. Exit status 0 when every step passed,
1 at the first failure.
"""

import array
import html
import math
import re
import statistics
import subprocess
import sys
import time

# The run leaves no compiled copy of the module it shares beside the sources.
sys.dont_write_bytecode = True
import orca_game  # noqa: E402
from orca_game import COLUMNS, DECK, MISSES, PAIRS, SOLO_WIN, arrows, fail, say

CARDS = orca_game.CARDS
ROWS = CARDS // COLUMNS
# How long the program may take to say or play what a key brings. A loaded
# machine is slow, not wrong: every wait ends as soon as its state is reached.
PATIENCE = 60
SWITCHED_ON = "Jouer à l'oreille : activé"
PLACE = re.compile(r"^ligne (\d+), colonne (\d+)(?:, (.*))?$")
BOARD_SIZE = f"{CARDS} cartes, {ROWS} lignes de {COLUMNS}"
REPLAY = "Pour rejouer, appuie sur Entrée."
# What an arrow says of a card: in a word, what it shows.
HIDDEN, FOUND = "cachée", "trouvée"

# The tones, as the program makes them.
RATE = 22050
TOP_ROW_HZ = 880.0
KNOCK_HZ = 110.0
# A fourth, five semitones, between two rows.
ROW_STEP = 2 ** (-5 / 12)
# A sample louder than this is part of a sound; the monitor gives exact
# zeros while nothing plays.
LOUD = 200
# A sound has ended once the recording has been this quiet after it.
QUIET_FRAMES = RATE * 80 // 1000


def keys(window, *names):
    subprocess.run(["xdotool", "key", "--window", window, "--delay", "30", *names], check=True)


class SpeechLog:
    """The texts clients gave speech-dispatcher, read from its log as it
    grows: (client name, text), in order. Each log line of a client's command
    is led by its connection's number."""

    LINE = re.compile(r"speechd:\s+(\d+):DATA:\|(.*)$")

    def __init__(self, path):
        self.path = path
        self.log = None
        self.pending = ""
        self.clients = {}
        self.texts_of = {}
        self.said = []
        self.cursor = 0

    def read(self):
        if self.log is None:
            try:
                self.log = open(self.path, encoding="utf-8", errors="replace", newline="")
            except FileNotFoundError:
                return
        self.pending += self.log.read()
        *lines, self.pending = re.split(r"\r?\n", self.pending)
        for line in lines:
            found = self.LINE.search(line)
            if not found:
                continue
            client, data = int(found.group(1)), found.group(2).rstrip("\r")
            if data.upper().startswith("SET SELF CLIENT_NAME "):
                self.clients[client] = data[len("SET SELF CLIENT_NAME "):].strip('"')
            elif data.upper() == "SPEAK" and client not in self.texts_of:
                self.texts_of[client] = []
            elif data == "." and client in self.texts_of:
                # Orca marks its words up (SSML): what is heard is the text.
                text = html.unescape(re.sub(r"<[^>]*>", "", " ".join(self.texts_of.pop(client))))
                text = " ".join(text.split())
                self.said.append((self.clients.get(client, f"connection {client}"), text))
            elif client in self.texts_of:
                # A line that begins with a dot is sent with a second one.
                self.texts_of[client].append(data[1:] if data.startswith("..") else data)

    def texts(self, start=0):
        return [text for _, text in self.said[start:]]

    def hear(self, step, wanted, describe):
        """Waits until a text after what earlier steps used gives true for
        wanted; gives that text and moves past it."""
        start = self.cursor
        end = time.monotonic() + PATIENCE
        while True:
            self.read()
            at = next((i for i in range(self.cursor, len(self.said)) if wanted(self.said[i][1])),
                      None)
            if at is not None:
                self.cursor = at + 1
                say("PASS", f"{step}: said {' | '.join(self.texts(start)[:at + 1 - start])}")
                return self.said[at][1]
            if time.monotonic() > end:
                fail(f"{step}: {describe} was not said within {PATIENCE} s; said: "
                     f"{self.texts(start)}")
            time.sleep(0.05)

    def hear_text(self, step, text):
        return self.hear(step, lambda said: said == text, repr(text))


class Recording:
    """The null sink's monitor as parec writes it: left and right samples."""

    def __init__(self, path):
        self.file = open(path, "rb")
        self.left = array.array("h")
        self.right = array.array("h")
        self.pending = b""

    def read(self):
        self.pending += self.file.read()
        usable = len(self.pending) - len(self.pending) % 4
        frames = array.array("h", self.pending[:usable])
        if sys.byteorder != "little":
            frames.byteswap()
        self.pending = self.pending[usable:]
        self.left.extend(frames[0::2])
        self.right.extend(frames[1::2])

    def frames(self):
        self.read()
        return len(self.left)

    def sound_after(self, start):
        """The first sound that began after frame start and has ended, as
        (first, last) frames; None while there is none yet."""
        self.read()
        first = next((i for i in range(start, len(self.left))
                      if abs(self.left[i]) > LOUD or abs(self.right[i]) > LOUD), None)
        if first is None:
            return None
        last = first
        for i in range(first, len(self.left)):
            if abs(self.left[i]) > LOUD or abs(self.right[i]) > LOUD:
                last = i
            elif i - last > QUIET_FRAMES:
                return first, last
        return None

    def describe(self, first, last):
        """The pitch of a sound (the median time between rising zero
        crossings of its louder side) and the loudness of each side."""
        left = self.left[first:last + 1]
        right = self.right[first:last + 1]
        rms = [math.sqrt(sum(v * v for v in side) / len(side)) for side in (left, right)]
        side = left if rms[0] >= rms[1] else right
        crossings = []
        for i in range(1, len(side)):
            if side[i - 1] < 0 <= side[i]:
                crossings.append(i - 1 + side[i - 1] / (side[i - 1] - side[i]))
        # A gap in the sound (a late buffer) is no period.
        periods = [b - a for a, b in zip(crossings, crossings[1:]) if b - a < RATE / 50]
        hz = RATE / statistics.median(periods) if periods else 0.0
        return {"hz": hz, "left": rms[0], "right": rms[1],
                "ms": (last - first + 1) * 1000 / RATE}


def hear_sound(recording, step, start):
    """Waits until a sound that began after frame start has ended in the
    recording; gives what it is and the frame after it."""
    end = time.monotonic() + PATIENCE
    while True:
        found = recording.sound_after(start)
        if found:
            sound = recording.describe(*found)
            say("PASS", f"{step}: a sound of {sound['hz']:.0f} Hz, {sound['ms']:.0f} ms, "
                        f"left {sound['left']:.0f} / right {sound['right']:.0f} (RMS)")
            return sound, found[1] + 1
        if time.monotonic() > end:
            fail(f"{step}: no whole sound was recorded within {PATIENCE} s after frame {start}; "
                 f"the recording holds {recording.frames()} frames")
        time.sleep(0.05)


def tab_to_start(window, speech):
    """Tab goes round the buttons, each said with its state, and back to
    Jouer."""
    for name in ("Jouer", "Un joueur, choisi", "Deux joueurs", "Jouer"):
        keys(window, "Tab")
        speech.hear_text(f"1. Tab reaches \"{name}\"", name)


def deal(window, speech):
    keys(window, "Return")
    speech.hear("1. Enter opens the game list, its first line is said",
                lambda text: text.endswith(" : (Au hasard)"), "the line \"1 : (Au hasard)\"")
    keys(window, "Down")
    speech.hear(f"1. Down reaches \"{DECK}\"", lambda text: text.endswith(f" : {DECK}"),
                f"the line of \"{DECK}\"")
    keys(window, "Return")
    speech.hear_text("1. Enter deals it", f"Jeu choisi : {DECK}")
    speech.hear_text("1. the board's size is said", BOARD_SIZE)
    speech.hear_text("1. the first card is said by its place", "ligne 1, colonne 1, face cachée")


def switch_on(window, speech):
    keys(window, "ctrl+o")
    speech.hear_text("1. Ctrl+O switches playing by ear on, and says so", SWITCHED_ON)


def play_game(window, speech):
    switch_on(window, speech)
    tab_to_start(window, speech)
    deal(window, speech)
    at = 0
    faces = {}
    found = set()
    presses = 0
    verdicts = []
    face_up = None
    missed = set()

    def move_to(target):
        nonlocal at
        for key, at in arrows(at, target):
            keys(window, key)
            # What a card shows: found, the face of the card turned first in
            # this attempt, or nothing; the two cards of a miss show their
            # faces until the next card is turned, or the delay ends.
            shown = {FOUND} if at in found else {faces[at]} if at == face_up else {HIDDEN}
            if at in missed:
                shown.add(faces[at])
            speech.hear(f"2. {key} to card {at + 1}", lambda text: text in shown,
                        " or ".join(sorted(shown)))

    def is_face(text):
        return not PLACE.match(text) and text not in MISSES + PAIRS + [
            SOLO_WIN, HIDDEN, FOUND, BOARD_SIZE, REPLAY]

    def turn(index, first=None):
        nonlocal presses, face_up, missed
        move_to(index)
        keys(window, "Return")
        missed = set()
        presses += 1
        step = f"2. Enter turns card {index + 1}"
        face = speech.hear(step, is_face, "the card's face")
        faces[index] = face
        face_up = index if first is None else None
        if first is None:
            return face
        if faces[first] != face:
            missed = {first, index}
            verdicts.append(speech.hear(f"{step}: the verdict of a miss", lambda t: t in MISSES,
                                        "the verdict of a miss"))
            return face
        found.update({index, first})
        if len(found) < CARDS:
            verdicts.append(speech.hear(f"{step}: the verdict of a pair", lambda t: t in PAIRS,
                                        "the verdict of a pair"))
        return face

    def known_pair():
        by_face = {}
        for index, face in faces.items():
            if index not in found:
                by_face.setdefault(face, []).append(index)
        return next((cells for cells in by_face.values() if len(cells) == 2), None)

    while len(found) < CARDS:
        if presses > 8 * CARDS:
            fail(f"2. the game did not end after {presses} key presses on cards")
        pair = known_pair()
        if pair:
            turn(pair[0])
            turn(pair[1], pair[0])
            continue
        unknown = [i for i in range(CARDS) if i not in faces]
        face = turn(unknown[0])
        partner = next((i for i, f in faces.items() if f == face and i != unknown[0]), None)
        turn(partner if partner is not None else unknown[1], unknown[0])

    speech.hear_text("3. the final message", SOLO_WIN)
    speech.hear_text("3. then how to play again", REPLAY)
    # The keys are on Rejouer: Enter opens the list for a second deal.
    keys(window, "Return")
    speech.hear("3. Enter opens the list again",
                lambda text: text.endswith(" : (Au hasard)"), "the line \"1 : (Au hasard)\"")
    keys(window, "Down", "Return")
    speech.hear_text("3. a second deal", f"Jeu choisi : {DECK}")
    speech.hear_text("3. its board's size", BOARD_SIZE)
    faces_said = sorted(set(faces.values()))
    if len(faces_said) != CARDS // 2:
        fail(f"2. {CARDS // 2} faces were expected, each on two cards; heard {faces}")
    say("PASS", f"a whole game by ear in {presses} card presses; faces {faces_said}; "
                f"verdicts {verdicts}")
    return 0


def check_rows(sounds, step):
    """The first tone of each row: the top one at TOP_ROW_HZ, each row below a
    fourth lower, within 3 % (a semitone is 6 %)."""
    for row, sound in enumerate(sounds):
        wanted = TOP_ROW_HZ * ROW_STEP ** row
        if abs(sound["hz"] - wanted) > 0.03 * wanted:
            fail(f"{step}: row {row + 1} sounded at {sound['hz']:.1f} Hz, not {wanted:.1f} Hz; "
                 f"rows heard at {[round(s['hz'], 1) for s in sounds]} Hz")
    heard = ", ".join(f"{sound['hz']:.1f}" for sound in sounds)
    say("PASS", f"{step}: rows 1 to {len(sounds)} at {heard} Hz, falling a fourth a row")


def check_sides(first_column, last_column, step):
    # Far left and far right: the other side is silent but for rounding.
    if not first_column["left"] > 20 * max(first_column["right"], 1):
        fail(f"{step}: the first column is not on the left: left {first_column['left']:.0f}, "
             f"right {first_column['right']:.0f} (RMS)")
    if not last_column["right"] > 20 * max(last_column["left"], 1):
        fail(f"{step}: the last column is not on the right: left {last_column['left']:.0f}, "
             f"right {last_column['right']:.0f} (RMS)")
    say("PASS", f"{step}: the first column on the left ({first_column['left']:.0f} / "
                f"{first_column['right']:.0f}), the last on the right ({last_column['left']:.0f} "
                f"/ {last_column['right']:.0f})")


def hear_sounds(window, speech, recording):
    switch_on(window, speech)
    tab_to_start(window, speech)
    start = recording.frames()
    deal(window, speech)
    sound, start = hear_sound(recording, "1. the first card's tone", start)
    column_tones = [sound]
    for row in range(1, ROWS):
        keys(window, "Down")
        speech.hear_text(f"2. Down to row {row + 1}", HIDDEN)
        sound, start = hear_sound(recording, f"2. the tone of row {row + 1}", start)
        column_tones.append(sound)
    check_rows(column_tones, "2. the first column")
    keys(window, "Down")
    knock, start = hear_sound(recording, "3. Down on the last row knocks", start)
    if abs(knock["hz"] - KNOCK_HZ) > 0.03 * KNOCK_HZ or knock["left"] >= column_tones[-1]["left"]:
        fail(f"3. the edge's knock is {knock['hz']:.1f} Hz at {knock['left']:.0f} RMS, not a "
             f"softer {KNOCK_HZ:.0f} Hz than the tones ({column_tones[-1]['left']:.0f} RMS)")
    row_tones = [column_tones[-1]]
    for column in range(1, COLUMNS):
        keys(window, "Right")
        speech.hear_text(f"4. Right to column {column + 1}", HIDDEN)
        sound, start = hear_sound(recording, f"4. the tone of column {column + 1}", start)
        row_tones.append(sound)
    # From left to right, column by column; the middle one in the centre.
    rightness = [t["right"] / (t["left"] + t["right"]) for t in row_tones]
    if any(b <= a for a, b in zip(rightness, rightness[1:])) or (
            COLUMNS % 2 and abs(rightness[COLUMNS // 2] - 0.5) > 0.05):
        fail(f"4. the columns do not go from left to right: the right side's share of each "
             f"column's tone is {[round(r, 2) for r in rightness]}")
    if abs(sound["hz"] - column_tones[-1]["hz"]) > 0.03 * column_tones[-1]["hz"]:
        fail(f"4. the last row's last card sounded at {sound['hz']:.1f} Hz, its first at "
             f"{column_tones[-1]['hz']:.1f} Hz")
    check_sides(column_tones[-1], sound, "4. along the last row")
    for sound in column_tones + row_tones:
        if sound["ms"] > 150:
            fail(f"a tone lasted {sound['ms']:.0f} ms, more than 150 ms")
    return 0


def silent_under_orca(window, speech, recording, orca_log):
    orca = orca_game.Orca(orca_log)
    # The switch is told to Orca, which says it or not as it is busy: what
    # follows shows it took, as the first card then plays its tone.
    keys(window, "ctrl+o")
    start = recording.frames()
    keys(window, "Tab")
    orca.follow_focus("1. Tab to the start button", lambda f: f == "[push button | Jouer]")
    keys(window, "Return")
    orca.hear("1. Enter opens the deck list", " 1 : (Au hasard)")
    keys(window, "Down")
    orca.hear("1. Down moves to the deck", f" 2 : {DECK}")
    keys(window, "Return")
    orca.hear("1. Enter deals it; Orca says card 1", "Carte 1, face cachée")
    sound, start = hear_sound(recording, "1. the first card's tone", start)
    tones = [sound]
    for row in range(1, ROWS):
        keys(window, "Down")
        card = row * COLUMNS + 1
        orca.hear(f"2. Down to card {card}", f"Carte {card}, face cachée")
        sound, start = hear_sound(recording, f"2. the tone of row {row + 1}", start)
        tones.append(sound)
    check_rows(tones, "2. the first column, with Orca running")
    # Whatever the program would still say has been given by now: the
    # state key is said by Orca through the program's notice, and the
    # program's own voice would say it as well.
    keys(window, "s")
    orca.hear("3. S says where the game stands", "Coups : ")
    speech.read()
    clients = sorted({client for client, _ in speech.said})
    if not any("orca" in client.lower() for client in clients):
        fail(f"3. speech-dispatcher's log holds no text from Orca; its clients: {clients}")
    own = [(client, text) for client, text in speech.said if "orca" not in client.lower()]
    if own:
        fail(f"3. the program spoke beside Orca: {own}")
    places = [text for _, text in speech.said if PLACE.match(text)]
    if places:
        fail(f"3. a card's place was said beside Orca: {places}")
    hidden = [text for _, text in speech.said if "face cachée" in text]
    for row in range(ROWS):
        card = f"Carte {row * COLUMNS + 1}, face cachée"
        if not any(text.startswith(card) for text in hidden):
            fail(f"3. speech-dispatcher was not given \"{card}\" by Orca; it was given {hidden}")
    say("PASS", f"3. only Orca spoke ({len(speech.said)} texts, from {clients}); "
                f"\"face cachée\" only in its words: {hidden}")
    return 0


def main():
    modes = {"game": 4, "sounds": 5, "orca": 6}
    if len(sys.argv) < 2 or modes.get(sys.argv[1]) != len(sys.argv):
        print(__doc__, file=sys.stderr)
        return 2
    mode, window, speech = sys.argv[1], sys.argv[2], SpeechLog(sys.argv[3])
    if mode == "game":
        return play_game(window, speech)
    recording = Recording(sys.argv[4])
    if mode == "sounds":
        return hear_sounds(window, speech, recording)
    return silent_under_orca(window, speech, recording, sys.argv[5])


if __name__ == "__main__":
    sys.exit(main())
