#!/usr/bin/python3
"""The page's figures in headless Chromium, side by side with floors: for
the time to the first frame a minimal program built with the page's flags
that paints the same board and texts (ready_floor/), for presses a canvas
board of the same size in plain script that repaints one cell (floor.html).
Prints a table.

  bench.py SITE READY_FLOOR_JS [--presses N]
"""

import argparse
import json
import os
import shutil
import statistics
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "web"))
import cdp  # noqa: E402
from chromium_test import NO_PICKERS, Server  # noqa: E402

# When the press came, and the frame after the page handled it (its
# animation frame's start), for every press.
PRESS_WATCH = """
window.pressTimes = [];
addEventListener("mousedown", (e) => {
  const at = e.timeStamp;
  requestAnimationFrame((frame) => { window.pressTimes.push(frame - at); });
}, true);
"""


def ready(browser, url, stats):
    browser.call("Page.navigate", url=url)
    browser.wait_for("window.%s && %s.boardFrame > 0" % (stats.split(".")[0], stats))
    return browser.eval("%s.boardFrame" % stats)


def page_ready(url, stats, waitable):
    b = cdp.Browser()
    try:
        b.call("Page.addScriptToEvaluateOnNewDocument", source=NO_PICKERS)
        cold = ready(b, url, stats)
        if waitable:
            # The worker has the files once it controls the page.
            b.wait_for("navigator.serviceWorker.controller !== null || (location.reload(), false)")
            b.wait_for("%s.boardFrame > 0" % stats)
        b.call("Page.reload")
        time.sleep(0.2)
        b.wait_for("%s.boardFrame > 0" % stats)
        warm = b.eval("%s.boardFrame" % stats)
        return cold, warm
    finally:
        b.close()


def start_trace(b):
    b.call("Tracing.start", transferMode="ReportEvents",
           traceConfig={"includedCategories": ["cc", "benchmark", "input", "latency"],
                        "recordMode": "recordAsMuchAsPossible"})


def pressed_latencies(b):
    """Chromium's EventLatency of every mouse press, from the press to its
    frame presented (ms)."""
    b.call("Tracing.end")
    deadline = time.time() + 30
    while time.time() < deadline and not any(
            e.get("method") == "Tracing.tracingComplete" for e in b.events):
        b.pump(0.2)
    events = []
    for e in b.events:
        if e.get("method") == "Tracing.dataCollected":
            events += e["params"]["value"]
    b.events = [e for e in b.events if not e.get("method", "").startswith("Tracing.")]
    open_slices = {}
    out = []
    for e in sorted((e for e in events if e.get("name") == "EventLatency"), key=lambda e: e["ts"]):
        key = (e.get("pid"), json.dumps(e.get("id2") or e.get("id")))
        if e["ph"] == "b":
            kind = e.get("args", {}).get("event_latency", {}).get("event_type")
            open_slices.setdefault(key, []).append((kind, e["ts"]))
        elif e["ph"] == "e" and open_slices.get(key):
            kind, ts = open_slices[key].pop()
            if kind == "MOUSE_PRESSED":
                out.append((e["ts"] - ts) / 1000.0)
    return out


def cell_point(b, k, grid_js):
    return b.eval("""(() => { const g = %s; const r = g.getBoundingClientRect();
        return [r.x + (%d %% 45 + 0.5) * 15, r.y + (Math.floor(%d / 45) + 0.5) * 15]; })()"""
                  % (grid_js, k, k))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("ready_floor", help="the floor program's .js, its .wasm beside it")
    parser.add_argument("--presses", type=int, default=40)
    args = parser.parse_args()
    root = tempfile.mkdtemp(prefix="tovrandel-bench-")
    try:
        shutil.copytree(args.site, os.path.join(root, "game"))
        os.makedirs(os.path.join(root, "floor"))
        for f in ("floor.html", "floor.js"):
            shutil.copy(os.path.join(here, f), os.path.join(root, "floor", f))
        ready_dir = os.path.join(root, "ready")
        os.makedirs(ready_dir)
        shutil.copytree(os.path.join(args.site, "fonts"), os.path.join(ready_dir, "fonts"))
        for f in ("index.html", "style.css"):
            shutil.copy(os.path.join(here, "ready_floor", f), os.path.join(ready_dir, f))
        program = os.path.splitext(args.ready_floor)[0]
        for ext in (".js", ".wasm"):
            shutil.copy(program + ext, os.path.join(ready_dir, "ready_floor" + ext))
        server = Server(root)
        game_url, floor_url = server.url + "game/", server.url + "floor/floor.html"
        ready_url = server.url + "ready/"

        print("Page weight (bytes):")
        total = 0
        for dirpath, _, files in sorted(os.walk(args.site)):
            for f in sorted(files):
                path = os.path.join(dirpath, f)
                size = os.path.getsize(path)
                total += size
                print("  %-40s %10d" % (os.path.relpath(path, args.site), size))
        print("  %-40s %10d" % ("total", total))

        game_ready = page_ready(game_url, "TovUi.stats", True)
        floor_ready = page_ready(ready_url, "stats", False)
        print("\nPage ready, navigation start to the board's first frame (ms):")
        print("  %-10s %10s %10s %8s" % ("", "page", "floor", "ratio"))
        for name, g, f in (("cold", game_ready[0], floor_ready[0]),
                           ("warm", game_ready[1], floor_ready[1])):
            print("  %-10s %10.1f %10.1f %8.2f" % (name, g, f, g / f))

        # Presses, one on each page in turn.
        game = cdp.Browser()
        floor = cdp.Browser()
        try:
            for b, url in ((game, game_url), (floor, floor_url)):
                b.call("Page.addScriptToEvaluateOnNewDocument", source=NO_PICKERS + PRESS_WATCH)
                b.call("Page.navigate", url=url)
            game.wait_for("window.TovUi && TovUi.stats.boardFrame > 0 && TovUi.idle()")
            floor.wait_for("window.stats && stats.boardFrame > 0")
            x, y = game.eval("""(() => { const b = [...document.querySelectorAll('button.el')]
                .find(b => b.textContent === 'Spiel starten'); const r = b.getBoundingClientRect();
                return [r.x + r.width / 2, r.y + r.height / 2]; })()""")
            game.click(x, y)
            game.wait_for("TovUi.idle()")
            game.eval("pressTimes.length = 0; TovUi.stats.paintedArea = 0")
            start_trace(game)
            start_trace(floor)
            largest_paint = 0
            largest_updates = 0
            for i in range(args.presses):
                k = (i * 97) % 2025
                for b, grid in ((game, "document.querySelector('.grid')"),
                                (floor, "document.getElementById('c')")):
                    px, py = cell_point(b, k, grid)
                    if b is game:
                        b.eval("TovUi.stats.paintedArea = 0; TovUi.stats.cellUpdates = 0")
                    b.click(px, py)
                    b.wait_for("pressTimes.length > %d" % i)
                    if b is game:
                        largest_paint = max(largest_paint, b.eval("TovUi.stats.paintedArea"))
                        largest_updates = max(largest_updates, b.eval("TovUi.stats.cellUpdates"))
            g = game.eval("pressTimes")
            f = floor.eval("pressTimes")
            gl = pressed_latencies(game)
            fl = pressed_latencies(floor)
            print("\nPress to presented frame (Chromium's EventLatency), %d presses each,"
                  " interleaved (ms):" % args.presses)
            print("  %-10s %10s %10s %8s" % ("", "page", "floor", "ratio"))
            if gl and fl:
                for name, fn in (("median", statistics.median), ("max", max)):
                    print("  %-10s %10.2f %10.2f %8.2f" % (name, fn(gl), fn(fl), fn(gl) / max(fn(fl), 1e-9)))
            else:
                print("  (no EventLatency in the trace: %d and %d)" % (len(gl), len(fl)))
            print("Press to the start of the next frame, as the page sees it (ms):")
            print("  %-10s %10s %10s %8s" % ("", "page", "floor", "ratio"))
            for name, fn in (("median", statistics.median), ("max", max)):
                print("  %-10s %10.2f %10.2f %8.2f" % (name, fn(g), fn(f), fn(g) / max(fn(f), 1e-9)))
            print("  largest repaint of one shot: %d page pixels (the board: %d)"
                  % (largest_paint, 675 * 675))
            print("  most accessible cells updated by one shot: %d" % largest_updates)

            # The rest of the board, for the memory after a whole game.
            shot = set((i * 97) % 2025 for i in range(args.presses))
            for k in range(2025):
                if k not in shot:
                    game.click(*cell_point(game, k, "document.querySelector('.grid')"))
            game.wait_for("TovUi.idle()", timeout=120)
            left = game.eval("document.querySelector('input[aria-label=\"restliche Felder:\"]').value")
            heap = game.eval("performance.memory ? performance.memory.usedJSHeapSize : 0")
            wasm = game.eval("typeof wasmMemory !== 'undefined' ? wasmMemory.buffer.byteLength : 0")
            print("\nAfter a game of 2,025 shots (cells left: %s):" % left)
            print("  script heap %d bytes, WebAssembly memory %d bytes" % (heap, wasm))
        finally:
            game.close()
            floor.close()
        server.stop()
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
