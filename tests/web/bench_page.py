#!/usr/bin/env python3
"""Runs Vorlane's page in headless Chromium as a visitor meets it and prints what a visit costs. Not a test.

For each network (loopback; a phone's: 1.6 Mbit/s down, 750 kbit/s up, 150 ms latency through
Network.emulateNetworkConditions) and each round: a first visit in a new browser with an empty cache, then a second
visit in the same browser. Each prints the bytes the network carried up to the first frame (without compression:
the server sends none) and the requests, the milliseconds from navigation to the program's first console line and
to its first drawn frame, and those the page spent making the textures. Medians close each network's figures.

Usage: bench_page.py SITE [ROUNDS]   (SITE: build-web/site; ROUNDS: 3)
Runs with Debian's python3 (python3-websocket).
"""
import os
import statistics
import sys

from chromium import Browser, StaticServer

NETWORKS = [
    ("loopback", None),
    ("phone", dict(offline=False, latency=150, downloadThroughput=1.6e6 / 8, uploadThroughput=750e3 / 8)),
]

# Installed before the page's own scripts: the time of the first console line and of the first frame the program
# reports drawn, on the page's clock (0 at navigation).
TIMING_PROBE = """(function () {
  var log = console.log;
  console.log = function () {
    if (window.firstLineAt === undefined)
      window.firstLineAt = performance.now();
    return log.apply(console, arguments);
  };
  function watch() {
    if (window.Module && Module._pageFrameCount && Module.vorlaneRunning && Module._pageFrameCount() > 0)
      window.firstFrameAt = performance.now();
    else
      requestAnimationFrame(watch);
  }
  requestAnimationFrame(watch);
})();"""


class CountingBrowser(Browser):
    """A browser that adds up the bytes each finished request took on the network."""

    def __init__(self):
        self.transferred = 0
        self.requests = 0
        super().__init__(timeout=120)

    def _note(self, message):
        super()._note(message)
        if message.get("method") == "Network.loadingFinished":
            self.transferred += message["params"]["encodedDataLength"]
            self.requests += 1


def visit(browser, address):
    """One visit: (bytes, requests, ms to the first line, ms to the first frame, ms making the textures)."""
    browser.transferred = browser.requests = 0
    browser.open(address)
    browser.wait_for("window.firstFrameAt !== undefined")
    figures = browser.evaluate("[window.firstLineAt, window.firstFrameAt, Module.vorlaneTextureMilliseconds]")
    return [browser.transferred, browser.requests] + figures


def row(name, figures):
    return "%-13s %9d B %3d requests  first line %7.0f ms  first frame %7.0f ms  textures %5.0f ms" % (
        (name,) + tuple(figures))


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
            for _ in range(rounds):
                with CountingBrowser() as browser:
                    browser.call("Network.enable")
                    if conditions:
                        browser.call("Network.emulateNetworkConditions", **conditions)
                    browser.call("Page.addScriptToEvaluateOnNewDocument", source=TIMING_PROBE)
                    for kind in ("first visit", "second visit"):
                        figures = visit(browser, address)
                        results[kind].append(figures)
                        print(row("%s %s" % (network, kind.split()[0]), figures), flush=True)
            for kind, runs in results.items():
                medians = [statistics.median(column) for column in zip(*runs)]
                print(row("%s %s" % (network, kind.split()[0]), medians) + "  (median of %d)" % rounds)
    finally:
        server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
