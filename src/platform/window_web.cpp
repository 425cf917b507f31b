// Window toolkit backend in the browser: the page's canvas with a WebGL context, keys by character and position,
// the mouse, the canvas size, the tab's visibility, fullscreen, and the shared loop turn run by events and timers.
#include "gl11_webgl/gl11.h"
#include "messages/messages.h"
#include "platform/toolkit.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static const char canvasTarget[] = "#canvas"; // the page's one canvas
static const double wheelPixelsPerNotch = 100; // what Chromium and Firefox report for one notch in pixel mode
static const double wheelLinesPerNotch = 3;    // the same in line mode

static unsigned displayMode = 0;
static int askedWidth = defaultWindowWidth;   // CSS pixels, used when the page's address gives a size
static int askedHeight = defaultWindowHeight; // CSS pixels
static int canvasWidth = 0;                   // drawing-buffer pixels: CSS size times devicePixelRatio
static int canvasHeight = 0;                  // drawing-buffer pixels
static int loopOn = 0;                        // 1 once runEventLoop has started: size changes go to reshape
static int escapeOn = 0;                      // 1 once Escape ran: the program ends after this event
static int fullscreenStartOn = 0;             // 1: fullscreen at the first click or key (browsers allow no sooner)
static long wakeTimer = 0;                    // setTimeout id of the loop's next turn; 0: none armed
static int turnAskedOn = 0;                   // 1 while an animation frame is asked for the loop's next turn
static double pressX = 0;                     // CSS pixels in the page (the canvas fills it from its corner): where the button last went down
static double pressY = 0;                     // CSS pixels
static int pressOn = 0;                       // 1 while a left press that began on the canvas lasts
static const double clickSlop = 3;            // CSS pixels a click may move and still be a click
static int contextLostOn = 0;                 // 1 from webglcontextlost to webglcontextrestored: nothing is drawn
static long restoreTimer = 0;                 // setTimeout id of the notice that no restore came; 0: none armed
static const double contextRestoreSeconds = 10; // seconds shown without a restore before the page says to reload
static int largestWidth = 0;                  // drawing-buffer pixels WebGL takes across; 0: not known yet
static int largestHeight = 0;                 // drawing-buffer pixels WebGL takes down; 0: not known yet
static int clampedWidth = 0;                  // the size last held to the limits, said once: drawing-buffer pixels
static int clampedHeight = 0;                 // drawing-buffer pixels
// The drawing buffer (colour, depth and stencil: 8 bytes a pixel) and F12's copy and PNG (7) stay within this.
static const double drawingBufferBudget = 256.0 * 1024 * 1024; // bytes
static const double bytesPerDrawnPixel = 15;                   // bytes a drawing-buffer pixel costs at most

struct KeyRoute {
    const char *code; // KeyboardEvent.code: the key's position
    int key;
};

// Non-character keys that reach the key table, by position as on the desktop; every other key goes by its character.
static const KeyRoute keyRoutes[] = {
    {"Tab", keyTab},        {"Enter", keyReturn},      {"NumpadEnter", keyReturn}, {"Escape", keyEscape},
    {"Space", keySpace},    {"ArrowLeft", keyLeft},    {"ArrowUp", keyUp},         {"ArrowRight", keyRight},
    {"ArrowDown", keyDown},
};

// Keys pressed alone that are not "a key" to the person at the window.
static const char *const modifierKeys[] = {"Shift", "Control", "Alt", "AltGraph", "Meta", "OS",
                                           "CapsLock", "NumLock", "ScrollLock", "Fn"};

static int isModifierKey(const char *key)
{
    for (const char *name : modifierKeys) {
        if (strcmp(key, name) == 0)
            return 1;
    }
    return 0;
}

static int isBindableCharacter(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The character the key table sees, or 0. Without Ctrl or Alt it is the typed character; with either, as on the
// desktop, the letter the layout gives the key (the browser's key already is that letter, cased by Shift and Caps
// Lock), or from its position where the browser gives a symbol (Alt on some systems).
static int typedCharacter(const EmscriptenKeyboardEvent *event)
{
    const char *key = event->key;
    int single = key[0] != '\0' && key[1] == '\0' ? (unsigned char)key[0] : 0;
    if (!event->ctrlKey && !event->altKey)
        return isBindableCharacter(single) ? single : 0;
    if (isalpha(single))
        return single;
    const char *code = event->code;
    if (strncmp(code, "Key", 3) == 0 && isalpha((unsigned char)code[3]) && code[4] == '\0')
        return event->shiftKey ? toupper((unsigned char)code[3]) : tolower((unsigned char)code[3]);
    return 0;
}

static void endProgram();

static EM_BOOL onAnimationFrame(double, void *)
{
    turnAskedOn = 0;
    if (loopOn)
        loopTurn();
    return 0;
}

// The loop's turn at the browser's next animation frame, once however many events and timers ask for it: a burst of
// input is handled event by event, but draws at most one frame each time the page is shown.
static void askTurn()
{
    if (turnAskedOn || !loopOn)
        return;
    turnAskedOn = 1;
    emscripten_request_animation_frame(onAnimationFrame, nullptr);
}

// After each event, as the desktop loop does once its events are handled: the loop's turn, or the end after Escape.
static void afterEvent()
{
    fflush(stdout);
    if (escapeOn && loopOn)
        endProgram();
    askTurn();
}

static void deliverKey(int code)
{
    if (!escapeOn)
        dispatchKey(code);
}

static void askFullscreen(int on)
{
    if (on)
        emscripten_request_fullscreen(canvasTarget, 1);
    else
        emscripten_exit_fullscreen();
}

// --fullscreen can only be honoured inside the person's first click or key press.
static void startFullscreenOnGesture()
{
    if (!fullscreenStartOn)
        return;
    fullscreenStartOn = 0;
    askFullscreen(1);
}

static void toggleFullscreen()
{
    EmscriptenFullscreenChangeEvent state;
    if (emscripten_get_fullscreen_status(&state) == EMSCRIPTEN_RESULT_SUCCESS)
        askFullscreen(!state.isFullscreen);
}

// F1, F11 and F12 act once per press, never on key repeat, and stay outside the key table.
static int routeFunctionKey(const char *code, int repeat)
{
    int known = strcmp(code, "F1") == 0 || strcmp(code, "F11") == 0 || strcmp(code, "F12") == 0;
    if (!known || repeat || escapeOn)
        return known;
    if (strcmp(code, "F1") == 0)
        pressHelpKey();
    else if (strcmp(code, "F11") == 0)
        toggleFullscreen();
    else
        takeScreenshot();
    return known;
}

static int routeKey(const char *code)
{
    int routed = 0;
    for (const KeyRoute &route : keyRoutes) {
        if (strcmp(route.code, code) == 0) {
            deliverKey(route.key);
            routed = 1;
        }
    }
    return routed;
}

// Returning 1 keeps the browser from its own use of the key (scrolling, help, fullscreen, developer tools, Tab's
// move of the focus); keys
// typed with Ctrl or Alt keep theirs, as the browser's shortcuts matter more than a second way to type a letter.
static EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent *event, void *)
{
    if (!event->repeat && !escapeOn && !isModifierKey(event->key))
        notifyKeyPress();
    startFullscreenOnGesture();
    int handled = routeFunctionKey(event->code, event->repeat);
    handled |= routeKey(event->code);
    int character = typedCharacter(event);
    if (character != 0)
        deliverKey(character);
    afterEvent();
    return (handled || character != 0) && !event->ctrlKey && !event->altKey && !event->metaKey;
}

static EM_BOOL onMouseDown(int, const EmscriptenMouseEvent *event, void *)
{
    startFullscreenOnGesture();
    if (event->button == 0 && !escapeOn) {
        notifyCursor(event->clientX);
        notifyLeftButton(1);
        pressX = event->clientX;
        pressY = event->clientY;
        pressOn = 1;
    }
    afterEvent();
    return 0;
}

static int tapAt(double x, double y);

static EM_BOOL onMouseUp(int, const EmscriptenMouseEvent *event, void *)
{
    if (event->button == 0 && !escapeOn) {
        notifyLeftButton(0);
        if (pressOn && std::fabs(event->clientX - pressX) <= clickSlop &&
            std::fabs(event->clientY - pressY) <= clickSlop)
            tapAt(event->clientX, event->clientY);
        pressOn = 0;
    }
    afterEvent();
    return 0;
}

static EM_BOOL onMouseMove(int, const EmscriptenMouseEvent *event, void *)
{
    if (escapeOn)
        return 0;
    // A release outside the browser's window never reaches the page: the first move without the button ends the drag.
    if ((event->buttons & 1) == 0)
        notifyLeftButton(0);
    notifyCursor(event->clientX);
    afterEvent();
    return 0;
}

// The page losing the focus takes the button's release with it: the drag ends there.
static EM_BOOL onBlur(int, const EmscriptenFocusEvent *, void *)
{
    notifyLeftButton(0);
    return 0;
}

// Notches forwards (away from the person) are positive, as on the desktop; the page does not scroll.
static EM_BOOL onWheel(int, const EmscriptenWheelEvent *event, void *)
{
    if (escapeOn)
        return 1;
    double perNotch = event->deltaMode == DOM_DELTA_PIXEL  ? wheelPixelsPerNotch
                      : event->deltaMode == DOM_DELTA_LINE ? wheelLinesPerNotch
                                                           : 1;
    notifyScroll(-event->deltaY / perNotch);
    afterEvent();
    return 1;
}

// The largest drawing buffer WebGL takes: its viewport and renderbuffer limits (0 until a context is there), asked of
// Emscripten's current context, WebGL 1 or 2.
static void readBufferLimits()
{
    largestWidth = EM_ASM_INT({
        var gl = Module['ctx'];
        return Math.min(gl.getParameter(gl.MAX_VIEWPORT_DIMS)[0], gl.getParameter(gl.MAX_RENDERBUFFER_SIZE));
    });
    largestHeight = EM_ASM_INT({
        var gl = Module['ctx'];
        return Math.min(gl.getParameter(gl.MAX_VIEWPORT_DIMS)[1], gl.getParameter(gl.MAX_RENDERBUFFER_SIZE));
    });
}

// A drawing buffer beyond WebGL's limits or the memory budget keeps its shape at the largest size within them, and
// says so once for each size it is held to.
static void clampBuffer(int &width, int &height)
{
    double scale = 1;
    if (largestWidth > 0 && width > largestWidth)
        scale = fmin(scale, (double)largestWidth / width);
    if (largestHeight > 0 && height > largestHeight)
        scale = fmin(scale, (double)largestHeight / height);
    double pixels = (double)width * height * scale * scale;
    if (pixels > drawingBufferBudget / bytesPerDrawnPixel)
        scale *= sqrt(drawingBufferBudget / bytesPerDrawnPixel / pixels);
    if (scale >= 1)
        return;
    width = width * scale >= 1 ? (int)(width * scale) : 1;
    height = height * scale >= 1 ? (int)(height * scale) : 1;
    if (width == clampedWidth && height == clampedHeight)
        return;
    clampedWidth = width;
    clampedHeight = height;
    printMessage(formatMessage(tr("the picture is drawn at %dx%d pixels, the most this browser's WebGL and memory "
                                  "allow"), width, height));
}

// The drawing buffer follows the canvas's size on the page and the screen's pixel ratio, within what it may be.
static void fitCanvas()
{
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(canvasTarget, &cssWidth, &cssHeight);
    double ratio = emscripten_get_device_pixel_ratio();
    notifyContentScale(ratio);
    int width = (int)lround(cssWidth * ratio);
    int height = (int)lround(cssHeight * ratio);
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    clampBuffer(width, height);
    if (width == canvasWidth && height == canvasHeight)
        return;
    canvasWidth = width;
    canvasHeight = height;
    emscripten_set_canvas_element_size(canvasTarget, width, height);
    if (loopOn)
        notifyResize(width, height);
}

static void watchPixelRatio();

// The pixel ratio changed with no resize (the window moved to another screen, the page zoomed): the drawing buffer
// follows, and the query is renewed for the new ratio, since a resolution query only tells a change from its own.
extern "C" EMSCRIPTEN_KEEPALIVE void pagePixelRatioChanged()
{
    fitCanvas();
    watchPixelRatio();
    afterEvent();
}

static void watchPixelRatio()
{
    EM_ASM(
        {
            var query = window.matchMedia('(resolution: ' + $0 + 'dppx)');
            query.addEventListener('change', function() {
                if (!Module['vorlaneEnded'])
                    Module['_pagePixelRatioChanged']();
            }, {once : true});
        },
        emscripten_get_device_pixel_ratio());
}

static EM_BOOL onResize(int, const EmscriptenUiEvent *, void *)
{
    fitCanvas();
    afterEvent();
    return 0;
}

static EM_BOOL onFullscreenChange(int, const EmscriptenFullscreenChangeEvent *event, void *)
{
    fitCanvas();
    notifyFullscreen(event->isFullscreen);
    requestRepaint();
    afterEvent();
    return 0;
}

// A hidden page gets no animation frames: the turn runs at once, so the loop notes the page hidden and its clock
// stands still.
static EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent *, void *)
{
    fflush(stdout);
    if (loopOn && !windowShown())
        loopTurn();
    else
        askTurn();
    return 0;
}

// A visible tab, not a background one.
static int pageVisible()
{
    EmscriptenVisibilityChangeEvent state;
    return emscripten_get_visibility_status(&state) != EMSCRIPTEN_RESULT_SUCCESS || !state.hidden;
}

// The page's status line: a notice while the graphics are away, hidden with an empty one.
static void showStatusLine(const char *text)
{
    EM_ASM({ if (Module['vorlaneNotice']) Module['vorlaneNotice'](UTF8ToString($0)); }, text);
}

// A restore still missing after this long, counted while the page is shown, is not coming by itself.
static void onRestoreOverdue(void *)
{
    restoreTimer = 0;
    if (!pageVisible()) {
        restoreTimer = emscripten_set_timeout(onRestoreOverdue, contextRestoreSeconds * 1000, nullptr);
        return;
    }
    const char *text = tr("the graphics were not restored; reload the page to start again");
    printMessage(text);
    showStatusLine(text);
}

// A lost context (a GPU reset, a tab put away) is given back by the browser because the handler returns true.
// Meanwhile nothing is drawn: the loop sees a hidden window, so the tour waits where it is.
static EM_BOOL onContextLost(int, const void *, void *)
{
    contextLostOn = 1;
    const char *text = tr("the graphics were reset; they are being restored");
    printMessage(text);
    showStatusLine(text);
    restoreTimer = emscripten_set_timeout(onRestoreOverdue, contextRestoreSeconds * 1000, nullptr);
    return 1;
}

// The subset makes its objects again from its copies; the program's own state never went away.
static EM_BOOL onContextRestored(int, const void *, void *)
{
    contextLostOn = 0;
    if (restoreTimer != 0)
        emscripten_clear_timeout(restoreTimer);
    restoreTimer = 0;
    restoreWebglObjects();
    showStatusLine("");
    requestRepaint();
    afterEvent();
    return 1;
}

static void connectCallbacks()
{
    emscripten_set_keydown_callback(canvasTarget, nullptr, 1, onKeyDown);
    emscripten_set_mousedown_callback(canvasTarget, nullptr, 1, onMouseDown);
    // Moves and the release count outside the canvas too, as the desktop's pointer grab during a drag does.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 1, onMouseUp);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 1, onMouseMove);
    emscripten_set_wheel_callback(canvasTarget, nullptr, 0, onWheel);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 1, onBlur);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 1, onResize);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, 1, onFullscreenChange);
    emscripten_set_visibilitychange_callback(nullptr, 1, onVisibilityChange);
    emscripten_set_webglcontextlost_callback(canvasTarget, nullptr, 1, onContextLost);
    watchPixelRatio();
    emscripten_set_webglcontextrestored_callback(canvasTarget, nullptr, 1, onContextRestored);
}

static void makeContext()
{
    if (makeWebglContext(canvasTarget, displayMode) <= 0)
        failWindow(tr("cannot create the OpenGL window"), "WebGL", nullptr);
}

// The canvas fills the page, unless the page's address asked for a size: then it has that many CSS pixels.
static void sizeCanvas()
{
    int sizeGiven = EM_ASM_INT({ return Module['vorlaneSizeGiven'] ? 1 : 0; });
    if (sizeGiven)
        emscripten_set_element_css_size(canvasTarget, askedWidth, askedHeight);
    fitCanvas();
}

static void setTitle(const char *title)
{
    EM_ASM({ document.title = UTF8ToString($0); }, title);
}

void setDisplayMode(unsigned mode) { displayMode = mode; }

// The page carries its own favicon; the X class has no meaning in a browser.
void setWindowIdentity(const char *, const char *, const IconImage *, int) {}

void setWindowRect(int, int, int width, int height)
{
    askedWidth = width;
    askedHeight = height;
}

void startFullscreen() { fullscreenStartOn = 1; }

static void escapeKey() { escapeOn = 1; }

void openWindow(const char *title)
{
    setTitle(title);
    sizeCanvas();
    makeContext();
    readBufferLimits();
    fitCanvas();
    if (stencilTooShallow(displayMode))
        failWindow(formatMessage(tr("the OpenGL window has fewer than %d stencil bits"), minStencilBits).c_str(),
                   "WebGL", nullptr);
    connectCallbacks();
    addKeyBinding(keyEscape, escapeKey);
}

// The page's own state: visible tab, not a background one, with a WebGL context to draw on.
int windowShown() { return pageVisible() && !contextLostOn; }

double steadySeconds() { return emscripten_get_now() / 1000; }

static void onTimer(void *)
{
    wakeTimer = 0;
    askTurn();
}

static void armTimer(double seconds)
{
    if (wakeTimer != 0)
        emscripten_clear_timeout(wakeTimer);
    wakeTimer = emscripten_set_timeout(onTimer, seconds * 1000, nullptr);
}

// A browser never blocks: the wait becomes a timer for the next turn (none when only an event can wake us), and
// every event runs a turn itself once handled.
void waitForEvents(double seconds)
{
    if (seconds >= 0) {
        armTimer(seconds);
        return;
    }
    if (wakeTimer != 0)
        emscripten_clear_timeout(wakeTimer);
    wakeTimer = 0;
}

// Forced: the page keeps the program alive after main, and only a forced exit ends it and tells the page (onExit).
static void exitNow(void *) { emscripten_force_exit(0); }

// The end runs from a timer of its own: the browser's event handlers would report exit's unwinding as an error.
static void endProgram()
{
    loopOn = 0;
    EM_ASM({ Module['vorlaneEnded'] = 1; });
    waitForEvents(-1);
    emscripten_set_timeout(exitNow, 0, nullptr);
}

// The program's main returns here never: the page keeps it alive and its events and timers run its turns.
void runEventLoop(Handler display)
{
    beginEventLoop(display, canvasWidth, canvasHeight);
    loopOn = 1;
    // The page tells an end before the first frame (--help, --version) from Escape by this.
    EM_ASM({ Module['vorlaneRunning'] = 1; });
    loopTurn();
    emscripten_exit_with_live_runtime();
}

void swapBuffers()
{
    // The browser shows the canvas once control returns to it.
    frameReady();
    countSwap();
}

// For the page's tests: frames drawn since the page started.
extern "C" EMSCRIPTEN_KEEPALIVE long pageFrameCount() { return frameCount(); }

// The page's touch gestures (web/vorlane-touch.js) act through these, as the keys, F1, a mouse drag and the wheel do.
extern "C" EMSCRIPTEN_KEEPALIVE void pageKey(int key)
{
    if (!escapeOn) {
        notifyKeyPress();
        deliverKey(key);
    }
    afterEvent();
}

extern "C" EMSCRIPTEN_KEEPALIVE void pageHelpKey()
{
    if (!escapeOn) {
        notifyKeyPress();
        pressHelpKey();
    }
    afterEvent();
}

// A click or a short tap at CSS pixels from the canvas's corner: 1 when the program used it (the help panel's rows).
static int tapAt(double x, double y)
{
    double ratio = emscripten_get_device_pixel_ratio();
    return notifyClick(x * ratio, y * ratio);
}

extern "C" EMSCRIPTEN_KEEPALIVE int pageTap(double x, double y)
{
    int used = !escapeOn && tapAt(x, y);
    afterEvent();
    return used;
}

// CSS pixels, rightwards positive: the same degrees per CSS pixel as the mouse's drag.
extern "C" EMSCRIPTEN_KEEPALIVE void pageDrag(double pixels)
{
    if (!escapeOn)
        notifyDrag(pixels);
    afterEvent();
}

// Wheel notches, forwards positive; fractions add up.
extern "C" EMSCRIPTEN_KEEPALIVE void pageScroll(double notches)
{
    if (!escapeOn)
        notifyScroll(notches);
    afterEvent();
}
