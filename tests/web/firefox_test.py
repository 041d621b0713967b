#!/usr/bin/python3
"""The page's main path in headless Firefox ESR, driven through WebDriver
BiDi: the board at 15 pixels a cell, a game started and played with the
keyboard and the mouse, and a save through the download path in the
desktop's format.

  firefox_test.py --site FOLDER --reference PROGRAM
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import websocket

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium_test import Server, check  # noqa: E402

FIREFOX = os.environ.get("TOVRANDEL_FIREFOX", "/usr/bin/firefox-esr")

# The save picker gone, as in Firefox; every download the page hands over
# is kept for the test to read.
PRELOAD = """() => {
  delete window.showOpenFilePicker; delete window.showSaveFilePicker;
  window.handedOver = [];
  window.keysSeen = 0;
  addEventListener("keydown", () => { ++window.keysSeen; }, true);
  const make = URL.createObjectURL;
  URL.createObjectURL = (blob) => { window.handedOver.push(blob); return make(blob); };
  HTMLAnchorElement.prototype.click = function () { window.downloadName = this.download; };
}"""

KEYS = {"Tab": "\ue004", "Enter": "\ue007", "ArrowRight": "\ue014", "ArrowDown": "\ue015",
        "Space": " "}


class Firefox:
    def __init__(self, width=1400, height=1000):
        self.profile = tempfile.mkdtemp(prefix="tovrandel-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for name, value in (("remote.prefs.recommended", True),
                                ("browser.shell.checkDefaultBrowser", False),
                                ("datareporting.policy.dataSubmissionEnabled", False),
                                ("toolkit.telemetry.reportingpolicy.firstRun", False),
                                ("browser.aboutwelcome.enabled", False),
                                ("app.update.disabledForTesting", True)):
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        self.process = subprocess.Popen(
            [FIREFOX, "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port=0", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        url = None
        deadline = time.time() + 60
        while time.time() < deadline and url is None:
            line = self.process.stderr.readline()
            if not line:
                if self.process.poll() is not None:
                    raise RuntimeError("Firefox did not start")
                continue
            m = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
            if m:
                url = m.group(1)
        if url is None:
            raise RuntimeError("Firefox gave no BiDi address")
        # The rest of its chatter is read and dropped, so that the pipe
        # never fills and stops it.
        threading.Thread(target=lambda: [None for _ in self.process.stderr], daemon=True).start()
        self.ws = websocket.create_connection(url.rstrip("/") + "/session", timeout=60,
                                              suppress_origin=True)
        self.next_id = 0
        self.call("session.new", capabilities={})
        self.context = self.call("browsingContext.getTree")["contexts"][0]["context"]
        self.call("browsingContext.setViewport", context=self.context,
                  viewport={"width": width, "height": height})
        self.call("script.addPreloadScript", functionDeclaration=PRELOAD)

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == mine:
                if message.get("type") == "error":
                    raise RuntimeError("%s: %s" % (method, message))
                return message.get("result", {})

    def eval(self, expression):
        # Awaited first, so that a promise gives its value.
        result = self.call("script.evaluate",
                           expression="(async () => JSON.stringify(await (%s)))()" % expression,
                           target={"context": self.context}, awaitPromise=True)
        if result.get("type") != "success":
            raise RuntimeError("%s: %s" % (expression, result))
        value = result["result"].get("value")
        return None if value is None else json.loads(value)

    def wait_for(self, expression, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.eval(expression):
                return
            time.sleep(0.05)
        raise AssertionError("timed out waiting for " + expression)

    def settle(self):
        self.wait_for("TovUi.idle() || TovUi.modal()")

    def click(self, x, y):
        self.call("input.performActions", context=self.context, actions=[{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "x": int(x), "y": int(y)},
                        {"type": "pointerDown", "button": 0},
                        {"type": "pointerUp", "button": 0}]}])
        self.settle()

    def key(self, name):
        value = KEYS[name]
        seen = self.eval("keysSeen")
        self.call("input.performActions", context=self.context, actions=[{
            "type": "key", "id": "keyboard",
            "actions": [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]}])
        self.wait_for("keysSeen > %d" % seen)
        self.settle()

    def close(self):
        try:
            self.call("session.end")
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--reference", required=True)
    args = parser.parse_args()
    server = Server(args.site)
    ff = Firefox()
    try:
        ff.call("browsingContext.navigate", context=ff.context, url=server.url, wait="complete")
        ff.wait_for("window.TovUi && document.querySelectorAll('[role=gridcell]').length === 2025"
                    " && TovUi.idle()")
        pitch = ff.eval("parseFloat(getComputedStyle(document.querySelector('.grid')).gridAutoRows)")
        check(pitch == 15, "cells of %s pixels" % pitch)
        # Started and played from the keyboard.
        ff.key("Tab")
        check(ff.eval("document.activeElement.textContent") == "Spiel starten", "Tab")
        ff.key("Enter")
        check(ff.eval("document.activeElement.getAttribute('role')") == "grid", "board not focused")
        ff.key("ArrowRight")
        ff.key("ArrowDown")
        ff.key("Space")
        left = "document.querySelector('input[aria-label=\"restliche Felder:\"]').value"
        check(ff.eval(left) == "2024", "the key's shot: %s" % ff.eval(left))
        # A shot with the mouse at the last cell.
        x, y = ff.eval("""(() => { const r = document.querySelector('.grid').getBoundingClientRect();
            return [r.x + 44.5 * 15, r.y + 44.5 * 15]; })()""")
        ff.click(x, y)
        check(ff.eval(left) == "2023", "the mouse's shot: %s" % ff.eval(left))
        # Saved through the name dialog and a download, in the desktop's format.
        ff.eval("""(() => { const t = [...document.querySelectorAll('.menutitle')]
            .find(t => t.querySelector('.label').textContent === 'Datei');
            t.dispatchEvent(new MouseEvent('mousedown', {bubbles: true}));
            [...t.querySelectorAll('.menuitem')].find(i => i.textContent === 'Speichern unter...')
              .click(); return 0; })()""")
        ff.wait_for("document.getElementById('name-dialog').open")
        ff.eval("document.getElementById('name-field').value = 'fuchs'")
        ff.key("Enter")
        ff.wait_for("window.downloadName === 'fuchs.txt' && handedOver.length === 1")
        saved = bytes(ff.eval("handedOver[0].arrayBuffer().then(b => Array.from(new Uint8Array(b)))"))
        with tempfile.TemporaryDirectory() as tmp:
            linux = os.path.join(tmp, "linux.txt")
            subprocess.run([args.reference, "make", linux], check=True)
            expected = open(linux, "rb").read()
        lines = saved.split(b"\r\n")
        check(len(lines) == 4065 and lines[-1] == b"", "%d lines" % len(lines))
        check(lines[0] == expected.split(b"\r\n")[0], "another header: %r" % lines[0])
        check(b"\n" not in saved.replace(b"\r\n", b""), "a line end other than CR LF")
        print("ok   firefox main path")
        return 0
    finally:
        ff.close()
        server.stop()


if __name__ == "__main__":
    sys.exit(main())
