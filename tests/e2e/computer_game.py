#!/usr/bin/python3
"""Plays one whole game of the real program against the computer, with key
presses only, reading the window through the accessibility bus.

Usage: computer_game.py WINDOW_ID
The program runs already, on a display and an accessibility bus of its own.
Exit status 0 when every step passed, 1 at the first failure.

Player 2 is chosen as "Robot (moyen)" in its box from the keyboard; the child
(this script) learns the faces only from what the bus says of a turned card,
its own or the computer's.
"""

import re
import subprocess
import sys
import time

import keyboard_a11y as kb

PROGRAM_TITLE = kb.PROGRAM_TITLE
DECK = kb.DECK
COLUMNS = kb.COLUMNS
CHOICE = "Robot (moyen)"
CAPTION = f"[Paul et Robot] - {PROGRAM_TITLE}"
FACE_DOWN = re.compile(r"^Carte (\d+), face cachée$")
TURNED = re.compile(r"^Carte (\d+) : (.*?)(, paire trouvée)?$")
CARD = re.compile(r"^Carte (\d+)[,: ]")
SCORE = re.compile(r"Score (?:de |d')(\S+) : (\d+)")
WIN = re.compile(r"^Bravo ! (Paul|Robot) (gagne|a gagné|vainqueur) !$")
TIE = re.compile(r"^Bravo ! (Scores à égalité|Égalité parfaite|Ex-aequo) !$")

say = kb.say
fail = kb.fail
poll = kb.poll
name = kb.name
START_LIMIT = kb.START_LIMIT
STEP_LIMIT = kb.STEP_LIMIT
# The whole game, the computer's turns included, at most.
GAME_LIMIT = 900


def box_window(title):
    """The id of the visible window named exactly title, or None."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
                         capture_output=True, text=True)
    ids = out.stdout.split()
    return ids[0] if ids else None


def focus_window(window):
    subprocess.run(["timeout", "5", "xdotool", "windowfocus", "--sync", window],
                   capture_output=True)


def keys_to_focus(*names):
    # To the window that has the keyboard: a box that has just opened.
    subprocess.run(["xdotool", "key", "--delay", "40", *names], check=True)


def text_of(node):
    try:
        node.clear_cache()
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except Exception:
        return None


def box_fields(title):
    """The texts of the editable fields of the program's box named title."""
    desktop = kb.pyatspi.Registry.getDesktop(0)
    texts = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        for j in range(app.childCount):
            frame = app.getChildAtIndex(j)
            if frame is None or (frame.name or "") != title:
                continue
            for node in kb.descendants(frame):
                try:
                    if node.getState().contains(kb.pyatspi.STATE_EDITABLE):
                        value = text_of(node)
                        if value is not None:
                            texts.append(value)
                except Exception:
                    continue
    return texts


def answer_box(title, step, typed=None, list_keys=(), expect=None):
    box = poll(STEP_LIMIT, lambda: box_window(title))
    if not box:
        fail(f"{step}. the box \"{title}\" did not open within {STEP_LIMIT} s")
    focus_window(box)
    if typed is not None:
        keys_to_focus("ctrl+a")
        subprocess.run(["xdotool", "type", "--delay", "40", typed], check=True)
    if list_keys:
        keys_to_focus(*list_keys)
    # Enter only once the field shows what was typed: keys still on their way
    # would otherwise reach the box after it has closed.
    if expect is None and typed is not None:
        expect = typed
    if expect is not None:
        fields = poll(STEP_LIMIT, lambda: [t for t in box_fields(title) if t == expect])
        if not fields:
            fail(f"{step}. the box \"{title}\" shows {box_fields(title)}, not \"{expect}\"")
    keys_to_focus("Return")
    if not poll(STEP_LIMIT, lambda: not box_window(title)):
        fail(f"{step}. the box \"{title}\" stayed open {STEP_LIMIT} s after Enter")


def main():
    window = sys.argv[1]

    frame = poll(START_LIMIT, kb.find_frame)
    if not frame:
        fail(f"1. the program's window is not on the accessibility bus within {START_LIMIT} s; "
             f"applications on the bus: {kb.applications()}")
    everything = kb.controls(frame)
    two = next((node for role, text, node in everything
                if role == "radio button" and text == "Deux joueurs"), None)
    one = next((node for role, text, node in everything
                if role == "radio button" and text == "Un joueur"), None)
    start = next((node for role, text, node in everything
                  if role == "push button" and text == "Jouer"), None)
    message = next((node for role, text, node in everything
                    if role == "notification" and text.startswith("Clique sur le bouton")), None)
    card = {}
    for role, text, node in everything:
        match = FACE_DOWN.match(text) if role == "push button" else None
        if match:
            card[int(match.group(1)) - 1] = node
    if not (two and one and start and message) or len(card) != 20:
        fail("1. the mode buttons, \"Jouer\", the message line or the twenty cards are not "
             "on the bus")
    say("PASS", "1. the window, its buttons, message line and cards are on the bus")

    # 2. Two players, player 2 the computer, chosen with keys only.
    kb.keys(window, "Tab", "Tab", "Tab")
    if not poll(STEP_LIMIT, lambda: kb.focused(two)):
        fail(f"2. three Tabs did not reach \"Deux joueurs\" within {STEP_LIMIT} s; the focus is on "
             f"{kb.focus_holders(frame) or 'nothing'}")
    # Enter that opens a box goes by the keyboard itself, press and release
    # alike. Aimed at the window, xdotool fakes the press on the keyboard only
    # while that window holds the focus: the box opened by the press takes the
    # focus first, the release then goes as a mere message to the window, and
    # the X server keeps Enter down, so the box's own Enter would be lost.
    keys_to_focus("Return")
    answer_box("Joueur 1", 2, typed="paul")
    # The list of player 2's box: Up to its first line whatever line is current,
    # then Down to the second, "Robot (moyen)".
    answer_box("Joueur 2", 2, list_keys=("Up", "Up", "Up", "Down"), expect=CHOICE)
    if not poll(STEP_LIMIT, lambda: kb.window_name(window) == CAPTION):
        fail(f"2. the caption reads \"{kb.window_name(window)}\", not \"{CAPTION}\"")
    say("PASS", f"2. \"{CHOICE}\" chosen in player 2's list with keys: the caption reads "
                f"\"{CAPTION}\"")

    # 3. The deal, from the keyboard.
    focus_window(window)
    # Once the focus is back in the window after the boxes, each Tab moves it
    # on; the next Tab waits until the focus has left where it was.
    holders = poll(STEP_LIMIT, lambda: kb.focus_holders(frame))
    for _ in range(4):
        if kb.focused(start):
            break
        kb.keys(window, "Tab")
        before = holders
        holders = poll(STEP_LIMIT, lambda: (lambda h: h if h and h != before else None)(
            kb.focus_holders(frame)))
        if not holders:
            fail(f"3. Tab did not move the focus from {before} within {STEP_LIMIT} s")
    if not kb.focused(start):
        fail(f"3. Tab did not reach \"Jouer\"; the focus is on {kb.focus_holders(frame)}")
    kb.keys(window, "Return")
    if not poll(STEP_LIMIT, lambda: next((n for r, t, n in kb.controls(frame)
                                          if t == "Liste des jeux"), None)):
        fail(f"3. Enter on \"Jouer\" did not open the list within {STEP_LIMIT} s")
    kb.keys(window, "Down", "Return")
    dealt = f"{DECK} - {CAPTION}"
    if not poll(STEP_LIMIT, lambda: kb.window_name(window) == dealt):
        fail(f"3. the caption reads \"{kb.window_name(window)}\", not \"{dealt}\"")
    if not poll(STEP_LIMIT, lambda: kb.focused(kb.card_node(frame, 0))):
        fail(f"3. {STEP_LIMIT} s after the deal the focus is not on card 1 but on "
             f"{kb.focus_holders(frame) or 'nothing'}")
    say("PASS", f"3. \"{DECK}\" dealt from the keyboard; the focus is on card 1")

    # 4. The game: the child presses Enter on cards; while the computer plays,
    # the presses are ignored and the computer's cards are learnt as they turn.
    faces = {}
    found = set()
    at = 0
    presses = 0
    ignored = 0

    def read_board():
        # One walk through the window finds every card; each is then read
        # afresh. The first object of a card counts, as for card_node.
        cards = {}
        for role, text, node in kb.controls(frame):
            card = CARD.match(text) if role == "push button" else None
            if card:
                cards.setdefault(int(card.group(1)) - 1, node)
        down = []
        for index in sorted(cards):
            text = name(cards[index])
            turned = TURNED.match(text)
            if turned:
                faces[index] = turned.group(2)
                if turned.group(3):
                    found.add(index)
            elif FACE_DOWN.match(text):
                down.append(index)
        return down

    def move_to(target):
        nonlocal at
        row, column = divmod(at, COLUMNS)
        to_row, to_column = divmod(target, COLUMNS)
        steps = ["Right"] * max(0, to_column - column) + ["Left"] * max(0, column - to_column)
        steps += ["Down"] * max(0, to_row - row) + ["Up"] * max(0, row - to_row)
        if steps:
            kb.keys(window, *steps)
        at = target

    def choose(down, open_card):
        if open_card is not None:
            partner = next((i for i in down if faces.get(i) == faces.get(open_card)), None)
            if partner is not None:
                return partner
        else:
            by_face = {}
            for index in down:
                if index in faces:
                    by_face.setdefault(faces[index], []).append(index)
            pair = next((cells for cells in by_face.values() if len(cells) == 2), None)
            if pair:
                return pair[0]
        unknown = [i for i in down if i not in faces]
        return (unknown or down)[0]

    open_card = None
    deadline = kb.now() + GAME_LIMIT
    while not WIN.match(name(message)) and not TIE.match(name(message)):
        if kb.now() > deadline:
            fail(f"4. no end of game within {GAME_LIMIT} s; the message line reads "
                 f"\"{name(message)}\"")
        down = read_board()
        if not down:
            time.sleep(0.2)
            continue
        target = choose(down, open_card)
        move_to(target)
        kb.keys(window, "Return")
        presses += 1
        # A press is not told apart from an ignored one by any state on the
        # bus: a card that has not turned within a moment counts as ignored.
        # On a slow machine a late turn is only learnt at the next look at
        # the board, which costs the child a move, never the test.
        turned = poll(0.8, lambda: TURNED.match(name(kb.card_node(frame, target))))
        if turned:
            faces[target] = turned.group(2)
            open_card = target if open_card is None else None
        else:
            # The computer's turn (or the delay after the child's own miss):
            # nothing turned.
            ignored += 1
            open_card = None
            time.sleep(0.3)
    final = name(message)
    say("PASS", f"4. the game ended after {presses} presses, {ignored} of them ignored: "
                f"\"{final}\"")
    if ignored == 0:
        fail("4. no press was ignored: the computer never played")

    # 5. The scores, as the mode buttons tell them.
    scores = {}
    for node in (one, two):
        try:
            node.clear_cache()
        except Exception:
            pass
        match = SCORE.search(node.description or "")
        if match:
            scores[match.group(1)] = int(match.group(2))
    if set(scores) != {"Paul", "Robot"}:
        fail(f"5. the mode buttons do not tell both scores: {scores}")
    if scores["Paul"] + scores["Robot"] != 10:
        fail(f"5. the scores {scores} do not add up to ten")
    win = WIN.match(final)
    if win:
        winner = win.group(1)
        loser = "Robot" if winner == "Paul" else "Paul"
        if scores[winner] <= scores[loser]:
            fail(f"5. \"{final}\" names the winner against the scores {scores}")
    elif scores["Paul"] != scores["Robot"]:
        fail(f"5. \"{final}\" tells a tie against the scores {scores}")
    say("PASS", f"5. \"Bravo !\" with the scores {scores}, which add up to ten")
    return 0


if __name__ == "__main__":
    sys.exit(main())
