// Toolkit parts shared by the backends: handlers, key table, repaint requests, idle turns, mouse, the stencil check
// and the failure path.
#include "platform/toolkit.h"

#include "messages/messages.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

static ReshapeHandler reshapeHandler = nullptr; // may be null
static Handler idleHandler = nullptr;           // may be null
static Handler displayHandler = nullptr;        // set by runEventLoop
static Handler screenshotHandler = nullptr;     // may be null
static Handler frameReadyHandler = nullptr;     // may be null
static Handler helpHandler = nullptr;           // may be null
static Handler keyPressHandler = nullptr;       // may be null
static SwitchHandler fullscreenHandler = nullptr; // may be null
static Query escapeHandler = nullptr;           // may be null
static ClickHandler clickHandler = nullptr;     // may be null

struct KeyBinding {
    int key;
    Handler handler;
};

static std::vector<KeyBinding> keyTable; // in binding order; never shrinks
static int repaintRequested = 0;         // 0 or 1: requests are not doubled
static double repaintTime = noScheduledRepaint; // loop seconds of the scheduled repaint
static long swappedFrames = 0;           // frames presented since the window opened
static Query idleQuery = nullptr;        // null: the idle handler is always wanted
static DragHandler dragHandler = nullptr;
static WheelHandler wheelHandler = nullptr;
static int dragOn = 0;                   // 1 while the left button is down
static double cursorX = 0;               // window pixels: where the pointer was last reported
static double wheelTravel = 0;           // notches not yet delivered, -1..1
static double contentScale = 1;          // drawing-area pixels per point of text, at least 1

void setReshapeHandler(ReshapeHandler handler) { reshapeHandler = handler; }
void setIdleHandler(Handler handler) { idleHandler = handler; }
void addKeyBinding(int key, Handler handler) { keyTable.push_back({key, handler}); }
void setScreenshotHandler(Handler handler) { screenshotHandler = handler; }
void setFrameReadyHandler(Handler handler) { frameReadyHandler = handler; }
void setHelpHandler(Handler handler) { helpHandler = handler; }
void setKeyPressHandler(Handler handler) { keyPressHandler = handler; }
void setFullscreenHandler(SwitchHandler handler) { fullscreenHandler = handler; }
void setEscapeHandler(Query handler) { escapeHandler = handler; }
void setClickHandler(ClickHandler handler) { clickHandler = handler; }

int notifyClick(double x, double y)
{
    if (clickHandler == nullptr || !clickHandler(x, y))
        return 0;
    requestRepaint();
    return 1;
}

void takeScreenshot()
{
    if (screenshotHandler != nullptr)
        screenshotHandler();
}

void pressHelpKey()
{
    if (helpHandler != nullptr)
        helpHandler();
}

void notifyKeyPress()
{
    if (keyPressHandler != nullptr)
        keyPressHandler();
}

void notifyFullscreen(int on)
{
    if (fullscreenHandler != nullptr)
        fullscreenHandler(on);
}

void frameReady()
{
    if (frameReadyHandler != nullptr)
        frameReadyHandler();
}

int dispatchKey(int key)
{
    // Escape first closes what is open over the scene; only with nothing open does it reach its bindings.
    if (key == keyEscape && escapeHandler != nullptr && escapeHandler()) {
        requestRepaint();
        return 1;
    }
    int ran = 0;
    for (const KeyBinding &binding : keyTable) {
        if (binding.key == key) {
            binding.handler();
            ran++;
        }
    }
    if (ran > 0)
        requestRepaint();
    return ran;
}

void requestRepaint() { repaintRequested = 1; }
int repaintPending() { return repaintRequested; }

void scheduleRepaint(double seconds) { repaintTime = seconds; }
void cancelScheduledRepaint() { repaintTime = noScheduledRepaint; }
double scheduledRepaint() { return repaintTime; }

int serviceScheduledRepaint()
{
    if (repaintTime == noScheduledRepaint || loopSeconds() < repaintTime)
        return 0;
    repaintTime = noScheduledRepaint;
    requestRepaint();
    return 1;
}

int serviceRepaint()
{
    if (!repaintRequested || displayHandler == nullptr)
        return 0;
    repaintRequested = 0;
    displayHandler();
    return 1;
}

void notifyResize(int width, int height)
{
    if (reshapeHandler != nullptr)
        reshapeHandler(width, height);
    requestRepaint();
}

void beginEventLoop(Handler display, int width, int height)
{
    displayHandler = display;
    notifyResize(width, height);
}

int idleTurn()
{
    if (idleHandler == nullptr)
        return 0;
    long before = swappedFrames;
    idleHandler();
    return swappedFrames != before;
}

void setIdleQuery(Query query) { idleQuery = query; }
int idleWanted() { return idleHandler != nullptr && (idleQuery == nullptr || idleQuery()); }
void setDragHandler(DragHandler handler) { dragHandler = handler; }
void setWheelHandler(WheelHandler handler) { wheelHandler = handler; }

void notifyLeftButton(int down) { dragOn = down; }

void notifyCursor(double x)
{
    double moved = x - cursorX;
    cursorX = x;
    if (!dragOn || dragHandler == nullptr || moved == 0)
        return;
    dragHandler(moved);
    requestRepaint();
}

void notifyDrag(double pixels)
{
    if (dragHandler == nullptr || pixels == 0)
        return;
    dragHandler(pixels);
    requestRepaint();
}

void notifyScroll(double offset)
{
    // Smooth wheels report fractions of a notch: they add up to whole steps.
    wheelTravel += offset;
    int notches = (int)wheelTravel;
    wheelTravel -= notches;
    if (notches == 0 || wheelHandler == nullptr)
        return;
    wheelHandler(notches);
    requestRepaint();
}

void notifyContentScale(double scale)
{
    double kept = scale > 1 ? scale : 1;
    if (kept == contentScale)
        return;
    contentScale = kept;
    requestRepaint();
}

double windowContentScale() { return contentScale; }

void countSwap() { swappedFrames++; }
long frameCount() { return swappedFrames; }

int stencilTooShallow(unsigned mode)
{
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    return (mode & modeStencil) && stencilBits < minStencilBits;
}

void failWindow(const char *what, const char *detail, Handler teardown)
{
    printMessage(detail[0] != '\0' ? std::string(what) + " (" + detail + ")" : std::string(what));
    if (teardown != nullptr)
        teardown();
    exit(exitFailure);
}
