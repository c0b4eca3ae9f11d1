"""Headless Chromium driven through its DevTools protocol, for the page tests.

The protocol runs over a pair of pipes (`--remote-debugging-pipe`: the browser
reads commands on its descriptor 3 and writes answers and events on 4, each
message a JSON text ended by a NUL byte), so no port is opened and nothing
beyond the standard library is needed. The input is the browser's own: mouse
moves and key presses go through `Input.dispatch*`, as a person's would, and
reach the page as trusted events.
"""
import base64
import json
import os
import select
import subprocess
import tempfile
import time
import shutil


class BrowserError(Exception):
    pass


class Browser:
    def __init__(self, width=1400, height=900, env=None):
        self.user_dir = tempfile.mkdtemp(prefix="page-chromium-")
        to_browser, self._commands = os.pipe()
        self._answers, from_browser = os.pipe()

        def descriptors():
            os.dup2(to_browser, 3)
            os.dup2(from_browser, 4)

        self.process = subprocess.Popen(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--remote-debugging-pipe", "--user-data-dir=" + self.user_dir,
             f"--window-size={width},{height}", "about:blank"],
            pass_fds=sorted({3, 4, to_browser, from_browser}), preexec_fn=descriptors,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env=env)
        os.close(to_browser)
        os.close(from_browser)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self.session = None
        self.width, self.height = width, height

    # --- the protocol ---------------------------------------------------------
    def _message(self, deadline):
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise BrowserError("no answer from the browser in time")
            ready, _, _ = select.select([self._answers], [], [], left)
            if ready:
                chunk = os.read(self._answers, 1 << 20)
                if not chunk:
                    raise BrowserError("the browser closed its end")
                self._buffer += chunk
        text, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(text)

    def send(self, method, params=None, session=True, timeout=60):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._commands, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            answer = self._message(deadline)
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise BrowserError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            self.events.append(answer)

    def wait_for(self, method, timeout=60):
        """The first event `method` not yet seen, waited for."""
        deadline = time.monotonic() + timeout
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method:
                    return self.events.pop(i)
            self.events.append(self._message(deadline))

    # --- a page -----------------------------------------------------------------
    def open(self, url):
        """Opens `url` in a fresh tab and waits until it has loaded."""
        target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)
        self.session = self.send("Target.attachToTarget",
                                 {"targetId": target["targetId"], "flatten": True},
                                 session=False)["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.send(domain + ".enable")
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": self.width, "height": self.height, "deviceScaleFactor": 1,
                   "mobile": False})
        self.events = [e for e in self.events if e.get("method") != "Page.loadEventFired"]
        self.send("Page.navigate", {"url": url})
        self.wait_for("Page.loadEventFired")

    def evaluate(self, expression):
        """The value of a script expression in the page (promises awaited)."""
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def console_errors(self):
        """Uncaught exceptions, console errors and refused loads seen so far."""
        errors = []
        for event in self.events:
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.exceptionThrown":
                errors.append(params["exceptionDetails"].get("text", "exception"))
            elif method == "Runtime.consoleAPICalled" and params.get("type") == "error":
                errors.append(" ".join(str(a.get("value")) for a in params.get("args", [])))
            elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
                errors.append(params["entry"].get("text", ""))
        return errors

    def settle(self):
        """Waits for two frames, so that what the last input changed is drawn."""
        self.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")

    def mouse_move(self, x, y, settle=True):
        """Moves the mouse; the page's handlers have run when the browser
        answers, and `settle` also waits for what they changed to be drawn."""
        self.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        if settle:
            self.settle()

    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                   "clickCount": 1})
        self.settle()

    def type_text(self, text):
        self.send("Input.insertText", {"text": text})

    def press(self, key, code=None, key_code=None):
        base = {"key": key, "code": code or key, "windowsVirtualKeyCode": key_code or 0}
        self.send("Input.dispatchKeyEvent", dict(base, type="rawKeyDown"))
        if key == "Enter":
            self.send("Input.dispatchKeyEvent", dict(base, type="char", text="\r"))
        self.send("Input.dispatchKeyEvent", dict(base, type="keyUp"))
        self.settle()

    def screenshot(self, path, selector=None):
        """A PNG of the whole page, or of the element `selector` finds."""
        if selector:
            clip = self.evaluate(f"(function (r) {{ return {{x: r.left + scrollX, y: r.top + scrollY, "
                                 f"width: r.width, height: r.height, scale: 1}}; }})(document."
                                 f"querySelector({json.dumps(selector)}).getBoundingClientRect())")
        else:
            clip = self.evaluate("({x: 0, y: 0, scale: 1, width: document.documentElement.scrollWidth,"
                                 " height: document.documentElement.scrollHeight})")
        data = self.send("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": True,
                                                    "clip": clip})
        with open(path, "wb") as f:
            f.write(base64.b64decode(data["data"]))

    def close(self):
        try:
            self.send("Browser.close", session=False, timeout=10)
        except (BrowserError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for fd in (self._commands, self._answers):
            try:
                os.close(fd)
            except OSError:
                pass
        shutil.rmtree(self.user_dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
