// What both headless backends share (the EGL pbuffer and the WebGL canvas): the loop driven by hand, injected input,
// colour read-back and the caller's clock.
#include "platform/toolkit.h"

#include <GL/gl.h>

static double clockSeconds = 0; // the loop clock: set by the caller only, so tests control time

// The surface has one fixed size: there is no screen to fill.
void startFullscreen() {}
// Nothing shows it: no class for a desktop to match, no icon to draw.
void setWindowIdentity(const char *, const char *, const IconImage *, int) {}

void runEventLoop(Handler display)
{
    beginEventLoop(display, surfaceWidth(), surfaceHeight());
    serviceRepaint();
}

void swapBuffers()
{
    // Both surfaces keep their drawing after a swap (a pbuffer has one colour buffer, the canvas preserves its
    // drawing buffer): the frame stays readable until the next one is drawn.
    frameReady();
    glFinish();
    countSwap();
}

void injectKey(int key)
{
    notifyKeyPress();
    dispatchKey(key);
}

void injectHelpKey()
{
    notifyKeyPress();
    pressHelpKey();
}

void injectResize(int w, int h)
{
    // The surface keeps its size; the handlers see the new size as a real window would report it.
    notifyResize(w, h);
}

int pumpEvents()
{
    serviceScheduledRepaint();
    return serviceRepaint();
}

void readColor(int x, int y, int w, int h, unsigned char *rgb)
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

double loopSeconds() { return clockSeconds; }
void setLoopSeconds(double seconds) { clockSeconds = seconds; }

void injectDrag(double fromX, double toX)
{
    notifyCursor(fromX);
    notifyLeftButton(1);
    notifyCursor(toX);
    notifyLeftButton(0);
}

void injectWheel(double offset) { notifyScroll(offset); }
