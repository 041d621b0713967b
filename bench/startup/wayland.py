"""Start-up and a shot's press-to-paint natively on Wayland, beside the same
floors as on X11, on headless sways of their own (run as nobody when root).
Runs are interleaved so that a busy machine slows all alike; prints medians.

Start-up: the game, the window with the game's fonts and a plain window,
each from exec until its window is in sway's tree. A Wayland window enters
it only once its first frame is painted, so that is the moment measured.

A shot: the game (after "Spiel starten") and the press board, 41 presses
on distinct cells each, through a virtual pointer and `swaymsg seat seat0
cursor press`. No client can see another's buffers and grim takes some 20 ms
a picture, so each program logs its own protocol (WAYLAND_DEBUG=client,
libwayland's log, stamped to the microsecond as each event is dispatched
and each request sent). Measured from the program's dispatch of the
wl_pointer.button press to its next commit of its window's surface, which
must damage the pressed cell: the whole of the client's part, Qt's event
handling, painting and handing the buffer over. The time the press spends
in the socket before that is left out; the second figure, to the done of
that commit's frame callback, includes sway's side too (it shows frames
on its headless output's 60 Hz clock, so the figure is quantised by it),
and the third is the same on sway's own clock, whole milliseconds from
the press's timestamp to the frame's, log-free on sway's side.

The log slows both programs alike: it prints one line per message, and the
script reports the lines between press and commit and the cost of a line
(the median gap between the requests of one commit, written back to back),
so their product estimates what the log adds to the first figure.

usage: python3 bench/startup/wayland.py BUILD_DIR [RUNS]"""

import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
sys.dont_write_bytecode = True

from wayland_scenarios import Sway  # noqa: E402


def started(sway, title, command, work):
    env = dict(sway.env, HOME=work)
    env.pop("SWAYSOCK")
    begin = time.monotonic()
    proc = subprocess.Popen(command, env=env, cwd=work, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while True:
            tree = sway.run("swaymsg", "-t", "get_tree").stdout.decode()
            if f'"name": "{title}"' in tree:
                return (time.monotonic() - begin) * 1000
            if time.monotonic() - begin > 20:
                raise RuntimeError(f"{title} did not show within 20 s")
            time.sleep(0.002)
    finally:
        proc.terminate()
        proc.wait()
        # Until the window is gone, so that the next one is alone.
        while f'"name": "{title}"' in sway.run("swaymsg", "-t", "get_tree").stdout.decode():
            time.sleep(0.005)


# One line of libwayland's WAYLAND_DEBUG=client log: "[ms.us]", then "-> "
# for a request the client sends, nothing for an event it dispatches.
LINE = re.compile(r"^\[\s*(\d+)\.(\d{3})\]\s+(-> )?(?:\{[^}]*\} )?(\w+)@(\d+)\.(\w+)\((.*)\)\s*$")
# The log's milliseconds are 32 bits wide.
WRAP_US = (1 << 32) * 1000


def since(a, b):
    """Microseconds from log time a to log time b."""
    return (b - a) % WRAP_US


class ProtocolLog:
    """Follows a client's protocol log while it is written: its presses,
    the commits of its window's surface, and when the compositor said each
    commit's frame was shown."""

    def __init__(self, path):
        self.file = open(path, errors="replace")
        self.partial = ""
        self.lines = 0
        self.surface = None
        self.frame = None  # the callback asked for with the next commit
        self.waiting = {}  # callback -> its commit's index
        self.presses = []  # (time, compositor ms, lines so far, commits so far)
        self.commits = []  # (time, lines so far, rectangles damaged)
        self.damaged = []
        self.done = {}  # commit's index -> (time, compositor ms)
        self.gaps = []  # between a commit and the two requests before it
        self.pointer = None  # where the pointer is on the surface

    def close(self):
        self.file.close()

    def read(self):
        before = []
        while True:
            chunk = self.file.readline()
            if not chunk:
                return
            if not chunk.endswith("\n"):
                self.partial += chunk
                continue
            line, self.partial = self.partial + chunk, ""
            m = LINE.match(line)
            if not m:
                continue
            self.lines += 1
            t = int(m[1]) * 1000 + int(m[2])
            request, interface, obj, message, args = bool(m[3]), m[4], int(m[5]), m[6], m[7]
            before = (before + [t])[-3:] if request else []
            if request and message == "get_xdg_surface" and self.surface is None:
                self.surface = int(re.search(r"wl_surface@(\d+)", args)[1])
            elif request and interface == "wl_surface" and obj == self.surface:
                if message == "frame":
                    self.frame = int(re.search(r"wl_callback@(\d+)", args)[1])
                elif message in ("damage", "damage_buffer"):
                    self.damaged.append(tuple(int(a) for a in args.split(",")))
                elif message == "commit":
                    if self.frame is not None:
                        self.waiting[self.frame] = len(self.commits)
                        self.frame = None
                    self.commits.append((t, self.lines, self.damaged))
                    self.damaged = []
                    if len(before) == 3:
                        self.gaps += [since(before[0], before[1]), since(before[1], before[2])]
            elif not request and interface == "wl_callback" and message == "done":
                if obj in self.waiting:
                    self.done[self.waiting.pop(obj)] = (t, int(args))
            elif not request and interface == "wl_pointer" and message in ("enter", "motion"):
                self.pointer = tuple(float(a) for a in args.split(",")[-2:])
            elif not request and interface == "wl_pointer" and message == "button":
                _, ms, _, state = (int(a) for a in args.split(","))
                if state == 1:
                    self.presses.append((t, ms, self.lines, len(self.commits)))

    def settle(self, quiet):
        """Until the window has committed nothing for `quiet` seconds and
        has no frame outstanding."""
        deadline = time.monotonic() + 5
        seen, still = None, time.monotonic()
        while time.monotonic() < deadline:
            self.read()
            now = time.monotonic()
            if len(self.commits) != seen or self.waiting:
                seen, still = len(self.commits), now
            elif now - still >= quiet:
                return
            time.sleep(0.001)
        raise RuntimeError("the window kept painting for 5 s")

    def wait(self, what, condition, timeout=2):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise RuntimeError(f"{what} not within {timeout} s")
            time.sleep(0.0005)
            self.read()


def shots(sway, title, command, work, presses, start, top):
    """Presses on distinct cells of the board; for each, from the press as
    the program dispatched it to the first commit of its window after it,
    and to the frame callback of that commit, in ms; the same on the
    compositor's clock (whole ms); and the lines logged in between."""
    env = dict(sway.env, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
               WAYLAND_DEBUG="client")
    env.pop("SWAYSOCK")
    path = os.path.join(work, "protocol.log")
    with open(path, "w") as err:
        proc = subprocess.Popen(command, env=env, cwd=work, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=err)
    log = ProtocolLog(path)
    out = []
    try:
        log.wait(f"{title} on sway", lambda: sway.window(title), timeout=20)
        x, y, _, h = sway.window(title)
        if top is None:
            # The game's menu bar: what its window has above the layout.
            top = h - 762
        log.settle(0.3)

        def cursor(*args):
            sway.msg("seat", "seat0", "cursor", *args)

        # Where the surface is on the screen, as the pointer finds it:
        # sway's tree may leave out the title bar of a floating window.
        cursor("set", x + 200, y + 200)
        log.wait("the pointer on the window", lambda: log.pointer)
        log.settle(0.03)
        x, y = x + 200 - round(log.pointer[0]), y + 200 - round(log.pointer[1])

        if start:
            cursor("set", x + start[0], y + top + start[1])
            cursor("press", "button1")
            cursor("release", "button1")
            log.settle(0.3)
        for i in range(presses):
            # Distinct cells spread over the board (97 and 2,025 share no factor).
            k = (i * 97 + 1013) % 2025
            cx, cy = 341 + 15 * (k % 45), top + 61 + 15 * (k // 45)
            cursor("set", x + cx, y + cy)
            log.settle(0.03)
            n = len(log.presses)
            cursor("press", "button1")
            log.wait("the press", lambda: len(log.presses) > n)
            t, ms, lines, c = log.presses[n]
            log.wait(f"a paint after press {i} on cell {k}", lambda: len(log.commits) > c)
            log.wait(f"the frame of press {i}'s paint", lambda: c in log.done)
            commit, commit_lines, rects = log.commits[c]
            # The paint measured is the cell's, not some other change.
            if not any(rx <= cx < rx + rw and ry <= cy < ry + rh for rx, ry, rw, rh in rects):
                raise RuntimeError(f"the first paint after press {i} left out its cell {k}:"
                                   f" {rects}")
            done, done_ms = log.done[c]
            # Lines printed after the press's stamp and before the commit's:
            # the press's own and those between.
            out.append((since(t, commit) / 1000, since(t, done) / 1000, done_ms - ms,
                        commit_lines - lines))
            cursor("release", "button1")
            log.settle(0.03)
    finally:
        proc.terminate()
        proc.wait()
        log.close()
        while sway.window(title):
            time.sleep(0.005)
    return out, log.gaps


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    presses = 41
    programs = {
        "game": ("Form1", [os.path.join(build, "app", "tovrandel")]),
        "fonts": ("Fonts", [os.path.join(build, "bench", "startup", "font_window")]),
        "plain": ("Minimal", [os.path.join(build, "bench", "startup", "minimal_window")]),
    }
    # The game's "Spiel starten" below its menu bar; the press board has no
    # button and its board 18 pixels lower than the window's top, as the
    # game's is below a menu bar of 18 on X11.
    boards = {
        "game": ("Form1", programs["game"][1], (156, 132), None),
        "board": ("Board", [os.path.join(build, "bench", "startup", "press_board")], None, 18),
    }
    pointer = os.path.join(build, "tests", "e2e", "tovrandel_virtual_pointer")
    times = {name: [] for name in programs}
    pressed = {name: [] for name in boards}
    gaps = []
    with tempfile.TemporaryDirectory(prefix="tovrandel-bench-") as work:
        with Sway(work, None, (1280, 1024), floating=True) as sway:
            for _ in range(runs):
                for name, (title, command) in programs.items():
                    times[name].append(started(sway, title, command, work))
        with Sway(work, pointer, (1280, 1024), floating=True) as sway:
            for _ in range(runs):
                for name, (title, command, start, top) in boards.items():
                    out, g = shots(sway, title, command, work, presses, start, top)
                    pressed[name].append([statistics.median(column) for column in zip(*out)])
                    gaps += g
    m = {name: statistics.median(t) for name, t in times.items()}
    p = {name: [statistics.median(column) for column in zip(*runs_of)]
         for name, runs_of in pressed.items()}
    line_us = statistics.median(gaps)
    print(f"medians of {runs} runs, natively on Wayland (headless sway);"
          f" a shot: of {presses} presses each")
    print(f"{'what':34} {'the game':>10} {'the floor':>10} {'ratio':>8} {'goal':>6}")
    g, b = p["game"], p["board"]
    print(f"{'a shot, press to commit':34} {g[0]:8.2f} ms {b[0]:7.2f} ms"
          f" {g[0] / b[0]:8.2f} {'1.3':>6}")
    print(f"{'a shot, press to frame shown':34} {g[1]:8.2f} ms {b[1]:7.2f} ms"
          f" {g[1] / b[1]:8.2f}")
    print(f"{'  the same, on the compositor clock':34} {g[2]:8.1f} ms {b[2]:7.1f} ms"
          f" {g[2] / b[2]:8.2f}")
    print(f"{'start-up, against the font window':34} {m['game']:8.1f} ms {m['fonts']:7.1f} ms"
          f" {m['game'] / m['fonts']:8.2f} {'1.1':>6}")
    print(f"{'start-up, against a plain window':34} {m['game']:8.1f} ms {m['plain']:7.1f} ms"
          f" {m['game'] / m['plain']:8.2f}")
    print(f"the protocol log: {g[3]:.0f} lines (the game), {b[3]:.0f} (the floor) from press to"
          f" commit, at about {line_us:.1f} us a line: {g[3] * line_us / 1000:.3f} ms and"
          f" {b[3] * line_us / 1000:.3f} ms of the figures above")


if __name__ == "__main__":
    main()
