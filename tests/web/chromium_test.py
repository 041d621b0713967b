#!/usr/bin/python3
"""The game in headless Chromium over the DevTools protocol, served from a
folder by a server of the test's own on 127.0.0.1. One scenario per
behaviour; each starts from a fresh page.

  chromium_test.py --site FOLDER --reference PROGRAM [--only NAME]
"""

import argparse
import functools
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

# The board's first cell's centre in the layout (GroupBox3 at 296+8, 16+8 in
# the window, cells from 45, 45 in the group box, 15 pixels each).
SIDE = 45
HIGHLIGHT = (48, 140, 198)


class Server:
    def __init__(self, folder):
        handler = functools.partial(Quiet, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.url = "http://127.0.0.1:%d/" % self.port

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


# The pickers gone, as in a browser without them; every download the page
# starts is noted (Chromium may hold back a second one from the same page).
NO_PICKERS = """delete window.showOpenFilePicker; delete window.showSaveFilePicker;
window.inputsSeen = 0;
for (const kind of ["keydown", "click"])
  addEventListener(kind, () => { ++window.inputsSeen; }, true);
window.cspViolations = [];
document.addEventListener("securitypolicyviolation",
  (e) => window.cspViolations.push(e.violatedDirective + " " + e.blockedURI));
window.downloadsStarted = [];
const click = HTMLAnchorElement.prototype.click;
HTMLAnchorElement.prototype.click = function () {
  if (this.download) window.downloadsStarted.push(this.download);
  return click.call(this);
};
"""

# A save picker whose handle keeps what is written to it, as the browser's
# would write it to the file the user chose.
STUB_SAVE_PICKER = NO_PICKERS + """
window.savedBytes = [];
window.showSaveFilePicker = async (options) => ({
  name: (options && options.suggestedName) || "neu.txt",
  queryPermission: async () => "granted",
  createWritable: async () => { const parts = [];
    return { write: async (b) => { parts.push(new Uint8Array(b)); },
             close: async () => { window.savedBytes.push(Array.from(parts[0])); } }; },
  getFile: async () => new File([new Uint8Array(window.savedBytes.at(-1) || [])], "x"),
});
"""


# A save picker whose file cannot be written, as one the user may not
# change.
FAILING_SAVE_PICKER = NO_PICKERS + """
window.showSaveFilePicker = async () => ({
  name: "gesperrt.txt",
  queryPermission: async () => "granted",
  createWritable: async () => { throw new DOMException("locked", "NoModificationAllowedError"); },
});
"""


class Page:
    """A fresh browser on the page, with helpers that speak of the game's
    controls by what the page shows."""

    def __init__(self, url, width=1400, height=1000, scale=1.0, pickers=NO_PICKERS):
        self.b = cdp.Browser(width, height, scale)
        self.url = url
        # Headless Chromium has the pickers but cannot show them: the page's
        # fallbacks, or pickers the scenario stubs.
        self.b.call("Page.addScriptToEvaluateOnNewDocument", source=pickers)
        # The file input's chooser comes to the test instead of a screen.
        self.b.call("Page.setInterceptFileChooserDialog", enabled=True)
        self.b.call("Page.navigate", url=url)
        self.b.wait_for("window.TovUi && document.querySelectorAll('[role=gridcell]').length"
                        " === 2025 && TovUi.idle()")

    def close(self):
        self.b.close()

    def eval(self, js):
        return self.b.eval(js)

    def settle(self):
        self.b.wait_for("TovUi.idle() || TovUi.modal()")
        time.sleep(0.05)

    def button(self, text):
        """The centre of the button, in the page's pixels."""
        r = self.eval("""(() => { const b = [...document.querySelectorAll('button.el')]
            .find(b => b.textContent.replace(/\\s+/g, ' ').trim() === %r);
            const r = b.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()"""
                      % text)
        return r

    def press_button(self, text, settle=True):
        x, y = self.button(text)
        self.b.click(x, y)
        if settle:
            self.settle()

    def cell_centre(self, k):
        return self.eval("""(() => { const c = document.querySelector('.grid');
            const r = c.getBoundingClientRect(); const s = parseFloat(getComputedStyle(c)
            .gridAutoRows); return [r.x + (%d %% 45 + 0.5) * s, r.y + (Math.floor(%d / 45) + 0.5) * s];
            })()""" % (k, k))

    def shoot(self, k):
        x, y = self.cell_centre(k)
        self.b.click(x, y)
        self.settle()

    def colours(self):
        """Every cell's colour at its centre, read from the board's canvas."""
        return self.eval("""(() => { const g = document.querySelector('.grid');
            const cv = g.parentElement.querySelector('canvas.area');
            const ctx = cv.getContext('2d'); const d = ctx.getImageData(0, 0, cv.width, cv.height).data;
            const gr = g.getBoundingClientRect(), cr = cv.getBoundingClientRect();
            const s = parseFloat(getComputedStyle(g).gridAutoRows), k = cv.width / cr.width;
            const out = [];
            for (let i = 0; i < 2025; ++i) {
              const x = Math.floor((gr.x - cr.x + (i % 45 + 0.5) * s) * k);
              const y = Math.floor((gr.y - cr.y + (Math.floor(i / 45) + 0.5) * s) * k);
              const p = (y * cv.width + x) * 4; out.push([d[p], d[p + 1], d[p + 2]]); }
            return out; })()""")

    def counters(self):
        """The counters by their names: hits, misses, shots, left, sunk, missing."""
        values = dict(self.eval("[...document.querySelectorAll('input.edit')]"
                                ".map(e => [e.getAttribute('aria-label'), e.value])"))
        return [values[n] for n in ("Treffer:", "Daneben:", "Versuche insgesamt:",
                                    "restliche Felder:", "Schiffe versenkt:",
                                    "noch fehlende Schiffe:")]

    def key(self, key, code=None, vk=0, modifiers=0, text=None):
        # A key may open or close a box: it is not waited for, only seen by
        # the page.
        seen = self.eval("inputsSeen")
        self.b.key(key, code, vk, modifiers, text, wait=False)
        self.b.wait_for("inputsSeen > %d" % seen)
        self.settle()

    def centre(self, js):
        return self.eval("(() => { const r = (%s).getBoundingClientRect();"
                         " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % js)

    def menu(self, title, item):
        """A menu's item chosen with the mouse, as the user does."""
        t = ("[...document.querySelectorAll('.menutitle')].find(t =>"
             " t.querySelector('.label').textContent === %r)" % title)
        self.b.click(*self.centre(t))
        i = "[...(%s).querySelectorAll('.menuitem')].find(i => i.textContent === %r)" % (t, item)
        # The command may open a box: its click is not waited for, only
        # seen by the page.
        seen = self.eval("inputsSeen")
        self.b.click(*self.centre(i), wait=False)
        self.b.wait_for("inputsSeen > %d" % seen)
        self.settle()

    def open_file(self, path):
        """"Öffnen..." with the file given to the page's file input."""
        self.b.events.clear()
        self.menu("Datei", "Öffnen...")
        deadline = time.time() + 20
        while time.time() < deadline:
            chooser = [e for e in self.b.events if e.get("method") == "Page.fileChooserOpened"]
            if chooser:
                break
            self.b.pump(0.05)
        else:
            raise AssertionError("no file chooser")
        self.b.call("DOM.setFileInputFiles", files=[path],
                    backendNodeId=chooser[0]["params"]["backendNodeId"])
        self.settle()

    def save_as(self, name):
        """"Speichern unter..." through the page's name dialog."""
        self.menu("Datei", "Speichern unter...")
        self.b.wait_for("document.getElementById('name-dialog').open")
        self.eval("document.getElementById('name-field').value = %r" % name)
        self.key("Enter", "Enter", 13, text="\r")

    def downloads(self, name, count, timeout=20):
        """The page's downloads named `name`, once there are `count` of them."""
        deadline = time.time() + timeout
        while True:
            got = self.b.downloads_of(name, timeout=0.2)
            if len(got) >= count or time.time() > deadline:
                return got

    def box_text(self):
        return self.eval("document.getElementById('box').open ? "
                         "document.getElementById('box-text').textContent : null")


def check(condition, message):
    if not condition:
        raise AssertionError(message)


# The scenarios.

def layout(page, ctx):
    """At 1400 x 1000 the layout fits at its own 15 pixels a cell."""
    pitch = page.eval("parseFloat(getComputedStyle(document.querySelector('.grid')).gridAutoRows)")
    check(pitch == 15, "cells of %s pixels" % pitch)
    colours = page.colours()
    check(all(tuple(c) == HIGHLIGHT for c in colours), "the empty board is not all highlight")
    check(page.counters() == ["0", "0", "0", "2025", "0", "10"], page.counters())


def fitting_follows_the_viewport(page, ctx):
    """The largest whole cell up to the layout's 15 that fits the viewport,
    12 at the least (the page scrolls below it), as the browser is resized."""
    cases = ((1000, 1000, 14), (900, 700, 12), (700, 500, 12), (1100, 860, 15), (1400, 1000, 15))
    for width, height, cell in cases:
        page.b.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                    deviceScaleFactor=1, mobile=False)
        page.b.wait_for("parseFloat(getComputedStyle(document.querySelector('.grid'))"
                        ".gridAutoRows) === %d && TovUi.idle()" % cell, timeout=10)
        scrolls = page.eval("document.documentElement.scrollWidth > innerWidth")
        check(scrolls == (width < 1067 * 12 // 15), "%dx%d scrolls: %s" % (width, height, scrolls))


def crisp_lines_at_every_scale(ctx):
    """At 100, 125, 150 and 200 %, every line between two cells of a row is
    equally wide in device pixels."""
    for scale in (1, 1.25, 1.5, 2):
        page = Page(ctx["url"], scale=scale)
        try:
            widths = page.eval("""(() => { const g = document.querySelector('.grid');
                const cv = g.parentElement.querySelector('canvas.area');
                const d = cv.getContext('2d').getImageData(0, 0, cv.width, cv.height).data;
                const gr = g.getBoundingClientRect(), cr = cv.getBoundingClientRect();
                const k = cv.width / cr.width, s = parseFloat(getComputedStyle(g).gridAutoRows);
                const y = Math.floor((gr.y - cr.y + 0.5 * s) * k);
                const x0 = Math.floor((gr.x - cr.x + 0.5 * s) * k);
                const x1 = Math.floor((gr.x - cr.x + 44.5 * s) * k);
                const runs = []; let run = 0;
                for (let x = x0; x <= x1; ++x) {
                  const p = (y * cv.width + x) * 4, dark = d[p] + d[p + 1] + d[p + 2] < 150;
                  if (dark) ++run; else if (run) { runs.push(run); run = 0; } }
                return runs; })()""")
            check(len(widths) == 44, "at %g: %d lines" % (scale, len(widths)))
            check(len(set(widths)) == 1, "at %g the lines are %s pixels wide" % (scale, sorted(set(widths))))
        finally:
            page.close()


def shots_change_only_their_cells(page, ctx):
    page.press_button("Spiel starten")
    before = page.colours()
    previous = None
    for k in (0, SIDE - 1, 22 * SIDE + 22, 2024 - SIDE + 1, 2024):
        page.eval("TovUi.stats.paintedArea = 0; TovUi.stats.cellUpdates = 0")
        page.shoot(k)
        after = page.colours()
        changed = {i for i in range(2025) if after[i] != before[i]}
        check(k in changed, "cell %d did not change" % k)
        check(changed <= {k, previous}, "shot %d changed %s" % (k, sorted(changed)))
        area = page.eval("TovUi.stats.paintedArea")
        updates = page.eval("TovUi.stats.cellUpdates")
        # The cells and the coordinate labels the shot changed: never the
        # board (45 x 45 cells of 15 x 15 pixels).
        check(area <= 20 * 15 * 15, "shot %d painted %d pixels" % (k, area))
        check(updates <= 2, "shot %d updated %d accessible cells" % (k, updates))
        before, previous = after, k
    counters = page.counters()
    check(counters[2] == "5" and int(counters[0]) + int(counters[1]) == 5 and counters[3] == "2020",
          counters)


def keyboard_play(page, ctx):
    # Tab to "Spiel starten", Return starts; the focus goes to the board.
    page.key("Tab", "Tab", 9)
    focused = page.eval("document.activeElement.textContent")
    check(focused == "Spiel starten", "Tab went to %r" % focused)
    page.key("Enter", "Enter", 13, text="\r")
    check(page.eval("document.activeElement.getAttribute('role')") == "grid", "board not focused")
    page.key("ArrowRight", "ArrowRight", 39)
    page.key("ArrowDown", "ArrowDown", 40)
    active = page.eval("document.querySelector('.grid').getAttribute('aria-activedescendant')")
    check(active.endswith("-46"), active)
    page.key(" ", "Space", 32, text=" ")
    counters = page.counters()
    check(int(counters[0]) + int(counters[1]) == 1 and counters[3] == "2024", counters)
    check(page.colours()[46] != list(HIGHLIGHT), "cell 46 not shot")
    # Alt+S opens the menu "Spiel"; Escape closes it again.
    page.key("s", "KeyS", 83, modifiers=1)
    check(page.eval("document.activeElement.textContent") == "Starten",
          page.eval("document.activeElement.textContent"))
    page.key("Escape", "Escape", 27)
    check(page.eval("!document.querySelector('.menutitle[aria-expanded=true]')"), "menu open")
    # During a game "Starten" is greyed but takes the highlight: Return on it
    # runs nothing, and Down reaches the same item as before a start.
    page.key("s", "KeyS", 83, modifiers=1)
    page.key("Enter", "Enter", 13, text="\r")
    check(page.eval("!document.querySelector('.menutitle[aria-expanded=true]')"), "menu left open")
    check(page.counters() == counters, "Return on the greyed item changed %r" % page.counters())
    page.key("s", "KeyS", 83, modifiers=1)
    page.key("ArrowDown", "ArrowDown", 40)
    second = page.eval("[...document.querySelector('.menutitle[aria-expanded=true] .menu')"
                       ".children][1].textContent")
    check(page.eval("document.activeElement.textContent") == second,
          "Down went to %r" % page.eval("document.activeElement.textContent"))
    page.key("Escape", "Escape", 27)
    # F10 opens the menu bar.
    page.key("F10", "F10", 121)
    check(page.eval("document.activeElement.textContent") == "Öffnen...", "F10")
    page.key("Escape", "Escape", 27)


def accessibility_tree(page, ctx):
    page.b.call("Accessibility.enable")
    nodes = page.b.call("Accessibility.getFullAXTree")["nodes"]

    def named(role):
        return [n.get("name", {}).get("value", "") for n in nodes
                if n.get("role", {}).get("value") == role and not n.get("ignored")]

    cells = named("gridcell")
    check(len(cells) == 2025, "%d grid cells" % len(cells))
    check(cells[0] == "Zeile 1, Spalte 1" and cells[2024] == "Zeile 45, Spalte 45",
          (cells[0], cells[2024]))
    check(len(named("grid")) == 1, "one grid")
    buttons = named("button")
    for b in ("Spiel starten", "Spiel zurücksetzen", "Schließen", "Speichern", "Datei öffnen"):
        check(b in buttons, "no button %r in %s" % (b, buttons))
    check(len(named("menubar")) == 1, "no menu bar")
    check({"Datei", "Spiel"} <= set(named("menuitem")), named("menuitem"))
    fields = named("textbox")
    check("Treffer:" in fields or "Treffer" in fields, fields)


def save_and_open_like_linux(page, ctx):
    """A game saved on Linux opened through the file input, shot on, and
    saved through a download: the same bytes as Linux writes."""
    folder = ctx["tmp"]
    start = os.path.join(folder, "spiel.txt")
    subprocess.run([ctx["reference"], "make", start], check=True)
    page.open_file(start)
    check(page.counters()[0] != "0" or page.counters()[1] != "0", page.counters())
    shots = [5, 700, 1500]
    for k in shots:
        page.shoot(k)
    page.save_as("weiter")
    got = page.downloads("weiter.txt", 1)
    check(len(got) == 1, "no download")
    web = got[0]
    linux = os.path.join(folder, "weiter.txt")
    subprocess.run([ctx["reference"], "continue", start, linux] + [str(k) for k in shots],
                   check=True)
    expected = open(linux, "rb").read()
    check(len(web.split(b"\r\n")) == 4065, "%d lines" % len(web.split(b"\r\n")))
    check(web == expected, "the downloaded file differs from Linux's")
    # "Speichern" downloads again under the current name, without a dialog.
    page.shoot(6)
    page.menu("Datei", "Speichern")
    started = page.eval("downloadsStarted")
    check(started == ["weiter.txt", "weiter.txt"], started)
    check(not page.eval("document.getElementById('name-dialog').open"), "a dialog for Speichern")


def save_through_a_file_handle(page, ctx):
    """Where the browser has a save picker, the file it hands out is written
    in place, and "Speichern" writes it again: the same bytes as Linux's."""
    folder = ctx["tmp"]
    start = os.path.join(folder, "griff.txt")
    subprocess.run([ctx["reference"], "make", start], check=True)
    page.open_file(start)
    page.shoot(44)
    page.menu("Datei", "Speichern unter...")
    linux = os.path.join(folder, "griff-linux.txt")
    subprocess.run([ctx["reference"], "continue", start, linux, "44"], check=True)
    saved = page.eval("savedBytes")
    check(len(saved) == 1 and bytes(saved[0]) == open(linux, "rb").read(),
          "the handle holds other bytes than Linux's file")
    page.shoot(45)
    page.menu("Datei", "Speichern")
    saved = page.eval("savedBytes")
    check(len(saved) == 2 and saved[1] != saved[0], "Speichern did not write the handle again")
    check(page.eval("downloadsStarted") == [], "a download instead of the handle")


save_through_a_file_handle.pickers = STUB_SAVE_PICKER


def a_file_that_cannot_be_written(page, ctx):
    """The desktop's message in its error box, and the game goes on."""
    page.press_button("Spiel starten")
    page.menu("Datei", "Speichern unter...")
    page.b.wait_for("document.getElementById('box').open")
    check(page.box_text() == "Datei gesperrt.txt kann nicht erstellt werden.", page.box_text())
    check(page.eval("document.getElementById('box-title').textContent") == "Fehler", "title")
    page.key("Enter", "Enter", 13, text="\r")
    check(page.box_text() is None, "the box stayed")
    page.shoot(0)
    check(page.counters()[3] == "2024", page.counters())
    # Nothing was kept as the current file: "Speichern" asks again.
    page.menu("Datei", "Speichern")
    page.b.wait_for("document.getElementById('box').open")
    page.key("Escape", "Escape", 27)


a_file_that_cannot_be_written.pickers = FAILING_SAVE_PICKER


def a_dropped_file_opens(page, ctx):
    start = os.path.join(ctx["tmp"], "gezogen.txt")
    subprocess.run([ctx["reference"], "make", start], check=True)
    x, y = page.cell_centre(1012)
    data = {"items": [], "files": [start], "dragOperationsMask": 1}
    for kind in ("dragEnter", "dragOver", "drop"):
        page.b.call("Input.dispatchDragEvent", type=kind, x=x, y=y, data=data)
    page.b.wait_for("document.querySelector('input[aria-label=\"Versuche insgesamt:\"]')"
                    ".value === '3'", timeout=10)
    page.settle()
    # As the file was saved: its three shots, and the next save writes it.
    check(page.counters()[2] == "3", page.counters())
    check(page.eval("TovUi.fileKnown('gezogen.txt')"), "the dropped file is not the current one")


def box_by_return_and_escape(page, ctx):
    start = os.path.join(ctx["tmp"], "frage.txt")
    subprocess.run([ctx["reference"], "make", start], check=True)
    page.open_file(start)
    # The opened file's name is one the page has: saving under it asks.
    for key, code, vk, written in (("Escape", "Escape", 27, 0), ("Enter", "Enter", 13, 1)):
        page.save_as("frage.txt")
        text = page.box_text()
        check(text == "Die Datei frage.txt existiert bereits. Überschreiben?", text)
        check(page.eval("document.activeElement.textContent") == "Ja", "Ja is not the default")
        page.key(key, code, vk, text="\r" if key == "Enter" else None)
        check(page.box_text() is None, "box still open after " + key)
        got = page.downloads("frage.txt", written, timeout=5 if written else 1)
        check(len(got) == written, "after %s, %d downloads" % (key, len(got)))


def broken_and_huge_files(page, ctx):
    cases = (
        ("kaputt.txt", b"Das ist kein Spielstand\r\n" * 10),
        ("leer.txt", b""),
    )
    page.press_button("Spiel starten")
    page.shoot(100)
    before = (page.colours(), page.counters())
    for name, content in cases:
        path = os.path.join(ctx["tmp"], name)
        with open(path, "wb") as f:
            f.write(content)
        page.open_file(path)
        check(page.box_text() is None, "a box for " + name)
        check((page.colours(), page.counters()) == before, name + " changed the game")
    # Hundreds of megabytes, refused as too large without being read whole.
    huge = os.path.join(ctx["tmp"], "riesig.txt")
    with open(huge, "wb") as f:
        f.truncate(400 * 1024 * 1024)
    page.open_file(huge)
    check(page.eval("1 + 1") == 2, "the page died")
    check((page.colours(), page.counters()) == before, "the huge file changed the game")
    heap = page.eval("performance.memory ? performance.memory.usedJSHeapSize : 0")
    check(heap < 200 * 1024 * 1024, "%d bytes of script heap" % heap)


def closing(page, ctx):
    page.press_button("Schließen", settle=False)
    page.b.wait_for("!document.getElementById('closed').hidden")
    check(page.eval("document.getElementById('closed-again').textContent") == "Neu starten",
          "no way to start again")
    page.eval("document.getElementById('closed-again').click()")
    page.b.wait_for("document.querySelectorAll('[role=gridcell]').length === 2025 && TovUi.idle()")


def own_origin_only(page, ctx):
    page.press_button("Spiel starten")
    page.shoot(3)
    urls = [e["params"]["request"]["url"] for e in page.b.events
            if e.get("method") == "Network.requestWillBeSent"]
    check(urls, "no requests seen")
    foreign = [u for u in urls if not u.startswith(ctx["url"]) and not u.startswith(("blob:", "data:"))]
    check(not foreign, "requests elsewhere: %s" % foreign)
    csp = page.eval("document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
    check("'unsafe-inline'" not in csp and "'unsafe-eval'" not in csp, csp)
    violations = [e for e in page.b.events if e.get("method") == "Runtime.exceptionThrown"]
    check(not violations, "exceptions: %s" % violations[:1])
    # Nothing the policy had to refuse: no inline script or style, no eval.
    check(page.eval("cspViolations") == [], page.eval("cspViolations"))


SCENARIOS = [layout, fitting_follows_the_viewport, shots_change_only_their_cells, keyboard_play, accessibility_tree,
             save_and_open_like_linux, save_through_a_file_handle, a_file_that_cannot_be_written,
             a_dropped_file_opens,
             box_by_return_and_escape, broken_and_huge_files,
             closing, own_origin_only]


def offline_reload(site, ctx):
    """Once the worker has the page, it loads again with the server gone,
    and the page can be installed as an app."""
    server = Server(site)
    page = Page(server.url)
    try:
        page.b.wait_for("navigator.serviceWorker && navigator.serviceWorker.controller !== null"
                        " || (location.reload(), false)", timeout=30)
        page.b.wait_for("document.querySelectorAll('[role=gridcell]').length === 2025")
        server.stop()
        page.b.call("Page.reload", ignoreCache=False)
        page.b.wait_for("document.querySelectorAll('[role=gridcell]').length === 2025"
                        " && TovUi.idle()")
        page.press_button("Spiel starten")
        page.shoot(0)
        check(page.counters()[3] == "2024", page.counters())
        # Installable: its manifest, icons and worker are what a browser asks.
        errors = page.b.call("Page.getInstallabilityErrors")["installabilityErrors"]
        check(errors == [], "not installable: %s" % errors)
        check(page.b.call("Page.getAppManifest").get("errors") == [], "manifest errors")
    finally:
        page.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--reference", required=True)
    parser.add_argument("--only")
    args = parser.parse_args()
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        server = Server(args.site)
        ctx = {"tmp": tmp, "reference": args.reference, "url": server.url}
        scenarios = [s for s in SCENARIOS if not args.only or s.__name__ == args.only]
        for scenario in scenarios:
            started = time.time()
            page = None
            try:
                page = Page(server.url, pickers=getattr(scenario, "pickers", NO_PICKERS))
                scenario(page, ctx)
                print("ok   %s (%.1f s)" % (scenario.__name__, time.time() - started))
            except Exception:
                failures += 1
                print("FAIL %s" % scenario.__name__)
                traceback.print_exc()
            finally:
                if page:
                    page.close()
        # Scenarios that make their own pages.
        for scenario in (crisp_lines_at_every_scale,):
            if args.only and args.only != scenario.__name__:
                continue
            started = time.time()
            try:
                scenario(ctx)
                print("ok   %s (%.1f s)" % (scenario.__name__, time.time() - started))
            except Exception:
                failures += 1
                print("FAIL %s" % scenario.__name__)
                traceback.print_exc()
        server.stop()
        if not args.only or args.only == "offline_reload":
            started = time.time()
            try:
                offline_reload(args.site, ctx)
                print("ok   offline_reload (%.1f s)" % (time.time() - started))
            except Exception:
                failures += 1
                print("FAIL offline_reload")
                traceback.print_exc()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
