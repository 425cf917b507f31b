// Headless toolkit backend for the browser build: a WebGL canvas with depth and stencil, driven by the caller, as
// the EGL backend is on the desktop; the OpenGL 1.1 subset draws on it.
#include "platform/toolkit.h"

#include "gl11_webgl/gl11.h"
#include "messages/messages.h"

#include <GL/gl.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <cstring>

static unsigned displayMode = 0;
static int width = defaultWindowWidth;   // pixels
static int height = defaultWindowHeight; // pixels
static EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
static const char canvasSelector[] = "#canvas";

static void escapeKey()
{
    emscripten_webgl_destroy_context(context);
    exit(0);
}

// A lost context is given back by the browser when the handler says so (true): the subset then makes its objects
// again and the frame is drawn anew, as the page's window does.
static EM_BOOL onContextLost(int, const void *, void *)
{
    printMessage(tr("the graphics were reset; they are being restored"));
    return EM_TRUE;
}

static EM_BOOL onContextRestored(int, const void *, void *)
{
    restoreWebglObjects();
    requestRepaint();
    return EM_TRUE;
}

void setDisplayMode(unsigned mode) { displayMode = mode; }

void setWindowRect(int, int, int w, int h)
{
    width = w;
    height = h;
}

void openWindow(const char *)
{
    emscripten_set_canvas_element_size(canvasSelector, width, height);
    context = makeWebglContext(canvasSelector, displayMode);
    if (context <= 0)
        failWindow(tr("cannot create the offscreen OpenGL context"), "WebGL", nullptr);
    if (stencilTooShallow(displayMode))
        failWindow(tr("cannot create the offscreen OpenGL context"),
                   formatMessage(tr("fewer than %d stencil bits"), minStencilBits).c_str(), nullptr);
    addKeyBinding(keyEscape, escapeKey);
    emscripten_set_webglcontextlost_callback(canvasSelector, nullptr, EM_TRUE, onContextLost);
    emscripten_set_webglcontextrestored_callback(canvasSelector, nullptr, EM_TRUE, onContextRestored);
}

// WebGL reads back colour only: depth and stencil read as zero.
void readDepth(int, int, int w, int h, float *depth) { memset(depth, 0, sizeof(float) * w * h); }
void readStencil(int, int, int w, int h, unsigned char *stencil) { memset(stencil, 0, (size_t)w * h); }

int surfaceWidth() { return width; }
int surfaceHeight() { return height; }

