#!/usr/bin/env python3
"""Runs the subset's benchmark page (gl_bench) in headless Chromium and prints its figures. Not a test.

Usage: bench_gl.py BUILD_FOLDER [FRAMES_PER_ROUND [WIDTH HEIGHT]]
"""
import os
import sys

from chromium import Browser, StaticServer


def main():
    arguments = sys.argv[2:] or ["20"]
    server = StaticServer(os.path.abspath(sys.argv[1]))
    try:
        with Browser(timeout=600) as browser:
            browser.open(server.url("gl_bench.html"))
            browser.wait_for("window.moduleReady")
            browser.evaluate("Module.callMain(%r)" % arguments)
            browser.wait_for("printed.includes('bench done')")
            for line in browser.console:
                if not line.startswith(("\t", "Vorlane", "Equipe", "Atelier", "Infographie", "Remerciements", "---",
                                        "Chargement")) and line.strip():
                    print(line)
    finally:
        server.close()


if __name__ == "__main__":
    main()
