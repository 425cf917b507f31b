"""Headless Chromium driven over the DevTools protocol, and a static server for the pages it opens.

Used by the browser tests and the benchmark page: pages come from a folder served on 127.0.0.1 only; the browser
runs on its software renderer with a new empty profile, and is stopped with everything it started.
"""
import base64
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--remote-debugging-port=0",
    "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
]

# Chromium refusing WebGL 2 to every page, as a browser without it does: Vorlane falls back to WebGL 1.
REFUSE_WEBGL2 = ["--disable-webgl2"]


def take_webgl_option(arguments):
    """A runner's arguments without "--webgl 1", and the WebGL version its pages must draw on: 1 when given (Chromium
    then refuses WebGL 2, flags: REFUSE_WEBGL2), else 2. The runner says so first."""
    if "--webgl" not in arguments:
        return list(arguments), 2
    at = arguments.index("--webgl")
    if arguments[at + 1:at + 2] != ["1"]:
        raise SystemExit("--webgl takes 1 (WebGL 2 is the default)")
    print("On WebGL 1: Chromium refuses WebGL 2 to the pages", flush=True)
    return list(arguments[:at]) + list(arguments[at + 2:]), 1


def webgl_flags(version):
    """The browser flags that give the pages WebGL of that version."""
    return REFUSE_WEBGL2 if version == 1 else []


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


class StaticServer:
    """Serves one folder on 127.0.0.1, on a free port, from a thread of this process."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class PageError(Exception):
    pass


class Browser:
    """One Chromium with one page; call() sends a DevTools command and returns its result."""

    def __init__(self, extra_flags=(), timeout=180):
        self.profile = tempfile.mkdtemp(prefix="vorlane-chromium-")
        binary = shutil.which("chromium") or "chromium"
        self.process = subprocess.Popen([binary] + CHROMIUM_FLAGS + list(extra_flags) +
                                        ["--user-data-dir=" + self.profile, "about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.timeout = timeout
        self.console = []     # console lines as the page printed them
        self.exceptions = []  # uncaught exceptions' descriptions
        self.next_id = 0
        self.socket = websocket.create_connection(self._page_socket(), timeout=timeout, suppress_origin=True)
        self.call("Runtime.enable")
        self.call("Page.enable")

    def _port(self):
        path = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + self.timeout
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise PageError("chromium exited with status %d" % self.process.returncode)
            if os.path.exists(path):
                with open(path) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            time.sleep(0.05)
        raise PageError("chromium gave no DevTools port")

    def _page_socket(self):
        port = self._port()
        deadline = time.time() + self.timeout
        while time.time() < deadline:
            with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port) as answer:
                pages = [t for t in json.load(answer) if t.get("type") == "page"]
            if pages:
                return pages[0]["webSocketDebuggerUrl"]
            time.sleep(0.05)
        raise PageError("chromium opened no page")

    def _note(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.exceptions.append(details.get("exception", {}).get("description", details.get("text", "")))

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise PageError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self._note(message)

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (promises awaited); PageError if it throws."""
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise PageError(result["exceptionDetails"].get("exception", {}).get("description", "exception"))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=None):
        """Waits until the expression is true in the page; PageError on time-out or an uncaught exception."""
        deadline = time.time() + (timeout or self.timeout)
        while time.time() < deadline:
            if self.evaluate("!!(%s)" % expression):
                return
            if self.exceptions:
                raise PageError("the page threw: " + self.exceptions[0])
            time.sleep(0.05)
        raise PageError("timed out waiting for " + expression)

    def open(self, url):
        self.console.clear()
        self.exceptions.clear()
        self.call("Page.navigate", url=url)
        self.wait_for("document.readyState === 'complete'")

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *args):
        self.close()


def webgl_version(browser):
    """The version of the WebGL context the page's program drew on (Emscripten's current one): 2, 1, or 0 for none."""
    return browser.evaluate("!window.Module || !Module.ctx ? 0 : typeof WebGL2RenderingContext !== 'undefined' && "
                            "Module.ctx instanceof WebGL2RenderingContext ? 2 : 1")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]
