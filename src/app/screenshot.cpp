// Screenshots: every F12 press saves the next finished frame as a PNG in the screenshot folder, each under a new
// name; the outcome is printed and shown on screen.
#include "app/app.h"
#include "messages/messages.h"
#include "app/screenshot.h"
#include "platform/toolkit.h"
#include "overlay/overlay.h"
#include "render/render.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <GL/gl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

static int screenshotsPending = 0; // F12 presses since the last finished frame; each gets a file of its own

void requestScreenshot()
{
    screenshotsPending++;
    requestRepaint();
}

int pendingScreenshots() { return screenshotsPending; }

std::string captureStem(time_t when)
{
    char stem[64];
    struct tm local = localTime(when);
    strftime(stem, sizeof stem, "vorlane-%Y%m%d-%H%M%S", &local);
    return stem;
}

struct ErrorWords {
    int error;
    const char *words;
};

static const ErrorWords errorWords[] = {
    {EACCES, trNoop("permission denied")},
    {EPERM, trNoop("permission denied")},
    {ENOENT, trNoop("the folder does not exist")},
    {ENOTDIR, trNoop("a part of the path is not a folder")},
    {EROFS, trNoop("read-only file system")},
    {ENOSPC, trNoop("no space left on the device")},
#ifdef EDQUOT // Windows has none
    {EDQUOT, trNoop("disk quota exceeded")},
#endif
    {EFBIG, trNoop("the file size limit was reached")},
    {EEXIST, trNoop("too many screenshots already have this name")},
    {EMFILE, trNoop("too many open files")},
    {ENFILE, trNoop("too many open files")},
    {EIO, trNoop("input/output error")},
    {ENAMETOOLONG, trNoop("the name is too long")},
    {ELOOP, trNoop("too many levels of symbolic links")},
    {EISDIR, trNoop("it is a folder")},
    {EBUSY, trNoop("the device or resource is busy")},
    {ENOMEM, trNoop("not enough memory")},
    {EINVAL, trNoop("invalid argument")},
};

std::string errorReason(int error)
{
    for (const ErrorWords &entry : errorWords) {
        if (entry.error == error)
            return tr(entry.words);
    }
    return formatMessage(tr("system error %d (%s)"), error, strerror(error));
}

// The folder a path names its last part in: "/proc" for "/proc/shots".
static std::string parentFolder(const std::string &path)
{
    size_t last = path.find_last_of("/\\");
    return last == std::string::npos ? "." : last == 0 ? path.substr(0, 1) : path.substr(0, last);
}

std::string captureFailure(const CaptureOutcome &outcome)
{
    if (outcome.error == captureNothingNew && outcome.step == captureFolderFailed)
        return formatMessage(tr("cannot create the folder %s: nothing new can be made in %s"), outcome.path.c_str(),
                             parentFolder(outcome.path).c_str());
    if (outcome.error == captureNothingNew)
        return formatMessage(tr("cannot write in %s: nothing new can be made in this folder"), outcome.path.c_str());
    std::string reason = errorReason(outcome.error);
    switch (outcome.step) {
    case captureFolderFailed:
        return formatMessage(tr("cannot create the folder %s: %s"), shownPath(outcome.path).c_str(), reason.c_str());
    case captureWriteFailed:
        return formatMessage(tr("cannot write in %s: %s"), shownPath(outcome.path).c_str(), reason.c_str());
    case captureNameFailed:
        return formatMessage(tr("cannot name the file %s: %s"), shownPath(outcome.path).c_str(), reason.c_str());
    case captureEncodeFailed:
        return tr("the PNG image could not be encoded");
    default:
        return "";
    }
}

static std::vector<unsigned char> readFinishedFrame(int &width, int &height)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    width = viewport[2];
    height = viewport[3];
    std::vector<unsigned char> rgb(3 * (size_t)width * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

static void appendBytes(void *context, void *data, int size)
{
    auto *bytes = static_cast<std::vector<unsigned char> *>(context);
    auto *start = static_cast<unsigned char *>(data);
    bytes->insert(bytes->end(), start, start + size);
}

// The PNG file's bytes; empty if it could not be made.
static std::vector<unsigned char> encodePng(int width, int height, const std::vector<unsigned char> &rgb)
{
    std::vector<unsigned char> png;
    // GL rows come bottom first, PNG rows top first.
    stbi_flip_vertically_on_write(1);
    if (width <= 0 || height <= 0 ||
        !stbi_write_png_to_func(appendBytes, &png, width, height, 3, rgb.data(), 3 * width))
        png.clear();
    return png;
}

static void reportCapture(const CaptureOutcome &outcome)
{
    // The folder the picture is in, as the person will find it, whatever steps the path given took.
    std::string saved = outcome.step == captureStored ? shownPath(resolvedPath(outcome.path)) : "";
    if (outcome.step == captureStored && offerFile(outcome.path)) {
        printf("%s: %s\n", programName, formatMessage(tr("screenshot saved: %s"), saved.c_str()).c_str());
        showNotice(formatMessage(tr("Screenshot saved: %s"), saved.c_str()));
        return;
    }
    // Stored but refused by the page: the browser still has too many pictures to take.
    std::string failure = outcome.step == captureStored ? tr("the browser has not yet taken the pictures before it")
                                            : captureFailure(outcome);
    printMessage(formatMessage(tr("screenshot not saved: %s"), failure.c_str()));
    showNotice(formatMessage(tr("Screenshot not saved: %s"), failure.c_str()));
}

void saveRequestedScreenshot()
{
    if (screenshotsPending == 0)
        return;
    int presses = screenshotsPending;
    screenshotsPending = 0;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb = readFinishedFrame(width, height);
    std::vector<unsigned char> png = encodePng(width, height, rgb);
    std::string folder = screenshotFolder();
    std::string stem = captureStem(time(nullptr));
    // Presses that came faster than frames save this same frame again, each under a name of its own.
    for (int i = 0; i < presses; i++) {
        CaptureOutcome outcome = png.empty() ? CaptureOutcome{captureEncodeFailed, 0, ""} : storeCapture(folder, stem, png);
        reportCapture(outcome);
    }
}
