// The conformance page: one view of the scene drawn through the OpenGL 1.1 subset, its pixels left for the driver.
// Called as callMain([script, width, height, "overlay"?, "mediump"?]) once a page load: the start-up runs once a
// process. With "overlay" the overlay is drawn as the window draws it (the hint, F1's help panel); with "mediump"
// the fragment shader runs in medium precision, as on GPUs without highp there. redrawView() draws it again after a
// lost context's restore.
#include "app/app.h"
#include "gl11_webgl/gl11.h"
#include "nav/nav.h"
#include "overlay/overlay.h"
#include "platform/toolkit.h"
#include "render/render.h"

#include "key_script.h"

#include <GL/gl.h>
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

static std::vector<unsigned char> pixels; // RGB, bottom row first

// The driver reads them from the heap.
EM_JS(void, leavePixels, (const unsigned char *address, int width, int height),
      { window.viewPixels = [ address, width, height ]; });

static void leaveFrame()
{
    pixels.resize((size_t)3 * surfaceWidth() * surfaceHeight());
    readColor(0, 0, surfaceWidth(), surfaceHeight(), pixels.data());
    leavePixels(pixels.data(), surfaceWidth(), surfaceHeight());
}

// Once the driver has lost the context and the browser has given it back: the repaint the backend asked for then,
// drawn with the objects the subset made again, is left as the view's pixels.
extern "C" EMSCRIPTEN_KEEPALIVE int redrawView()
{
    int drawn = pumpEvents();
    leaveFrame();
    return drawn;
}

int main(int argc, char **argv)
{
    std::vector<ScriptStep> steps;
    if (argc < 4 || !parseScript(argv[1], steps)) {
        fprintf(stderr, "usage: gl_views SCRIPT WIDTH HEIGHT [overlay [mediump]]\n");
        return 2;
    }
    windowWidth = atoi(argv[2]);
    windowHeight = atoi(argv[3]);
    // One tour step per idle turn, as the desktop's visual tests script it.
    tourStepsPerSecond = 0;
    overlayOn = argc > 4 && std::string(argv[4]) == "overlay";
    mediumPrecisionOn = argc > 5 && std::string(argv[5]) == "mediump";
    startProgram();
    runEventLoop(display);
    for (const ScriptStep &step : steps)
        playStep(step);
    // The program makes no call the subset refuses: any error it recorded on the way is reported.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        printf("OpenGL 1.1 subset recorded the error 0x%04x\n", error);
    leaveFrame();
    return 0;
}
