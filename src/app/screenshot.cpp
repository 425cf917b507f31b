// Screenshots: F12 saves the next finished frame as a PNG in the working folder, never over an existing file.
#include "app/app.h"
#include "platform/toolkit.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

static const int maxCaptureSuffix = 999; // name-1 .. name-999 after name itself

std::string screenshotFolderOption;

static int screenshotPending = 0; // 1 from F12 until the next finished frame is saved

void requestScreenshot()
{
    screenshotPending = 1;
    requestRepaint();
}

std::string captureStem(time_t when)
{
    char stem[64];
    struct tm local;
    localtime_r(&when, &local);
    strftime(stem, sizeof stem, "vorlane-%Y%m%d-%H%M%S", &local);
    return stem;
}

int createCaptureFile(const std::string &stem, std::string &name)
{
    for (int suffix = 0; suffix <= maxCaptureSuffix; suffix++) {
        name = stem + (suffix == 0 ? "" : "-" + std::to_string(suffix)) + ".png";
        // O_EXCL: a file that appears between two tries is still never overwritten.
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

std::string frenchErrorReason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return "acces refuse";
    case ENOENT:
        return "le dossier n'existe plus";
    case EROFS:
        return "systeme de fichiers en lecture seule";
    case ENOSPC:
        return "plus de place sur le disque";
    case EDQUOT:
        return "quota disque depasse";
    case EEXIST:
        return "trop de captures portent deja ce nom";
    case EMFILE:
    case ENFILE:
        return "trop de fichiers ouverts";
    case EIO:
        return "erreur d'entree-sortie";
    default:
        return "erreur systeme " + std::to_string(error) + " (" + strerror(error) + ")";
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

static int writePngFile(FILE *file, int width, int height, const std::vector<unsigned char> &rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    // Negative stride: GL rows come bottom first, PNG rows top first.
    errno = 0;
    int written = png_image_write_to_stdio(&image, file, 0, rgb.data(), -3 * width, nullptr);
    int writeError = errno;
    int closed = fclose(file) == 0;
    if (closed && !written)
        errno = writeError;
    return written && closed;
}

std::string saveFrameAsPng(const std::string &stem, std::string &name)
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb = readFinishedFrame(width, height);
    int fd = createCaptureFile(stem, name);
    if (fd < 0)
        return "impossible de creer " + name + " dans le dossier courant : " + frenchErrorReason(errno);
    FILE *file = fdopen(fd, "wb");
    if (file == nullptr) {
        int error = errno;
        close(fd);
        unlink(name.c_str());
        return "impossible d'ecrire " + name + " : " + frenchErrorReason(error);
    }
    if (!writePngFile(file, width, height, rgb)) {
        int error = errno;
        unlink(name.c_str());
        return "impossible d'ecrire " + name + " : " +
               (error != 0 ? frenchErrorReason(error) : std::string("l'encodage PNG a echoue"));
    }
    return "";
}

void saveRequestedScreenshot()
{
    if (!screenshotPending)
        return;
    screenshotPending = 0;
    std::string name;
    std::string failure = saveFrameAsPng(captureStem(time(nullptr)), name);
    if (failure.empty()) {
        printf("Capture enregistree : %s\n", name.c_str());
    } else {
        fflush(stdout);
        fprintf(stderr, "Vorlane : capture impossible, %s ; le programme continue.\n", failure.c_str());
    }
}
