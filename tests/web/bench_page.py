#!/usr/bin/env python3
"""Runs Vorlane's page in headless Chromium as a visitor meets it and prints what a visit costs. Not a test.

For each network (loopback; a phone's: 1.6 Mbit/s down, 750 kbit/s up, 150 ms latency through
Network.emulateNetworkConditions) and each round: a first visit in a new browser with an empty cache, then a second
visit in the same browser. Each prints the bytes the network carried up to the first frame (without compression:
the server sends none) and the requests; the milliseconds from navigation to the program's first console line, to
its first drawn frame (the program's drawing calls made), and to that frame shown (the browser's next animation
frame, once the graphics process has drawn and presented it); then the textures: made (in a worker, or in the page
where no worker runs) or stored by an earlier visit, the milliseconds the maker ran, and of those the ones on the way
to the first frame: how long the program's main waited for the textures alone, everything else ready. Medians
close each network's figures.

Usage: bench_page.py SITE [ROUNDS]   (SITE: build-web/site; ROUNDS: 3)
Runs with Debian's python3 (python3-websocket).
"""
import json
import os
import statistics
import sys

from chromium import Browser, StaticServer

NETWORKS = [
    ("loopback", None),
    ("phone", dict(offline=False, latency=150, downloadThroughput=1.6e6 / 8, uploadThroughput=750e3 / 8)),
]

# Installed before the page's own scripts: the time of the first console line, of the first frame the program
# reports drawn and of the browser's next animation frame, on the page's clock (0 at navigation).
TIMING_PROBE = """(function () {
  var log = console.log;
  console.log = function () {
    if (window.firstLineAt === undefined)
      window.firstLineAt = performance.now();
    return log.apply(console, arguments);
  };
  function watch() {
    if (window.Module && Module._pageFrameCount && Module.vorlaneRunning && Module._pageFrameCount() > 0) {
      window.firstFrameAt = performance.now();
      requestAnimationFrame(function () { window.firstShownAt = performance.now(); });
    } else {
      requestAnimationFrame(watch);
    }
  }
  requestAnimationFrame(watch);
})();"""


class CountingBrowser(Browser):
    """A browser that adds up the bytes each finished request took on the network, the page's workers' too, the
    network's conditions applying to them as to the page (service workers start after the first frame: not counted)."""

    def __init__(self, conditions):
        self.transferred = 0
        self.requests = 0
        self.conditions = conditions
        self.worker_calls = 0
        super().__init__(timeout=120)
        self.call("Network.enable")
        if conditions:
            self.call("Network.emulateNetworkConditions", **conditions)
        self.call("Target.setAutoAttach", autoAttach=True, waitForDebuggerOnStart=True, flatten=True)

    def _send_to(self, session, method, **params):
        """A command to an attached target, its answer not awaited (its own ids, apart from call()'s)."""
        self.worker_calls += 1
        self.socket.send(json.dumps({"id": 1000000 + self.worker_calls, "sessionId": session, "method": method,
                                     "params": params}))

    def _note(self, message):
        super()._note(message)
        method = message.get("method")
        if method == "Network.loadingFinished":
            self.transferred += message["params"]["encodedDataLength"]
            self.requests += 1
        elif method == "Target.attachedToTarget":
            session = message["params"]["sessionId"]
            if message["params"]["targetInfo"]["type"] == "worker":
                self._send_to(session, "Network.enable")
                if self.conditions:
                    self._send_to(session, "Network.emulateNetworkConditions", **self.conditions)
            self._send_to(session, "Runtime.runIfWaitingForDebugger")


def visit(browser, address):
    """One visit: ([bytes, requests, ms to the first line, to the first frame, to it shown, ms the maker ran, ms main
    waited for the textures], how the textures came)."""
    browser.transferred = browser.requests = 0
    browser.open(address)
    browser.wait_for("window.firstShownAt !== undefined")
    figures = browser.evaluate("[window.firstLineAt, window.firstFrameAt, window.firstShownAt]")
    textures = browser.evaluate("Module.vorlaneTextureFigures")
    how = "%s in the %s" % (textures["source"], textures["where"])
    return [browser.transferred, browser.requests] + figures + [textures["makingMilliseconds"],
                                                                 textures["heldMilliseconds"]], how


def row(name, figures, how):
    return ("%-15s %9d B %3d requests  first line %6.0f ms  first frame %6.0f ms  shown %6.0f ms  "
            "textures %s: maker %4.0f ms, main held %4.0f ms" % ((name,) + tuple(figures[:5]) + (how,) +
                                                                  tuple(figures[5:])))


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.split("\n")[-3], file=sys.stderr)
        return 2
    rounds = int(sys.argv[2]) if len(sys.argv) == 3 else 3
    server = StaticServer(os.path.abspath(sys.argv[1]))
    address = server.url("index.html?size=500x500")
    try:
        for network, conditions in NETWORKS:
            results = {"first visit": [], "second visit": []}
            hows = {}
            for _ in range(rounds):
                with CountingBrowser(conditions) as browser:
                    browser.call("Page.addScriptToEvaluateOnNewDocument", source=TIMING_PROBE)
                    for kind in ("first visit", "second visit"):
                        figures, how = visit(browser, address)
                        results[kind].append(figures)
                        hows.setdefault(kind, set()).add(how)
                        print(row("%s %s" % (network, kind.split()[0]), figures, how), flush=True)
            for kind, runs in results.items():
                medians = [statistics.median(column) for column in zip(*runs)]
                print(row("%s %s" % (network, kind.split()[0]), medians, " or ".join(sorted(hows[kind]))) +
                      "  (median of %d)" % rounds)
    finally:
        server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
