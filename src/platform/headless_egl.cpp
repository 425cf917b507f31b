// Headless toolkit backend: a Mesa surfaceless EGL pbuffer with depth and stencil, driven by the caller.
#include "platform/toolkit.h"

#include "messages/messages.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdlib>

// Opens an OpenGL context on an offscreen buffer that needs no display server, and reads its depth
// and stencil back. The mode and size are only stored until openWindow uses them, so they must be
// set first. openWindow then builds display, config, surface and context in that order, each step
// needing the one before, and ends through failContext at the first that fails. The handles stay
// in these statics until the Escape key tears them down and exits.
static unsigned displayMode = 0;
static int width = defaultWindowWidth;   // pixels
static int height = defaultWindowHeight; // pixels
static EGLDisplay eglDisplay = EGL_NO_DISPLAY;
static EGLSurface eglSurface = EGL_NO_SURFACE;
static EGLContext eglContext = EGL_NO_CONTEXT;

// It never returns, so openWindow can use each handle after its check without another branch.
[[noreturn]] static void failContext(const char *step)
{
    failWindow(tr("cannot create the offscreen OpenGL context"), step, nullptr);
}

static EGLDisplay openSurfacelessDisplay()
{
    // An extension entry point has to be looked up at run time; null ends in openWindow's
    // eglInitialize failure.
    auto getPlatformDisplay =
        (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (getPlatformDisplay == nullptr)
        return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

static EGLint configAttribute(EGLConfig config, EGLint attribute)
{
    EGLint value = 0;
    eglGetConfigAttrib(eglDisplay, config, attribute, &value);
    return value;
}

// EGL lists deeper colour buffers first; the window renders into 8-bit RGB without alpha, so the frames read
// back here must come from the same kind of buffer, or they would not be what a user sees.
static EGLConfig chooseWindowLikeConfig(const EGLint *attributes)
{
    EGLConfig configs[64];
    EGLint found = 0;
    if (!eglChooseConfig(eglDisplay, attributes, configs, 64, &found) || found < 1)
        return nullptr;
    // The sizes asked for are minimums, so a 10-10-10-2 config can be listed first; it is passed
    // over for the first exact 8-8-8-0.
    for (int i = 0; i < found; i++) {
        if (configAttribute(configs[i], EGL_RED_SIZE) == 8 && configAttribute(configs[i], EGL_GREEN_SIZE) == 8 &&
            configAttribute(configs[i], EGL_BLUE_SIZE) == 8 && configAttribute(configs[i], EGL_ALPHA_SIZE) == 0)
            return configs[i];
    }
    // With no exact match, EGL's own first choice still meets the requested minimums.
    return configs[0];
}

static void destroyWindow()
{
    keepLibrariesLoaded(); // eglTerminate unloads the driver
    // Released first: EGL puts off destroying a surface or context while it is current.
    eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(eglDisplay, eglSurface);
    eglDestroyContext(eglDisplay, eglContext);
    eglTerminate(eglDisplay);
}

static void escapeKey()
{
    destroyWindow();
    exit(0);
}

void setDisplayMode(unsigned mode) { displayMode = mode; }

// The position means nothing offscreen. The pbuffer takes its size once, in openWindow.
void setWindowRect(int, int, int w, int h)
{
    width = w;
    height = h;
}

void openWindow(const char *)
{
    eglDisplay = openSurfacelessDisplay();
    if (eglDisplay == EGL_NO_DISPLAY || !eglInitialize(eglDisplay, nullptr, nullptr))
        failContext("eglInitialize");
    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
        EGL_DEPTH_SIZE, (displayMode & modeDepth16) ? 16 : 0,
        EGL_STENCIL_SIZE, (displayMode & modeStencil) ? minStencilBits : 0,
        EGL_NONE};
    EGLConfig config = chooseWindowLikeConfig(configAttributes);
    if (config == nullptr)
        failContext("eglChooseConfig");
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    eglSurface = eglCreatePbufferSurface(eglDisplay, config, surfaceAttributes);
    if (eglSurface == EGL_NO_SURFACE)
        failContext("eglCreatePbufferSurface");
    // EGL creates OpenGL ES contexts unless told otherwise, so this must precede eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API))
        failContext("eglBindAPI");
    eglContext = eglCreateContext(eglDisplay, config, EGL_NO_CONTEXT, nullptr);
    if (eglContext == EGL_NO_CONTEXT || !eglMakeCurrent(eglDisplay, eglSurface, eglSurface, eglContext))
        failContext("eglCreateContext");
    if (stencilTooShallow(displayMode))
        failContext(formatMessage(tr("fewer than %d stencil bits"), minStencilBits).c_str());
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    addKeyBinding(keyEscape, escapeKey);
}

void readDepth(int x, int y, int w, int h, float *depth)
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, depth);
}

// Rows are packed without padding: at the default alignment of 4, a row 5 pixels wide would take 8
// bytes and overrun a buffer of w * h.
void readStencil(int x, int y, int w, int h, unsigned char *stencil)
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil);
}

int surfaceWidth() { return width; }
int surfaceHeight() { return height; }

