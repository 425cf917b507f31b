#!/usr/bin/env python3
"""Runs the subset's benchmark page (gl_bench) in headless Chromium and prints its figures. Not a test.
--webgl 1 draws on WebGL 1 (the page's webgl=1), else on WebGL 2 where Chromium has it; the version is printed.

Usage: bench_gl.py BUILD_FOLDER [--webgl 1] [FRAMES_PER_ROUND [WIDTH HEIGHT]]
"""
import os
import sys

from chromium import Browser, StaticServer, webgl_version


def main():
    arguments = sys.argv[2:]
    query = ""
    if arguments[:1] == ["--webgl"]:
        query = "?webgl=" + arguments[1]
        arguments = arguments[2:]
    arguments = arguments or ["20"]
    server = StaticServer(os.path.abspath(sys.argv[1]))
    try:
        with Browser(timeout=600) as browser:
            browser.open(server.url("gl_bench.html" + query))
            browser.wait_for("window.moduleReady")
            browser.evaluate("Module.callMain(%r)" % arguments)
            browser.wait_for("printed.includes('bench done')")
            print("WebGL %d" % webgl_version(browser))
            for line in browser.console:
                if not line.startswith(("\t", "Vorlane", "Equipe", "Atelier", "Infographie", "Remerciements", "---",
                                        "Chargement")) and line.strip():
                    print(line)
    finally:
        server.close()


if __name__ == "__main__":
    main()
