// Test harness: the program's real start-up in the headless backend, key presses, read-backs and list replacement.
#include "harness.h"

#include "app/app.h"
#include "nav/nav.h"
#include "platform/toolkit.h"
#include "render/render.h"

#include <GL/gl.h>
#include <png.h>

void startHeadless()
{
    // One tour step per idle turn, as scripted: the tests drive the turns; the clocked tour's tests set a speed.
    tourStepsPerSecond = 0;
    startProgram();
    runEventLoop(display);
}

void openBareContext()
{
    setDisplayMode(modeDouble | modeRgb | modeDepth16 | modeStencil);
    setWindowRect(defaultWindowX, defaultWindowY, defaultWindowWidth, defaultWindowHeight);
    openWindow("Vorlane");
}

std::string printedByKeys(const std::string &keys)
{
    return captureStdout([&] { pressKeys(keys); });
}

Frame grabFrame()
{
    Frame frame;
    frame.width = surfaceWidth();
    frame.height = surfaceHeight();
    size_t pixels = (size_t)frame.width * frame.height;
    frame.rgb.resize(3 * pixels);
    frame.stencil.resize(pixels);
    frame.depth.resize(pixels);
    readColor(0, 0, frame.width, frame.height, frame.rgb.data());
    readStencil(0, 0, frame.width, frame.height, frame.stencil.data());
    readDepth(0, 0, frame.width, frame.height, frame.depth.data());
    return frame;
}

Frame frameAfterKeys(const std::string &keys)
{
    pressKeys(keys);
    return grabFrame();
}

void recompileList(int list, const std::function<void()> &contents)
{
    glNewList(list, GL_COMPILE);
    contents();
    glEndList();
}

void emptyList(int list)
{
    recompileList(list, [] {});
}

bool writePng(const std::string &path, int width, int height, const std::vector<unsigned char> &rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    // Negative stride: the buffer is bottom row first, the file top row first.
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), -3 * width, nullptr) != 0;
}

bool readPng(const std::string &path, int &width, int &height, std::vector<unsigned char> &rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    width = image.width;
    height = image.height;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), -3 * width, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}
