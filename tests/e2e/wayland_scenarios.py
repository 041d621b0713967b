"""The real game natively on Wayland, as a player there has it: on a headless
sway of its own, with a pointer of the tests' own (sway's headless seat has
none) moved and pressed through swaymsg, keys typed with wtype, pictures
taken with grim and the windows' places read from sway's tree.

sway refuses to run as root: it runs as nobody, with a runtime folder of its
own; the game runs as the test's user and reaches it by the socket's path.

Python standard library only."""

import glob
import json
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from tovrandel_e2e import (  # noqa: E402
    BOARD_SIDE,
    CELLS,
    BoardSeen,
    Failure,
    Shot,
    Skipped,
    cell_name,
    end_process,
    expect,
    log,
    wait_until,
)

APP_ID = "io.github.tovrandel.Tovrandel"
NO_PLUGIN = ("Tovrandel findet eine Wayland-Oberfläche, aber Qts Wayland-Modul fehlt; es lässt"
             " sich mit \"sudo apt install qt6-wayland\" installieren.")
# The layout, in its own pixels (15 to a board cell): the client area, and
# the top-left of the board's first cell and of "Spiel starten".
LAYOUT_CELL = 15
SMALLEST_CELL = 12
# sway's title bar above a floating window, with its border.
TITLE_BAR = 25
CLOSE_WAIT = 30  # seconds
LAYOUT_CLIENT = (1051, 762)
FIRST_CELL = (8 + 296 + 30, 8 + 16 + 30)
START_BUTTON_CENTRE = (8 + 16 + 40 + 92, 8 + 88 + 24 + 12)
# Where pictures for people to look at go (--screenshots).
SCREENSHOTS = None


def zoomed(n, cell):
    """A layout length at `cell` pixels a cell, rounded as the game does."""
    return (2 * n * cell + LAYOUT_CELL) // (2 * LAYOUT_CELL)


class Sway:
    """A headless sway with one output, and the input devices the tests
    drive it with."""

    def __init__(self, work, pointer, size, scale=None, bar=False, floating=False, second=None):
        """second: the size of a second output, right of the first."""
        self.work = work
        self.pointer_program = pointer
        self.size = size
        self.second = second
        self.scale = scale
        self.bar = bar
        self.floating = floating
        self.proc = self.pointer = self.keyboard = None
        self.dir = None

    def __enter__(self):
        try:
            return self._start()
        except BaseException:
            self.__exit__()
            raise

    def _start(self):
        for tool in ("sway", "swaymsg", "grim", "wtype", "convert"):
            if not shutil.which(tool):
                raise Skipped(f"{tool} is not installed")
        # A short path: the socket's must fit a socket address.
        self.dir = tempfile.mkdtemp(prefix="tovrandel-sway-")
        runtime = os.path.join(self.dir, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        command = ["sway", "-c", self._write_config()]
        if os.getuid() == 0:
            nobody = pwd.getpwnam("nobody")
            os.chown(runtime, nobody.pw_uid, nobody.pw_gid)
            os.chmod(self.dir, 0o755)
            command = ["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}",
                       "--clear-groups", "--"] + command
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.dir,
               "XDG_RUNTIME_DIR": runtime, "WLR_BACKENDS": "headless",
               "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1",
               "WLR_HEADLESS_OUTPUTS": "2" if self.second else "1"}
        self.log_file = open(os.path.join(self.work, "sway.log"), "w")
        self.proc = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                     stdout=self.log_file, stderr=subprocess.STDOUT)

        def sockets():
            if self.proc.poll() is not None:
                raise Failure(f"sway ended with exit code {self.proc.returncode}; see sway.log")
            display = [p for p in glob.glob(os.path.join(runtime, "wayland-*"))
                       if not p.endswith(".lock")]
            ipc = glob.glob(os.path.join(runtime, "sway-ipc.*.sock"))
            return (display[0], ipc[0]) if display and ipc else None

        display, ipc = wait_until("sway's sockets", sockets)
        # The clients' own runtime folder: Qt wants one that is theirs.
        client_runtime = os.path.join(self.work, "runtime")
        os.makedirs(client_runtime, mode=0o700, exist_ok=True)
        self.env = {"WAYLAND_DISPLAY": display, "XDG_RUNTIME_DIR": client_runtime,
                    "SWAYSOCK": ipc, "PATH": env["PATH"]}
        wait_until("sway to answer", lambda: self.run("swaymsg", "-t", "get_version",
                                                       check=False).returncode == 0)
        wanted = {"keyboard"}
        if self.pointer_program:
            self.pointer = subprocess.Popen([self.pointer_program], env=self.env,
                                            stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            if self.pointer.stdout.readline().strip() != b"ready":
                raise Failure("the virtual pointer did not come up")
            wanted.add("pointer")
        # wtype's keyboard lives only while it types, and a keyboard that
        # comes and goes loses the first keys: one kept for the whole test.
        self.keyboard = subprocess.Popen(["wtype", "-s", "115000", ""], env=self.env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def devices():
            seats = self.msg("-t", "get_seats")
            types = {d["type"] for s in seats for d in s.get("devices", [])}
            return wanted <= types

        wait_until("the seat's input devices", devices)
        return self

    def _write_config(self):
        w, h = self.size
        lines = ["xwayland disable", f"output HEADLESS-1 resolution {w}x{h} position 0 0",
                 "focus_on_window_activation focus"]
        if self.second:
            lines.append("output HEADLESS-2 resolution %dx%d position %d 0"
                         % (self.second + (w,)))
        if self.scale:
            lines.append(f"output HEADLESS-1 scale {self.scale}")
        if self.bar:
            # A panel along the top, as desktops have one.
            lines += ["bar {", "  position top", "  height 25",
                      "  status_command while :; do sleep 3600; done", "}"]
        if self.floating:
            lines.append('for_window [title=".*"] floating enable')
        path = os.path.join(self.dir, "config")
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        os.chmod(path, 0o644)
        return path

    def __exit__(self, *exc):
        if self.pointer:
            self.pointer.stdin.close()
        for proc in (self.keyboard, self.pointer, self.proc):
            end_process(proc)
        if self.proc:
            self.log_file.close()
        if self.dir:
            shutil.rmtree(self.dir, ignore_errors=True)
        return False

    def run(self, *args, check=True):
        p = subprocess.run([str(a) for a in args], env=self.env, capture_output=True,
                           timeout=30)
        if check and p.returncode != 0:
            raise Failure(f"{' '.join(map(str, args))} failed: {p.stderr.decode(errors='replace')}")
        return p

    def msg(self, *args):
        return json.loads(self.run("swaymsg", "-r", *args).stdout or b"null")

    def free_area(self):
        """The workspace's rectangle: the output less what panels take."""
        for output in self.msg("-t", "get_tree")["nodes"]:
            for ws in output.get("nodes", []):
                if ws.get("type") == "workspace" and not ws["name"].startswith("__"):
                    r = ws["rect"]
                    return (r["x"], r["y"], r["width"], r["height"])
        raise Failure("sway shows no workspace")

    def window(self, title=None):
        """The surface of the game, or of the window titled `title`, on the
        screen: x, y, width, height, or None."""
        def find(node):
            if (node.get("name") == title if title else node.get("app_id") == APP_ID) \
                    and "window_rect" in node:
                r, w = node["rect"], node["window_rect"]
                return (r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                found = find(child)
                if found:
                    return found
            return None

        return find(self.msg("-t", "get_tree"))

    def outputs(self):
        """Each output's rectangle, by name."""
        return {o["name"]: tuple(o["rect"][k] for k in ("x", "y", "width", "height"))
                for o in self.msg("-t", "get_outputs")}

    def frame(self, title_bar=False):
        """The game's window with sway's border, and with its title bar
        above it where asked: x, y, width, height, or None. (sway centres a
        new floating window by its surface.)"""
        def find(node):
            if node.get("app_id") == APP_ID:
                r = node["rect"]
                bar = node["deco_rect"]["height"] if title_bar else 0
                return (r["x"], r["y"] - bar, r["width"], r["height"] + bar)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                found = find(child)
                if found:
                    return found
            return None

        return find(self.msg("-t", "get_tree"))

    def click(self, x, y):
        self.msg("seat", "seat0", "cursor", "set", round(x), round(y))
        self.msg("seat", "seat0", "cursor", "press", "button1")
        self.msg("seat", "seat0", "cursor", "release", "button1")

    def keys(self, *args):
        self.run("wtype", *args)

    def shot(self, path, rect=None):
        args = ["grim"] + (["-g", "%d,%d %dx%d" % rect] if rect else []) + [path]
        self.run(*args)
        return Shot.load(path)


class WaylandGame:
    def __init__(self, sway, program, work):
        self.sway = sway
        self.program = program
        self.work = work
        self.shot_no = 0

    def __enter__(self):
        self.log_path = os.path.join(self.work, "program.log")
        self.log_file = open(self.log_path, "w")
        env = dict(self.sway.env, HOME=self.work,
                   XDG_CONFIG_HOME=os.path.join(self.work, "config"))
        for name in ("LANG", "LC_ALL", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        env.pop("SWAYSOCK")
        self.proc = subprocess.Popen([self.program], env=env, cwd=self.work,
                                     stdin=subprocess.DEVNULL, stdout=self.log_file,
                                     stderr=subprocess.STDOUT)
        wait_until("the game's window on sway", self._window)
        return self

    def __exit__(self, *exc):
        end_process(self.proc)
        self.log_file.close()
        return False

    def close(self):
        """Closes the window as its close box would; the game ends at once,
        with exit code 0 and nothing said."""
        self.sway.msg(f'[app_id="{APP_ID}"]', "kill")
        # It takes a tenth of a second even on a busy machine; far longer
        # is a hang, whose threads are kept for the diagnosis.
        try:
            code = self.proc.wait(timeout=CLOSE_WAIT)
        except subprocess.TimeoutExpired:
            stacks = self.dump_threads()
            raise Failure(f"the game still runs {CLOSE_WAIT} s after its window was closed"
                          + (f"; its threads then: {stacks}" if stacks else ""))
        self.log_file.flush()
        with open(self.log_path, errors="replace") as f:
            out = f.read()
        expect(code == 0 and out == "", "closed: exit code 0 and nothing on its output",
               (0, ""), (code, out[-2000:]))

    def dump_threads(self):
        """Each thread's stack, as gdb sees it, in a file; its path or None."""
        if not shutil.which("gdb"):
            return None
        path = os.path.join(self.work, "threads.txt")
        with open(path, "w") as f:
            try:
                subprocess.run(["gdb", "-p", str(self.proc.pid), "-batch", "-ex",
                                "thread apply all bt"], stdout=f, stderr=subprocess.STDOUT,
                               stdin=subprocess.DEVNULL, timeout=60)
            except subprocess.TimeoutExpired:
                return None
        return path

    def _window(self):
        if self.proc.poll() is not None:
            self.log_file.flush()
            with open(self.log_path, errors="replace") as f:
                raise Failure(f"the game ended with exit code {self.proc.returncode}: {f.read()}")
        return self.sway.window()

    def settled(self):
        """The window's place and its board once both stop changing."""
        def probe():
            a = self._window()
            board = self.board(a)
            time.sleep(0.15)
            b = self._window()
            if not (a and board and a == b):
                return None
            again = self.board(b)
            same = again and (again.left, again.top, again.pitch_x) == (
                board.left, board.top, board.pitch_x)
            return (b, again) if same else None

        return wait_until("the window and its board to settle", probe)

    def board(self, window):
        self.shot_no += 1
        path = os.path.join(self.work, f"shot-{self.shot_no:03d}.png")
        try:
            return BoardSeen(self.sway.shot(path, window), layout_wide=False)
        except Failure:
            return None


def ratio(sway):
    return float(sway.scale or 1)


def check_inside(sway, game, what):
    """The window inside the free area, the whole layout inside the window;
    returns the window, its board and the cell size."""
    window, board = game.settled()
    area = sway.free_area()
    x, y, w, h = window
    log(f"{what}: window {w}x{h} at {x},{y} in the free area {area}")
    ax, ay, aw, ah = area
    expect(x >= ax and y >= ay and x + w <= ax + aw and y + h <= ay + ah,
           f"{what}: the window inside the free area", area, window, board.shot)
    s = ratio(sway)
    cell = board.cell_size(s)
    expect(cell[0] == cell[1], f"{what}: square cells", "equal", cell, board.shot)
    n = cell[0]
    # Above the board's first cell: the menu bar and the zoomed layout.
    menu = board.top / s - zoomed(FIRST_CELL[1], n) - 1
    need = (zoomed(LAYOUT_CLIENT[0], n), round(menu) + zoomed(LAYOUT_CLIENT[1], n))
    expect(need[0] <= w and need[1] <= h, f"{what}: the whole layout at {n} pixels a cell"
           " inside the window", f"{need[0]}x{need[1]} within {w}x{h}", (w, h), board.shot)
    expect(abs(board.left / s - 1 - zoomed(FIRST_CELL[0], n)) <= 1,
           f"{what}: the layout at the window's left edge", zoomed(FIRST_CELL[0], n),
           board.left / s, board.shot)
    return window, board, n, menu


def shoot(sway, game, window, board, shots_so_far, cells, what):
    s = ratio(sway)
    for k in cells:
        cx, cy = board.centre(k)
        sway.click(window[0] + cx / s, window[1] + cy / s)
        shots_so_far.add(k)
    # The pointer shows in the pictures: off the board, onto the window's
    # bottom-left corner, where nothing reacts to it.
    sway.msg("seat", "seat0", "cursor", "set", window[0] + 2, window[1] + window[3] - 2)

    def condition():
        b = game.board(window)
        if b is None:
            return None
        turned = board.turned(b.shot)
        return turned == shots_so_far or None

    wait_until(f"{what}: exactly the cells shot, {sorted(shots_so_far)}, turned", condition)


def desktop_case(size, scale=None, bar=False, floating=False):
    def scenario(program, pointer, work):
        with Sway(work, pointer, size, scale, bar, floating) as sway, WaylandGame(
                sway, program, work) as game:
            window, board, n, menu = check_inside(sway, game, "opened")
            # "Spiel starten" with the pointer, then the four corners and
            # the centre.
            bx, by = (zoomed(c, n) for c in START_BUTTON_CENTRE)
            sway.click(window[0] + bx, window[1] + menu + by)
            shots_so_far = set()
            shoot(sway, game, window, board, shots_so_far,
                  (0, BOARD_SIDE - 1, CELLS - BOARD_SIDE, CELLS - 1, CELLS // 2),
                  f"at {n} pixels a cell")
            for i in range(3):
                sway.keys("-M", "ctrl", "-k", "plus", "-m", "ctrl")
                time.sleep(0.4)
                window, board, grown, menu = check_inside(sway, game, f"Ctrl+Plus {i + 1}")
                expect(grown >= n, f"Ctrl+Plus {i + 1} never shrinks the cells", f">= {n}",
                       grown, board.shot)
                n = grown
            shoot(sway, game, window, board, shots_so_far, (CELLS // 2 + 7,),
                  "after Ctrl+Plus")
            # The keys do arrive: Ctrl+Minus makes the cells smaller (the
            # first may only lower the zoom in force to the one shown), and
            # Ctrl+0 brings back the size the window opened at.
            opened = n
            for i in range(3 if opened > SMALLEST_CELL else 0):
                sway.keys("-M", "ctrl", "-k", "minus", "-m", "ctrl")
                time.sleep(0.4)
                window, board, n, menu = check_inside(sway, game, f"Ctrl+Minus {i + 1}")
                if n < opened:
                    break
            expect(n == max(opened - 1, SMALLEST_CELL), "Ctrl+Minus: one pixel less a cell",
                   opened - 1, n, board.shot)
            sway.keys("-M", "ctrl", "-k", "0", "-m", "ctrl")
            time.sleep(0.4)
            window, board, n, menu = check_inside(sway, game, "Ctrl+0")
            expect(n == opened, "Ctrl+0: the cells as opened", opened, n, board.shot)
            shoot(sway, game, window, board, shots_so_far, (CELLS // 2 + 9,),
                  "after Ctrl+0")
            if not floating:
                # Out of its tile the window takes the size it asked for, and
                # the cells grow back up to the zoom in force; back in the
                # tile they shrink to fit it again.
                tiled = n
                for how, what in (("enable", "floating"), ("disable", "tiled again")):
                    sway.msg(f'[app_id="{APP_ID}"]', "floating", how)
                    time.sleep(0.4)
                    window, board, n, menu = check_inside(sway, game, what)
                    shoot(sway, game, window, board, shots_so_far, (CELLS // 2 + 11 + len(how),),
                          what)
                    if how == "enable":
                        # Floating, the game sizes its window again: the
                        # largest cells whose window, centred as sway centres
                        # it, leaves room for the title bar above and below.
                        room = sway.free_area()[3] - 2 * TITLE_BAR
                        wanted = max([c for c in range(SMALLEST_CELL, LAYOUT_CELL + 1)
                                      if round(menu) + zoomed(LAYOUT_CLIENT[1], c) <= room]
                                     or [SMALLEST_CELL])
                        expect(n == wanted, "floating: the cells as large as the free area"
                               " allows with the title bar", wanted, n, board.shot)
                    if how == "enable" and n > SMALLEST_CELL:
                        before = window
                        sway.keys("-M", "ctrl", "-k", "minus", "-m", "ctrl")
                        time.sleep(0.4)
                        window, board, smaller, menu = check_inside(sway, game, "Ctrl+Minus")
                        expect(smaller == n - 1 and window[3] < before[3],
                               "floating: Ctrl+Minus makes cells and window smaller",
                               (n - 1, f"< {before[3]}"), (smaller, window[3]), board.shot)
                        sway.keys("-M", "ctrl", "-k", "0", "-m", "ctrl")
                        time.sleep(0.4)
                        window, board, n, menu = check_inside(sway, game, "Ctrl+0")
                expect(n == tiled, "tiled again: the cells as in the tile", tiled, n, board.shot)
            game.close()

    return scenario


def keyboard_start(program, pointer, work):
    """Space on "Spiel starten", which has the focus at start-up, starts the
    game and hands the focus to the board, whose Space shoots the top-left
    cell."""
    with Sway(work, pointer, (1366, 768), bar=True) as sway, WaylandGame(
            sway, program, work) as game:
        window, board, n, menu = check_inside(sway, game, "opened")
        sway.keys("-k", "space")
        time.sleep(0.3)
        sway.keys("-k", "space")

        def shot():
            b = game.board(window)
            return b and board.turned(b.shot) == {0}

        wait_until("Space, Space: the game started and its top-left cell shot", shot)
        game.close()


def tiled_1024x600_scroll(program, pointer, work):
    """A tile lower than the layout at the smallest cells: the window
    scrolls. Ctrl+End brings the bottom-right cell into view, and Space
    shoots it, which a picture of the window shows."""
    with Sway(work, pointer, (1024, 600)) as sway, WaylandGame(sway, program, work) as game:
        def tile():
            a = sway.window()
            time.sleep(0.3)
            return a if a and a == sway.window() else None

        window = wait_until("the window in its tile", tile)
        x, y, w, h = window
        log(f"tiled: window {w}x{h} at {x},{y}")
        need = zoomed(LAYOUT_CLIENT[1], SMALLEST_CELL)
        expect(h < need, "the tile is lower than the layout at the smallest cells",
               f"< {need}", h)
        # At the smallest cells the last one's centre, across; down, it
        # lies at the bottom of the window once in view.
        last_x = zoomed(FIRST_CELL[0], SMALLEST_CELL) + (BOARD_SIDE - 1) * SMALLEST_CELL + 6
        last_y = h - 6
        sway.msg("seat", "seat0", "cursor", "set", x + 2, y + 2)
        sway.keys("-k", "space")  # "Spiel starten" has the focus at start-up
        time.sleep(0.5)
        sway.keys("-M", "ctrl", "-k", "End", "-m", "ctrl")
        time.sleep(0.5)
        sway.keys("-k", "space")

        def last_shot():
            game.shot_no += 1
            shot = sway.shot(os.path.join(work, f"shot-{game.shot_no:03d}.png"), window)
            c = shot.at((last_x, last_y))
            return shot if c in ((0, 128, 0), (128, 0, 0)) else None

        try:
            shot = wait_until("Ctrl+End, Space: the bottom-right cell shot and in view",
                              last_shot)
        except Failure:
            raise Failure(f"the bottom-right cell not seen shot at {last_x},{last_y} of the"
                          f" window; pictures in {work}")
        if SCREENSHOTS:
            os.makedirs(SCREENSHOTS, exist_ok=True)
            shutil.copy(shot.path, os.path.join(SCREENSHOTS, "wayland-1024x600-last-cell.png"))
        game.close()


def two_outputs(program, pointer, work):
    """A floating window opened on the smaller of two outputs fits that
    one, sized for it before sway places it, with room for the title bar
    that sway puts above the surface it centres; moved to the larger and
    back, it fits each again."""
    with Sway(work, pointer, (1920, 1080), floating=True, second=(1366, 768)) as sway:
        sway.msg("focus", "output", "HEADLESS-2")
        with WaylandGame(sway, program, work) as game:
            outputs = sway.outputs()

            def settled():
                a = (sway.frame(True), sway.window())
                time.sleep(0.4)
                b = (sway.frame(True), sway.window())
                return b if a == b and b[0] else None

            def check_on(output, what, title_bar=True):
                frame, window = wait_until(f"{what}: the window to settle", settled)
                ox, oy, ow, oh = outputs[output]
                if not title_bar:
                    frame = sway.frame()
                x, y, w, h = frame
                log(f"{what}: frame {frame}, surface {window}, {output} {outputs[output]}")
                board = game.board(window)
                expect(x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh,
                       f"{what}: the window with its border"
                       + (" and title bar" if title_bar else "") + f" inside {output}",
                       outputs[output], frame, board.shot if board else None)
                expect(board is not None, f"{what}: the whole board in the window", "a board",
                       None)
                return board

            check_on("HEADLESS-2", "opened on the smaller output")
            sway.msg(f'[app_id="{APP_ID}"]', "move", "container", "to", "output", "HEADLESS-1")
            check_on("HEADLESS-1", "moved to the larger output")
            # sway centres the moved window, title bar and all, by the size
            # it has for the larger output, taller than this one; the window
            # then fits itself, and sway keeps its top-left, the title bar
            # above the output. A client cannot move itself: the window with
            # its border only.
            sway.msg(f'[app_id="{APP_ID}"]', "move", "container", "to", "output", "HEADLESS-2")
            check_on("HEADLESS-2", "moved back to the smaller output", title_bar=False)
            game.close()


def fractional_scale(scale, size):
    """sway scales the game's buffer, drawn at 2, down to an output at 1.25
    or 1.75, each output pixel taking the nearest buffer pixel: the game
    picks a cell size and a window size that cover whole output pixels, so
    that in a picture of the output every cell of a row and of a column has
    one width, and every line between them one width."""
    def scenario(program, pointer, work):
        with Sway(work, pointer, size, scale, floating=True) as sway, WaylandGame(
                sway, program, work) as game:
            window, board = game.settled()
            # The whole output, as it shows: grim cuts a region of logical
            # pixels out at the output's scale by resampling it.
            game.shot_no += 1
            full = os.path.join(work, f"shot-{game.shot_no:03d}.png")
            sway.run("grim", "-o", "HEADLESS-1", full)

            def px(v):
                return int(v * scale + 0.5)

            x, y, w, h = window
            box = (px(x), px(y), px(x + w) - px(x), px(y + h) - px(y))
            path = os.path.join(work, "window-pixels.png")
            subprocess.run(["convert", full, "-crop", "%dx%d+%d+%d" % (box[2:] + box[:2]),
                            "+repage", path], check=True)
            shot = Shot.load(path)
            seen = BoardSeen(shot, layout_wide=False)
            log(f"{scale}: window {w}x{h} at {x},{y}, {box[2]}x{box[3]} output pixels")

            def widths(pixels):
                """The widths of the cells and of the lines between them."""
                cells, lines, run, gap = [], [], 0, 0
                for c in pixels + [None]:
                    if c == seen.fill:
                        if cells and gap:
                            lines.append(gap)
                        run, gap = run + 1, 0
                    else:
                        if run:
                            cells.append(run)
                        run, gap = 0, gap + 1
                return cells, lines

            mid = BOARD_SIDE // 2
            cx, cy = seen.centre(mid * BOARD_SIDE + mid)
            across = widths([shot.pixel(i, cy) for i in range(seen.left, seen.right + 1)])
            down = widths([shot.pixel(cx, i) for i in range(seen.top, seen.bottom + 1)])
            for what, (cells, lines) in (("along a row", across), ("down a column", down)):
                log(f"{scale} {what}: cells {sorted(set(cells))}, lines {sorted(set(lines))}")
                expect(len(cells) == BOARD_SIDE and len(lines) == BOARD_SIDE - 1,
                       f"{what}: {BOARD_SIDE} cells", BOARD_SIDE, (len(cells), len(lines)), shot)
                expect(len(set(cells)) == 1 and len(set(lines)) == 1,
                       f"{what}: every cell and every line equally wide", "one width each",
                       (sorted(set(cells)), sorted(set(lines))), shot)
            expect(set(across[0]) == set(down[0]) and set(across[1]) == set(down[1]),
                   "square cells, lines as wide across as down", across[0][:1] + across[1][:1],
                   down[0][:1] + down[1][:1], shot)
            if SCREENSHOTS:
                os.makedirs(SCREENSHOTS, exist_ok=True)
                shutil.copy(path, os.path.join(SCREENSHOTS, f"wayland-scale{scale}.png"))
            game.close()

    return scenario


def no_plugin(program, pointer, work):
    """A compositor runs, but Qt's Wayland plugin is not there (hidden in a
    mount namespace of the test's own): the game says what is missing."""
    if os.getuid() != 0 or not shutil.which("unshare"):
        raise Skipped("hiding the plugin takes root and unshare")
    plugins = subprocess.run(["qtpaths6", "--plugin-dir"], capture_output=True, text=True)
    folder = os.path.join(plugins.stdout.strip() or "/usr/lib/x86_64-linux-gnu/qt6/plugins",
                          "platforms")
    if not glob.glob(os.path.join(folder, "libqwayland*.so")):
        raise Skipped(f"no Wayland plugin in {folder} to hide")
    empty = os.path.join(work, "platforms")
    os.makedirs(empty)
    with Sway(work, pointer, (1280, 720)) as sway:
        env = {k: v for k, v in sway.env.items() if k != "SWAYSOCK"}
        env["HOME"] = work
        p = subprocess.run(["unshare", "-m", "sh", "-c",
                            'mount --bind "$1" "$2" && exec "$3"', "-", empty, folder, program],
                           env=env, cwd=work, stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=30)
        out = (p.stdout + p.stderr).decode("utf-8", "replace")
        expect(p.returncode == 1 and out == NO_PLUGIN + "\n",
               "exit code 1 and the one line about the missing plugin",
               (1, NO_PLUGIN), (p.returncode, out))


SCENARIOS = {
    "tiled_1366x768_bar": desktop_case((1366, 768), bar=True),
    "floating_1366x768_bar": desktop_case((1366, 768), bar=True, floating=True),
    "tiled_2560x1440_scale2_bar": desktop_case((2560, 1440), scale=2, bar=True),
    "floating_1280x720": desktop_case((1280, 720), floating=True),
    "keyboard_start": keyboard_start,
    "tiled_1024x600_scroll": tiled_1024x600_scroll,
    "two_outputs": two_outputs,
    # Outputs whose logical size is whole, so that grim takes their pixels
    # as they are.
    "floating_scale1_25": fractional_scale(1.25, (1920, 1080)),
    "floating_scale1_75": fractional_scale(1.75, (2800, 1575)),
    "no_plugin": no_plugin,
}


def main():
    import argparse

    ap = argparse.ArgumentParser()
    ap.add_argument("scenario", choices=sorted(SCENARIOS))
    ap.add_argument("--program", required=True)
    ap.add_argument("--pointer", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--screenshots")
    a = ap.parse_args()
    global SCREENSHOTS
    SCREENSHOTS = a.screenshots
    work = os.path.join(a.work, "wayland_" + a.scenario)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    started = time.monotonic()
    try:
        SCENARIOS[a.scenario](a.program, a.pointer, work)
    except Skipped as e:
        log(f"SKIPPED: {e}")
        return 77
    except Failure as e:
        log(f"FAILED {a.scenario} after {time.monotonic() - started:.1f} s\n{e}\n"
            f"(files of this run: {work})")
        return 1
    log(f"passed {a.scenario} in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
