#!/usr/bin/python3
"""Plays one whole one-player game of the real program with key presses only,
reading the board as a screen reader does: through the accessibility bus.

Usage: keyboard_a11y.py WINDOW_ID
The program runs already, on a display and an accessibility bus of its own.
Exit status 0 when every step passed, 1 at the first failure.

The cards' faces are learnt only from what the accessibility bus says of a
card once it is turned, as a blind player learns them from a screen reader.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM_TITLE = "Cartapareil 1.91"
DECK = "Chiffres et mots"
SOLO_WIN = "Bravo ! Tu as trouvé toutes les paires !"
COLUMNS = 5
# How long the program may take to come onto the bus, and to show what a key
# brings there. A loaded machine is slow, not wrong: both are far above what
# an idle one needs, and every wait ends as soon as its state is reached.
START_LIMIT = 120
STEP_LIMIT = 60


def now():
    return time.monotonic()


START = now()


def say(status, text):
    print(f"{status}: [{now() - START:.1f}s] {text}", flush=True)


def fail(text):
    say("FAIL", text)
    sys.exit(1)


# The names announced on the bus, as a screen reader hears them change.
announced = []


def on_name_change(event):
    # The new name comes with the event, or is read from its source at once.
    data = event.any_data
    announced.append(data if isinstance(data, str) else name(event.source))


def on_focus(event):
    # An object given the focus is announced by its name.
    if event.detail1:
        announced.append(name(event.source))


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def poll(seconds, probe):
    """Runs probe until it gives a true value or the time is up; gives its last value."""
    end = now() + seconds
    while True:
        pump()
        value = probe()
        if value or now() >= end:
            return value
        time.sleep(0.05)


def keys(window, *names):
    # Key presses only, sent to the program's window: no pointer event at all.
    subprocess.run(["xdotool", "key", "--window", window, "--delay", "20", *names], check=True)


def window_name(window):
    out = subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True)
    return out.stdout.strip()


def descendants(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from descendants(child, depth + 1)


def find_frame():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        for j in range(app.childCount):
            frame = app.getChildAtIndex(j)
            if frame is not None and PROGRAM_TITLE in (frame.name or ""):
                return frame
    return None


def applications():
    """The names of the applications on the bus, for a failure."""
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        return [desktop.getChildAtIndex(i).name for i in range(desktop.childCount)]
    except Exception as error:
        return f"not readable ({error})"


def controls(frame):
    """Every object of the window as (role name, name, object)."""
    found = []
    for node in descendants(frame):
        try:
            found.append((node.getRoleName(), node.name or "", node))
        except Exception:
            continue
    return found


def name(node):
    # What the bus says now, not what an earlier question left in the cache.
    if node is None:
        return ""
    try:
        node.clear_cache()
    except Exception:
        pass
    return node.name or ""


def focused(node):
    if node is None:
        return False
    try:
        node.clear_cache()
    except Exception:
        pass
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def card_node(frame, index):
    """Card index as the bus shows it now: a card turned under the focus is
    given to screen readers as a new object."""
    prefix = f"Carte {index + 1}"
    for role, text, node in controls(frame):
        if role == "push button" and text.startswith(prefix) and text[len(prefix)] in ",: ":
            return node
    return None


def focus_holders(frame):
    return [f"{role} \"{text}\"" for role, text, node in controls(frame) if focused(node)]


def main():
    window = sys.argv[1]
    pyatspi.Registry.registerEventListener(on_name_change,
                                           "object:property-change:accessible-name")
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")

    # 1. The window on the accessibility bus.
    frame = poll(START_LIMIT, find_frame)
    if not frame:
        fail(f"1. the program's window is not on the accessibility bus within {START_LIMIT} s; "
             f"applications on the bus: {applications()}")
    say("PASS", f"1. the window \"{frame.name}\" is on the accessibility bus")

    everything = controls(frame)
    named = {(role, text) for role, text, _ in everything}
    for role, text in [("push button", "Jouer"), ("radio button", "Un joueur"),
                       ("radio button", "Deux joueurs"), ("label", "Temps écoulé"),
                       ("label", "Nombre de coups")]:
        if (role, text) not in named:
            fail(f"1. no {role} named \"{text}\"; read: {sorted(named)}")
    cards = {}
    for role, text, node in everything:
        if role == "push button" and text.startswith("Carte "):
            cards[text] = node
    expected = [f"Carte {n}, face cachée" for n in range(1, 21)]
    if sorted(cards) != sorted(expected):
        fail(f"1. the twenty cards are not read as face down: {sorted(cards)}")
    say("PASS", "1. \"Jouer\", \"Un joueur\", \"Deux joueurs\", \"Temps écoulé\", "
                "\"Nombre de coups\" and twenty face-down cards are read by name")
    for n in range(1, 21):
        node = cards[f"Carte {n}, face cachée"]
        if node.description or node.childCount:
            fail(f"1. face-down card {n} says more than its name: \"{node.description}\", "
                 f"{node.childCount} children")
    start = next(node for role, text, node in everything
                 if role == "push button" and text == "Jouer")
    message = None
    for role, text, node in everything:
        if role == "notification" and text == "Clique sur le bouton « Jouer »...":
            message = node
    if message is None:
        fail("1. the message line is not read by its text (the start prompt)")
    say("PASS", f"1. the message line reads \"{name(message)}\"")

    # 2. The deck chosen with the keyboard.
    keys(window, "Tab")
    if not poll(STEP_LIMIT, lambda: focused(start)):
        fail(f"2. Tab did not put the focus on \"Jouer\" within {STEP_LIMIT} s; the focus is on "
             f"{focus_holders(frame) or 'nothing'}")
    keys(window, "Return")
    deck_list = poll(STEP_LIMIT, lambda: next((node for role, text, node in controls(frame)
                                      if text == "Liste des jeux"), None))
    if not deck_list:
        fail(f"2. Enter on \"Jouer\" did not show \"Liste des jeux\" within {STEP_LIMIT} s; the "
             f"focus is on {focus_holders(frame) or 'nothing'}")
    say("PASS", "2. Tab reaches \"Jouer\" and Enter opens \"Liste des jeux\"")
    keys(window, "Down", "Return")
    caption = f"{DECK} - [1 joueur] - {PROGRAM_TITLE}"
    if not poll(STEP_LIMIT, lambda: window_name(window) == caption):
        fail(f"2. Down and Enter did not deal \"{DECK}\": caption \"{window_name(window)}\"")
    if not poll(STEP_LIMIT, lambda: focused(card_node(frame, 0))):
        fail(f"2. {STEP_LIMIT} s after the deal the focus is not on card 1 but on "
             f"{focus_holders(frame) or 'nothing'}")
    holders = poll(STEP_LIMIT, lambda: (lambda h: h if len(h) == 1 else None)(focus_holders(frame)))
    if not holders:
        fail(f"2. after the deck list closed, more or less than one object is focused: "
             f"{focus_holders(frame)}")
    say("PASS", f"2. Down and Enter deal \"{DECK}\"; the focus is on card 1, and only there")

    # 3. The whole game, with the arrows and Enter, learning faces by their names.
    at = 0
    faces = {}
    found = set()
    presses = 0

    def move_to(target):
        nonlocal at
        steps = []
        row, column = divmod(at, COLUMNS)
        to_row, to_column = divmod(target, COLUMNS)
        steps += ["Right"] * max(0, to_column - column) + ["Left"] * max(0, column - to_column)
        steps += ["Down"] * max(0, to_row - row) + ["Up"] * max(0, row - to_row)
        if steps:
            keys(window, *steps)
        at = target

    def turn(index):
        nonlocal presses
        move_to(index)
        before = name(card_node(frame, index))
        if before != f"Carte {index + 1}, face cachée":
            fail(f"3. card {index + 1} reads \"{before}\" before it turns")
        keys(window, "Return" if presses % 2 == 0 else "space")
        presses += 1
        prefix = f"Carte {index + 1} : "
        after = poll(STEP_LIMIT, lambda: (lambda n: n if n.startswith(prefix) else "")(
            name(card_node(frame, index))))
        if not after:
            fail(f"3. card {index + 1} still reads \"{name(card_node(frame, index))}\" after Enter")
        if index == 0 and presses == 1:
            say("PASS", f"3. card 1 reads \"{before}\", then \"{after}\" once turned")
            if not poll(STEP_LIMIT, lambda: after in announced):
                fail(f"3. the bus announced no change of name to \"{after}\"; heard {announced}")
            say("PASS", f"3. the bus announces the card's new name \"{after}\"")
        face = after[len(prefix):].removesuffix(", paire trouvée")
        faces[index] = face
        return face

    def known_pair():
        by_face = {}
        for index, face in faces.items():
            if index not in found:
                by_face.setdefault(face, []).append(index)
        return next((cells for cells in by_face.values() if len(cells) == 2), None)

    def play_pair(first, second):
        turn(first)
        turn(second)
        for index in (first, second):
            if not poll(STEP_LIMIT, lambda: name(card_node(frame, index)).endswith(", paire trouvée")):
                fail(f"3. card {index + 1} reads \"{name(card_node(frame, index))}\", "
                     "not a found pair")
            found.add(index)

    while len(found) < 20:
        if presses > 80:
            fail("3. the game did not end after 80 key presses on cards")
        pair = known_pair()
        if pair:
            play_pair(*pair)
            continue
        unknown = [i for i in range(20) if i not in faces]
        face = turn(unknown[0])
        partner = next((i for i, f in faces.items()
                        if f == face and i != unknown[0] and i not in found), None)
        if partner is not None:
            turn(partner)
        else:
            second = unknown[1]
            if turn(second) != face:
                continue  # a miss: the next press turns it back
            partner = second
        for index in (unknown[0], partner):
            if not poll(STEP_LIMIT, lambda: name(card_node(frame, index)).endswith(", paire trouvée")):
                fail(f"3. card {index + 1} reads \"{name(card_node(frame, index))}\", "
                     "not a found pair")
            found.add(index)

    if not poll(STEP_LIMIT, lambda: name(message) == SOLO_WIN):
        fail(f"3. the message line reads \"{name(message)}\", not \"{SOLO_WIN}\"")
    say("PASS", f"3. a whole game in {presses} card presses, keys only: "
                f"the message line reads \"{SOLO_WIN}\"")
    if not poll(STEP_LIMIT, lambda: SOLO_WIN in announced):
        fail(f"3. the bus announced no change of the message line to \"{SOLO_WIN}\"")
    say("PASS", f"3. the bus announces the message line's change to \"{SOLO_WIN}\"")
    if not poll(STEP_LIMIT, lambda: name(start) == "Rejouer" and focused(start)):
        holders = [f"{role} \"{text}\"" for role, text, node in controls(frame) if focused(node)]
        fail(f"3. the start button reads \"{name(start)}\"; the focus is on {holders or 'nothing'}")
    say("PASS", "3. the focus is on \"Rejouer\" after the game")
    return 0


if __name__ == "__main__":
    sys.exit(main())
