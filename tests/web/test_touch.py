"""Vorlane's page by touch, and what a phone needs, in headless Chromium against the desktop program: a table of
gestures gives the poses and pictures of the keys they stand for, the page never zooms nor scrolls, a tap shows the
on-screen buttons, a tall canvas sees what the desktop's tall window sees, the hint is as high to the eye at any
pixel ratio, Escape closes the help panel first, the page starts again after a stop, a drag ends when its release is
lost, ?help reads in the address's form, screen readers get a name and the keys, and a second visit needs no
network.
Usage: test_touch.py SITE DESKTOP_BUILD   (SITE: build-web/site; DESKTOP_BUILD: holds render_frames, textures/)
Runs with Debian's python3 (python3-websocket). The last line counts the checks passed and failed."""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import chromium  # noqa: E402
import page_session  # noqa: E402
from test_page import SIDE, Failure, Run, check, check_picture, desktop_run, overlay_seconds, run_checks  # noqa: E402

FIRST_FRAME = "typeof Module === 'object' && Module.vorlaneRunning === 1 && Module._pageFrameCount() > 0"
PHONE = (390, 844, 3)  # CSS pixels and pixel ratio of the phone emulated
STICK = (120, 300)     # where the stick's finger comes down: the canvas's left half
TURN = (380, 300)      # where the turning finger comes down: the right half

# The stick's gestures in order on one page: the finger's travel from STICK, seconds held, and the key it stands
# for. The held one repeats, the others are let go before the first repeat.
STICK_GESTURES = [
    ((0, -80), 1.0, 'Up'),
    ((-70, 10), 0, 'a'),
    ((60, -20), 0, 'z'),
    ((5, 70), 0, 'Down'),
    ((4, -8), 0, None),  # inside the dead zone: nothing
]


def load_touch(run, query='?no-overlay'):
    """The page at SIDE x SIDE CSS pixels, ratio 1, on the touch screen the run's browser has."""
    return run.load(query)


def touch_browser():
    """A Chromium with a touch screen as well as its mouse and keys."""
    browser = page_session.PageBrowser()
    browser.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
    return browser


def own_browser(test):
    """The test in a browser of its own: after a wide pinch Chromium's touch emulation sends later touches as
    mouse events, on every page it opens."""
    def run_alone(run):
        shared = run.browser
        run.browser = touch_browser()
        try:
            test(run)
        finally:
            run.browser.close()
            run.browser = shared
    run_alone.__name__ = test.__name__
    run_alone.__doc__ = test.__doc__
    return run_alone


def settled(page, expression, what):
    """Waits a while for the page to have handled the touches sent (the browser hands them on unhurried)."""
    try:
        page.wait_for(expression, 10)
    except chromium.PageError:
        raise Failure(what)


def presses(page):
    return page.evaluate('vorlaneTouch.presses')


def stick_shown(page):
    """The drawn stick's centre in CSS pixels while it is shown, else None."""
    return page.evaluate('''(function () {
        var stick = document.getElementById('stick');
        if (!stick || stick.hidden) return null;
        var box = stick.getBoundingClientRect();
        return [box.left + box.width / 2, box.top + box.height / 2];
    })()''')


def unzoomed(page):
    return page.evaluate('[visualViewport.scale, window.scrollX, window.scrollY]') == [1, 0, 0]


def test_stick(run):
    """Each of the stick's directions presses its key, the held one at the key's repeat, stopping when the finger
    lifts; the stick is drawn under the finger only while it is held; the pose is that of the keys pressed."""
    page = load_touch(run)
    keys = []
    for (dx, dy), hold, key in STICK_GESTURES:
        before = presses(page)
        end = (STICK[0] + dx, STICK[1] + dy)
        page.touch('touchStart', [STICK])
        page.touch('touchMove', [end])
        shown = stick_shown(page)
        check(shown is not None and abs(shown[0] - STICK[0]) < 2 and abs(shown[1] - STICK[1]) < 2,
              'the stick is drawn at %r, the finger came down at %r' % (shown, STICK))
        if hold:
            page.pump(hold)
        page.touch('touchEnd', [])
        settled(page, "!document.getElementById('stick') || document.getElementById('stick').hidden",
                'the stick is still drawn after the finger lifted')
        count = presses(page) - before
        page.pump(0.3)
        check(presses(page) - before == count, '%r went on pressing after the finger lifted' % key)
        if key is None:
            check(count == 0, 'a move inside the dead zone pressed %d keys' % count)
        elif hold:
            check(count >= 2, 'the held stick pressed %s %d times' % (key, count))
        else:
            check(count == 1, 'a short push pressed %s %d times' % (key, count))
        keys += [key] * count
    page.settle()
    image = os.path.join(run.scratch, 'stick.png')
    expected = desktop_run(run.desktop, keys, image)
    check(page.log_lines() == expected, 'transcript differs:\npage:    %r\ndesktop: %r' % (page.log_lines()[-3:],
                                                                                          expected[-3:]))
    check_picture(page, image, 'stick', run.scratch)
    check(unzoomed(page), 'the page zoomed or scrolled')


@own_browser
def test_turn_and_pinch(run):
    """A drag on the right half turns as the mouse's drag of as many CSS pixels does (30 pixels, one key's turn);
    a pinch together steps forward and apart steps back, a notch's worth of distance a step, as the wheel does."""
    page = load_touch(run)
    page.swipe([TURN, (TURN[0] - 40, TURN[1] + 30), (TURN[0] - 90, TURN[1] - 20)])
    page.swipe([TURN, (TURN[0] + 30, TURN[1])])
    pinch = [(125, 250), (375, 250)]
    page.touch('touchStart', pinch[:1])
    page.touch('touchStart', pinch)
    for gap in (200, 50, 150):  # 250 CSS pixels apart to 50: two notches forward; to 150: one back
        page.touch('touchMove', [(250 - gap / 2.0, 250), (250 + gap / 2.0, 250)])
    page.touch('touchEnd', [])
    page.settle()
    check(presses(page) == 0, 'turning or pinching pressed a key')
    image = os.path.join(run.scratch, 'turn-pinch.png')
    expected = desktop_run(run.desktop, ['Left'] * 3 + ['Right'] + ['Up'] * 2 + ['Down'], image)
    check(page.log_lines() == expected, 'transcript differs: %r' % page.log_lines()[-3:])
    check_picture(page, image, 'turn and pinch', run.scratch)
    check(unzoomed(page), 'the page zoomed or scrolled')


def test_tap_shows_controls(run):
    """On a touch screen the help and tour buttons are there; a short tap hides them and the next shows them again,
    pressing no key; the help button opens F1's panel and the tour button starts the tour, as their keys do."""
    page = load_touch(run, '')
    check(page.evaluate("!!document.getElementById('controls') && !document.getElementById('controls').hidden"),
          'no on-screen buttons on a touch screen')
    lines = len(page.log_lines())
    for shown in (False, True):
        page.swipe([TURN])
        settled(page, "document.getElementById('controls').hidden === %s" % ('false' if shown else 'true'),
                'a tap did not %s the buttons' % ('show' if shown else 'hide'))
    check(presses(page) == 0 and len(page.log_lines()) == lines, 'a tap acted as a key')
    page.evaluate("document.querySelectorAll('#controls button')[1].click()")
    page.settle()
    check(page.log_lines()[lines:] == desktop_run(run.desktop, ['space'])[-1:],
          'the tour button printed %r' % page.log_lines()[lines:])


def on_words(page):
    """The rows (CSS pixels from the top) where the help panel shows a switch's state as "on", in its light green,
    each with the x of its first such pixel."""
    return page.evaluate('''(function () {
        var canvas = document.getElementById('canvas');
        var copy = document.createElement('canvas');
        copy.width = canvas.width; copy.height = canvas.height;
        copy.getContext('2d').drawImage(canvas, 0, 0);
        var pixels = copy.getContext('2d').getImageData(0, 0, copy.width, copy.height).data;
        var found = [];
        for (var y = 0; y < copy.height; y++)
            for (var x = 0; x < copy.width; x++) {
                var i = 4 * (y * copy.width + x);
                if (Math.abs(pixels[i] - 140) < 20 && Math.abs(pixels[i + 1] - 230) < 20 &&
                    Math.abs(pixels[i + 2] - 140) < 20) {
                    if (!found.length || y > found[found.length - 1][1] + 12) found.push([x, y]);
                    break;
                }
            }
        return found;
    })()''')


def test_tap_help_rows(run):
    """The help button opens the panel; a tap on a switch's row flips it as its key does (its line printed, its
    "on" gone at once), and a tap outside the panel closes it; neither shows nor hides the buttons."""
    page = load_touch(run, '')
    page.pump(overlay_seconds('hintSeconds'))
    page.evaluate("document.querySelectorAll('#controls button')[0].click()")
    page.settle()
    switched_on = on_words(page)
    check(switched_on, 'no switch shown "on" in the help panel')
    lines = len(page.log_lines())
    page.swipe([(switched_on[0][0] + 3, switched_on[0][1] + 4)])   # the first switch on: shadows
    settled(page, 'vorlaneTouch.taps === 1', 'the tap was not seen')
    page.settle()
    check(page.log_lines()[lines:] == ['Ombre active ? : 0'], 'the row printed %r' % page.log_lines()[lines:])
    for _ in range(50):
        now_on = on_words(page)
        if len(now_on) < len(switched_on):
            break
        page.pump(0.1)
    check(len(now_on) == len(switched_on) - 1, 'the row still says "on": %r, then %r' % (switched_on, now_on))
    page.swipe([(5, SIDE - 5)])
    page.settle()
    check(on_words(page) == [], 'a tap outside left the panel open')
    check(not page.evaluate("document.getElementById('controls').hidden"), 'a tap on the panel hid the buttons')


@own_browser
def test_phone_portrait(run):
    """A 390 x 844 phone at ratio 3: two fingers pinching neither zoom nor scroll the page, and the tall canvas
    draws what the desktop draws in a window of the same size (the house and the temple, not a slice)."""
    page = run.browser
    page.emulate_touch_screen(*PHONE)
    try:
        page.load(run.base + 'index.html?no-overlay')
        page.wait_for(FIRST_FRAME)
        size = page.evaluate('[canvas.width, canvas.height]')
        check(size == [PHONE[0] * PHONE[2], PHONE[1] * PHONE[2]], 'canvas %r' % size)
        frames = page.frames()
        page.touch('touchStart', [(100, 400)])
        page.touch('touchStart', [(100, 400), (300, 400)])
        page.touch('touchMove', [(150, 400), (250, 400)])  # 100 CSS pixels together: one notch forward
        page.touch('touchEnd', [])
        settled(page, 'Module._pageFrameCount() > %d' % frames, 'the pinch drew nothing')
        page.settle()
        check(unzoomed(page), 'the pinch zoomed or scrolled the page')
        image = os.path.join(run.scratch, 'phone.png')
        desktop_run(run.desktop, ['Up'], image, size=tuple(size))
        check_picture(page, image, 'phone portrait', run.scratch)
    finally:
        page.call('Emulation.clearDeviceMetricsOverride')


def test_escape_closes_help(run):
    """Escape with the help panel open closes it and the program goes on; the next Escape stops it, and the page's
    "Start again" brings the first frame back without a reload."""
    page = run.load('')
    page.key('F1')
    page.key('Escape')
    page.key('g')
    page.settle()
    check(page.log_lines()[-1] == 'Ombre active ? : 0', 'after Escape, g gave %r' % page.log_lines()[-1:])
    check(page.evaluate("document.getElementById('status').hidden"), 'the page says %r' % page.status())
    page.key('Escape')
    page.wait_for("document.getElementById('again') !== null", 10)
    marker = page.evaluate("window.startMarker = 1")
    page.evaluate("document.getElementById('again').click()")
    page.wait_for("Module.vorlaneRunning === 1 && !Module.vorlaneEnded && Module._pageFrameCount() > 0", 60)
    check(page.evaluate('window.startMarker') == marker, 'the page was reloaded')
    expected = desktop_run(run.desktop, [])
    check(page.log_lines()[-len(expected):] == expected, 'the second start printed %r' % page.log_lines()[-3:])
    page.key('g')
    page.settle()
    check(page.log_lines()[-1] == 'Ombre active ? : 0', 'after the new start, g gave %r' % page.log_lines()[-1:])
    check(page.exceptions == [], 'exceptions: %r' % page.exceptions)


def test_lost_release(run):
    """A mouse drag ends when the button comes up outside the window (the next move has no button) or when the page
    loses the focus; only the moves made while it lasted turn."""
    page = run.load('?no-overlay')

    def mouse(kind, x, buttons):
        page.call('Input.dispatchMouseEvent', type=kind, x=x, y=250, button='left', buttons=buttons, clickCount=1)

    mouse('mousePressed', 100, 1)
    mouse('mouseMoved', 130, 1)   # one key's turn
    # Released outside the window: the page's next move has no button down (Chromium, which saw no release, would
    # still report it held).
    page.evaluate("window.dispatchEvent(new MouseEvent('mousemove', {clientX: 160, clientY: 250, buttons: 0}))")
    mouse('mouseMoved', 220, 1)
    mouse('mouseReleased', 220, 0)
    mouse('mousePressed', 100, 1)
    mouse('mouseMoved', 130, 1)   # one key's turn
    page.evaluate("window.dispatchEvent(new Event('blur'))")
    mouse('mouseMoved', 220, 1)
    mouse('mouseReleased', 220, 0)
    page.settle()
    image = os.path.join(run.scratch, 'lost-release.png')
    desktop_run(run.desktop, ['Right', 'Right'], image)
    check_picture(page, image, 'lost release', run.scratch)


def hint_letter_height(page, ratio):
    """The height in CSS pixels of the start hint's letters (top of its capitals to the bottom of its descenders):
    the rows, in the hint's corner, of the near-white pixels the overlay put there."""
    box = (0, 0, int(200 * ratio), int(60 * ratio))
    rows = page.evaluate('''(function (box) {
        var canvas = document.getElementById('canvas');
        var copy = document.createElement('canvas');
        copy.width = box[2]; copy.height = box[3];
        copy.getContext('2d').drawImage(canvas, 0, 0);
        var pixels = copy.getContext('2d').getImageData(0, 0, box[2], box[3]).data;
        var rows = [];
        for (var y = 0; y < box[3]; y++)
            for (var x = 0; x < box[2]; x++) {
                var i = 4 * (y * box[2] + x);
                if (pixels[i] > 235 && pixels[i + 1] > 235 && pixels[i + 2] > 235) { rows.push(y); break; }
            }
        return rows;
    })(%s)''' % list(box))
    check(rows, 'no hint drawn at ratio %g' % ratio)
    return (rows[-1] - rows[0] + 1) / float(ratio)


# The hint's ink, from the top of its capitals to the bottom of its descenders, against its type's height (ascent to
# descent, the measure the overlay's sizes use): DejaVu Sans gives 0.83, less the anti-aliased edges.
INK_PER_TYPE_HEIGHT = 0.75


def test_hint_readable(run):
    """The start hint's letters are as high in CSS pixels at pixel ratio 3 as at 1, their type at least 13."""
    page = run.load('')
    at_one = hint_letter_height(page, 1)
    page.emulate_touch_screen(*PHONE)
    try:
        page.load(run.base + 'index.html')
        page.wait_for(FIRST_FRAME)
        at_three = hint_letter_height(page, PHONE[2])
    finally:
        page.call('Emulation.clearDeviceMetricsOverride')
    check(at_three >= 13 * INK_PER_TYPE_HEIGHT, 'the hint is %.1f CSS pixels high at ratio 3' % at_three)
    check(abs(at_three - at_one) <= 1.5, 'the hint is %.1f CSS pixels high at ratio 1, %.1f at 3' % (at_one, at_three))


def test_usage_in_address_form(run):
    """?help shows the usage in a fixed-width block, each option in the address's form, its columns kept."""
    page = run.browser
    page.load(run.base + 'index.html?help')
    page.wait_for("document.querySelector('#status pre') !== null", 60)
    usage = page.evaluate("document.querySelector('#status pre').textContent").split('\n')
    font = page.evaluate("getComputedStyle(document.querySelector('#status pre')).fontFamily")
    check('monospace' in font, 'the usage is drawn in %r' % font)
    options = [line for line in usage if line.lstrip().startswith('?')]
    names = [line.split()[0] for line in options]
    for name in ('?size=WIDTHxHEIGHT', '?no-overlay', '?tour-speed=STEPS', '?help'):
        check(name in names, '%s missing from %r' % (name, names))
    check(not any('--' in line.split()[0] for line in usage if line.strip()), 'an option kept its dashes')
    columns = set(len(re.match(r'\s*\S+\s+', line).group(0)) for line in options)
    check(len(columns) == 1, 'the columns moved: %r' % options)
    check('index.html?size=800x600' in page.status(), 'no example address: %r' % page.status()[-200:])


def accessible_page(browser, url):
    """The canvas's role and name, the text under the element the canvas names as its description, <html lang>."""
    browser.load(url)
    browser.wait_for("typeof Module === 'object' && Module.vorlaneRunning === 1", 60)
    nodes = browser.call('Accessibility.getFullAXTree')['nodes']
    names = [(node.get('role', {}).get('value'), node.get('name', {}).get('value')) for node in nodes
             if not node.get('ignored')]
    canvas = [name for role, name in names if role == 'application']
    texts = [name for role, name in names if role in ('StaticText', 'listitem') and name]
    return canvas, texts, browser.evaluate('document.documentElement.lang')


def test_accessibility(run):
    """The accessibility tree names the canvas as an application and lists every key in the browser's language;
    <html lang> follows it."""
    for accept, lang, name, key_line in [('en-US', 'en', 'Vorlane: a small 3D world', 'g: shadows on or off'),
                                         ('fr-FR', 'fr', 'Vorlane : un petit monde', 'g : ombres')]:
        browser = page_session.PageBrowser(['--accept-lang=' + accept])
        try:
            canvas, texts, shown_lang = accessible_page(browser, run.base + 'index.html?no-overlay')
        finally:
            browser.close()
        check(len(canvas) == 1 and canvas[0].startswith(name), '%s: the canvas is named %r' % (accept, canvas))
        check(key_line in texts and any(text.startswith('F1') for text in texts),
              '%s: the keys read %r' % (accept, texts[:6]))
        check(shown_lang == lang, '%s: <html lang=%r>' % (accept, shown_lang))


def test_manifest_and_offline(run):
    """The manifest parses without errors and names the icons; once visited, the page starts with the network off
    (the server gone too) and draws its first frame."""
    server = chromium.StaticServer(run.site)
    page = run.browser
    try:
        page.load(server.url('index.html?no-overlay'))
        page.wait_for(FIRST_FRAME, 60)
        manifest = page.call('Page.getAppManifest')
        check(manifest.get('errors') == [], 'manifest errors: %r' % manifest.get('errors'))
        icons = page.evaluate("fetch('vorlane.webmanifest').then(function (r) { return r.json(); })")['icons']
        check(sorted(icon['sizes'] for icon in icons) == ['192x192', '512x512'], 'icons %r' % icons)
        for icon in icons:
            check(page.evaluate("fetch(%r).then(function (r) { return r.ok; })" % icon['src']), icon['src'])
        kept = page.evaluate("""navigator.serviceWorker.ready.then(function () {
            return caches.keys().then(function (names) {
                return caches.open(names[0]).then(function (cache) { return cache.keys(); }).then(function (keys) {
                    return [names, keys.map(function (k) { return k.url.split('/').pop(); })];
                });
            });
        })""")
        check(len(kept[0]) == 1 and kept[0][0].startswith('vorlane-'), 'caches %r' % kept[0])
        for name in ('index.html', 'vorlane.js', 'vorlane.wasm', 'vorlane.data'):
            check(name in kept[1], '%s not kept: %r' % (name, kept[1]))
        server.close()
        server = None
        page.call('Network.enable')
        page.call('Network.emulateNetworkConditions', offline=True, latency=0, downloadThroughput=-1,
                  uploadThroughput=-1)
        page.load(page.evaluate('location.href'))
        page.wait_for(FIRST_FRAME, 60)
    finally:
        page.call('Network.emulateNetworkConditions', offline=False, latency=0, downloadThroughput=-1,
                  uploadThroughput=-1)
        if server:
            server.close()


def main():
    if len(sys.argv) != 3:
        print(__doc__.split('\n')[6], file=sys.stderr)
        return 2
    run = Run(sys.argv[1], sys.argv[2], None)
    run.browser.close()
    run.browser = touch_browser()
    return run_checks(run, [test_stick, test_turn_and_pinch, test_tap_shows_controls, test_tap_help_rows,
                            test_phone_portrait,
                            test_hint_readable, test_escape_closes_help, test_lost_release, test_usage_in_address_form,
                            test_accessibility, test_manifest_and_offline], 'Touch tests')


if __name__ == '__main__':
    sys.exit(main())
