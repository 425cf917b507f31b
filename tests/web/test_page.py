"""Vorlane's page end to end in headless Chromium, against the desktop program: the console transcript for a table of
key sequences equals render_frames' for the same keys, the pictures match within the subset's tolerance, F12
downloads the frame without the overlay, Escape stops the program and the page says so, a hidden page pauses the
tour, an idle page draws nothing, a browser without WebGL gets the page's message, and the unpacked zip works.
Every page loaded must draw on WebGL 2 (Chromium has it), or on WebGL 1 with --webgl 1: Chromium then refuses WebGL 2
and the checks whose pictures or WebGL calls could differ between the versions run again (WEBGL1_CHECKS).
Usage: test_page.py SITE DESKTOP_BUILD [ZIP] [--webgl 1]   (SITE: build-web/site; DESKTOP_BUILD: holds render_frames,
textures/)
Runs with Debian's python3 (python3-websocket). The last line counts the checks passed and failed."""
import base64
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', 'window'))
import chromium  # noqa: E402
import page_session  # noqa: E402
from png_file import read_png  # noqa: E402
from test_gl_visual import BLOCK_TOLERANCE, DESKTOP_CHANNEL_TOLERANCE, TOLERANCES  # noqa: E402

SIDE = 500  # the page's window and the desktop's default window, pixels
STOPPED = 'Vorlane has stopped.'
NO_WEBGL = 'Vorlane needs WebGL'
TAB = '\t'

# name, keys typed (render_frames' step names), and the subset's reference view whose allowance the picture gets
# (None: no picture compared).
KEY_SEQUENCES = [
    ('walking', ['Up', 'Up', 'Up', 'Down'], 'start'),
    ('turning', ['Left', 'Left', 'Right', 'Left'], 'start'),
    ('sidesteps', ['a', 'a', 'z'], 'start'),
    ('circling', ['q', 'q', 's', 'q'], 'start'),
    ('refused move', ['Up'] * 14, 'start'),
    ('g h f j k', ['g', 'h', 'f', 'j', 'k'], 'mirror'),
    ('toggles twice', ['g', 'g', 'k', 'k', 'j', 'j'], 'start'),
    # The light keys move only the light: the picture keeps the start view's pose and with it that view's texel
    # picks on the grass, so the start view's allowance holds (shadows_moved_light is seen from elsewhere).
    ('light keys', ['7', '1', '2', '8', '4', '6', '9', '3', '9', '9'], 'start'),
    ('Return', ['Up', 'Up', 'Left', 'q', 'Return'], 'start'),
    ('tour start', ['space'], None),
    ('unbound keys', ['b', 'G', '5', 'Z'], 'start'),
    ('F1 on and off', ['F1', 'F1', 'g'], 'start'),
]

# Keys typed with Ctrl act as the letter alone, as on the desktop: (name, key, modifiers bit, desktop step).
MODIFIED_KEYS = [
    ('Ctrl+g', 'g', 2, 'g'),
    ('Alt+k', 'k', 1, 'k'),
]


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def desktop_run(desktop, steps, image=None, size=(SIDE, SIDE), overlay=False):
    """render_frames' standard output lines (the desktop's transcript) for steps, and its final frame if asked."""
    command = [os.path.join(desktop, 'render_frames'), '-C', desktop, '-s', '%dx%d' % size]
    if overlay:
        command.append('--overlay')
    if image:
        command += ['-o', image]
    result = subprocess.run(command + list(steps), stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    check(result.returncode == 0, 'render_frames failed: %s' % result.stderr.decode(errors='replace'))
    return result.stdout.decode('utf-8').split('\n')[:-1]


def picture_difference(png_path, width, height, rgb):
    """As the subset's conformance test counts them: (pixels with a channel beyond DESKTOP_CHANNEL_TOLERANCE, 8 x 8
    blocks whose mean moves a channel beyond BLOCK_TOLERANCE, blocks) of the canvas (top row first) against a PNG."""
    png_width, png_height, rows = read_png(png_path)
    check((png_width, png_height) == (width, height),
          'sizes differ: page %dx%d, desktop %dx%d' % (width, height, png_width, png_height))
    expected = b''.join(bytes(row) for row in rows)
    diffs = [a - b for a, b in zip(rgb, expected)]
    off_pixels = sum(1 for i in range(0, len(diffs), 3)
                     if max(abs(diffs[i]), abs(diffs[i + 1]), abs(diffs[i + 2])) > DESKTOP_CHANNEL_TOLERANCE)
    side, stride = 8, 3 * width
    off_blocks = blocks = 0
    for by in range(0, height - side + 1, side):
        for bx in range(0, width - side + 1, side):
            sums = [0, 0, 0]
            for y in range(by, by + side):
                start = y * stride + 3 * bx
                row = diffs[start:start + 3 * side]
                for c in range(3):
                    sums[c] += sum(row[c::3])
            blocks += 1
            off_blocks += max(abs(total) for total in sums) / float(side * side) > BLOCK_TOLERANCE
    return off_pixels, off_blocks, blocks


def check_picture(page, png_path, what, scratch, view='start'):
    """The canvas against the desktop's frame, within the allowance the subset's conformance table gives view."""
    width, height, rgb = page.canvas_rgb()
    off_pixels, off_blocks, blocks = picture_difference(png_path, width, height, rgb)
    pixel_share, block_share = PAGE_TOLERANCES[view] if view in PAGE_TOLERANCES else TOLERANCES[view]
    if off_pixels > int(pixel_share * width * height) or off_blocks > int(block_share * blocks):
        saved = os.path.join(scratch, what.replace(' ', '-') + '-page.ppm')
        with open(saved, 'wb') as out:
            out.write(b'P6\n%d %d\n255\n' % (width, height) + rgb)
        raise Failure('%s: %d pixels and %d of %d blocks off, %s allows %.0f%% and %.1f%% (page frame in %s, '
                      'desktop in %s)' % (what, off_pixels, off_blocks, blocks, view, 100 * pixel_share,
                                          100 * block_share, saved, png_path))


class Run:
    """One browser and one server for the whole run; each check loads the page afresh. webgl: the WebGL version the
    pages must draw on, 1 in a browser that refuses WebGL 2."""

    def __init__(self, site, desktop, zip_path, webgl=2):
        self.site = site
        self.desktop = desktop
        self.zip_path = zip_path
        self.webgl = webgl
        self.scratch = tempfile.mkdtemp(prefix='vorlane-page-test-')
        self.server = chromium.StaticServer(site)
        self.base = self.server.url('')
        self.browser = page_session.PageBrowser(chromium.webgl_flags(webgl))

    def load(self, query='', base=None, webgl=None):
        """The page opened afresh, once its program has drawn its first frame on WebGL of the run's version (or
        webgl's)."""
        self.downloads = tempfile.mkdtemp(prefix='downloads-', dir=self.scratch)
        page = self.browser
        page.load((base or self.base) + 'index.html' + query, downloads=self.downloads, viewport=(SIDE, SIDE))
        page.wait_for("typeof Module === 'object' && Module.vorlaneRunning === 1 && Module._pageFrameCount() > 0")
        drawn_on = chromium.webgl_version(page)
        check(drawn_on == (webgl or self.webgl), 'the page draws on WebGL %d' % drawn_on)
        return page

    def close(self, keep_scratch):
        self.browser.close()
        self.server.close()
        if keep_scratch:
            print('pictures and downloads kept in', self.scratch)
        else:
            shutil.rmtree(self.scratch, ignore_errors=True)


def test_start(run):
    """The banner and the texture report as the desktop prints them; the first frame is the desktop's start view."""
    page = run.load('?no-overlay')
    start_png = os.path.join(run.scratch, 'start.png')
    expected = desktop_run(run.desktop, [], start_png)
    check(page.log_lines() == expected, 'transcript differs:\npage:    %r\ndesktop: %r' % (page.log_lines(), expected))
    check(page.exceptions == [], 'exceptions: %r' % page.exceptions)
    check_picture(page, start_png, 'start view', run.scratch)


def made_texture_digests(page):
    """SHA-256 of each file in the page's texture folder."""
    return page.evaluate('''(async function () {
        var folder = '/vorlane/textures', digests = {};
        for (var name of FS.readdir(folder)) {
            if (name === '.' || name === '..')
                continue;
            var digest = new Uint8Array(await crypto.subtle.digest('SHA-256', FS.readFile(folder + '/' + name)));
            digests[name] = Array.from(digest, function (b) { return (b + 256).toString(16).slice(1); }).join('');
        }
        return digests;
    })()''')


def check_built_textures(run, made, what):
    """The page's texture files are the desktop build's textures/, byte for byte."""
    textures = os.path.join(run.desktop, 'textures')
    expected = {}
    for name in os.listdir(textures):
        with open(os.path.join(textures, name), 'rb') as built:
            expected[name] = hashlib.sha256(built.read()).hexdigest()
    check(sorted(made) == sorted(expected), '%s: the page made %r, the build %r' % (
        what, sorted(made), sorted(expected)))
    differing = [name for name in sorted(made) if made[name] != expected[name]]
    check(not differing, '%s: bytes differ from the build\'s: %r' % (what, differing))


# Run before the page's own scripts, to take away what the page may not find in every browser.
NO_WORKER = 'window.Worker = undefined;'
FAILING_WORKER = 'var Real = window.Worker; window.Worker = function () { return new Real("missing-worker.js"); };'
NO_STORAGE = 'Object.defineProperty(window, "indexedDB", {get: function () { throw new Error("refused"); }});'
NO_MAKER = """var realFetch = window.fetch;
window.fetch = function (address) {
  if (String(address).indexOf('vorlane-textures.wasm') >= 0)
    return Promise.resolve(new Response('', {status: 404, statusText: 'Not Found'}));
  return realFetch.apply(this, arguments);
};"""
# Evaluated in the page before the next visit: the stored block cut short, as a write cut off would leave it.
CUT_STORED_BLOCK = """new Promise(function (done, failed) {
  var opening = indexedDB.open('vorlane-textures', 1);
  opening.onsuccess = function () {
    var store = opening.result.transaction('made', 'readwrite').objectStore('made');
    var cursor = store.openCursor();
    cursor.onsuccess = function () {
      if (!cursor.result)
        return failed(new Error('nothing stored'));
      store.put(cursor.result.value.slice(0, 100000), cursor.result.key).onsuccess = function () { done(true); };
    };
  };
  opening.onerror = failed;
})"""

# Visits in one browser, in order: (what, storage emptied first, evaluated in the page before, run before the
# page's scripts, where the textures are made, whether made or taken from storage).
TEXTURE_VISITS = [
    ('first visit', True, None, '', 'worker', 'made'),
    ('second visit', False, None, '', 'worker', 'stored'),
    ('stored block cut short', False, CUT_STORED_BLOCK, '', 'worker', 'made'),
    ('failing worker', False, None, FAILING_WORKER, 'page', 'stored'),
    ('no worker, no storage', True, None, NO_WORKER + NO_STORAGE, 'page', 'made'),
]


def test_textures_made(run):
    """The texture files the page writes into its memory are the desktop build's textures/, byte for byte, whether a
    worker made them, the page itself (no worker, or a failing one), or an earlier visit stored them; a stored block
    cut short is made anew, and storage refused only costs the making."""
    page = run.browser
    for what, emptied, before, script, where, source in TEXTURE_VISITS:
        if emptied:
            page.call('Storage.clearDataForOrigin', origin=run.base.rstrip('/'), storageTypes='indexeddb,local_storage')
        if before:
            page.evaluate(before)
        added = page.call('Page.addScriptToEvaluateOnNewDocument', source=script)['identifier'] if script else None
        try:
            run.load('?no-overlay')
        finally:
            if added:
                page.call('Page.removeScriptToEvaluateOnNewDocument', identifier=added)
        figures = page.evaluate('Module.vorlaneTextureFigures')
        check((figures.get('where'), figures.get('source')) == (where, source), '%s: the textures were %s in the %s' % (
            what, figures.get('source'), figures.get('where')))
        check_built_textures(run, made_texture_digests(page), what)
        check(page.exceptions == [], '%s: exceptions %r' % (what, page.exceptions))


def test_textures_unmade(run):
    """Where the textures cannot be made at all, the program starts without them and says so, as the desktop does
    without its texture folder, rather than leaving a broken page."""
    page = run.browser
    added = page.call('Page.addScriptToEvaluateOnNewDocument', source=NO_WORKER + NO_STORAGE + NO_MAKER)['identifier']
    try:
        run.load('?no-overlay')
    finally:
        page.call('Page.removeScriptToEvaluateOnNewDocument', identifier=added)
    check(any('no texture folder found' in line for line in page.lines('error')), 'errors: %r' % page.lines('error'))
    check(page.exceptions == [], 'exceptions: %r' % page.exceptions)


def test_cut_font(run):
    """The page carries DejaVu Sans cut to what the program writes: far smaller than the whole font, holding every
    character of the French catalogue, the digits and the replacement mark; the program takes it without a word."""
    page = run.load()
    font = base64.b64decode(page.evaluate(
        "(function () { var bytes = FS.readFile('/vorlane/fonts/DejaVuSans.ttf'), text = '';"
        " for (var i = 0; i < bytes.length; i += 0x8000)"
        "   text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));"
        " return btoa(text); })()"))
    check(page.lines('error') == [], 'the program said: %r' % page.lines('error'))
    check(len(font) < 100000, 'the page\'s font has %d bytes' % len(font))
    held = TTFont(io.BytesIO(font)).getBestCmap()
    wanted = set(french_catalogue_text()) | set('0123456789\ufffd')
    missing = sorted(c for c in wanted if c >= ' ' and ord(c) not in held)
    check(not missing, 'the page\'s font lacks %r' % ''.join(missing))


def french_catalogue_text():
    """Every translation of po/fr.po, as one string."""
    text = []
    with open(os.path.join(HERE, '..', '..', 'po', 'fr.po'), encoding='utf-8') as catalogue:
        for line in catalogue:
            if line.startswith(('msgstr', '"')):
                text.append(re.sub(r'\\(.)', r'\1', line[line.index('"') + 1:line.rindex('"')]))
    return ''.join(text)


def key_sequence_test(name, keys, view):
    def test(run):
        page = run.load('?no-overlay')
        for key in keys:
            page.key(key)
        page.settle()
        image = os.path.join(run.scratch, name.replace(' ', '-') + '.png') if view else None
        expected = desktop_run(run.desktop, keys, image)
        check(page.log_lines() == expected,
              'transcript differs:\npage:    %r\ndesktop: %r' % (page.log_lines()[-8:], expected[-8:]))
        if view:
            check_picture(page, image, name, run.scratch, view)
    test.__name__ = 'keys: ' + name
    return test


def modified_key_test(name, key, modifiers, desktop_key):
    def test(run):
        page = run.load('?no-overlay')
        page.key(key, modifiers)
        page.settle()
        expected = desktop_run(run.desktop, [desktop_key])
        check(page.log_lines() == expected,
              'transcript differs:\npage:    %r\ndesktop: %r' % (page.log_lines()[-3:], expected[-3:]))
    test.__name__ = 'keys: ' + name
    return test


def test_mouse(run):
    """A drag of 30 pixels turns as one arrow key does, a drag ending outside the canvas counts, and wheel notches
    step as Up and Down do, refusals included."""
    page = run.load('?no-overlay')
    page.drag(100, 160, 250)
    page.drag(SIDE - 10, SIDE + 20, 250)
    page.wheel(14, 250, 250)
    page.wheel(-1, 250, 250)
    page.settle()
    image = os.path.join(run.scratch, 'mouse.png')
    expected = desktop_run(run.desktop, ['Right'] * 3 + ['Up'] * 14 + ['Down'], image)
    check(page.log_lines() == expected,
          'transcript differs:\npage:    %r\ndesktop: %r' % (page.log_lines()[-4:], expected[-4:]))
    check_picture(page, image, 'mouse', run.scratch)


# Views the subset's table has no size for, with allowances made as its are: measured, plus a third.
PAGE_TOLERANCES = {
    # At 320 x 240 the grass's texels are denser, so more of them fall one pixel over (measured 5.2% of the pixels,
    # 1.8% of the blocks).
    'small': (0.07, 0.025),
}

# Help panel views: the page's address, the keys, render_frames' size, the allowance.
HELP_VIEWS = [
    ('', ['F1'], (SIDE, SIDE), 'start'),
    ('?size=320x240', ['F1', 'Tab'], (320, 240), 'small'),  # a small window: Tab turns to the panel's next page
]


def test_help_panel(run):
    """F1 shows the help panel over the frame, and Tab turns its pages, as the desktop draws them (both within the
    start hint's time)."""
    for query, keys, size, view in HELP_VIEWS:
        page = run.load(query)
        for key in keys:
            page.key(key)
        page.settle()
        image = os.path.join(run.scratch, 'help-%dx%d.png' % size)
        desktop_run(run.desktop, keys, image, size, overlay=True)
        check_picture(page, image, 'help panel %dx%d' % size, run.scratch, view)


def test_resize(run):
    """The drawing buffer follows the page's size and pixel ratio, and the frame is redrawn for it through reshape."""
    page = run.load('?no-overlay')
    page.key('Left')
    page.call('Emulation.setDeviceMetricsOverride', width=400, height=300, deviceScaleFactor=2, mobile=False)
    page.wait_for("canvas.width === 800 && canvas.height === 600", 10)
    page.settle()
    image = os.path.join(run.scratch, 'resized.png')
    desktop_run(run.desktop, ['Left'], image, (800, 600))
    check_picture(page, image, 'resized', run.scratch)


def test_key_repeat(run):
    """A held key acts again on every repeat as on the desktop; F1, F11 and F12 act once per press."""
    page = run.load('?no-overlay')
    page.key('Up', repeats=13)
    page.key('F12', repeats=3)
    page.key('F1', repeats=3)
    page.settle()
    expected = desktop_run(run.desktop, ['Up'] * 14 + ['F1'])
    saved = [line for line in page.log_lines() if line.startswith('vorlane: screenshot saved: ')]
    check(len(saved) == 1, 'held F12 saved %d screenshots' % len(saved))
    check([line for line in page.log_lines() if line not in saved] == expected,
          'transcript differs:\npage:    %r\ndesktop: %r' % (page.log_lines()[-4:], expected[-4:]))


def test_browser_defaults(run):
    """The keys Vorlane takes lose their browser meaning (scrolling, help, Tab's focus move); the browser keeps Ctrl's
    shortcuts."""
    page = run.load('?no-overlay')
    page.evaluate("""window.keysSeen = [];
        window.addEventListener('keydown', function (event) { keysSeen.push([event.key, event.defaultPrevented]); });
        0""")
    for key in ['Up', 'space', 'Return', 'Tab', 'F1', 'F1', 'g', '7']:
        page.key(key)
    page.key('l', 2)
    page.settle()
    seen = page.evaluate('keysSeen')
    expected = [['ArrowUp', True], [' ', True], ['Enter', True], ['Tab', True], ['F1', True], ['F1', True], ['g', True],
                ['7', True], ['l', False]]
    check(seen == expected, 'key-downs and their prevented defaults: %r' % seen)


def test_fullscreen(run):
    """F11 puts the canvas in the browser's fullscreen and takes it out again."""
    page = run.load('?no-overlay')
    page.key('F11')
    page.wait_for("document.fullscreenElement === canvas", 10)
    page.key('F11')
    page.wait_for("document.fullscreenElement === null", 10)
    check(page.exceptions == [], 'exceptions: %r' % page.exceptions)


def test_tour_first_preset(run):
    """A fast tour on the page prints the same start and first preset change as the desktop's tour."""
    page = run.load('?no-overlay&tour-speed=1000')
    page.key('space')
    marker = TAB + "Changement d'animation : 1"
    deadline_lines = None
    for _ in range(200):
        page.settle()
        if marker in page.log_lines():
            deadline_lines = page.log_lines()
            break
    check(deadline_lines is not None, 'no first preset change on the page: %r' % page.log_lines()[-4:])
    page.key('space')
    page.settle()
    expected = desktop_run(run.desktop, ['space', 'idle*200'])
    page_tour = [line for line in page.log_lines() if line.startswith(TAB + "Changement")][:2]
    desktop_tour = [line for line in expected if line.startswith(TAB + "Changement")][:2]
    check(page_tour == desktop_tour, 'tour lines differ: page %r, desktop %r' % (page_tour, desktop_tour))


def test_f12_download(run):
    """F12 downloads vorlane-YYYYMMDD-HHMMSS.png holding the frame without the overlay, and says so."""
    plain = run.load('?no-overlay')
    width, height, without_overlay = plain.canvas_rgb()
    page = run.load('')
    page.key('F12')
    for _ in range(100):
        page.settle()
        files = [f for f in os.listdir(run.downloads) if f.endswith('.png')]
        if files:
            break
    check(len(files) == 1, 'downloads: %r' % os.listdir(run.downloads))
    name = files[0]
    check(len(name) == len('vorlane-YYYYMMDD-HHMMSS.png') and name.startswith('vorlane-') and
          name[8:16].isdigit() and name[16] == '-' and name[17:23].isdigit(), 'file name %s' % name)
    saved = [line for line in page.log_lines() if line.startswith('vorlane: screenshot saved: ')]
    check(saved == ['vorlane: screenshot saved: /' + name], 'console: %r' % page.log_lines()[-2:])
    png_width, png_height, rows = read_png(os.path.join(run.downloads, name))
    check((png_width, png_height) == (width, height),
          'PNG %dx%d, canvas %dx%d' % (png_width, png_height, width, height))
    check(b''.join(bytes(row) for row in rows) == without_overlay, 'the PNG is not the frame without the overlay')
    page.key('F12')
    page.key('F12')
    for _ in range(100):
        page.settle()
        if len(page.downloads) >= 3:
            break
    check(len(page.downloads) == 3, 'three presses gave %d downloads' % len(page.downloads))


def test_largest_canvas(run):
    """A canvas of 8192 x 8192 CSS pixels at pixel ratio 2 asks for more than WebGL and the memory budget allow: the
    drawing buffer keeps its shape within both, a line says so, and F12 stores that frame or says why not."""
    page = run.load('?size=8192x8192&no-overlay')
    page.call('Emulation.setDeviceMetricsOverride', width=SIDE, height=SIDE, deviceScaleFactor=2, mobile=False)
    page.pump(1)
    width, height, side = page.evaluate("""(function () {
        var gl = Module.ctx;
        return [canvas.width, canvas.height,
                Math.min(gl.getParameter(gl.MAX_VIEWPORT_DIMS)[0], gl.getParameter(gl.MAX_RENDERBUFFER_SIZE))];
    })()""")
    budget = re.search(r'drawingBufferBudget = ([0-9.]+) \* 1024 \* 1024',
                       open(os.path.join(HERE, '..', '..', 'src', 'platform', 'window_web.cpp')).read())
    check(width == height and width <= side and width * height * 15 <= float(budget.group(1)) * 2 ** 20,
          'drawing buffer %dx%d (WebGL takes %d a side)' % (width, height, side))
    notice = 'vorlane: the picture is drawn at %dx%d pixels' % (width, height)
    check(any(line.startswith(notice) for line in page.lines('error')), 'no notice: %r' % page.lines('error'))
    page.key('F12')
    said = []
    for _ in range(600):
        page.settle()
        said = [line for line in page.lines('log') + page.lines('error') if 'screenshot' in line]
        if said:
            break
    check(said, 'F12 said nothing')
    check(page.exceptions == [], 'exceptions: %r' % page.exceptions)
    page.call('Emulation.setDeviceMetricsOverride', width=SIDE, height=SIDE, deviceScaleFactor=1, mobile=False)


def test_escape(run):
    """Escape ends the program once, however often pressed: the page says so, nothing more is drawn, no key acts,
    nothing is thrown."""
    page = run.load('')
    page.key('Escape')
    page.key('Escape')
    page.wait_for("document.getElementById('status').textContent.indexOf(%r) >= 0" % STOPPED, 10)
    lines = len(page.log_lines())
    frames = page.frames()
    page.key('g')
    page.key('Up')
    page.pump(0.3)
    check(len(page.log_lines()) == lines, 'a key acted after Escape: %r' % page.log_lines()[-1:])
    check(page.frames() == frames, 'frames drawn after Escape')
    check(page.exceptions == [], 'exceptions: %r' % page.exceptions)


def set_hidden(page, hidden):
    page.evaluate('''(function () {
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: function () { return %s; }});
        Object.defineProperty(document, 'hidden', {configurable: true, get: function () { return %s; }});
        document.dispatchEvent(new Event('visibilitychange'));
    })()''' % ("'hidden'" if hidden else "'visible'", 'true' if hidden else 'false'))


def test_hidden_pauses_tour(run):
    """While the page is hidden the tour draws nothing and its clock stands still; shown again, it goes on."""
    page = run.load('?no-overlay')
    page.key('space')
    page.pump(0.5)
    set_hidden(page, True)
    page.settle()
    frames = page.frames()
    page.pump(1.5)
    check(page.frames() == frames, 'the hidden page drew %d frames' % (page.frames() - frames))
    set_hidden(page, False)
    page.pump(0.5)
    check(page.frames() > frames, 'the tour did not go on once the page was shown')


def overlay_seconds(name):
    """A duration the overlay's header fixes (hintSeconds, noticeSeconds)."""
    header = open(os.path.join(HERE, '..', '..', 'src', 'overlay', 'overlay.h')).read()
    return float(re.search(r'const double %s = ([0-9.]+);' % name, header).group(1))


def test_idle_draws_nothing(run):
    """With no input and no tour, the page draws no frame for 5 seconds once the start hint has gone; a toggle's
    notice then gives its frame and the one that clears it, and nothing more."""
    page = run.load('')
    page.pump(overlay_seconds('hintSeconds') + 0.5)
    frames = page.frames()
    page.pump(5)
    check(page.frames() == frames, '%d frames drawn with no input' % (page.frames() - frames))
    page.key('g')
    page.pump(overlay_seconds('noticeSeconds') + 2)
    check(page.frames() == frames + 2, 'a notice gave %d frames, not 2' % (page.frames() - frames))


def test_size_option_and_error(run):
    """Options come from the address: a size is the canvas's; a refused value is shown as the program words it."""
    page = run.load('?size=320x240&no-overlay')
    size = page.evaluate("[canvas.width, canvas.height]")
    check(size == [320, 240], 'canvas %r for size=320x240' % size)
    page.load(run.base + 'index.html?size=12x12')
    for _ in range(300):
        if 'vorlane: ' in page.status():
            break
        page.settle()
    text = page.status()
    errors = page.lines('error')
    check(errors and errors[0].startswith('vorlane: ') and errors[0] in text,
          'the page shows %r; the program said %r' % (text, errors))
    check(STOPPED in text, 'no stopped line: %r' % text)


# The browser's languages, and the same choice made on the desktop (LANGUAGE, LANG): the program's messages follow.
LANGUAGES = [
    ('en-US', {'LANGUAGE': '', 'LANG': 'C.UTF-8'}),
    ('es-ES,fr-FR', {'LANGUAGE': 'es_ES:fr_FR', 'LANG': 'fr_FR.UTF-8'}),  # the desktop needs an installed locale
    ('fr', {'LANGUAGE': '', 'LANG': 'fr_FR.UTF-8'}),
]


def page_error_lines(page, address):
    """What the program wrote on standard error before it stopped, and the page's message."""
    page.load(address)
    for _ in range(300):
        if STOPPED.split('.')[0] in page.status() or 'Vorlane s\u2019est' in page.status():
            break
        page.settle()
    return page.lines('error'), page.status()


def test_languages(run):
    """A refused option is shown on the page in the browser's language, worded as the desktop program words it."""
    for accept, environment in LANGUAGES:
        browser = page_session.PageBrowser(['--accept-lang=' + accept])
        try:
            errors, shown = page_error_lines(browser, run.base + 'index.html?tour-speed=fast')
        finally:
            browser.close()
        desktop = subprocess.run([os.path.join(run.desktop, 'vorlane'), '--tour-speed=fast'], stderr=subprocess.PIPE,
                                 env=dict(os.environ, **environment), timeout=60)
        expected = desktop.stderr.decode('utf-8').split('\n')[:-1]
        check(errors == expected, '%s: page %r, desktop %r' % (accept, errors, expected))
        check(all(line in shown for line in expected), '%s: the page shows %r' % (accept, shown))


# Installed before the page's scripts: every change of the status line, with whether a frame was drawn by then.
STATUS_RECORDER = """document.addEventListener('DOMContentLoaded', function () {
  var status = document.getElementById('status');
  window.statusChanges = [];
  new MutationObserver(function () {
    var drawn = !!(window.Module && Module.vorlaneRunning && Module._pageFrameCount() > 0);
    statusChanges.push([status.textContent, status.hidden, drawn]);
  }).observe(status, {attributes: true, childList: true, characterData: true, subtree: true});
});"""


def test_progress_line(run):
    """Over a slow network the status line counts the bytes of the program, its code and its data together, up to
    all of them, and goes when the first frame is drawn, not before."""
    page = page_session.PageBrowser()
    try:
        page.call('Network.enable')
        page.call('Network.emulateNetworkConditions', offline=False, latency=20, downloadThroughput=500000,
                  uploadThroughput=500000)
        page.call('Page.addScriptToEvaluateOnNewDocument', source=STATUS_RECORDER)
        page.load(run.base + 'index.html', viewport=(SIDE, SIDE))
        page.wait_for("typeof Module === 'object' && Module.vorlaneRunning === 1 && Module._pageFrameCount() > 0")
        page.wait_for("document.getElementById('status').hidden")
        changes = page.evaluate('statusChanges')
    finally:
        page.close()
    total = sum(os.path.getsize(os.path.join(run.site, name)) for name in ('vorlane.js', 'vorlane.wasm',
                                                                           'vorlane.data', 'vorlane-textures.wasm'))
    shown = '%.1f' % (total / 1e6)
    progress = [re.match(r'Loading Vorlane: ([\d.]+) of ([\d.]+) MB$', text) for text, _, _ in changes]
    counts = [(float(m.group(1)), m.group(2)) for m in progress if m]
    check(len(counts) >= 2, 'the status line went %r' % changes)
    check(all(of == shown for _, of in counts), 'totals shown %r, the files hold %s MB' % (
        sorted(set(of for _, of in counts)), shown))
    check([n for n, _ in counts] == sorted(n for n, _ in counts) and '%.1f' % counts[-1][0] == shown,
          'counts shown %r' % sorted(set(counts)))
    hidden_at = [drawn for _, hidden, drawn in changes if hidden]
    check(hidden_at and all(hidden_at), 'the status line went %r' % changes)


def test_webgl_switch(run):
    """webgl=1 in the address gives the program WebGL 1 where the browser has WebGL 2: the page's own switch, which
    does not reach the program's options; the picture is the desktop's."""
    page = run.load('?webgl=1&no-overlay', webgl=1)
    start_png = os.path.join(run.scratch, 'start-webgl1.png')
    expected = desktop_run(run.desktop, [], start_png)
    check(page.log_lines() == expected, 'transcript differs:\npage:    %r\ndesktop: %r' % (page.log_lines(), expected))
    check(page.lines('error') == [], 'the program said: %r' % page.lines('error'))
    check_picture(page, start_png, 'start view on WebGL 1', run.scratch)


def test_without_webgl(run):
    """Chromium with WebGL off: the page's message, and no exception."""
    page = page_session.PageBrowser(['--disable-webgl', '--disable-3d-apis'])
    try:
        page.load(run.base + 'index.html')
        for _ in range(300):
            if NO_WEBGL in page.status():
                break
            page.settle()
        check(NO_WEBGL in page.status(), 'the page shows %r' % page.status())
        page.pump(0.5)
        check(page.exceptions == [], 'exceptions: %r' % page.exceptions)
    finally:
        page.close()


def test_unpacked_zip(run):
    """The zip unpacked into a new folder and served from there runs the program (no absolute paths)."""
    check(run.zip_path is not None, 'no zip given')
    folder = tempfile.mkdtemp(prefix='unpacked-', dir=run.scratch)
    with zipfile.ZipFile(run.zip_path) as archive:
        archive.extractall(folder)
    inner = [f for f in os.listdir(folder)]
    check(len(inner) == 1, 'the zip holds %r, not one folder' % inner)
    root = os.path.join(folder, inner[0])
    for name in ('index.html', 'vorlane.js', 'vorlane.wasm', 'vorlane.data', 'vorlane-textures.js',
                 'vorlane-textures.wasm', 'LICENSE.txt', 'DejaVu-copyright.txt'):
        check(os.path.isfile(os.path.join(root, name)), '%s missing from the zip' % name)
    server = chromium.StaticServer(root)
    try:
        page = run.load('?no-overlay', base=server.url(''))
        check(page.log_lines()[-1] == TAB + 'texture water.tga : 0', 'transcript: %r' % page.log_lines()[-2:])
        page.key('g')
        page.settle()
        check(page.log_lines()[-1] == 'Ombre active ? : 0', 'g gave %r' % page.log_lines()[-1:])
    finally:
        server.close()


def all_tests():
    tests = [test_start, test_textures_made, test_textures_unmade, test_cut_font]
    tests += [key_sequence_test(*row) for row in KEY_SEQUENCES]
    tests += [modified_key_test(*row) for row in MODIFIED_KEYS]
    tests += [test_mouse, test_help_panel, test_resize, test_key_repeat, test_browser_defaults, test_fullscreen,
              test_tour_first_preset, test_f12_download, test_largest_canvas, test_escape, test_hidden_pauses_tour,
              test_idle_draws_nothing, test_size_option_and_error, test_languages, test_progress_line, test_webgl_switch,
              test_without_webgl, test_unpacked_zip]
    return tests


# Run again where Chromium refuses WebGL 2, as representatives of the page's pictures: the scene at start and after a
# walk, the mirror's stencil and every switch, the overlay's text, a resized drawing buffer. The rest draws the same
# calls (other poses, the read-back for F12) or does not touch WebGL (keys, options, the page's own script).
WEBGL1_CHECKS = ['test_start', 'keys: walking', 'keys: g h f j k', 'test_help_panel', 'test_resize']


def run_suite(tests, site, desktop, zip_path, label, webgl=2):
    """Runs tests on a browser of their own (see run_checks), its pages on WebGL of that version; returns the exit
    status."""
    return run_checks(Run(site, desktop, zip_path, webgl), tests, label)


def run_checks(run, tests, suite):
    """Runs the tests whose name holds VORLANE_PAGE_TESTS, each printed PASS or FAIL, then closes run and prints
    "SUITE: N passed, M failed"; returns the exit status."""
    wanted = os.environ.get('VORLANE_PAGE_TESTS', '')
    passed = failed = 0
    try:
        for test in tests:
            if wanted and wanted not in test.__name__:
                continue
            try:
                test(run)
                passed += 1
                print('PASS', test.__name__, flush=True)
            except (Failure, chromium.PageError, RuntimeError) as problem:
                failed += 1
                print('FAIL', test.__name__ + ':', problem, flush=True)
    finally:
        run.close(failed > 0)
    print('%s: %d passed, %d failed' % (suite, passed, failed))
    return 1 if failed else 0


def main():
    arguments, webgl = chromium.take_webgl_option(sys.argv[1:])
    if len(arguments) not in (2, 3):
        print(' '.join(__doc__.split('\n')[5:7]), file=sys.stderr)
        return 2
    tests = all_tests()
    if webgl == 1:
        tests = [test for test in tests if test.__name__ in WEBGL1_CHECKS]
    return run_suite(tests, arguments[0], arguments[1], arguments[2] if len(arguments) == 3 else None, 'page tests',
                     webgl)


if __name__ == '__main__':
    sys.exit(main())
