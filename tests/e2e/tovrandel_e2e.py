"""Drives the real game on its own X server, as a player would: xdotool for
the mouse and the keyboard, ImageMagick for screenshots. Checks come from
what a player can see and keep: pixels of the window and saved-game files.

Python standard library only."""

import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# Ctest treats this exit code as "skipped".
SKIP = 77

WAIT = 10.0  # seconds any awaited state may take to appear


class Failure(AssertionError):
    pass


class Skipped(Exception):
    pass


def log(*args):
    print(*args, flush=True)


def wait_until(what, probe, timeout=WAIT, interval=0.05):
    """Polls probe() until it returns something true; returns that value or
    fails with `what`. Never sleeps longer than needed."""
    end = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


# --- colours -----------------------------------------------------------------

CL_BLACK = (0, 0, 0)
CL_MAROON = (128, 0, 0)
CL_GREEN = (0, 128, 0)
CL_OLIVE = (128, 128, 0)
CL_WHITE = (255, 255, 255)


def end_process(proc):
    """Ends a process this harness started, if it still runs: asked first,
    killed if it has not gone within 5 s."""
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def rgb(c):
    return "rgb(%d,%d,%d)" % c


# --- window layout, in client coordinates of the window ----------------------
# The client area starts below the menu bar.

PANEL1 = (8, 8)


def inside(parent, x, y):
    return (parent[0] + x, parent[1] + y)


GROUPBOX1 = inside(PANEL1, 16, 88)
GROUPBOX2 = inside(PANEL1, 16, 272)
GROUPBOX3 = inside(PANEL1, 296, 16)
LABEL6 = inside(PANEL1, 16, 48)  # the title: a quiet place to park the pointer


def rect_in(parent, x, y, w, h):
    px, py = inside(parent, x, y)
    return (px, py, w, h)


BUTTON1 = rect_in(GROUPBOX1, 40, 24, 185, 25)  # "Spiel starten"
BUTTON2 = rect_in(GROUPBOX1, 40, 64, 185, 25)  # "Spiel zurücksetzen"
BITBTN1 = rect_in(GROUPBOX1, 40, 104, 185, 25)  # "S&chließen"
SPEEDBUTTON2 = rect_in(GROUPBOX1, 80, 136, 30, 30)  # diskette: "Speichern"
SPEEDBUTTON1 = rect_in(GROUPBOX1, 150, 136, 30, 30)  # folder: "Datei öffnen"

# The status labels with the colour each is drawn in.
LABELS = {
    "Label4": (rect_in(GROUPBOX2, 56, 16, 140, 26), CL_MAROON, "Starte das Spiel!"),
    "Label1": (rect_in(GROUPBOX2, 16, 48, 63, 26), CL_GREEN, "Treffer!"),
    "Label2": (rect_in(GROUPBOX2, 144, 48, 84, 26), CL_MAROON, "Daneben!"),
    "Label5": (rect_in(GROUPBOX2, 64, 16, 133, 26), CL_GREEN, "Schiff versenkt!"),
    "Label3": (rect_in(GROUPBOX2, 8, 16, 250, 26), CL_OLIVE, "Du hast alle Schiffe versenkt!"),
}

# The status labels and the counters panel, and the board with its labels.
OVERVIEW_RECT = rect_in(PANEL1, 16, 272, 265, 273)
BOARD_RECT = rect_in(PANEL1, 296, 16, 721, 713)

CELL = 15
BOARD_SIDE = 45
CELLS = BOARD_SIDE * BOARD_SIDE


def cell_rect(k):
    row, col = divmod(k, BOARD_SIDE)
    x, y = inside(GROUPBOX3, 30 + CELL * col, 30 + CELL * row)
    return (x, y, CELL, CELL)


def cell_centre(k):
    x, y, _, _ = cell_rect(k)
    return (x + 7, y + 7)


def cursor_keys(frm, to):
    """The fewest keys that take the board's cursor from cell frm to cell
    to: arrows, or Home, End, Ctrl+Home or Ctrl+End first and arrows from
    there."""
    r1, c1 = divmod(to, BOARD_SIDE)

    def arrows(frm):
        r0, c0 = divmod(frm, BOARD_SIDE)
        return (["Down" if r1 > r0 else "Up"] * abs(r1 - r0)
                + ["Right" if c1 > c0 else "Left"] * abs(c1 - c0))

    row = frm - frm % BOARD_SIDE
    ways = [arrows(frm), ["Home"] + arrows(row), ["End"] + arrows(row + BOARD_SIDE - 1),
            ["ctrl+Home"] + arrows(0), ["ctrl+End"] + arrows(CELLS - 1)]
    return min(ways, key=len)


def centre(rect):
    x, y, w, h = rect
    return (x + w // 2, y + h // 2)


def cell_name(k):
    row, col = divmod(k, BOARD_SIDE)
    return f"cell {k} (row {row + 1}, column {col + 1})"


# --- screenshots ---------------------------------------------------------------


class Shot:
    """A screenshot of the window, in window coordinates, with the client
    offset (below the menu bar) applied by the *_client helpers."""

    def __init__(self, path, width, height, pixels, client_y=0):
        self.path = path
        self.width = width
        self.height = height
        self.pixels = pixels
        self.client_y = client_y

    @staticmethod
    def load(path):
        out = subprocess.run(
            ["convert", path, "-strip", "-depth", "8", "ppm:-"],
            check=True,
            capture_output=True,
        ).stdout
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", out)
        if not m:
            raise Failure(f"convert gave no PPM picture for {path}")
        w, h = int(m.group(1)), int(m.group(2))
        data = out[m.end() :]
        if len(data) < 3 * w * h:
            raise Failure(f"the screenshot {path} is cut short")
        return Shot(path, w, h, data)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise Failure(f"pixel {x},{y} is outside the screenshot {self.path}")
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i : i + 3])

    def at(self, point):
        """A pixel at a client position."""
        return self.pixel(point[0], point[1] + self.client_y)

    def count(self, colour, rect):
        """How many pixels of exactly this colour lie in a client rectangle."""
        x, y, w, h = rect
        y += self.client_y
        want = bytes(colour)
        n = 0
        for row in range(y, y + h):
            start = 3 * (row * self.width + x)
            line = self.pixels[start : start + 3 * w]
            n += sum(1 for i in range(0, len(line), 3) if line[i : i + 3] == want)
        return n

    def region(self, rect):
        x, y, w, h = rect
        y += self.client_y
        return b"".join(
            self.pixels[3 * (row * self.width + x) : 3 * (row * self.width + x + w)]
            for row in range(y, y + h)
        )


def first_difference(a, b, rect):
    """Client position of the first pixel where two screenshots differ in
    rect, or None."""
    x0, y0, w, h = rect
    for y in range(y0, y0 + h):
        ra, rb = a.region((x0, y, w, 1)), b.region((x0, y, w, 1))
        if ra != rb:
            i = next(i for i in range(len(ra)) if ra[i] != rb[i])
            return (x0 + i // 3, y)
    return None


# --- the X server --------------------------------------------------------------


class XServer:
    """A virtual X server of our own on a display number it picks itself, so
    tests can run side by side; without a window manager unless asked for
    one (openbox). `screen` is its size; `panels` (top, bottom) are pixels
    that openbox keeps free as a desktop's panels would."""

    def __init__(self, work=None, window_manager=False, screen=(1280, 1024), panels=None):
        self.work = work
        self.window_manager = window_manager
        self.screen_size = screen
        self.panels = panels
        self.wm = None
        self.wm_home = None

    def __enter__(self):
        for tool in ("Xvfb", "xdotool", "import", "convert", "xprop"):
            if not shutil.which(tool):
                raise Skipped(f"{tool} is not installed (scripts/install-deps.sh installs it)")
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            [
                "Xvfb",
                "-displayfd",
                str(w),
                "-screen",
                "0",
                "%dx%dx24" % self.screen_size,
                "-dpi",
                "96",
                "-nolisten",
                "tcp",
                "-noreset",
            ],
            pass_fds=(w,),
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        os.close(w)
        number = b""
        end = time.monotonic() + WAIT
        while not number.endswith(b"\n"):
            left = end - time.monotonic()
            if left <= 0 or not select.select([r], [], [], left)[0]:
                self.proc.kill()
                raise Failure("Xvfb did not report its display number")
            chunk = os.read(r, 16)
            if not chunk:
                raise Failure("Xvfb exited at start")
            number += chunk
        os.close(r)
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("WAYLAND_DISPLAY", None)
        # The game must pick the X server, whatever the caller's session says
        # (on a Wayland session Qt tries Wayland first).
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("XDG_SESSION_TYPE", None)
        if self.window_manager:
            try:
                if self.window_manager == "i3":
                    self.start_i3()
                else:
                    self.start_window_manager()
            except BaseException:
                self.__exit__(None, None, None)
                raise
        return self

    def start_i3(self):
        """Runs i3 on this server, splitting the screen vertically, with a
        configuration of the run's own; waits until it manages the screen."""
        if not shutil.which("i3"):
            raise Skipped("i3 is not installed (scripts/install-deps.sh installs it)")
        home = os.path.join(self.work, "wm-home")
        os.makedirs(home, exist_ok=True)
        config = os.path.join(home, "i3.conf")
        with open(config, "w") as f:
            # Without its first line i3 takes the file for an old one and
            # converts it, adding a bar.
            f.write("# i3 config file (v4)\n"
                    "default_orientation vertical\n"
                    "focus_follows_mouse no\n")
        env = dict(self.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_RUNTIME_DIR=home)
        self.wm_env = env
        self.wm = subprocess.Popen(["i3", "-c", config], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def managing():
            if self.wm.poll() is not None:
                raise Failure(f"i3 ended at start with exit code {self.wm.returncode}")
            out = self.run("xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK", check=False)
            return "window id" in out

        wait_until("i3 to manage the screen", managing)

    def start_window_manager(self):
        """Runs openbox on this server, with its stock settings (none of the
        user's) or, given panels, with a configuration of the run's own that
        keeps them free; waits until it manages the screen."""
        if not shutil.which("openbox"):
            raise Skipped("openbox is not installed (scripts/install-deps.sh installs it)")
        # Whatever openbox keeps goes into the run's folder, not the user's home.
        if self.work:
            home = os.path.join(self.work, "wm-home")
            os.makedirs(home, exist_ok=True)
        else:
            home = self.wm_home = tempfile.mkdtemp(prefix="openbox-")
        env = dict(self.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
        self.wm_env = env
        command = ["openbox", "--sm-disable"]
        if self.panels is not None:
            self.wm_rc = os.path.join(home, "rc.xml")
            self._write_openbox_config()
            command += ["--config-file", self.wm_rc]
        self.wm = subprocess.Popen(command, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def managing():
            if self.wm.poll() is not None:
                raise Failure(f"openbox ended at start with exit code {self.wm.returncode}")
            out = self.run("xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK", check=False)
            return "window id" in out

        wait_until("openbox to manage the screen", managing)

    def _write_openbox_config(self):
        top, bottom = self.panels
        with open(self.wm_rc, "w") as f:
            f.write(
                '<?xml version="1.0" encoding="UTF-8"?>\n'
                '<openbox_config xmlns="http://openbox.org/3.4/rc">\n'
                f"  <margins><top>{top}</top><bottom>{bottom}</bottom>"
                "<left>0</left><right>0</right></margins>\n"
                "</openbox_config>\n"
            )

    def set_panels(self, top, bottom):
        """Changes the free area of the running desktop, as a panel that
        appears or grows would (openbox started with panels)."""
        self.panels = (top, bottom)
        self._write_openbox_config()
        subprocess.run(["openbox", "--reconfigure"], env=self.wm_env, check=True, timeout=30,
                       capture_output=True)

    def frame_extents(self, wid):
        """The window manager's frame round a window: left, right, top, bottom."""
        out = self.run("xprop", "-id", str(wid), "_NET_FRAME_EXTENTS", check=False) or ""
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        return tuple(int(v) for v in m.groups()) if m else (0, 0, 0, 0)

    def __exit__(self, kind, value, tb):
        if self.work and kind is not None and issubclass(kind, Failure):
            # The whole screen shows dialogs and menus that window shots miss.
            path = os.path.join(self.work, "failure-screen.png")
            if self.run("import", "-window", "root", path, check=False) is not None:
                log(f"the screen at the failure: {path}")
        for proc in (self.wm, self.proc):
            end_process(proc)
        if self.wm_home:
            shutil.rmtree(self.wm_home, ignore_errors=True)
        return False

    def run(self, *args, check=True):
        p = subprocess.run(list(args), env=self.env, capture_output=True, text=True, timeout=30)
        if check and p.returncode != 0:
            raise Failure(f"{' '.join(args)} failed ({p.returncode}): {p.stderr.strip()}")
        return p.stdout

    def xdotool(self, *args, check=True):
        return self.run("xdotool", *[str(a) for a in args], check=check)


# --- the game ------------------------------------------------------------------


class Window:
    def __init__(self, wid, x, y, w, h, name):
        self.id, self.x, self.y, self.w, self.h, self.name = wid, x, y, w, h, name

    def __repr__(self):
        return f'window {self.id} "{self.name}" {self.w}x{self.h} at {self.x},{self.y}'


class Game:
    """The running program on an XServer."""

    def __init__(self, xs, program, workdir, shots_dir=None, args=(), env=None,
                 at_layout_size=True):
        """env: more environment for the program. at_layout_size: the window
        shows the layout's pixels, so the helpers below that work in layout
        coordinates apply."""
        self.xs = xs
        self.extra_env = env or {}
        self.at_layout_size = at_layout_size
        self.program = program
        self.args = list(args)
        self.workdir = workdir
        self.shots_dir = shots_dir or workdir
        os.makedirs(workdir, exist_ok=True)
        self.shot_no = 0
        self.proc = None
        self.window = None
        self.client_y = None

    # start and end

    def start(self):
        self.log_path = os.path.join(self.workdir, "program.log")
        self.log_file = open(self.log_path, "w")
        # Whatever Qt keeps between runs stays in this run's folder, out of
        # the user's home and away from the other tests.
        self.config_dir = os.path.join(self.workdir, "config")
        runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(self.config_dir, exist_ok=True)
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = dict(self.xs.env, XDG_CONFIG_HOME=self.config_dir, XDG_RUNTIME_DIR=runtime,
                   **self.extra_env)
        self.proc = subprocess.Popen(
            [self.program] + self.args,
            env=env,
            cwd=self.workdir,
            stdin=subprocess.DEVNULL,
            stdout=self.log_file,
            stderr=subprocess.STDOUT,
        )
        self.window = wait_until('the window "Form1"', self._find_form)
        if self.at_layout_size:
            self.calibrate()
        return self

    def program_output(self):
        self.log_file.flush()
        with open(self.log_path, errors="replace") as f:
            text = f.read().strip()
        return text[-2000:] if text else "(nothing)"

    def _alive(self):
        if self.proc.poll() is not None:
            raise Failure(
                f"the program ended with exit code {self.proc.returncode};"
                f" its output: {self.program_output()}"
            )

    def _find_form(self):
        self._alive()
        out = self.xs.xdotool(
            "search", "--onlyvisible", "--pid", self.proc.pid, "--name", "^Form1$", check=False
        )
        ids = out.split()
        return self.describe(ids[0]) if ids else None

    def describe(self, wid):
        # xwininfo, not xdotool: under a window manager xdotool counts the
        # frame into the position twice.
        info = self.xs.run("xwininfo", "-id", str(wid), check=False) or ""
        vals = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)", info,
                               re.MULTILINE))
        keys = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
        if not set(keys) <= vals.keys():
            return None
        x, y, w, h = (int(vals[k]) for k in keys)
        return Window(wid, x, y, w, h, self.window_name(wid))

    def window_name(self, wid):
        out = subprocess.run(
            ["xprop", "-id", str(wid), "-notype", "_NET_WM_NAME", "WM_NAME"],
            env=dict(self.xs.env, LC_ALL="C.UTF-8"),
            capture_output=True,
            text=True,
        ).stdout
        for line in out.splitlines():
            m = re.match(r'\w+ = "(.*)"$', line)
            if m:
                # xprop writes bytes it cannot show as octal escapes.
                raw = re.sub(rb"\\([0-7]{3})", lambda e: bytes([int(e.group(1), 8)]),
                             m.group(1).encode())
                return raw.decode("utf-8", "replace")
        return ""

    def dialogs(self):
        """The program's visible windows big enough to be a dialog (not a
        tooltip)."""
        return [w for w in self.other_windows() if w.w > 150 and w.h > 80]

    def other_windows(self):
        """The program's visible top-level windows besides the main one."""
        self._alive()
        out = self.xs.xdotool("search", "--onlyvisible", "--pid", self.proc.pid, check=False)
        found = []
        for wid in out.split():
            if wid == self.window.id:
                continue
            w = self.describe(wid)
            if w:
                found.append(w)
        return found

    def wait_exit(self, what, timeout=WAIT):
        try:
            code = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program still runs {timeout:.0f} s after {what}")
        return code

    def close(self):
        """Ends the program with the window's close request, as the close box
        of a window manager would, and checks that it ends cleanly (under the
        sanitizers this is where leaks would show)."""
        self._alive()
        subprocess.run(
            [sys.executable, os.path.join(HERE, "close_request.py"), self.window.id],
            env=self.xs.env,
            check=True,
        )
        code = self.wait_exit("the close request")
        expect(code == 0, "exit code after the close request", 0,
               f"{code}; output: {self.program_output()}")

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if self.proc:
            self.log_file.close()
            kept = [os.path.join(d, f) for d, _, fs in os.walk(self.config_dir) for f in fs]
            if kept:
                log(f"note: the program left settings behind: {', '.join(kept)}")

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False

    # where things are

    def calibrate(self):
        """Finds the top of the client area (below the menu bar) from the
        board itself: cell 0's black outline and fill at its column."""
        x = cell_centre(0)[0]
        top0 = cell_rect(0)[1]

        def probe():
            shot = self.screenshot(client_known=False)
            for y in range(top0, min(top0 + 120, shot.height - 40)):
                fill = shot.pixel(x, y + 1)
                if (
                    shot.pixel(x, y) == CL_BLACK
                    and fill != CL_BLACK
                    and all(shot.pixel(x, y + i) == fill for i in range(1, 14))
                    and shot.pixel(x, y + 14) == CL_BLACK
                    and shot.pixel(x, y + 15) == CL_BLACK
                    and shot.pixel(x, y + 16) == fill
                ):
                    return (y - top0, fill)
            return None

        self.client_y, self.highlight = wait_until(
            "the painted board (cell 0 with its black outline)", probe
        )
        log(f"window {self.window}; client area starts {self.client_y} px below its top;"
            f" unshot cells show {rgb(self.highlight)}")

    def screen(self, point):
        return (self.window.x + point[0], self.window.y + self.client_y + point[1])

    # input

    def park_pointer(self):
        """Moves the pointer onto the title, where nothing reacts to it, so
        that it keeps the keyboard and shows no tooltip."""
        x, y = self.screen(inside(LABEL6, 200, 16))
        self.xs.xdotool("mousemove", x, y)

    def click(self, point, button=1):
        x, y = self.screen(point)
        self.xs.xdotool("mousemove", x, y, "click", button)

    def click_rect(self, rect):
        self.click(centre(rect))

    def shoot(self, cells, button=1):
        """One press per cell, in order, in a single stream of input. (Press
        and release by hand: xdotool's click waits 100 ms after each.)"""
        cells = list(cells)
        for i in range(0, len(cells), 40):  # keeps each command line short
            args = []
            for k in cells[i : i + 40]:
                x, y = self.screen(cell_centre(k))
                args += ["mousemove", x, y, "mousedown", button, "mouseup", button]
            self.xs.xdotool(*args)

    def focus(self, window):
        """Gives a window the keyboard. Without a window manager nobody else
        does, and Qt takes keys only in the window it believes active."""
        self.xs.xdotool("mousemove", window.x + window.w // 2, window.y + 8)
        self.xs.xdotool("windowfocus", "--sync", window.id)

    def press_across_edge(self, k):
        """Presses cell k near its right edge and at once cell k + 1 near its
        left edge, 3 px apart: to Qt the second press is a double click."""
        x, y, _, _ = cell_rect(k)
        a, b = self.screen((x + 13, y + 7)), self.screen((x + 16, y + 7))
        self.xs.xdotool("mousemove", a[0], a[1], "mousedown", 1, "mouseup", 1,
                        "mousemove", b[0], b[1], "mousedown", 1, "mouseup", 1)

    def keys(self, *keys, delay=30):
        self.xs.xdotool("key", "--delay", delay, *keys)

    def window_keys(self, *keys, delay=30):
        """Keys for the main window, which first gets the X input focus
        (without a window manager nobody else gives it)."""
        self.park_pointer()
        self.xs.xdotool("windowfocus", "--sync", self.window.id)
        for i in range(0, len(keys), 200):  # keeps each command line short
            self.keys(*keys[i : i + 200], delay=delay)

    def type_text(self, text):
        self.xs.xdotool("type", "--delay", "8", text)

    def expect_focus(self, what, text):
        """That the control showing `text` (None: no control) has the keyboard
        focus, where the harness can tell: X sees only the window here, so the
        scenarios' pictures (the board's cursor frame) say it instead."""

    # screenshots

    def screenshot(self, name=None, client_known=True):
        self._alive()
        self.shot_no += 1
        if name:
            path = os.path.join(self.shots_dir, name)
        else:
            path = os.path.join(self.workdir, "shot-%03d.png" % self.shot_no)
        self.xs.run("import", "-window", self.window.id, path)
        shot = Shot.load(path)
        if client_known:
            shot.client_y = self.client_y
        return shot

    def wait_shot(self, what, condition, timeout=WAIT, settled=False):
        """Takes screenshots until condition(shot) holds; the failure names
        the last screenshot and what condition said of it. With settled, it
        also waits until two screenshots in a row are the same: a shot's cell
        reaches the screen before its counters, and a picture kept to compare
        with later must hold both."""
        last = {}

        def probe():
            shot = self.screenshot()
            verdict = condition(shot)
            previous = last.get("shot")
            last["shot"], last["verdict"] = shot, verdict
            changing = previous is None or previous.pixels != shot.pixels
            if verdict is True and settled and changing:
                last["verdict"] = "still changing"
                return None
            return shot if verdict is True else None

        try:
            return wait_until(what, probe, timeout=timeout, interval=0.1)
        except Failure:
            raise Failure(f"{what}: {last['verdict']}; screenshot: {last['shot'].path}")

    # menus and dialogs

    def wait_popup(self, what, exclude=()):
        def probe():
            found = [w for w in self.other_windows() if w.id not in exclude and w.h > 30]
            return found[-1] if found else None

        return wait_until(what, probe)

    def menu_keys(self, title_key, downs):
        """Opens a menu by its access key and picks the item `downs` rows
        below the first with the arrow keys."""
        self.park_pointer()
        self.xs.xdotool("windowfocus", "--sync", self.window.id)
        before = {w.id for w in self.other_windows()}
        self.keys(f"alt+{title_key}")
        self.wait_popup(f"the menu opened by Alt+{title_key.upper()}", exclude=before)
        if downs >= 0:
            self.keys(*(["Down"] * downs), "Return")
        else:
            self.keys(*(["Up"] * -downs), "Return")

    def menu_mouse(self, title_x, item, items):
        """Opens a menu by a click on its title and clicks item number
        `item` (from 0) of its `items` rows."""
        before = {w.id for w in self.other_windows()}
        self.xs.xdotool(
            "mousemove", self.window.x + title_x, self.window.y + self.client_y // 2, "click", 1
        )
        popup = self.wait_popup("the menu opened by a click on its title", exclude=before)
        y = popup.y + popup.h * (2 * item + 1) // (2 * items)
        self.xs.xdotool("mousemove", popup.x + 30, y, "click", 1)

    def wait_dialog(self, what, name=None):
        def probe():
            for w in self.dialogs():
                if name is None or w.name == name:
                    return w
            return None

        return wait_until(what, probe)

    def wait_gone(self, what, wid, timeout=WAIT):
        wait_until(what, lambda: all(w.id != wid for w in self.other_windows()), timeout)

    def file_dialog(self, path, what):
        """Types a full path into the file dialog that is about to open and
        confirms it with Enter."""
        dlg = self.wait_dialog(f"the file dialog of {what}")
        self.focus(dlg)
        self.keys("ctrl+a")
        self.type_text(path)
        self.keys("Return")
        return dlg

    def confirm_box(self, answer_key):
        box = self.wait_dialog('the question "Bestätigung"', name="Bestätigung")
        self.focus(box)
        self.keys(answer_key)
        self.wait_gone('the question "Bestätigung" to close', box.id)
        return box


# --- the board at any size ------------------------------------------------------


class BoardSeen:
    """The board as a screenshot of the window shows it, at whatever zoom and
    desktop scale: found from its unshot cells, which all show one colour
    (`fill`) inside black lines. Positions are in screenshot pixels. It is
    measured along a row and a column without shot cells; a picture taken
    while the window is redrawn shows no whole board and fails."""

    def __init__(self, shot, whole=True, layout_wide=True):
        """whole: the screen shows every row; otherwise rows cut off below the
        screen are not looked for. layout_wide: the picture is as wide as the
        layout, whose left 30 % hold only the controls."""
        self.shot = shot
        w, h = shot.width, shot.height
        start = w * 3 // 10 if layout_wide else 0

        def runs(pixels, colour):
            """(start, width) of each run of the colour, in order."""
            out, n = [], 0
            for i, c in enumerate(pixels + [None]):
                if c == colour:
                    n += 1
                elif n:
                    out.append((i - n, n))
                    n = 0
            return out

        def most_common(pixels):
            """The commonest colours but black, most first: a window wider
            than its layout may show more of its background than of the
            board."""
            counts = {}
            for c in pixels:
                if c != CL_BLACK:
                    counts[c] = counts.get(c, 0) + 1
            return sorted(counts, key=counts.get, reverse=True)[:3]

        across = None
        for y in (h * f // 20 for f in (12, 10, 14, 8, 16, 11, 13, 9, 15)):
            line = [shot.pixel(x, y) for x in range(start, w)]
            for fill in most_common(line):
                found = runs(line, fill)
                if len(found) == BOARD_SIDE:
                    self.fill, across = fill, [(start + a, n) for a, n in found]
                    break
            if across:
                break
        if across is None:
            raise Failure(f"no row of {BOARD_SIDE} cells in {shot.path}")
        # The column with the most unshot cells; on a board cut off by the
        # screen's edge, the rows down to the first shot cell or the edge.
        down = []
        for col in (22, 5, 38, 12, 30, 1, 43):
            x = across[col][0] + across[col][1] // 2
            found = runs([shot.pixel(x, y) for y in range(h)], self.fill)
            if len(found) > len(down):
                down = found
            if len(down) == BOARD_SIDE:
                break
        if len(down) != BOARD_SIDE:
            if whole or len(down) < 2:
                raise Failure(f"no column of {BOARD_SIDE} cells in {shot.path}")
            pitch = down[1][0] - down[0][0]
            chain = 1
            while chain < len(down) and abs(down[chain][0] - down[chain - 1][0] - pitch) <= 1:
                chain += 1
            down = down[:chain]
        self.left, self.fill_width = across[0]
        self.right = across[-1][0] + across[-1][1] - 1
        self.top, self.fill_height = down[0]
        self.bottom = down[-1][0] + down[-1][1] - 1
        self.pitch_x = (self.right - self.left + 1 - self.fill_width) / (BOARD_SIDE - 1)
        self.pitch_y = (down[-1][0] - down[0][0]) / (len(down) - 1) if len(down) > 1 else 0

    def centre(self, k):
        row, col = divmod(k, BOARD_SIDE)
        return (round(self.left + col * self.pitch_x + (self.fill_width - 1) / 2),
                round(self.top + row * self.pitch_y + (self.fill_height - 1) / 2))

    def cell_size(self, scale=1.0):
        """Pixels per cell of the desktop (before its scale), as whole ones."""
        return round(self.pitch_x / scale), round(self.pitch_y / scale)

    def outer(self):
        """The board's cells with their outlines: left, top, right, bottom."""
        line_x = self.pitch_x - self.fill_width
        line_y = self.pitch_y - self.fill_height
        return (self.left - line_x / 2, self.top - line_y / 2,
                self.right + line_x / 2, self.bottom + line_y / 2)

    def turned(self, shot, below=None):
        """The cells that no longer show the unshot colour at their centres,
        among those above the screenshot's row `below` (the screen's bottom
        edge, when the window reaches beyond it)."""
        below = min(shot.height, below or shot.height)
        return {k for k in range(CELLS)
                if self.centre(k)[1] < below and shot.pixel(*self.centre(k)) != self.fill}


# --- checks --------------------------------------------------------------------


def expect(cond, what, expected=None, actual=None, shot=None):
    if cond:
        return
    msg = f"check failed: {what}"
    if expected is not None or actual is not None:
        msg += f"\n  expected: {expected}\n  actual:   {actual}"
    if shot is not None:
        msg += f"\n  screenshot: {shot.path}"
    raise Failure(msg)


def label_state(shot, name):
    """How many pixels of its colour a status label shows at its place."""
    rect, colour, _ = LABELS[name]
    return shot.count(colour, rect)


def labels_are(shown):
    """A wait_shot condition: exactly the named status labels show their
    colour at their places (at least a few solid text pixels), the others
    none. Label3 shares its place with Label4 and Label5 but not their colours."""

    def condition(shot):
        wrong = []
        for name, (_, colour, text) in LABELS.items():
            n = label_state(shot, name)
            if name in shown and n < 10:
                wrong.append(f'"{text}" ({name}) not shown: {n} pixels of {rgb(colour)}')
            if name not in shown and n > 0:
                wrong.append(f'"{text}" ({name}) shown: {n} pixels of {rgb(colour)}')
        # Label5 and Label1 share the green: Label5's place must not hold
        # green when only Label1 should.
        return True if not wrong else "; ".join(wrong)

    return condition


def cells_are(expected):
    """A wait_shot condition: each cell k in the dict shows colour expected[k]
    at its centre."""

    def condition(shot):
        wrong = [
            f"{cell_name(k)} shows {rgb(shot.at(cell_centre(k)))}, expected {rgb(c)}"
            for k, c in expected.items()
            if shot.at(cell_centre(k)) != c
        ]
        return True if not wrong else "; ".join(wrong[:5]) + (
            f" (and {len(wrong) - 5} more)" if len(wrong) > 5 else "")

    return condition


def grid_in_place(highlight):
    """A wait_shot condition: the corner cells lie where the layout puts
    them, each a 13 x 13 fill inside a one-pixel black outline."""

    def condition(shot):
        for k in (0, 44, 1980, 2024):
            x, y, _, _ = cell_rect(k)
            want = {(0, 0): CL_BLACK, (14, 14): CL_BLACK, (7, 0): CL_BLACK, (0, 7): CL_BLACK,
                    (1, 1): highlight, (13, 13): highlight, (13, 1): highlight}
            for (dx, dy), c in want.items():
                got = shot.at((x + dx, y + dy))
                if got != c:
                    return (f"{cell_name(k)} at client {x},{y}: pixel +{dx},+{dy} is"
                            f" {rgb(got)}, expected {rgb(c)}")
        return True

    return condition


def cursor_on(k):
    """A wait_shot condition: the board's cursor frame, a white ring with a
    black one inside, lies inside cell k."""

    def condition(shot):
        x, y, _, _ = cell_rect(k)
        ring = shot.at((x + 1, y + 1)), shot.at((x + 13, y + 13)), shot.at((x + 2, y + 2))
        if ring == (CL_WHITE, CL_WHITE, CL_BLACK):
            return True
        return f"no cursor frame on {cell_name(k)}: {', '.join(rgb(c) for c in ring)}"

    return condition


def no_cursor(cells):
    """A wait_shot condition: none of the cells shows the cursor frame."""

    def condition(shot):
        framed = [cell_name(k) for k in cells if cursor_on(k)(shot) is True]
        return True if not framed else "a cursor frame on " + ", ".join(framed)

    return condition


def all_of(*conditions):
    def condition(shot):
        for c in conditions:
            v = c(shot)
            if v is not True:
                return v
        return True

    return condition


# --- saved-game files ----------------------------------------------------------

HEADER = 'Diese Datei gehört zu dem Spiel "Tovrandel"'
HEADER_BYTES = HEADER.encode("cp1252")
LINES = 4064

PLAYER_WORDS = ("blau", "gruen", "rot", "grau", "schwarz")
FLEET_WORDS = (
    "black", "yellow", "green", "blue", "white", "red",
    "purple", "navy", "lime", "fuchsia", "aqua", "gray",
)


class SavedGame:
    def __init__(self, counters, flags, player, fleet, header=HEADER_BYTES):
        self.counters = list(counters)  # lines 1-6: hits, misses, shots, left, sunk, missing
        self.flags = list(flags)  # lines 7-13
        self.player = list(player)
        self.fleet = list(fleet)
        self.header = header

    def lines(self):
        out = [self.header] + [str(c).encode() for c in self.counters + self.flags]
        for p, f in zip(self.player, self.fleet):
            out += [p.encode(), f.encode()]
        return out

    def to_bytes(self, eol=b"\r\n"):
        return b"".join(line + eol for line in self.lines())

    def write(self, path, **kw):
        with open(path, "wb") as f:
            f.write(self.to_bytes(**kw))

    @staticmethod
    def parse(data, source="the file"):
        """Reads a file as the writer must have made it: 4,064 lines, each
        ended by CR LF, Windows-1252."""
        expect(data.endswith(b"\r\n"), f"{source} ends with CR LF", "…\\r\\n", repr(data[-8:]))
        raw = data[:-2].split(b"\r\n")
        expect(len(raw) == LINES, f"{source} has {LINES} lines", LINES, len(raw))
        for i, line in enumerate(raw):
            expect(
                b"\r" not in line and b"\n" not in line,
                f"line {i} of {source} has no lone CR or LF",
                "none",
                repr(line),
            )
        expect(raw[0] == HEADER_BYTES, f"line 0 of {source} is the header in Windows-1252",
               repr(HEADER_BYTES), repr(raw[0]))
        for i, line in enumerate(raw[1:], 1):
            expect(all(b < 0x80 for b in line) and line, f"line {i} of {source} is ASCII, not empty",
                   "ASCII", repr(line))
        text = [line.decode("ascii") for line in raw[1:]]
        player, fleet = text[13::2], text[14::2]
        for k, (p, f) in enumerate(zip(player, fleet)):
            expect(p in PLAYER_WORDS, f"player word of {cell_name(k)} (line {14 + 2 * k})",
                   "/".join(PLAYER_WORDS), p)
            expect(f in FLEET_WORDS, f"fleet word of {cell_name(k)} (line {15 + 2 * k})",
                   "/".join(FLEET_WORDS), f)
        return SavedGame(text[0:6], text[6:13], player, fleet, raw[0])

    @staticmethod
    def read(path):
        with open(path, "rb") as f:
            return SavedGame.parse(f.read(), path)


def wait_file(path, what, differs_from=None):
    """Waits until a complete saved game lies at path (and, if given, its
    bytes differ from the old ones); returns its bytes."""

    def probe():
        try:
            with open(path, "rb") as f:
                data = f.read()
        except FileNotFoundError:
            return None
        if differs_from is not None and data == differs_from:
            return None
        if data.count(b"\r\n") < LINES:
            return None
        return data

    return wait_until(what, probe)


# --- a fleet that the test hides itself -----------------------------------------


class Ship:
    def __init__(self, colour, row, col, length, across):
        self.colour = colour
        if across:
            self.cells = [(row + r) * BOARD_SIDE + col + c for r in range(2) for c in range(length)]
        else:
            self.cells = [(row + r) * BOARD_SIDE + col + c for r in range(length) for c in range(2)]


def check_fleet(ships):
    """The fleet obeys the rules: sizes, inside the board, no touching."""
    sizes = sorted(len(s.cells) // 2 for s in ships)
    assert sizes == [4, 4, 4, 4, 6, 6, 6, 8, 8, 10], sizes
    owner = {}
    for i, s in enumerate(ships):
        for k in s.cells:
            assert 0 <= k < CELLS and k not in owner, k
            owner[k] = i
    for i, s in enumerate(ships):
        for k in s.cells:
            r, c = divmod(k, BOARD_SIDE)
            for dr in (-1, 0, 1):
                for dc in (-1, 0, 1):
                    rr, cc = r + dr, c + dc
                    if 0 <= rr < BOARD_SIDE and 0 <= cc < BOARD_SIDE:
                        assert owner.get(rr * BOARD_SIDE + cc, i) == i, (s.colour, rr, cc)


def fleet_words(ships):
    words = ["black"] * CELLS
    for s in ships:
        for k in s.cells:
            words[k] = s.colour
    return words


def main(scenarios):
    """Runs the scenario named on the command line:
    NAME --program PATH --work DIR [--screenshots DIR]."""
    import argparse

    ap = argparse.ArgumentParser()
    ap.add_argument("scenario", choices=sorted(scenarios))
    ap.add_argument("--program", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--screenshots")
    a = ap.parse_args()
    work = os.path.join(a.work, a.scenario)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shots = a.screenshots or work
    os.makedirs(shots, exist_ok=True)
    started = time.monotonic()
    try:
        if not os.access(a.program, os.X_OK):
            raise Failure(f"no program at {a.program}")
        scenarios[a.scenario](a.program, work, shots)
    except Skipped as e:
        log(f"SKIPPED: {e}")
        return SKIP
    except Failure as e:
        log(f"FAILED {a.scenario} after {time.monotonic() - started:.1f} s\n{e}\n"
            f"(files of this run: {work})")
        return 1
    log(f"passed {a.scenario} in {time.monotonic() - started:.1f} s")
    return 0
