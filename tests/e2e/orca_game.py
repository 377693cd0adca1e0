#!/usr/bin/python3
"""A whole one-player game of the real program, keys only, played by ear
through Orca.

Usage: orca_game.py WINDOW_ID ORCA_DEBUG_LOG
The program and Orca run already; Orca writes its debug log line by line to
ORCA_DEBUG_LOG. Every key is followed by what Orca must say for it ("SPEECH
OUTPUT" lines of the log, in order), and the cards' faces are learnt from what
Orca says of them once turned, as a blind player learns them. Early in the
game Esc asks whether to stop and is cancelled; after the game the two name
boxes of a two-player game are opened and answered.
Exit status 0 when every step passed, 1 at the first failure.

E2E_DECK names the deck played ("Chiffres et mots" unless given), the second
line of the list; E2E_PAIRS the pairs the program was set to deal (10 unless
given), laid out as the program lays them; E2E_WORDS the words (";" between
them) every card of a deck of pictures and words must say.
"""

import os
import re
import subprocess
import sys
import time

PROGRAM_TITLE = "Cartapareil 1.91"
DECK = os.environ.get("E2E_DECK", "Chiffres et mots")
PAIR_COUNT = int(os.environ.get("E2E_PAIRS", "10"))
CARDS = 2 * PAIR_COUNT
SOLO_WIN = "Bravo ! Tu as trouvé toutes les paires !"
MISSES = ["Eh non !", "Dommage...", "Raté !", "Aïe !", "Presque !", "Encore un effort !",
          "Perdu !", "Dommage !", "Pas de chance !", "Non !"]
PAIRS = [p + " !" for p in ["Bravo", "C'est bien", "Oui", "C'est bien ça", "Très bien", "Super",
                            "Bien", "Excellent", "C'est ça", "Parfait"]]
COLUMNS = {3: 3, 4: 4, 5: 5, 6: 4, 8: 4}.get(PAIR_COUNT, 5)
# A deck of pictures and their words: every card, the word's as the
# picture's, says one of these words (";" between them).
WORDS = [w for w in os.environ.get("E2E_WORDS", "").split(";") if w]
# How long Orca may take to say what a key brings. A loaded machine is slow,
# not wrong: this is far above what an idle one needs, and every wait ends as
# soon as Orca has said what it must.
PATIENCE = 60
# A card turned under the focus is said as the focused button; the last one,
# whose board is disabled at once, as a notification.
TURNED = re.compile(r"Carte (\d+) : (.*?)(, paire trouvée)?(?: bouton|\.?$)")

# Orca's log of each change of what it takes for the focus.
FOCUS_CHANGE = re.compile(r"ORCA: Changing locusOfFocus from .* to (.*)\. Notify: ")
# Orca's log of a notification appearing, with its text when it came.
NOTIFIED = re.compile(r"Queueing object:state-changed:showing \[notification \| (.*?)\] \(1,")
# Orca's log of a button taking the focus, with its name when it came.
FOCUSED = re.compile(r"Queueing object:state-changed:focused \[push button \| (.*?)\] \(1,")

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
        # What Orca has taken for the focus, in turn, spoken or not.
        self.foci = []
        # The notifications Orca was given, and how many a step has used.
        self.notified = []
        self.notified_used = 0
        # The buttons Orca was told took the focus, and how many a step has used.
        self.focused = []
        self.focused_used = 0
        self.cursor = 0  # what the steps have used up
        self.first_of_step = 0

    def read(self):
        self.pending += self.log.read()
        *lines, self.pending = re.split(r"\r?\n", self.pending)
        for line in lines:
            focus = FOCUS_CHANGE.search(line)
            if focus:
                self.foci.append(focus.group(1))
            focused = FOCUSED.search(line)
            if focused:
                self.focused.append(focused.group(1))
            notified = NOTIFIED.search(line)
            if notified:
                self.notified.append(notified.group(1).replace("\u2019", "'"))
            at = line.find("SPEECH OUTPUT: '")
            if at < 0:
                continue
            text = line[at + len("SPEECH OUTPUT: '"):]
            # The voice Orca used follows the text: "'{...}", "' {...}" or "' voice=".
            end = min((i for i in (text.find("'{"), text.find("' {"), text.find("' voice="))
                       if i >= 0), default=len(text))
            self.spoken.append(text[:end].replace("\u2019", "'"))

    def follow_focus(self, step, wanted):
        """Waits until Orca has taken for the focus an object that the test
        wanted gives true for, whether it said so or not."""
        end = time.monotonic() + PATIENCE
        while True:
            self.read()
            if self.foci and wanted(self.foci[-1]):
                say("PASS", f"{step}: Orca's focus is on {self.foci[-1]}")
                return
            if time.monotonic() > end:
                fail(f"{step}: Orca's focus did not get there within {PATIENCE} s; it went to "
                     f"{self.foci}")
            time.sleep(0.05)

    def hear_verdict(self, step, texts):
        """Waits until Orca has said one of texts, a verdict, or was given it.
        The message line shows a verdict for a moment only: a busy Orca that
        comes to it once the line is empty again says a bare "notification".
        What the program told it then stands in its log of the notification's
        appearance."""
        end = time.monotonic() + PATIENCE
        start = self.cursor
        while True:
            self.read()
            said = next((i for i in range(self.cursor, len(self.spoken))
                         if any(t in self.spoken[i] for t in texts)), None)
            given = next((i for i in range(self.notified_used, len(self.notified))
                          if self.notified[i] in texts), None)
            if said is not None:
                self.cursor = said + 1
                if given is not None:
                    self.notified_used = given + 1
                say("PASS", f"{step}: Orca said {' | '.join(self.spoken[start:self.cursor])}")
                return
            if given is not None:
                self.notified_used = given + 1
                say("PASS", f"{step}: Orca was given the notification \"{self.notified[given]}\", "
                            f"and said {self.spoken[start:]}")
                return
            if time.monotonic() > end:
                fail(f"{step}: Orca neither said nor was given {texts[0]!r} or another verdict "
                     f"within {PATIENCE} s; it said {self.spoken[start:]} and was given "
                     f"{self.notified[self.notified_used:]}")
            time.sleep(0.05)

    def hear_turn(self, step, prefix):
        """Waits until Orca has said the name of a card turned, which begins
        with prefix, or was given it; gives that name. Two cards that make no
        pair are turned back after a moment: a busy Orca that comes to the
        second one then reads it face down. What the program told it stands
        in its log of the card taking the focus."""
        end = time.monotonic() + PATIENCE
        start = self.cursor
        while True:
            self.read()
            said = next((i for i in range(self.cursor, len(self.spoken))
                         if prefix in self.spoken[i]), None)
            given = next((i for i in range(self.focused_used, len(self.focused))
                          if self.focused[i].startswith(prefix)), None)
            if said is not None:
                self.cursor = said + 1
                if given is not None:
                    self.focused_used = given + 1
                say("PASS", f"{step}: Orca said {' | '.join(self.spoken[start:self.cursor])}")
                return self.spoken[said]
            if given is not None:
                self.focused_used = given + 1
                say("PASS", f"{step}: Orca was given the focus on \"{self.focused[given]}\", "
                            f"and said {self.spoken[start:]}")
                return self.focused[given]
            if time.monotonic() > end:
                fail(f"{step}: Orca neither said nor was given {prefix!r} within {PATIENCE} s; "
                     f"it said {self.spoken[start:]} and was given the focus on "
                     f"{self.focused[self.focused_used:]}")
            time.sleep(0.05)

    def pass_over(self):
        """What Orca has said so far is not looked at by the next step."""
        self.read()
        self.cursor = len(self.spoken)

    def hear_both(self, step, first, second):
        """Waits until Orca has said both texts, after what earlier steps
        used, in either order."""
        start = self.first_of_step = self.cursor
        end = time.monotonic() + PATIENCE
        while True:
            self.read()
            said = [next((i for i in range(start, len(self.spoken)) if text in self.spoken[i]), None)
                    for text in (first, second)]
            if None not in said:
                self.cursor = max(said) + 1
                say("PASS", f"{step}: Orca said {' | '.join(self.spoken[start:self.cursor])}")
                return
            if time.monotonic() > end:
                fail(f"{step}: Orca did not say both {first!r} and {second!r} within {PATIENCE} s; "
                     f"it said {self.spoken[start:]}")
            time.sleep(0.05)

    def hear(self, step, *groups):
        """Waits until Orca has said, after what earlier steps used, one text
        of each group in order (a group is a text or a list of texts); gives
        the utterances matched."""
        groups = [[g] if isinstance(g, str) else g for g in groups]
        start = self.first_of_step = self.cursor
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
                    fail(f"{step}: Orca did not say {wanted}{more} within {PATIENCE} s; it said "
                         f"{self.spoken[start:]}")
                time.sleep(0.05)
        say("PASS", f"{step}: Orca said {' | '.join(self.spoken[start:self.cursor])}")
        return matched


def keys(window, *names):
    # Key presses only, sent to the program's window: no pointer event at all.
    subprocess.run(["xdotool", "key", "--window", window, "--delay", "30", *names], check=True)


def arrows(at, target):
    """The arrow keys from one card to another, along the row first, each with
    the card it reaches."""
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
        yield key, at


def key_to_focus(*names):
    # A key that opens or closes a modal box goes to the focused window: sent
    # to one window, its press and release may be split between two.
    subprocess.run(["xdotool", "key", "--delay", "30", *names], check=True)


def settle(orca, quiet=1.0):
    """Waits until Orca has been silent for `quiet` seconds; gives what it
    said since the last step."""
    orca.read()
    count, still = len(orca.spoken), time.monotonic()
    while time.monotonic() - still < quiet:
        time.sleep(0.05)
        orca.read()
        if len(orca.spoken) != count:
            count, still = len(orca.spoken), time.monotonic()
    said = orca.spoken[orca.cursor:]
    orca.cursor = len(orca.spoken)
    return said


def name_box(orca, step, title, prompt, answer):
    """A name box opened: Orca says its name, its prompt and its answer, each
    once, and nothing else but the key."""
    wanted = [f"{title} boîte de dialogue", prompt, answer]
    orca.hear(step, *wanted)
    said = settle(orca)
    if said:
        fail(f"{step}: Orca went on with {said}")
    heard = orca.spoken[orca.first_of_step:orca.cursor]
    # What follows the key Orca echoes.
    keys_at = [i for i, s in enumerate(heard) if s.strip() == "entrée"]
    heard = heard[keys_at[-1] + 1:] if keys_at else heard
    rest = [s.rstrip(". ") for s in heard]
    if sorted(rest) != sorted(wanted):
        fail(f"{step}: Orca said {heard}, not each of {wanted} once")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    window, log_path = sys.argv[1], sys.argv[2]
    orca = Orca(log_path)

    # Qt gives a screen reader a tenth of a second to take a key before the
    # program acts on it; a busy Orca takes it later, and while its focus is
    # still the window itself (as at the start, when no named control has the
    # keyboard) it then takes the control the key has reached without saying
    # it. So the start button is first reached with Orca's focus seen to move
    # there, then left and reached again from another control, as it must be
    # said whatever the machine's load.
    keys(window, "Tab")
    orca.follow_focus("1. Tab to the start button", lambda f: f == "[push button | Jouer]")
    keys(window, "Tab")
    orca.follow_focus("1. Tab on past it", lambda f: f != "[push button | Jouer]")
    orca.pass_over()
    keys(window, "shift+Tab")
    orca.hear("1. Shift+Tab back to the start button", "Jouer réduit")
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
        for key, at in arrows(at, target):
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
        said = orca.hear_turn(step, f"Carte {index + 1} : ")
        match = TURNED.search(said)
        if not match or int(match.group(1)) != index + 1:
            fail(f"{step}: Orca said \"{said}\", not the card's new name")
        face, pair_found = match.group(2), bool(match.group(3))
        if WORDS and face not in WORDS:
            fail(f"{step}: Orca said the card shows \"{face}\", not one of the deck's words {WORDS}")
        faces[index] = face
        if second:
            partner = first if faces[first] == face else None
            if partner is None:
                verdicts["miss"] += 1
                orca.hear_verdict(f"{step}: the verdict of a miss", MISSES)
            else:
                verdicts["pair"] += 1
                if not pair_found:
                    fail(f"{step}: the second card of a pair was said \"{said}\", "
                         "without \"paire trouvée\"")
                found.update({index, partner})
                if len(found) < CARDS:
                    orca.hear_verdict(f"{step}: the verdict of a pair", PAIRS)
        elif not asked_to_stop:
            ask_to_stop_then_cancel(index, face)
        return face

    asked_to_stop = False

    def ask_to_stop_then_cancel(index, face):
        """Esc during the game asks whether to end it; cancelled, the keys are
        back on the card, which Orca says."""
        nonlocal asked_to_stop
        asked_to_stop = True
        step = "3. Esc, then Annuler"
        key_to_focus("Escape")
        orca.hear(step, "On arrête cette partie ?")
        key_to_focus("Escape")
        orca.hear(f"{step}: back on the card", f"Carte {index + 1} : {face} bouton")

    def known_pair():
        by_face = {}
        for index, face in faces.items():
            if index not in found:
                by_face.setdefault(face, []).append(index)
        return next((cells for cells in by_face.values() if len(cells) == 2), None)

    while len(found) < CARDS:
        if presses > 80:
            fail("2. the game did not end after 80 key presses on cards")
        pair = known_pair()
        if pair:
            turn(pair[0])
            turn(pair[1], pair[0])
            continue
        unknown = [i for i in range(CARDS) if i not in faces]
        face = turn(unknown[0])
        partner = next((i for i, f in faces.items() if f == face and i != unknown[0]), None)
        turn(partner if partner is not None else unknown[1], unknown[0])

    orca.hear("4. the end of the game: the final message, then the focus", SOLO_WIN, "Rejouer")
    if not asked_to_stop:
        fail("3. the game gave no chance to ask to stop it")
    say("PASS", f"4. a whole game by ear in {presses} card presses "
                f"({verdicts['pair']} pairs, {verdicts['miss']} misses)")

    keys(window, "s")
    orca.hear("5. S says where the game stands", "Coups : ")

    # Two players: each name box is read once, its name, its prompt and the
    # whole default answer.
    keys(window, "Tab")
    orca.hear("6. Tab to the mode buttons", "Un joueur")
    keys(window, "Right")
    orca.hear("6. Right to two players", "Deux joueurs")
    key_to_focus("Return")
    name_box(orca, "6. Enter asks for player 1's name", "Joueur 1", "Qui est le joueur 1 ? texte",
             "Joueur 1 sélectionné")
    key_to_focus("Return")
    name_box(orca, "6. Enter asks for player 2's name", "Joueur 2",
             "Qui est le joueur 2 ? liste déroulante modifiable", "Joueur 2")
    key_to_focus("Return")
    # The message line and the window's return come from two events whose order
    # a loaded machine may swap: both are heard, in either order.
    orca.hear_both("6. the names given, the keys are back on the mode button", "Deux joueurs",
                   "Rejouer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
