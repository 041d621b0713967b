"""Start-up natively on Wayland, beside the same floors as on X11: the game,
the window with the game's fonts and a plain window, each from exec until
its window is on a headless sway of its own. A Wayland window shows only
once its first frame is painted, so that is the moment measured. Runs are
interleaved so that a busy machine slows all alike; prints medians.

A shot's press-to-paint is not measured here: the only way to see the
screen, grim, takes some 20 ms a picture, more than the time measured.

usage: python3 bench/startup/wayland.py BUILD_DIR [RUNS]"""

import os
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


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    programs = {
        "game": ("Form1", [os.path.join(build, "app", "tovrandel")]),
        "fonts": ("Fonts", [os.path.join(build, "bench", "startup", "font_window")]),
        "plain": ("Minimal", [os.path.join(build, "bench", "startup", "minimal_window")]),
    }
    times = {name: [] for name in programs}
    with tempfile.TemporaryDirectory(prefix="tovrandel-bench-") as work, Sway(
            work, None, (1280, 1024), floating=True) as sway:
        for _ in range(runs):
            for name, (title, command) in programs.items():
                times[name].append(started(sway, title, command, work))
    m = {name: statistics.median(t) for name, t in times.items()}
    print(f"medians of {runs} runs, natively on Wayland (headless sway)")
    print(f"{'what':34} {'the game':>10} {'the floor':>10} {'ratio':>8} {'goal':>6}")
    print(f"{'start-up, against the font window':34} {m['game']:8.1f} ms {m['fonts']:7.1f} ms"
          f" {m['game'] / m['fonts']:8.2f} {'1.1':>6}")
    print(f"{'start-up, against a plain window':34} {m['game']:8.1f} ms {m['plain']:7.1f} ms"
          f" {m['game'] / m['plain']:8.2f}")


if __name__ == "__main__":
    main()
