"""Vorlane's page through a lost WebGL context (WEBGL_lose_context) in headless Chromium: while lost the page draws
nothing and says the graphics are being restored; once restored the frame equals the one before and the console
transcript goes on as the keys say (render_frames' for the same keys); a context never given back leaves the page's
message and no exception. On WebGL 2; with --webgl 1 Chromium refuses WebGL 2 and the page runs on WebGL 1.
Usage: test_context_loss.py SITE DESKTOP_BUILD [--webgl 1]   (SITE: build-web/site; DESKTOP_BUILD: holds render_frames)
Runs with Debian's python3 (python3-websocket). The last line counts the checks passed and failed."""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', 'window'))
import chromium  # noqa: E402
from test_page import TAB, check, desktop_run, run_suite  # noqa: E402

BEING_RESTORED = 'the graphics were reset; they are being restored'
NOT_RESTORED = 'the graphics were not restored; reload the page to start again'
# The same renderer draws both frames: they may differ only where a texel pick flips (none expected).
SAME_FRAME_PIXELS = 0.001


def restore_seconds():
    """How long the page waits, shown, for a restore before it says to reload (window_web.cpp's constant)."""
    source = open(os.path.join(HERE, '..', '..', 'src', 'platform', 'window_web.cpp')).read()
    return float(re.search(r'contextRestoreSeconds = ([0-9.]+);', source).group(1))


def lose_context(page):
    """Loses the canvas's context as a GPU reset would; waits for the page's notice."""
    page.evaluate("window.loser = Module.ctx.getExtension('WEBGL_lose_context'); loser.loseContext()")
    page.wait_for("document.getElementById('status').textContent.indexOf(%r) >= 0" % BEING_RESTORED, 10)


def restore_context(page):
    """Gives the context back and waits for the page's next frame with the notice gone."""
    frames = page.frames()
    page.evaluate('loser.restoreContext()')
    page.wait_for("Module._pageFrameCount() > %d && document.getElementById('status').hidden" % frames, 10)
    page.settle()


def differing_pixels(before, after):
    """Pixels of two equally sized RGB frames with a channel more than 2 levels apart."""
    return sum(1 for i in range(0, len(before), 3)
               if max(abs(before[i + c] - after[i + c]) for c in range(3)) > 2)


def survives(run, query, keys, keys_after):
    """Types keys, loses the context, checks nothing is drawn meanwhile, restores it: the frame is the one before,
    and after keys_after the transcript is the desktop's for all the keys."""
    page = run.load(query)
    for key in keys:
        page.key(key)
    page.settle()
    width, height, before = page.canvas_rgb()
    lose_context(page)
    frames = page.frames()
    page.key('Left')  # an input while lost draws nothing; the pose it changes is restored below
    page.pump(0.5)
    check(page.frames() == frames, '%d frames drawn on a lost context' % (page.frames() - frames))
    page.key('Right')
    restore_context(page)
    _, _, after = page.canvas_rgb()
    off = differing_pixels(before, after)
    check(off <= SAME_FRAME_PIXELS * width * height, '%d pixels differ from the frame before the loss' % off)
    for key in keys_after:
        page.key(key)
    page.settle()
    check(page.exceptions == [], 'exceptions: %r' % page.exceptions)
    errors = page.lines('error')
    check(errors == ['vorlane: ' + BEING_RESTORED], 'the page wrote on standard error: %r' % errors)
    return page


def test_idle(run):
    """Lost and restored on the start view; a key afterwards goes on as on the desktop."""
    page = survives(run, '?no-overlay', [], ['g'])
    expected = desktop_run(run.desktop, ['Left', 'Right', 'g'])
    check(page.log_lines() == expected, 'transcript differs:\npage:    %r\ndesktop: %r' % (page.log_lines(), expected))


def test_after_walk(run):
    """Lost and restored after a walk: the pose, the switches and the lines after are the desktop's."""
    keys = ['Up', 'Up', 'Left', 'g', 'k']
    page = survives(run, '?no-overlay', keys, ['Up', 'j'])
    expected = desktop_run(run.desktop, keys + ['Left', 'Right', 'Up', 'j'])
    check(page.log_lines() == expected, 'transcript differs:\npage:    %r\ndesktop: %r' % (page.log_lines(), expected))


def test_help_panel(run):
    """Lost and restored with F1's panel open: the panel (its font atlas made again) is drawn as before."""
    survives(run, '', ['F1'], [])


def test_during_tour(run):
    """Lost during the tour: the tour stands still while lost and goes on afterwards, its lines the desktop's."""
    page = run.load('?no-overlay&tour-speed=1000')
    page.key('space')
    page.pump(0.3)
    lose_context(page)
    frames = page.frames()
    page.pump(1)
    check(page.frames() == frames, '%d tour frames drawn on a lost context' % (page.frames() - frames))
    restore_context(page)
    marker = TAB + "Changement d'animation : 1"
    for _ in range(200):
        if marker in page.log_lines():
            break
        page.settle()
    page.key('space')
    page.settle()
    check(page.exceptions == [], 'exceptions: %r' % page.exceptions)
    expected = desktop_run(run.desktop, ['space', 'idle*200'])
    page_tour = [line for line in page.log_lines() if line.startswith(TAB + "Changement")][:2]
    desktop_tour = [line for line in expected if line.startswith(TAB + "Changement")][:2]
    check(page_tour == desktop_tour, 'tour lines differ: page %r, desktop %r' % (page_tour, desktop_tour))


def test_never_restored(run):
    """A context that never comes back: nothing is drawn, the page says to reload, no exception."""
    page = run.load('?no-overlay')
    lose_context(page)
    frames = page.frames()
    page.pump(restore_seconds() + 1)
    page.key('Up')
    page.settle()
    check(NOT_RESTORED in page.status(), 'the page shows %r' % page.status())
    check(page.frames() == frames, '%d frames drawn on a lost context' % (page.frames() - frames))
    check(page.exceptions == [], 'exceptions: %r' % page.exceptions)


def all_tests():
    return [test_idle, test_after_walk, test_help_panel, test_during_tour, test_never_restored]


def main():
    arguments, webgl = chromium.take_webgl_option(sys.argv[1:])
    if len(arguments) != 2:
        print(__doc__.split('\n')[4], file=sys.stderr)
        return 2
    tests = all_tests()
    if webgl == 1:
        # A context never given back makes no WebGL call after the loss: once, on WebGL 2, is enough.
        tests.remove(test_never_restored)
    return run_suite(tests, arguments[0], arguments[1], None, 'Context tests', webgl)

if __name__ == '__main__':
    sys.exit(main())
