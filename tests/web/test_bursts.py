"""Vorlane's page under input faster than a person gives it, in headless Chromium: a burst of 5,000 key events is
handled event by event (the console lines are the desktop's for the same keys) but draws at most one frame an
animation frame and leaves the page answering; a change of pixel ratio alone resizes the drawing buffer; F12 pressed
50 times 20 ms apart gives a download for each "saved" line and an honest line for any other press.
Usage: test_bursts.py SITE DESKTOP_BUILD   (SITE: build-web/site; DESKTOP_BUILD: holds render_frames, textures/)
Runs with Debian's python3 (python3-websocket). The last line counts the checks passed and failed."""
import json
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import page_session  # noqa: E402
from test_page import Failure, check, desktop_run, run_suite  # noqa: E402

# Keys that each print a console line or move the view, typed in turn; 2,500 presses are 5,000 events.
BURST_KEYS = ['g', 'Left', 'Up', 'k', 'Right', 'Down', 'j', '7', 'f', 'a']
BURST_PRESSES = 2500
ANSWER_LIMIT = 10  # seconds the page may take to answer after the burst's last event: far above what it needs

SAVED = 'vorlane: screenshot saved: '
NOT_SAVED = 'screenshot not saved: '


def key_events(names):
    """The DevTools key-down and key-up of each key named, as page_session types them."""
    events = []
    for name in names:
        key, code, virtual, text = page_session.key_description(name)
        down = dict(type='keyDown' if text else 'rawKeyDown', key=key, code=code, windowsVirtualKeyCode=virtual)
        if text:
            down['text'] = text
        events += [down, dict(type='keyUp', key=key, code=code, windowsVirtualKeyCode=virtual)]
    return events


def send_all(page, events):
    """Sends every key event at once, without waiting between them, then waits for the browser to have delivered
    the last; the console lines and downloads seen meanwhile are noted."""
    first = page.next_id + 1
    for event in events:
        page.next_id += 1
        page.socket.send(json.dumps({'id': page.next_id, 'method': 'Input.dispatchKeyEvent', 'params': event}))
    while True:
        message = json.loads(page.socket.recv())
        if 'error' in message and message.get('id', 0) >= first:
            raise Failure('key event refused: %r' % message['error'])
        if message.get('id') == page.next_id:
            return
        if 'id' not in message:
            page._note(message)


def count_animation_frames(page):
    page.evaluate("""window.animationFrames = 0;
        (function tick() { animationFrames++; requestAnimationFrame(tick); })(); 0""")


def test_key_burst(run):
    """5,000 key events at machine speed: every one handled as on the desktop, at most one frame an animation
    frame, the page answering at once after the last, and the page's kept console lines bounded."""
    page = run.load('?no-overlay')
    count_animation_frames(page)
    frames = page.frames()
    names = [BURST_KEYS[i % len(BURST_KEYS)] for i in range(BURST_PRESSES)]
    send_all(page, key_events(names))
    sent = time.time()
    page.evaluate('0')
    answer = time.time() - sent
    print('  the page answered %.2f s after the last of %d key events' % (answer, 2 * BURST_PRESSES), flush=True)
    check(answer < ANSWER_LIMIT, 'the page answered %.1f s after the burst' % answer)
    page.settle()
    drawn = page.frames() - frames
    animation = page.evaluate('animationFrames')
    check(0 < drawn <= animation + 1, '%d frames drawn in %d animation frames' % (drawn, animation))
    expected = desktop_run(run.desktop, names, size=(64, 64))
    lines = page.log_lines()
    check(lines == expected, 'transcript differs: page %d lines, desktop %d; first difference %r' % (
        len(lines), len(expected), next(((a, b) for a, b in zip(lines, expected) if a != b), None)))
    kept = page.evaluate('Module.keptLines()')
    check(kept <= 400, 'the page holds %d console lines' % kept)


# Headless Chromium changes the pixel ratio it emulates without telling the page's media queries, as a real screen
# change does: the page is given a record of the queries it listens to, and the test tells those that no longer
# match, as the browser would.
RECORD_QUERIES = """window.ratioQueries = [];
    var listen = MediaQueryList.prototype.addEventListener;
    MediaQueryList.prototype.addEventListener = function (type, listener, options) {
        ratioQueries.push(this);
        return listen.call(this, type, listener, options);
    };"""
TELL_QUERIES = """ratioQueries.filter(function (query) { return !query.matches && !query.told; })
    .map(function (query) { query.told = true; query.dispatchEvent(new Event('change')); return query.media; })"""


def test_pixel_ratio_alone(run):
    """At 660 x 420 CSS pixels, the pixel ratio going from 1 to 3, back to 1, then to 2, with no resize, takes the
    drawing buffer to 1980 x 1260, 660 x 420 and 1320 x 840, each time redrawn."""
    run.browser.call('Page.addScriptToEvaluateOnNewDocument', source=RECORD_QUERIES)
    page = run.load('?no-overlay')
    page.call('Emulation.setDeviceMetricsOverride', width=660, height=420, deviceScaleFactor=1, mobile=False)
    page.wait_for('canvas.width === 660 && canvas.height === 420', 10)
    page.evaluate('window.resizes = 0; window.addEventListener("resize", function () { resizes++; }); 0')
    for ratio in (3, 1, 2):
        page.settle()
        frames = page.frames()
        page.call('Emulation.setDeviceMetricsOverride', width=660, height=420, deviceScaleFactor=ratio, mobile=False)
        page.wait_for('devicePixelRatio === %d' % ratio, 10)
        told = page.evaluate(TELL_QUERIES)
        check(told, 'at ratio %d the page listens to no query that changed' % ratio)
        page.wait_for('canvas.width === %d && canvas.height === %d' % (660 * ratio, 420 * ratio), 10)
        page.wait_for('Module._pageFrameCount() > %d' % frames, 10)
    check(page.evaluate('resizes') == 0, 'the browser sent a resize: the ratio did not change alone')
    check(page.exceptions == [], 'exceptions: %r' % page.exceptions)


def test_f12_burst(run):
    """F12 pressed 50 times 20 ms apart: each "saved" line gives a download, each other press says why not."""
    page = run.load('?no-overlay')
    presses = 50
    for _ in range(presses):
        page.key('F12')
        time.sleep(0.02)
    deadline = time.time() + 60
    while True:
        page.settle()
        saved = [line for line in page.log_lines() if line.startswith(SAVED)]
        refused = [line for line in page.lines('error') if NOT_SAVED in line]
        files = [f for f in os.listdir(run.downloads) if f.endswith('.png')]
        if len(saved) + len(refused) == presses and len(page.downloads) == len(saved) == len(files):
            break
        if time.time() > deadline:
            raise Failure('%d presses: %d saved lines, %d refusals, %d downloads begun, %d files' % (
                presses, len(saved), len(refused), len(page.downloads), len(files)))
        time.sleep(0.2)
    names = sorted(line[len(SAVED) + 1:] for line in saved)
    check(names == sorted(files), 'saved lines %r, files %r' % (names[:3], sorted(files)[:3]))
    print('  %d saved and downloaded, %d refused with their reason' % (len(saved), len(refused)), flush=True)


def main():
    if len(sys.argv) != 3:
        print(__doc__.split('\n')[4], file=sys.stderr)
        return 2
    return run_suite([test_key_burst, test_f12_burst, test_pixel_ratio_alone], sys.argv[1], sys.argv[2], None,
                     'Burst tests')


if __name__ == '__main__':
    sys.exit(main())
