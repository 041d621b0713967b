"""A small client of Chromium's DevTools protocol for the browser tests:
starts a headless Chromium of its own, opens one page and sends commands to
it, keeping the events it is told of."""

import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket

CHROMIUM = os.environ.get("TOVRANDEL_CHROMIUM", "/usr/lib/chromium/chromium")


class Browser:
    def __init__(self, width=1400, height=1000, scale=1.0):
        self.profile = tempfile.mkdtemp(prefix="tovrandel-chromium-")
        self.downloads = os.path.join(self.profile, "downloads")
        os.makedirs(self.downloads)
        args = [CHROMIUM, "--headless=new", "--no-sandbox", "--disable-gpu",
                "--disable-dev-shm-usage", "--no-first-run", "--no-default-browser-check",
                "--disable-extensions",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--metrics-recording-only", "--mute-audio",
                "--remote-debugging-port=0", "--user-data-dir=" + self.profile,
                "--window-size=%d,%d" % (width, height),
                "--force-device-scale-factor=%g" % scale, "about:blank"]
        # Its chatter goes nowhere: a pipe nobody reads would stop it once full.
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.process.poll() is not None:
                raise RuntimeError("Chromium did not start")
            time.sleep(0.05)
        port = open(port_file).read().split()[0]
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json" % port))
        page = next(t for t in targets if t["type"] == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60,
                                              suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Network.enable")
        self.call("Browser.setDownloadBehavior", behavior="allowAndName",
                  downloadPath=self.downloads, eventsEnabled=True)
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=False)

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == mine:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self.events.append(message)

    def send(self, method, **params):
        """A command whose answer is not waited for (Chromium answers some
        input only once a modal dialog it opened is gone)."""
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))

    def pump(self, seconds):
        """Keeps the events that come within the time."""
        self.ws.settimeout(seconds)
        try:
            while True:
                self.events.append(json.loads(self.ws.recv()))
        except websocket.WebSocketTimeoutException:
            pass
        finally:
            self.ws.settimeout(60)

    def downloads_of(self, name, timeout=0):
        """The bytes of every finished download the page named `name`, in
        order, waiting up to `timeout` seconds for one more."""
        deadline = time.time() + timeout
        while True:
            guids = [e["params"]["guid"] for e in self.events
                     if e.get("method") == "Browser.downloadWillBegin"
                     and e["params"].get("suggestedFilename") == name]
            done = {e["params"]["guid"] for e in self.events
                    if e.get("method") == "Browser.downloadProgress"
                    and e["params"].get("state") == "completed"}
            finished = [g for g in guids if g in done]
            if len(finished) == len(guids) and (finished or time.time() >= deadline):
                if finished or time.time() >= deadline:
                    return [open(os.path.join(self.downloads, g), "rb").read() for g in finished]
            if time.time() >= deadline:
                return [open(os.path.join(self.downloads, g), "rb").read() for g in finished]
            self.pump(0.05)

    def eval(self, expression, await_promise=True):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.eval(expression):
                return
            time.sleep(0.05)
        raise AssertionError("timed out waiting for " + expression)

    def key(self, key, code=None, key_code=0, modifiers=0, text=None, wait=True):
        base = {"key": key, "code": code or key, "windowsVirtualKeyCode": key_code,
                "modifiers": modifiers}
        down = dict(base, type="keyDown")
        if text is not None:
            down["text"] = text
        send = self.call if wait else self.send
        send("Input.dispatchKeyEvent", **down)
        send("Input.dispatchKeyEvent", **dict(base, type="keyUp"))

    def click(self, x, y, button="left", wait=True):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            params = dict(type=kind, x=x, y=y, button=button,
                          clickCount=1 if kind != "mouseMoved" else 0)
            if wait or kind != "mouseReleased":
                self.call("Input.dispatchMouseEvent", **params)
            else:
                self.send("Input.dispatchMouseEvent", **params)

    def screenshot(self, path):
        import base64
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
