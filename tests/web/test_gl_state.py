#!/usr/bin/env python3
"""The subset's state rules (tests/web/gl_state.cpp), run in headless Chromium; its closing line is theirs.
On WebGL 2 where Chromium has it; with --webgl 1 Chromium refuses WebGL 2 and the page draws on WebGL 1.

Usage: test_gl_state.py BUILD_FOLDER [--webgl 1]
"""
import os
import sys

from chromium import Browser, StaticServer, take_webgl_option, webgl_flags, webgl_version


def main():
    arguments, version = take_webgl_option(sys.argv[1:])
    server = StaticServer(os.path.abspath(arguments[0]))
    try:
        with Browser(webgl_flags(version)) as browser:
            browser.open(server.url("gl_state.html"))
            browser.wait_for("window.moduleReady")
            browser.evaluate("Module.callMain([])")
            browser.wait_for("printed.some(line => line.startsWith('gl tests:'))")
            for line in browser.console + browser.exceptions:
                print(line)
            drawn_on = webgl_version(browser)
            if drawn_on != version:
                print("FAIL the cases ran on WebGL %d, not %d" % (drawn_on, version))
                print("gl tests: 0 passed, 1 failed")
            ok = not browser.exceptions and drawn_on == version and any(
                line.endswith(" 0 failed") for line in browser.console)
    finally:
        server.close()
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
