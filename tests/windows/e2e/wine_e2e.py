"""Drives the Windows program under Wine on an X server of its own, as a
player would: xdotool for the mouse and the keyboard, ImageMagick for
screenshots. Wine maps every top-level window to an X window whose top-left
is the window's client area with the menu bar, at the same screen
coordinates, so the Linux harness (tests/e2e/tovrandel_e2e.py) does the
looking and pressing; this module adds a fresh Wine prefix per run and a
probe inside Wine that reports the program's native windows.

Python standard library only."""

import json
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree

import tovrandel_e2e as e2e  # noqa: E402
from tovrandel_e2e import Failure, Skipped, log, wait_until  # noqa: E402

BOOT_TIMEOUT = 60.0  # `wineboot -i` of a fresh prefix takes about 12 s


def windows_path(path):
    """The name Wine gives a Unix path: drive Z: is the Unix root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class WineServer(e2e.XServer):
    """An X server of our own with a fresh Wine prefix booted on it, and that
    prefix's wineserver, which this run starts and ends itself."""

    def __init__(self, work=None, **kw):
        super().__init__(work, **kw)
        self.wineserver = None
        self.wine_log = None

    def __enter__(self):
        for tool in ("wine", "wineserver", "wineboot"):
            if not shutil.which(tool):
                raise Skipped(f"{tool} is not installed (scripts/install-deps.sh installs it)")
        super().__enter__()
        try:
            self._boot()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _boot(self):
        os.makedirs(self.work, exist_ok=True)
        self.prefix = os.path.join(self.work, "prefix")
        shutil.rmtree(self.prefix, ignore_errors=True)
        self.env.update(
            WINEPREFIX=self.prefix,
            WINEARCH="win64",
            WINEDEBUG="-all",
            # Wine asks to install nothing.
            WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
            # German file names and texts come through as UTF-8.
            LANG="C.UTF-8",
            LC_ALL="C.UTF-8",
        )
        self.env.pop("WINESERVER", None)
        self.wine_log = open(os.path.join(self.work, "wine.log"), "ab")
        # On a loaded machine a first boot now and then fails before the
        # program is ever started; a second, in a fresh prefix, is the test.
        for attempt in (1, 2):
            started = time.monotonic()
            code = self._boot_once()
            if code == 0:
                break
            self._end_server()
            shutil.rmtree(self.prefix, ignore_errors=True)
            if attempt == 2:
                raise Failure(f"wineboot -i failed with exit code {code}")
            log(f"wineboot -i failed with exit code {code}; booting a fresh prefix once more")
        log(f"Wine prefix {self.prefix} booted in {time.monotonic() - started:.1f} s")

    def _boot_once(self):
        # The server works in the prefix's folder: without it, it ends at
        # once, and wineboot, racing it to make the prefix, may fail.
        os.makedirs(self.prefix)
        # In the foreground, so that its PID is ours to end; persistent, so
        # that each program and probe does not start one anew. Its output
        # and that of the services it starts go to a file, never to ctest's
        # pipe, which they would hold open.
        self.wineserver = subprocess.Popen(
            ["wineserver", "--foreground", "--persistent"],
            env=self.env, stdin=subprocess.DEVNULL, stdout=self.wine_log,
            stderr=subprocess.STDOUT)
        boot = subprocess.run(["wineboot", "-i"], env=self.env, stdin=subprocess.DEVNULL,
                              stdout=self.wine_log, stderr=subprocess.STDOUT,
                              timeout=BOOT_TIMEOUT)
        return boot.returncode

    def _end_server(self):
        """Ends this prefix's server and every process of the prefix."""
        if self.wineserver is None:
            return
        subprocess.run(["wineserver", "-k"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=self.wine_log, stderr=subprocess.STDOUT, timeout=30)
        try:
            self.wineserver.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.wineserver.kill()
            self.wineserver.wait()
        self.wineserver = None

    def __exit__(self, kind, value, tb):
        if self.work and kind is not None and issubclass(kind, Failure):
            self.failure_screen()
        try:
            self._end_server()
            if self.wine_log is not None:
                self.wine_log.close()
                self.wine_log = None
        finally:
            result = super().__exit__(None, None, None)
        if kind is None and self.work:
            shutil.rmtree(os.path.join(self.work, "prefix"), ignore_errors=True)
        return result

    def failure_screen(self):
        """The whole screen, with any dialog and menu, once per failure and
        before the program and Wine end."""
        path = os.path.join(self.work, "failure-screen.png")
        if not os.path.exists(path) and self.run("import", "-window", "root", path,
                                                 check=False) is not None:
            log(f"the screen at the failure: {path}")

    def wine(self, program, *args, **kw):
        """Runs a Windows program to its end; returns its output."""
        p = subprocess.run(["wine", program, *args], env=self.env, stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=kw.get("timeout", 30))
        return p.returncode, p.stdout.decode("utf-8", "replace")


class WineGame(e2e.Game):
    """The Windows program under Wine on a WineServer. Everything but the
    start is the Linux harness's: Wine gives the program's X windows its PID
    and its captions."""

    probe_program = None  # set by main()

    def start(self):
        self.log_path = os.path.join(self.workdir, "program.log")
        self.log_file = open(self.log_path, "w")
        self.config_dir = os.path.join(self.workdir, "config")
        os.makedirs(self.config_dir, exist_ok=True)
        self.proc = subprocess.Popen(
            ["wine", self.program] + self.args,
            env=dict(self.xs.env, **self.extra_env),
            cwd=self.workdir,
            stdin=subprocess.DEVNULL,
            stdout=self.log_file,
            stderr=subprocess.STDOUT,
        )
        self.window = wait_until('the window "Form1"', self._find_form, timeout=30)
        if self.at_layout_size:
            self.calibrate()
        return self

    def __exit__(self, kind, value, tb):
        if kind is not None and issubclass(kind, Failure) and self.xs.work:
            self.xs.failure_screen()
            self.log_focus()
        return super().__exit__(kind, value, tb)

    def log_focus(self):
        """Where the keyboard is at a failure, as Windows has it."""
        try:
            if self.proc.poll() is not None:
                return
            for row in self.probe("focus"):
                for what, w in row.items():
                    log(f"at the failure the {what} window is {w['class']} \"{w['text'][:40]}\""
                        f" at {w['screen']}")
        except (Failure, OSError, ValueError) as e:
            log(f"(no focus from the probe: {e})")

    def program_output(self):
        text = super().program_output()
        # Debian's wine script warns of a missing wine32 on every start.
        lines = [line for line in text.splitlines()
                 if "wine32" not in line and "multiarch" not in line
                 and "dpkg --add-architecture" not in line]
        return "\n".join(lines) or "(nothing)"

    def file_dialog(self, path, what):
        """Types a path into the file dialog, a Unix one by its Wine name."""
        return super().file_dialog(windows_path(path) if path.startswith("/") else path, what)

    def dialogs(self):
        """The program's visible windows big enough to be a dialog: Wine's X
        window of a box is only its client area, a short box's 80 pixels."""
        return [w for w in self.other_windows() if w.w > 150 and w.h > 50]

    def type_text(self, text):
        """Types text; a letter that the X keyboard map lacks (an umlaut on
        Xvfb's US map) slowly and alone: xdotool binds it to a spare key for
        the moment, and Wine reads the key's meaning only once it has seen
        the map change."""
        plain = ""
        for c in text + "\0":
            if c == "\0" or ord(c) >= 0x80:
                if plain:
                    super().type_text(plain)
                    plain = ""
                if c != "\0":
                    self.xs.xdotool("type", "--delay", "150", c)
            else:
                plain += c

    # the probe

    def expect_focus(self, what, text):
        """Waits until the window with the keyboard focus has the text `text`;
        None: no control has it (no window, or the form itself)."""
        def probe():
            rows = [w for r in self.probe("focus") for k, w in r.items() if k == "focus"]
            got = rows[0]["text"] if rows else None
            return True if (got in (None, "Form1") if text is None else got == text) else None

        try:
            wait_until(what, probe, timeout=5)
        except Failure:
            rows = [w for r in self.probe("focus") for k, w in r.items() if k == "focus"]
            got = f'{rows[0]["class"]} "{rows[0]["text"][:30]}"' if rows else "no window"
            raise Failure(f"{what}: the focus is on {got}, expected"
                          f" {repr(text) if text else 'no control'}")

    def probe(self, what, title="Form1"):
        """The probe's report as a list of dicts (windows, others: one per
        window; colours: one per colour)."""
        args = [what] if what == "colours" else [what, title]
        code, out = self.xs.wine(self.probe_program, *args)
        if code == 3:
            raise Failure(f'the probe found no visible window "{title}"')
        if code != 0:
            raise Failure(f"the probe ({what}) failed with exit code {code}: {out[-500:]}")
        rows = []
        for line in out.splitlines():
            line = line.strip()
            if line.startswith("{"):
                rows.append(json.loads(line))
        return rows

    def system_colours(self):
        return {c["name"]: tuple(c["rgb"]) for c in self.probe("colours")}

    def native_windows(self):
        return self.probe("windows")

    def boxes(self):
        """The program's other visible top-level windows with their children:
        a list of (window, [children])."""
        out = []
        for row in self.probe("others"):
            if row["depth"] == 0:
                out.append((row, []))
            elif out:
                out[-1][1].append(row)
        return out

    def wait_box(self, what, title):
        """Waits until the program shows a top-level window with this caption;
        returns it with its children, as the probe saw them."""

        def probe():
            for box, children in self.boxes():
                if box["text"] == title:
                    return box, children
            return None

        return wait_until(what, probe)


def main(scenarios):
    """Runs the scenario named on the command line:
    NAME --program EXE --probe EXE --work DIR [--screenshots DIR]
    [--linux-program PATH]."""
    import argparse

    ap = argparse.ArgumentParser()
    ap.add_argument("scenario", choices=sorted(scenarios))
    ap.add_argument("--program", required=True)
    ap.add_argument("--probe", required=True)
    ap.add_argument("--linux-program", default="")
    ap.add_argument("--work", required=True)
    ap.add_argument("--screenshots")
    a = ap.parse_args()
    work = os.path.join(a.work, a.scenario)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shots = a.screenshots or work
    os.makedirs(shots, exist_ok=True)
    WineGame.probe_program = os.path.abspath(a.probe)
    a.program = os.path.abspath(a.program)
    if a.linux_program:
        a.linux_program = os.path.abspath(a.linux_program)
    started = time.monotonic()
    try:
        for what, path in (("program", a.program), ("probe", a.probe)):
            if not os.path.isfile(path):
                raise Failure(f"no {what} at {path}")
        scenarios[a.scenario](a.program, work, shots, a.linux_program)
    except Skipped as e:
        log(f"SKIPPED: {e}")
        return e2e.SKIP
    except Failure as e:
        log(f"FAILED {a.scenario} after {time.monotonic() - started:.1f} s\n{e}\n"
            f"(files of this run: {work})")
        return 1
    log(f"passed {a.scenario} in {time.monotonic() - started:.1f} s")
    return 0
