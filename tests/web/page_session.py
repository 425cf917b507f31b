"""Vorlane's page in headless Chromium over the DevTools protocol: a static server on 127.0.0.1, the browser, the
page's console, typed keys, the mouse, evaluated script and the canvas's pixels. Needs Debian's python3-websocket."""
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

import websocket

CHROMIUM_FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync',
                  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--remote-debugging-port=0',
                  '--hide-scrollbars', '--mute-audio']


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{'.wasm': 'application/wasm'})

    def log_message(self, *args):
        pass


def serve(folder):
    """A static server for folder on a free loopback port; returns (server, base address)."""
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0),
                                             functools.partial(QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, 'http://127.0.0.1:%d/' % server.server_address[1]


# DevTools key descriptions: (key, code, windowsVirtualKeyCode, text typed).
KEYS = {
    'Up': ('ArrowUp', 'ArrowUp', 38, ''), 'Down': ('ArrowDown', 'ArrowDown', 40, ''),
    'Left': ('ArrowLeft', 'ArrowLeft', 37, ''), 'Right': ('ArrowRight', 'ArrowRight', 39, ''),
    'Return': ('Enter', 'Enter', 13, '\r'), 'space': (' ', 'Space', 32, ' '), 'Escape': ('Escape', 'Escape', 27, ''),
    'F1': ('F1', 'F1', 112, ''), 'F11': ('F11', 'F11', 122, ''), 'F12': ('F12', 'F12', 123, ''),
}


def key_description(name):
    if name in KEYS:
        return KEYS[name]
    if name.isdigit():
        return (name, 'Digit' + name, ord(name), name)
    return (name, 'Key' + name.upper(), ord(name.upper()), name)


class Browser:
    """Headless Chromium with a fresh profile; pages are opened with open_page."""

    def __init__(self, extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix='vorlane-chromium-')
        self.process = subprocess.Popen(['chromium'] + CHROMIUM_FLAGS + list(extra_flags) +
                                        ['--user-data-dir=' + self.profile, 'about:blank'],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        deadline = time.time() + 30
        while not (os.path.exists(port_file) and open(port_file).read().count('\n') >= 1):
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError('Chromium did not start')
            time.sleep(0.05)
        self.port = int(open(port_file).read().split('\n')[0])

    def open_page(self, url, downloads=None, viewport=None):
        import urllib.request
        targets = json.load(urllib.request.urlopen('http://127.0.0.1:%d/json' % self.port))
        page = [t for t in targets if t['type'] == 'page'][0]
        return Page(page['webSocketDebuggerUrl'], url, downloads, viewport)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One tab: its console lines, exceptions, script, keys, mouse and pixels."""

    def __init__(self, socket_url, url, downloads, viewport):
        self.socket = websocket.create_connection(socket_url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.console = []     # (level, text) in order
        self.exceptions = []  # exception texts thrown in the page
        self.downloads = []   # suggested file names of finished downloads
        self.call('Runtime.enable')
        self.call('Page.enable')
        if viewport is not None:
            self.call('Emulation.setDeviceMetricsOverride', width=viewport[0], height=viewport[1],
                      deviceScaleFactor=1, mobile=False)
        if downloads is not None:
            self.call('Browser.setDownloadBehavior', behavior='allow', downloadPath=downloads, eventsEnabled=True)
        self.call('Page.navigate', url=url)
        # Enabling the runtime replayed the previous page's console.
        self.console = []
        self.exceptions = []

    def handle(self, message):
        method = message.get('method')
        params = message.get('params', {})
        if method == 'Runtime.consoleAPICalled':
            text = ' '.join(str(a.get('value', a.get('description', ''))) for a in params['args'])
            self.console.append((params['type'], text))
        elif method == 'Runtime.exceptionThrown':
            details = params['exceptionDetails']
            self.exceptions.append(details.get('exception', {}).get('description', details.get('text')))
        elif method == 'Browser.downloadWillBegin':
            self.downloads.append(params['suggestedFilename'])

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.socket.send(json.dumps({'id': ident, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get('id') == ident:
                if 'error' in message:
                    raise RuntimeError('%s: %s' % (method, message['error']))
                return message.get('result', {})
            self.handle(message)

    def evaluate(self, expression):
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True, awaitPromise=True)
        if 'exceptionDetails' in result:
            raise RuntimeError('page script failed: %s' % result['exceptionDetails'])
        return result['result'].get('value')

    def pump(self, seconds):
        """Takes the page's events for a while (the page runs on meanwhile)."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.evaluate('0')
            time.sleep(0.02)

    def wait_for(self, expression, seconds=60):
        deadline = time.time() + seconds
        while time.time() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        raise AssertionError('the page never gave %s' % expression)

    def status(self):
        """The page's status line or message; empty while the page is not there yet."""
        return self.evaluate("(document.getElementById('status') || {textContent: ''}).textContent")

    def log_lines(self):
        """The console.log lines: the program's standard output."""
        return [text for level, text in self.console if level == 'log']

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

    def close(self):
        self.socket.close()
