#!/usr/bin/python3
"""A whole one-player game of the real program, keys only, played by ear
through Orca.

Usage: orca_game.py WINDOW_ID ORCA_DEBUG_LOG
The program and Orca run already; Orca writes its debug log line by line to
ORCA_DEBUG_LOG. Every key is followed by what Orca must say for it ("SPEECH
OUTPUT" lines of the log, in order), and the cards' faces are learnt from what
Orca says of them once turned, as a blind player learns them.
Exit status 0 when every step passed, 1 at the first failure.
"""

import re
import subprocess
import sys
import time

DECK = "Chiffres et mots"
SOLO_WIN = "Bravo ! Tu as trouvé toutes les paires !"
MISSES = ["Eh non !", "Dommage...", "Raté !", "Aïe !", "Presque !", "Encore un effort !",
          "Perdu !", "Dommage !", "Pas de chance !", "Non !"]
PAIRS = [p + " !" for p in ["Bravo", "C'est bien", "Oui", "C'est bien ça", "Très bien", "Super",
                            "Bien", "Excellent", "C'est ça", "Parfait"]]
COLUMNS = 5
# How long Orca may take to say what a key brings.
PATIENCE = 10
TURNED = re.compile(r"Carte (\d+) : (.*?)(, paire trouvée)? bouton")

START = time.monotonic()


def say(status, text):
    print(f"{status}: [{time.monotonic() - START:.1f}s] {text}", flush=True)


def fail(text):
    say("FAIL", text)
    sys.exit(1)


class Orca:
    """What Orca has said so far, read from its debug log as it grows."""

    def __init__(self, log_path):
        self.log = open(log_path, encoding="utf-8", errors="replace", newline="")
        self.pending = ""
        self.spoken = []
        self.cursor = 0  # what the steps have used up

    def read(self):
        self.pending += self.log.read()
        *lines, self.pending = re.split(r"\r?\n", self.pending)
        for line in lines:
            at = line.find("SPEECH OUTPUT: '")
            if at < 0:
                continue
            text = line[at + len("SPEECH OUTPUT: '"):]
            # The voice Orca used follows the text: "'{...}", "' {...}" or "' voice=".
            end = min((i for i in (text.find("'{"), text.find("' {"), text.find("' voice="))
                       if i >= 0), default=len(text))
            self.spoken.append(text[:end].replace("\u2019", "'"))

    def hear(self, step, *groups):
        """Waits until Orca has said, after what earlier steps used, one text
        of each group in order (a group is a text or a list of texts); gives
        the utterances matched."""
        groups = [[g] if isinstance(g, str) else g for g in groups]
        start = self.cursor
        matched = []
        end = time.monotonic() + PATIENCE
        for group in groups:
            while True:
                self.read()
                at = next((i for i in range(self.cursor, len(self.spoken))
                           if any(g in self.spoken[i] for g in group)), None)
                if at is not None:
                    matched.append(self.spoken[at])
                    self.cursor = at + 1
                    break
                if time.monotonic() > end:
                    wanted = " or ".join(repr(g) for g in group[:3])
                    more = " ..." if len(group) > 3 else ""
                    fail(f"{step}: Orca did not say {wanted}{more}; it said "
                         f"{self.spoken[start:]}")
                time.sleep(0.05)
        say("PASS", f"{step}: Orca said {' | '.join(self.spoken[start:self.cursor])}")
        return matched


def keys(window, *names):
    # Key presses only, sent to the program's window: no pointer event at all.
    subprocess.run(["xdotool", "key", "--window", window, "--delay", "30", *names], check=True)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    window, log_path = sys.argv[1], sys.argv[2]
    orca = Orca(log_path)

    keys(window, "Tab")
    orca.hear("1. Tab to the start button", "Jouer réduit")
    keys(window, "Return")
    orca.hear("1. Enter opens the deck list on its current line", " 1 : (Au hasard)")
    keys(window, "Down")
    orca.hear("1. Down moves to the deck", f" 2 : {DECK}")
    keys(window, "Return")
    orca.hear("1. Enter deals the deck; the focus is on card 1", "Carte 1, face cachée")

    at = 0
    faces = {}
    found = set()
    presses = 0
    verdicts = {"miss": 0, "pair": 0}

    def move_to(target):
        nonlocal at
        while at != target:
            row, column = divmod(at, COLUMNS)
            to_row, to_column = divmod(target, COLUMNS)
            if column < to_column:
                key, at = "Right", at + 1
            elif column > to_column:
                key, at = "Left", at - 1
            elif row < to_row:
                key, at = "Down", at + COLUMNS
            else:
                key, at = "Up", at - COLUMNS
            keys(window, key)
            orca.hear(f"2. {key} to card {at + 1}", [f"Carte {at + 1}, ", f"Carte {at + 1} : "])

    def turn(index, first=None):
        """Turns a card; first is the card turned before it in the attempt."""
        nonlocal presses
        move_to(index)
        keys(window, "Return")
        presses += 1
        step = f"2. Enter turns card {index + 1}"
        second = first is not None
        if second and len(found) == 18:
            # The last pair: the game ends at once, the board with it.
            found.update(range(20))
            return faces.get(index, "")
        said = orca.hear(step, f"Carte {index + 1} : ")[0]
        match = TURNED.search(said)
        if not match or int(match.group(1)) != index + 1:
            fail(f"{step}: Orca said \"{said}\", not the card's new name")
        face, pair_found = match.group(2), bool(match.group(3))
        faces[index] = face
        if second:
            partner = first if faces[first] == face else None
            if partner is None:
                verdicts["miss"] += 1
                orca.hear(f"{step}: the verdict of a miss", MISSES)
            else:
                verdicts["pair"] += 1
                if not pair_found:
                    fail(f"{step}: the second card of a pair was said \"{said}\", "
                         "without \"paire trouvée\"")
                found.update({index, partner})
                if len(found) < 20:
                    orca.hear(f"{step}: the verdict of a pair", PAIRS)
        return face

    def known_pair():
        by_face = {}
        for index, face in faces.items():
            if index not in found:
                by_face.setdefault(face, []).append(index)
        return next((cells for cells in by_face.values() if len(cells) == 2), None)

    while len(found) < 20:
        if presses > 80:
            fail("2. the game did not end after 80 key presses on cards")
        pair = known_pair()
        if pair:
            turn(pair[0])
            turn(pair[1], pair[0])
            continue
        unknown = [i for i in range(20) if i not in faces]
        face = turn(unknown[0])
        partner = next((i for i, f in faces.items() if f == face and i != unknown[0]), None)
        turn(partner if partner is not None else unknown[1], unknown[0])

    orca.hear("3. the end of the game: the final message, then the focus", SOLO_WIN, "Rejouer")
    say("PASS", f"3. a whole game by ear in {presses} card presses "
                f"({verdicts['pair']} pairs, {verdicts['miss']} misses)")

    keys(window, "s")
    orca.hear("4. S says where the game stands", "Coups : ")
    return 0


if __name__ == "__main__":
    sys.exit(main())
