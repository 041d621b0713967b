"""What a screen reader sees of the real program: its accessibility tree on
AT-SPI, read with pyatspi on a D-Bus session of the test's own. Run with
    screen_reader.py screen_reader --program build-test/app/tovrandel --work DIR
under a Python that has pyatspi (Debian's python3-pyatspi)."""

import os
import shutil
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from tovrandel_e2e import (  # noqa: E402
    CELLS,
    Failure,
    Game,
    Skipped,
    XServer,
    expect,
    labels_are,
    log,
    main,
    wait_until,
)

OWN_BUS = "TOVRANDEL_OWN_SESSION_BUS"

# What a screen reader says, the same words on every platform: the Windows
# test (tests/windows/a11y) checks its reading against these too.
BUTTONS = ("Spiel starten", "Spiel zurücksetzen", "Schließen", "Speichern", "Datei öffnen")
MESSAGES_AT_START = ["Starte das Spiel!"]
BOARD = "Spielfeld"
COUNTERS = {  # name: value at start-up
    "Treffer:": "0",
    "Daneben:": "0",
    "Versuche insgesamt:": "0",
    "restliche Felder:": "2025",
    "Schiffe versenkt:": "0",
    "noch fehlende Schiffe:": "10",
}
STATES = ("nicht beschossen", "Treffer, letzter Schuss", "Daneben, letzter Schuss", "Treffer",
          "Daneben")


def spoken_name(k):
    row, column = divmod(k, 45)
    return f"Zeile {row + 1}, Spalte {column + 1}"


def on_own_bus():
    """Runs this script again inside a D-Bus session of its own, so that
    neither the caller's desktop nor another test sees our tree."""
    if os.environ.get(OWN_BUS):
        return
    if not shutil.which("dbus-run-session"):
        return  # the scenario reports it as skipped
    env = dict(os.environ, **{OWN_BUS: "1"})
    os.execvpe("dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv], env)


class Tree:
    """The program's accessibility tree, looked up through pyatspi, with a
    record of the events it raised."""

    def __init__(self, pyatspi, pid):
        self.atspi = pyatspi
        from gi.repository import GLib

        self.context = GLib.MainContext.default()
        self.events = []
        for kind in ("object:state-changed:focused", "object:state-changed:showing",
                     "object:property-change:accessible-description", "object:text-changed"):
            pyatspi.Registry.registerEventListener(self._event, kind)
        desktop = pyatspi.Registry.getDesktop(0)

        def find_app():
            self.pump()
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.get_process_id() == pid:
                    return app
            return None

        self.app = wait_until("the program on the accessibility bus", find_app)

    def _event(self, event):
        try:
            self.events.append((event.type, event.source.name, event.detail1))
        except Exception:  # a source already gone says nothing
            pass

    def pump(self, seconds=0.0):
        end = time.monotonic() + seconds
        while True:
            while self.context.iteration(False):
                pass
            if time.monotonic() >= end:
                return
            time.sleep(0.02)

    def find(self, role, name=None):
        def match(obj):
            return obj.getRoleName() == role and (name is None or obj.name == name)

        found = self.atspi.findDescendant(self.app, match)
        expect(found is not None, f"a {role} named {name!r} in the tree", name, None)
        return found

    def wait_event(self, what, event):
        def probe():
            self.pump()
            return event in self.events

        try:
            wait_until(what, probe)
        except Failure:
            raise Failure(f"{what}: no event {event}; seen: {self.events[-12:]}")

    def has(self, obj, state):
        return obj.getState().contains(state)


def screen_reader(program, work, shots):
    if not os.environ.get(OWN_BUS):
        raise Skipped("dbus-run-session is not installed (scripts/install-deps.sh installs it)")
    try:
        import pyatspi
    except ImportError:
        raise Skipped(f"{sys.executable} has no pyatspi (python3-pyatspi)")
    # Asking for the desktop starts the accessibility bus, so that the
    # program finds it at once.
    pyatspi.Registry.getDesktop(0)
    os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    with XServer(work) as xs, Game(xs, program, work, shots) as g:
        tree = Tree(pyatspi, g.proc.pid)
        frame = tree.find("frame", "Form1")
        log(f"found {frame.name} with {frame.childCount} children")

        for name in BUTTONS:
            tree.find("push button", name)
        for name, value in COUNTERS.items():
            counter = tree.find("text", name)
            text = counter.queryText().getText(0, -1)
            expect(text == value, f"the value of the counter {name!r}", value, text)
        shown = [n.name for n in pyatspi.findAllDescendants(
            tree.app, lambda o: o.getRoleName() == "notification")
            if tree.has(n, pyatspi.STATE_VISIBLE)]
        expect(shown == MESSAGES_AT_START, "the status messages shown at start-up",
               MESSAGES_AT_START, shown)

        table = tree.find("table", BOARD)
        grid = table.queryTable()
        expect((grid.nRows, grid.nColumns, table.childCount) == (45, 45, CELLS),
               "the board: rows, columns and cells", (45, 45, CELLS),
               (grid.nRows, grid.nColumns, table.childCount))
        cells = [table.getChildAtIndex(k) for k in range(CELLS)]
        wrong = []
        for k, cell in enumerate(cells):
            want = (spoken_name(k), STATES[0], "table cell")
            got = (cell.name, cell.description, cell.getRoleName())
            if got != want:
                wrong.append(f"cell {k}: {got} instead of {want}")
        expect(not wrong, "every cell's name, state and role", "as its place shows", wrong[:5])
        cell = grid.getAccessibleAt(2, 3)
        expect(cell.name == "Zeile 3, Spalte 4", "the table's cell at row 2, column 3",
               "Zeile 3, Spalte 4", cell.name)

        # Keys only: start, which hands the focus to the board, move, shoot.
        g.window_keys("space")
        g.wait_shot("the game started", labels_are(set()))
        tree.wait_event("\"Starte das Spiel!\" hidden",
                        ("object:state-changed:showing", "Starte das Spiel!", 0))
        tree.wait_event("the top-left cell takes the focus with the board",
                        ("object:state-changed:focused", "Zeile 1, Spalte 1", 1))
        expect(tree.has(cells[0], pyatspi.STATE_FOCUSED), "cell 0 is focused", True, False)
        g.window_keys("Right", "Down")
        tree.wait_event("the focus follows the cursor",
                        ("object:state-changed:focused", "Zeile 2, Spalte 2", 1))
        focused = [k for k in (0, 1, 46) if tree.has(cells[k], pyatspi.STATE_FOCUSED)]
        expect(focused == [46], "only the cursor's cell is focused", [46], focused)

        before = cells[46].description
        g.window_keys("space")
        tree.wait_event("the shot cell's state changes",
                        ("object:property-change:accessible-description", "Zeile 2, Spalte 2", 0))
        after = cells[46].description
        expect(before == "nicht beschossen" and after in STATES[1:3],
               "the state of cell 46 before and after the keyboard shot",
               "nicht beschossen, then a latest shot", (before, after))
        hit = after == STATES[1]
        message = "Treffer!" if hit else "Daneben!"
        tree.wait_event(f"\"{message}\" announced", ("object:state-changed:showing", message, 1))
        counter = tree.find("text", "Treffer:" if hit else "Daneben:")
        tree.wait_event("the counter's change announced",
                        ("object:text-changed:insert", counter.name, 0))
        expect(counter.queryText().getText(0, -1) == "1", f"the counter {counter.name!r}", "1",
               counter.queryText().getText(0, -1))
        left = tree.find("text", "restliche Felder:").queryText().getText(0, -1)
        expect(left == "2024", "the counter 'restliche Felder:'", "2024", left)

        # The next shot settles it.
        g.window_keys("Right", "space")
        tree.wait_event("the next shot", ("object:property-change:accessible-description",
                                          "Zeile 2, Spalte 3", 0))
        settled = cells[46].description
        expect(settled == (STATES[3] if hit else STATES[4]), "cell 46 once settled",
               STATES[3] if hit else STATES[4], settled)
        g.close()


if __name__ == "__main__":
    on_own_bus()
    sys.exit(main({"screen_reader": screen_reader}))
