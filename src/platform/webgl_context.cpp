// The WebGL context both browser backends draw on: WebGL 2 where the browser gives it, else WebGL 1, made current
// and its version told to the OpenGL 1.1 subset.
#include "gl11_webgl/gl11.h"
#include "platform/toolkit.h"

#include <emscripten.h>
#include <emscripten/html5.h>

// The page asks for WebGL 1 alone with webgl=1 in its address: for browsers whose WebGL 2 misbehaves, and for tests.
static int webglOneAsked()
{
    return EM_ASM_INT({ return String(Module['vorlaneWebglVersion']) === '1' ? 1 : 0; });
}

// The frames read back (tests, F12) must be what a person sees: no alpha channel to blend with the page, no
// antialiasing, and the drawing kept after it is shown, as the desktop's back buffer and pbuffer keep it.
int makeWebglContext(const char *canvas, unsigned mode)
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = (mode & modeDepth16) ? EM_TRUE : EM_FALSE;
    attributes.stencil = (mode & modeStencil) ? EM_TRUE : EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.minorVersion = 0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    // A browser refusing WebGL 2 (or lacking it) leaves the canvas without a context: WebGL 1 is asked for next.
    for (int version = webglOneAsked() ? 1 : 2; version >= 1 && context <= 0; version--) {
        attributes.majorVersion = version;
        context = emscripten_webgl_create_context(canvas, &attributes);
    }
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS)
        return 0;
    webglContextMade(attributes.majorVersion);
    return context;
}
