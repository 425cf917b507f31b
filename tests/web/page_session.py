"""Vorlane's page in headless Chromium, on the subset's driver (chromium.py): the page's console by level, its
downloads, typed keys, the mouse, touches, its status line, its frame count and the canvas's pixels."""
import base64
import time

import chromium

# DevTools key descriptions: (key, code, windowsVirtualKeyCode, text typed).
KEYS = {
    'Up': ('ArrowUp', 'ArrowUp', 38, ''), 'Down': ('ArrowDown', 'ArrowDown', 40, ''),
    'Left': ('ArrowLeft', 'ArrowLeft', 37, ''), 'Right': ('ArrowRight', 'ArrowRight', 39, ''),
    'Tab': ('Tab', 'Tab', 9, ''), 'Return': ('Enter', 'Enter', 13, '\r'), 'space': (' ', 'Space', 32, ' '),
    'Escape': ('Escape', 'Escape', 27, ''),
    'F1': ('F1', 'F1', 112, ''), 'F11': ('F11', 'F11', 122, ''), 'F12': ('F12', 'F12', 123, ''),
}


def key_description(name):
    if name in KEYS:
        return KEYS[name]
    if name.isdigit():
        return (name, 'Digit' + name, ord(name), name)
    return (name, 'Key' + name.upper(), ord(name.upper()), name)


class PageBrowser(chromium.Browser):
    """One Chromium showing Vorlane's page; load() opens it afresh."""

    def __init__(self, extra_flags=()):
        self.levels = []     # console.log, console.error...: the level of each line in self.console
        self.downloads = []  # suggested names of the downloads begun, in order
        super().__init__(extra_flags)

    def _note(self, message):
        super()._note(message)
        method = message.get('method')
        params = message.get('params', {})
        if method == 'Runtime.consoleAPICalled':
            self.levels.append(params['type'])
        elif method == 'Browser.downloadWillBegin':
            self.downloads.append(params['suggestedFilename'])

    def load(self, url, downloads=None, viewport=None):
        """Opens url with the page's viewport in CSS pixels and downloads saved in the folder downloads."""
        if viewport is not None:
            self.call('Emulation.setDeviceMetricsOverride', width=viewport[0], height=viewport[1],
                      deviceScaleFactor=1, mobile=False)
        if downloads is not None:
            self.call('Browser.setDownloadBehavior', behavior='allow', downloadPath=downloads, eventsEnabled=True)
        self.levels.clear()
        self.downloads.clear()
        self.open(url)

    def lines(self, level):
        return [text for text, kind in zip(self.console, self.levels) if kind == level]

    def log_lines(self):
        """The console.log lines: the program's standard output."""
        return self.lines('log')

    def status(self):
        """The page's status line or message; empty while the page is not there yet."""
        return self.evaluate("(document.getElementById('status') || {textContent: ''}).textContent")

    def pump(self, seconds):
        """Takes the page's events for a while (the page runs on meanwhile)."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.evaluate('0')
            time.sleep(0.02)

    def frames(self):
        return self.evaluate('Module._pageFrameCount()')

    def key(self, name, modifiers=0, repeats=0):
        """Types a key (modifiers: 1 Alt, 2 Ctrl, 4 Meta, 8 Shift), held for repeats more key-downs."""
        key, code, virtual, text = key_description(name)
        down = dict(type='keyDown' if text else 'rawKeyDown', key=key, code=code, windowsVirtualKeyCode=virtual,
                    modifiers=modifiers)
        if text and not modifiers & 2:
            down['text'] = text
        self.call('Input.dispatchKeyEvent', **down)
        for _ in range(repeats):
            self.call('Input.dispatchKeyEvent', autoRepeat=True, **down)
        self.call('Input.dispatchKeyEvent', type='keyUp', key=key, code=code, windowsVirtualKeyCode=virtual,
                  modifiers=modifiers)

    def drag(self, from_x, to_x, y):
        """Left button down at from_x, one move to to_x, up there (page pixels)."""
        self.call('Input.dispatchMouseEvent', type='mousePressed', x=from_x, y=y, button='left', buttons=1,
                  clickCount=1)
        self.call('Input.dispatchMouseEvent', type='mouseMoved', x=to_x, y=y, button='left', buttons=1)
        self.call('Input.dispatchMouseEvent', type='mouseReleased', x=to_x, y=y, button='left', buttons=0,
                  clickCount=1)

    def emulate_touch_screen(self, width, height, ratio):
        """A phone or tablet: a screen of width x height CSS pixels at that pixel ratio, zoomable as on a phone;
        applies to the next load. Touches need Emulation.setTouchEmulationEnabled, once for the browser."""
        self.call('Emulation.setDeviceMetricsOverride', width=width, height=height, deviceScaleFactor=ratio,
                  mobile=True)

    def touch(self, kind, points):
        """One touch event: kind touchStart, touchMove, touchEnd or touchCancel; points the fingers then on the
        screen as (x, y) in CSS pixels, each finger keeping its place in the list."""
        self.call('Input.dispatchTouchEvent', type=kind,
                  touchPoints=[dict(x=x, y=y, id=finger) for finger, (x, y) in enumerate(points)])

    def swipe(self, path, hold=0):
        """One finger down at path[0], moved through the rest, held there for hold seconds, lifted."""
        self.touch('touchStart', path[:1])
        for point in path[1:]:
            self.touch('touchMove', [point])
        if hold:
            self.pump(hold)
        self.touch('touchEnd', [])

    def wheel(self, notches, x, y):
        """Wheel notches, forwards (away from the person) positive, as a mouse wheel reports them: 100 pixels each."""
        step = -100 if notches > 0 else 100
        for _ in range(abs(notches)):
            self.call('Input.dispatchMouseEvent', type='mouseWheel', x=x, y=y, deltaX=0, deltaY=step)

    def settle(self):
        """Waits until the page has handled what was sent and drawn its pending frame."""
        self.evaluate('new Promise(function (done) { setTimeout(done, 50); })')

    def canvas_rgb(self):
        """The canvas's pixels as (width, height, bytes RGB top row first)."""
        data = self.evaluate('''(function () {
            var canvas = document.getElementById('canvas');
            var copy = document.createElement('canvas');
            copy.width = canvas.width; copy.height = canvas.height;
            var context = copy.getContext('2d');
            context.drawImage(canvas, 0, 0);
            var pixels = context.getImageData(0, 0, copy.width, copy.height).data;
            var rgb = new Uint8Array(copy.width * copy.height * 3);
            for (var i = 0, j = 0; i < pixels.length; i += 4) {
                rgb[j++] = pixels[i]; rgb[j++] = pixels[i + 1]; rgb[j++] = pixels[i + 2];
            }
            var text = '';
            for (var k = 0; k < rgb.length; k += 0x8000)
                text += String.fromCharCode.apply(null, rgb.subarray(k, k + 0x8000));
            return [copy.width, copy.height, btoa(text)];
        })()''')
        return data[0], data[1], base64.b64decode(data[2])
