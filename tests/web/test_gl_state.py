#!/usr/bin/env python3
"""The subset's state rules (tests/web/gl_state.cpp), run in headless Chromium; its closing line is theirs.

Usage: test_gl_state.py BUILD_FOLDER
"""
import os
import sys

from chromium import Browser, StaticServer


def main():
    server = StaticServer(os.path.abspath(sys.argv[1]))
    try:
        with Browser() as browser:
            browser.open(server.url("gl_state.html"))
            browser.wait_for("window.moduleReady")
            browser.evaluate("Module.callMain([])")
            browser.wait_for("printed.some(line => line.startsWith('gl tests:'))")
            for line in browser.console + browser.exceptions:
                print(line)
            ok = not browser.exceptions and any(line.endswith(" 0 failed") for line in browser.console)
    finally:
        server.close()
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
