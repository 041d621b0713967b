"""What a screen reader reads of the Windows program under Wine: a client of
our own (a11y_probe.exe) reads the Active Accessibility tree from another
process, as NVDA or JAWS would, while xdotool plays by keyboard. The words
are checked against the very constants the Linux test (tests/e2e/
screen_reader.py) checks what pyatspi reads, so both platforms say the same.
Run with
    screen_reader_wine.py screen_reader --program EXE --probe a11y_probe.exe --work DIR
Python standard library only; exit code 77 when a tool is missing."""

import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree

import wine_e2e  # noqa: E402
from screen_reader import (  # noqa: E402
    BOARD,
    BUTTONS,
    COUNTERS,
    MESSAGES_AT_START,
    STATES,
    spoken_name,
)
from tovrandel_e2e import CELLS, Failure, expect, log, wait_until  # noqa: E402
from wine_e2e import WineGame, WineServer, windows_path  # noqa: E402

# Active Accessibility's roles, states and events (oleacc.h, winuser.h).
ROLE_ALERT, ROLE_CLIENT, ROLE_TABLE, ROLE_CELL = 0x08, 0x0A, 0x18, 0x1D
ROLE_TEXT, ROLE_PUSHBUTTON = 0x2A, 0x2B
STATE_UNAVAILABLE, STATE_FOCUSED, STATE_INVISIBLE = 0x1, 0x4, 0x8000
EVENT_SHOW, EVENT_HIDE, EVENT_FOCUS = 0x8002, 0x8003, 0x8005
EVENT_DESCRIPTIONCHANGE, EVENT_VALUECHANGE, EVENT_LIVEREGIONCHANGED = 0x800D, 0x800E, 0x8019


class Reader:
    """The probe, run once for each reading."""

    def __init__(self, xs, probe):
        self.xs = xs
        self.probe = probe

    def run(self, *args, timeout=30):
        code, out = self.xs.wine(self.probe, *args, timeout=timeout)
        rows = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
        errors = [r["error"] for r in rows if "error" in r]
        if code != 0 or errors:
            raise Failure(f"a11y_probe {' '.join(args)}: exit code {code}, {errors or out[-500:]}")
        return rows

    def objects(self):
        return [r for r in self.run("controls") if "path" in r]

    def cell(self, k):
        return self.run("cell", str(k))[0]

    def focus(self):
        return self.run("focus")[0]

    def at(self, x, y):
        return self.run("point", str(x), str(y))[0]


def one(objects, role, name):
    found = [o for o in objects if o["role"] == role and o["name"] == name]
    expect(len(found) == 1, f"one object of role {role:#x} named {name!r}", 1, len(found))
    return found[0]


def shown_messages(objects):
    return [o["name"] for o in objects
            if o["role"] == ROLE_ALERT and not o["state"] & STATE_INVISIBLE]


def check_tree(rows, window):
    objects = [r for r in rows if "path" in r]
    cells = [r for r in rows if "cell" in r]
    root = objects[0]
    expect((root["role"], root["name"]) == (ROLE_CLIENT, "Form1"), "the form's client object",
           (ROLE_CLIENT, "Form1"), (root["role"], root["name"]))
    for name in BUTTONS:
        one(objects, ROLE_PUSHBUTTON, name)
    for name, value in COUNTERS.items():
        counter = one(objects, ROLE_TEXT, name)
        expect(counter["value"] == value, f"the value of the counter {name!r}", value,
               counter["value"])
    shown = shown_messages(objects)
    expect(shown == MESSAGES_AT_START, "the status messages shown at start-up",
           MESSAGES_AT_START, shown)

    table = one(objects, ROLE_TABLE, BOARD)
    expect(table["children"] == CELLS == len(cells), "the board's cells", CELLS,
           (table["children"], len(cells)))
    wrong = []
    for k, cell in enumerate(cells):
        want = (k, spoken_name(k), STATES[0], ROLE_CELL)
        got = (cell["cell"], cell["name"], cell["description"], cell["role"])
        if got != want:
            wrong.append(f"cell {k}: {got} instead of {want}")
    expect(not wrong, "every cell's name, state and role", "as its place shows", wrong[:5])

    # The cells tile a square at the current zoom, inside the board and the
    # window, as they are painted.
    x0, y0, side, _ = cells[0]["rect"]
    tx, ty, tw, th = table["rect"]
    misplaced = []
    for k, cell in enumerate(cells):
        row, column = divmod(k, 45)
        want = [x0 + column * side, y0 + row * side, side, side]
        if cell["rect"] != want:
            misplaced.append(f"cell {k} at {cell['rect']} instead of {want}")
    expect(side > 0 and not misplaced, "the cells' rectangles on the screen",
           "whole squares side by side", misplaced[:5] or side)
    right, bottom = x0 + 45 * side, y0 + 45 * side
    expect(tx <= x0 and ty <= y0 and right <= tx + tw and bottom <= ty + th,
           "the cells within the board", (tx, ty, tw, th), (x0, y0, right, bottom))
    expect(window.x <= x0 and window.y <= y0 and right <= window.x + window.w
           and bottom <= window.y + window.h, "the cells within the window",
           (window.x, window.y, window.w, window.h), (x0, y0, right, bottom))
    log(f"read {len(objects)} objects and {len(cells)} cells of {side} pixels")


class Listener:
    """The probe's events mode in the background, until told to stop."""

    def __init__(self, xs, probe, work):
        self.stop_file = os.path.join(work, "events.stop")
        self.out_path = os.path.join(work, "events.jsonl")
        if os.path.exists(self.stop_file):
            os.remove(self.stop_file)
        self.out = open(self.out_path, "wb")
        self.proc = subprocess.Popen(
            ["wine", probe, "events", windows_path(self.stop_file)], env=xs.env,
            stdin=subprocess.DEVNULL, stdout=self.out, stderr=subprocess.DEVNULL)
        wait_until("the probe listening for events", lambda: self.rows()[:1], timeout=30)

    def rows(self):
        with open(self.out_path, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.startswith("{")]

    def stop(self):
        open(self.stop_file, "w").close()
        try:
            self.proc.wait(timeout=30)
        finally:
            if self.proc.poll() is None:
                self.proc.kill()
                self.proc.wait()
            self.out.close()
        return [r for r in self.rows() if "event" in r]


def press(g, *keys):
    """Keys for the window, which first gets the X input focus (without a
    window manager nobody else gives it). The pointer stays where it is: the
    test's own host window paints no layout to find a place by."""
    g.xs.xdotool("windowfocus", "--sync", g.window.id)
    g.keys(*keys)


def seen(events, kind, name):
    return any(e["event"] == kind and e.get("name") == name for e in events)


def check_zoom(g, reader):
    """The cells' rectangles follow the zoom: Ctrl+Minus makes every cell a
    pixel smaller, and a screen reader still finds them where they are
    painted."""
    side = reader.cell(0)["rect"][2]
    press(g, "ctrl+minus")
    first = wait_until("the cells a pixel smaller after Ctrl+Minus", lambda: (
        lambda c: c if c["rect"][2] == side - 1 else None)(reader.cell(0)))
    x0, y0, side, _ = first["rect"]
    for k in (1, 44, 46, 1000, 2024):
        row, column = divmod(k, 45)
        want = [x0 + column * side, y0 + row * side, side, side]
        got = reader.cell(k)["rect"]
        expect(got == want, f"cell {k}'s rectangle at the smaller zoom", want, got)
    x, y, w, h = reader.cell(2024)["rect"]
    at = reader.at(x + w // 2, y + h // 2)
    expect(at["name"] == spoken_name(2024), "the cell under the mouse at the smaller zoom",
           spoken_name(2024), at)
    log(f"at the smaller zoom the cells are {side} pixels")


def screen_reader(program, work, shots, _linux_program, zoom=True):
    with WineServer(work) as xs:
        reader = Reader(xs, WineGame.probe_program)
        with WineGame(xs, program, work, shots, at_layout_size=False) as g:
            check_tree(reader.run("tree", timeout=240), g.window)
            # As a screen reader follows the mouse.
            x, y, w, h = reader.cell(1000)["rect"]
            at = reader.at(x + w // 2, y + h // 2)
            expect((at["role"], at["name"]) == (ROLE_CELL, spoken_name(1000)),
                   "the object under the mouse at cell 1000", spoken_name(1000), at)
            listener = Listener(xs, WineGame.probe_program, work)
            try:
                # Keys only: start, Tab to the board, move, shoot.
                press(g, "space")
                wait_until("the game started", lambda: one(
                    reader.objects(), ROLE_PUSHBUTTON, BUTTONS[0])["state"] & STATE_UNAVAILABLE)
                for _ in range(8):
                    press(g, "Tab")
                    focus = reader.focus()
                    if focus.get("role") == ROLE_CELL:
                        break
                expect(focus.get("name") == spoken_name(0) and focus["state"] & STATE_FOCUSED,
                       "the top-left cell takes the focus with the board", spoken_name(0), focus)
                press(g, "Right", "Down")
                wait_until("the focus follows the cursor",
                           lambda: reader.focus().get("name") == spoken_name(46))
                focused = [k for k in (0, 1, 46) if reader.cell(k)["state"] & STATE_FOCUSED]
                expect(focused == [46], "only the cursor's cell is focused", [46], focused)

                before = reader.cell(46)
                press(g, "space")
                after = wait_until("the shot cell's state changes", lambda: (
                    lambda c: c if c["description"] != before["description"] else None)(
                        reader.cell(46)))
                expect(before["description"] == STATES[0]
                       and after["description"] in STATES[1:3]
                       and after["state"] & STATE_UNAVAILABLE,
                       "the state of cell 46 before and after the keyboard shot",
                       "nicht beschossen, then a latest shot, no longer available",
                       (before["description"], after["description"], after["state"]))
                hit = after["description"] == STATES[1]
                message = "Treffer!" if hit else "Daneben!"
                counter = "Treffer:" if hit else "Daneben:"
                objects = reader.objects()
                shown = shown_messages(objects)
                expect(shown == [message], "the status messages after the shot", [message],
                       shown)
                for name, value in ((counter, "1"), ("restliche Felder:", "2024")):
                    got = one(objects, ROLE_TEXT, name)["value"]
                    expect(got == value, f"the counter {name!r}", value, got)

                # The next shot settles it.
                press(g, "Right", "space")
                wait_until("the next shot",
                           lambda: reader.cell(47)["description"] != STATES[0])
                settled = reader.cell(46)["description"]
                expect(settled == (STATES[3] if hit else STATES[4]), "cell 46 once settled",
                       STATES[3] if hit else STATES[4], settled)
            finally:
                events = listener.stop()

            focus_names = [e.get("name") for e in events
                           if e["event"] == EVENT_FOCUS and e.get("role") == ROLE_CELL]
            expect(focus_names[:1] == [spoken_name(0)]
                   and focus_names[-2:] == [spoken_name(46), spoken_name(47)],
                   "focus events follow the cursor",
                   [spoken_name(0), "...", spoken_name(46), spoken_name(47)], focus_names)
            for kind, name, what in (
                (EVENT_HIDE, MESSAGES_AT_START[0], "the start message hidden"),
                (EVENT_SHOW, message, "the shot's message shown"),
                (EVENT_LIVEREGIONCHANGED, message, "the shot's message announced"),
                (EVENT_DESCRIPTIONCHANGE, spoken_name(46), "the shot cell's state changed"),
                (EVENT_VALUECHANGE, counter, "the counter's change"),
            ):
                expect(seen(events, kind, name), what, f"event {kind:#x} of {name!r}",
                       [(hex(e["event"]), e.get("name")) for e in events][-12:])
            log(f"{len(events)} events, {len(focus_names)} of them focus on a cell")
            if zoom:
                check_zoom(g, reader)
            g.close()


def in_process(program, work, _shots, _linux_program):
    """The tree's own tests (accessibility_test.exe), in the game's process."""
    with WineServer(work) as xs:
        code, out = xs.wine(program, timeout=240)
        log(out[-3000:])
        expect(code == 0, "accessibility_test.exe", 0, code)


if __name__ == "__main__":
    sys.exit(wine_e2e.main({
        "screen_reader": screen_reader,
        # The test's own host window has no zoom.
        "screen_reader_host": lambda *a: screen_reader(*a, zoom=False),
        "in_process": in_process,
    }))
