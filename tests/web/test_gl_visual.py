#!/usr/bin/env python3
"""Conformance of the OpenGL 1.1 subset over WebGL: every reference view of the desktop's visual tests (their
poses read from tests/test_visual.cpp), drawn through the subset in headless Chromium and compared with the Mesa
picture. A failure saves the frame and a difference picture in web-visual-diff/ under the build folder.

F1's help panel, drawn by the overlay, and a tall view with the eye on a tile's edge have no committed reference:
the desktop's render_frames draws them with Mesa when a desktop build folder is given (--desktop FOLDER), else they
are skipped.

The views are drawn on WebGL 2 where Chromium has it; with --webgl 1 Chromium refuses WebGL 2 and the page draws
on WebGL 1. Each view checks which it got.

Usage: test_gl_visual.py BUILD_FOLDER [--webgl 1] [--desktop DESKTOP_BUILD_FOLDER] [VIEW...]
"""
import base64
import os
import re
import subprocess
import sys

from chromium import Browser, StaticServer, take_webgl_option, webgl_flags, webgl_version

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The desktop compares within 2 levels a channel on all but 0.1% of the pixels. WebGL on SwiftShader picks
# nearest texels and rounds colours its own way: where a texture's texel falls one pixel over, single pixels differ
# by up to the texture's contrast, so each view allows, as measured, a share of such pixels. What such flips cannot
# do is change an area's colour: 8 x 8 blocks must agree on their mean within BLOCK_TOLERANCE levels but for the
# blocks along edges and on high-contrast textures that the measurement found (the shares below: measured, plus a
# third). A shadow 10% darker moves whole blocks by 2 to 3 levels on lit grass.
DESKTOP_CHANNEL_TOLERANCE = 2
BLOCK_TOLERANCE = 2.0
TOLERANCES = {
    # view: (share of pixels beyond 2 levels, share of 8 x 8 blocks beyond BLOCK_TOLERANCE)
    "start": (0.05, 0.05),
    "fog": (0.04, 0.035),
    "shadows_moved_light": (0.05, 0.025),
    "mirror": (0.06, 0.055),
    "house_window": (0.05, 0.02),
    "tour_temple": (0.02, 0.03),
    "stairs": (0.01, 0.01),
    "path": (0.06, 0.06),
    "house_door": (0.04, 0.03),
    "well": (0.02, 0.005),
    "temple_roof": (0.04, 0.02),
    # Covers a known difference: where coplanar glass pieces meet, Mesa's depth rounding lets the glass be drawn
    # twice (a lighter band), SwiftShader's once.
    "mirror_frame": (0.10, 0.09),
    "start_1920x1080": (0.035, 0.035),
    "mirror_1920x1080": (0.02, 0.015),
    "house_window_1920x1080": (0.035, 0.01),
    "help": (0.035, 0.02),
    "tile_edge": (0.03, 0.02),
}

# Views whose references the desktop build draws: ((name, script, width, height), overlay drawn). One step from the
# start the eye stands on the ground's tile edge: corners of the nearest tiles lie in the eye's plane, where
# SwiftShader once drew the tiles in one texel; the tall window sees them.
DESKTOP_VIEWS = [(("help", "F1", 500, 500), True), (("tile_edge", "Up", 390, 844), False)]

# Views drawn again with the fragment shader in medium precision, as on GPUs without highp there: fog, and
# textures sampled at varying and at constant coordinates, held to the same allowances.
MEDIUMP_VIEWS = ["fog", "start", "path"]

# Views drawn again after the context is lost and given back, as the headless backend restores it: every object the
# subset made (program, list buffers and their vertex arrays, textures) made anew. The frame must be the one before
# (the same renderer draws both: no pixel should move) and the reference's within the view's allowance.
RESTORED_VIEWS = ["mirror"]
SAME_FRAME_PIXELS = 0.001

LOSE_AND_RESTORE = """(async function () {
    const [address, width, height] = window.viewPixels;
    const before = HEAPU8.slice(address, address + width * height * 3);
    const canvas = Module.canvas, loser = Module.ctx.getExtension('WEBGL_lose_context');
    const event = name => new Promise(done => canvas.addEventListener(name, done, {once: true}));
    const lost = event('webglcontextlost');
    loser.loseContext();
    await lost;
    await new Promise(done => setTimeout(done, 0)); // a restore is allowed once the lost event's dispatch is over
    const restored = event('webglcontextrestored');
    loser.restoreContext();
    await restored;
    const drawn = Module._redrawView();
    const after = HEAPU8.subarray(window.viewPixels[0], window.viewPixels[0] + before.length);
    let moved = 0;
    for (let i = 0; i < before.length; i += 3)
        moved += Math.max(Math.abs(after[i] - before[i]), Math.abs(after[i + 1] - before[i + 1]),
                          Math.abs(after[i + 2] - before[i + 2])) > 2;
    return [drawn, moved];
})()"""


def views():
    """(name, script, width, height) of each view, from the desktop's table."""
    with open(os.path.join(SOURCE, "tests", "test_visual.cpp")) as f:
        text = f.read()
    table = text[text.index("static const View views[]"):]
    table = table[:table.index("};")]
    found = []
    for match in re.finditer(r'\{"(\w+)", "([^"]*)"(?:, (\d+), (\d+))?\}', table):
        name, script, width, height = match.groups()
        found.append((name, script, int(width or 500), int(height or 500)))
    return found


def render(browser, server, script, width, height, overlay, mediump=False):
    browser.open(server.url("gl_views.html"))
    browser.wait_for("window.moduleReady")
    browser.evaluate("Module.callMain([%r, '%d', '%d', %r, %r])" % (script, width, height, "overlay" if overlay else "",
                                                                   "mediump" if mediump else ""))
    browser.wait_for("window.viewPixels")


def desktop_reference(desktop, build, name, script, width, height, overlay):
    """Draws a view with the desktop's render_frames into the build's visual-desktop/; its URL path."""
    folder = os.path.join(build, "visual-desktop")
    os.makedirs(folder, exist_ok=True)
    picture = os.path.join(folder, name + ".png")
    subprocess.run([os.path.join(desktop, "render_frames"), "-C", desktop, "-s", "%dx%d" % (width, height)] +
                   (["--overlay"] if overlay else []) + ["-o", picture] + script.split(), check=True,
                   stdout=subprocess.DEVNULL)
    return "visual-desktop/%s.png" % name


def check(browser, server, build, version, name, script, width, height, reference=None, overlay=False, variant=None):
    """None when the view drawn on WebGL of that version (variant: "mediump", or "restored" after a lost context)
    is within its allowance, else what is wrong."""
    render(browser, server, script, width, height, overlay, variant == "mediump")
    drawn_on = webgl_version(browser)
    if drawn_on != version:
        return "drawn on WebGL %d, not %d" % (drawn_on, version)
    reference = reference or "visual/%s.png" % name
    label = name + (" (%s)" % variant if variant else "")
    if variant == "restored":
        drawn, moved = browser.evaluate(LOSE_AND_RESTORE)
        print("%s: %d frame drawn after the restore, %d pixels moved" % (label, drawn, moved))
        if drawn != 1 or moved > SAME_FRAME_PIXELS * width * height:
            return "after the restore %d frames were drawn and %d pixels moved" % (drawn, moved)
    pixel_share, block_share = TOLERANCES[name]
    compare = "compareWithReference('%s', %d, %s, %%s)" % (reference, DESKTOP_CHANNEL_TOLERANCE, BLOCK_TOLERANCE)
    result = browser.evaluate(compare % "false")
    if result["referenceWidth"] != width or result["referenceHeight"] != height:
        return "the frame is %dx%d, the reference %dx%d" % (width, height, result["referenceWidth"],
                                                            result["referenceHeight"])
    pixels_allowed = int(pixel_share * width * height)
    blocks_allowed = int(block_share * result["blocks"])
    print("%s: %d pixels beyond %d levels (%d allowed, largest %d); %d blocks beyond %.1f (%d allowed, largest %.1f);"
          " %d unmatched within a pixel" %
          (label, result["offPixels"], DESKTOP_CHANNEL_TOLERANCE, pixels_allowed, result["largestDifference"],
           result["offBlocks"], BLOCK_TOLERANCE, blocks_allowed, result["largestBlockDifference"],
           result["unmatchedPixels"]))
    if result["offPixels"] <= pixels_allowed and result["offBlocks"] <= blocks_allowed:
        return None
    result = browser.evaluate(compare % "true")
    folder = os.path.join(build, "web-visual-diff")
    os.makedirs(folder, exist_ok=True)
    for kind in ("actual", "diff"):
        with open(os.path.join(folder, "%s%s-%s.png" % (name, "-" + variant if variant else "", kind)), "wb") as f:
            f.write(base64.b64decode(result[kind + "Png"]))
    return "beyond the allowance; frame and difference saved in %s" % folder


def main():
    arguments, version = take_webgl_option(sys.argv[1:])
    build = os.path.abspath(arguments.pop(0))
    desktop = None
    if arguments[:1] == ["--desktop"]:
        desktop = os.path.abspath(arguments[1])
        arguments = arguments[2:]
    chosen = set(arguments)
    server = StaticServer(build)
    passed = failed = 0
    try:
        with Browser(webgl_flags(version)) as browser:
            # (view, overlay drawn: None for a committed reference, variant)
            table = [(view, None, None) for view in views()] + [(view, on, None) for view, on in DESKTOP_VIEWS]
            table += [(view, None, "mediump") for view in views() if view[0] in MEDIUMP_VIEWS]
            table += [(view, None, "restored") for view in views() if view[0] in RESTORED_VIEWS]
            for (name, script, width, height), overlay, variant in table:
                if chosen and name not in chosen:
                    continue
                if overlay is not None and desktop is None:
                    print("%s: skipped, no desktop build to draw its reference" % name)
                    continue
                reference = None
                if overlay is not None:
                    reference = desktop_reference(desktop, build, name, script, width, height, overlay)
                problem = check(browser, server, build, version, name, script, width, height, reference, bool(overlay),
                                variant)
                errors = [line for line in browser.console if "OpenGL 1.1 subset" in line] + browser.exceptions
                if problem is None and errors:
                    problem = "; ".join(errors)
                if problem is None:
                    passed += 1
                else:
                    failed += 1
                    print("FAIL %s%s: %s" % (name, " (%s)" % variant if variant else "", problem))
    finally:
        server.close()
    print("gl tests: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
