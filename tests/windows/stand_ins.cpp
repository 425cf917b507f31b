// Stand-ins, for the Windows tests, of what does not build there yet (the messages need libintl, the screenshot
// files POSIX calls): messages stay English, and F12 saves the finished frame as a binary PPM for the window test.
#include "app/app.h"
#include "app/messages.h"
#include "app/screenshot.h"
#include "platform/toolkit.h"

#include <GL/gl.h>

#include <cstdio>
#include <string>
#include <vector>

std::string screenshotFolderOption;

static int screenshotPending = 0; // 1 from F12 until the next finished frame is saved
static int screenshotsSaved = 0;

void ignoreFileSizeSignal() {}

void initMessages(const std::string &) {}

const char *tr(const char *english) { return english; }

void requestScreenshot()
{
    screenshotPending = 1;
    requestRepaint();
}

// The back buffer as it is about to be shown, rows from the top as PPM stores them.
static bool writeFrame(const std::string &name)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    int width = viewport[2];
    int height = viewport[3];
    std::vector<unsigned char> rgb(3 * (size_t)width * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    FILE *file = fopen(name.c_str(), "wb");
    if (file == nullptr)
        return false;
    fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (int row = height - 1; row >= 0; row--)
        fwrite(&rgb[3 * (size_t)width * row], 1, 3 * (size_t)width, file);
    return fclose(file) == 0;
}

void saveRequestedScreenshot()
{
    if (!screenshotPending)
        return;
    screenshotPending = 0;
    std::string name = "vorlane-probe-" + std::to_string(++screenshotsSaved) + ".ppm";
    if (writeFrame(name))
        printf("Capture enregistree : %s\n", name.c_str());
    else
        fprintf(stderr, "vorlane: cannot write %s\n", name.c_str());
}
