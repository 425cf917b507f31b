// TGA reader: header tests, one-read pixel loads with the channel swap, the upload into one texture level, and
// why a file was refused.
#include "texture/texture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <utility>

GLenum tgaFormat = 0;
TgaProblem tgaProblem;

static const long tgaHeaderSize = 18;   // bytes before the image ID field
static const int tgaColourMapped = 1;   // image type: uncompressed colour-mapped
static const int tgaTrueColour = 2;     // image type: uncompressed true-colour
static const int tgaGreyscale = 3;      // image type: uncompressed greyscale
static const int tgaRunLength = 8;      // added to a type: the same image run-length compressed
static const int tgaTopDownBit = 0x20;  // image descriptor bit 5: the first stored row is the top one

// The header fields the reader uses; sizes in pixels.
struct TgaHeader {
    int idLength;
    int colourMapType;
    int imageType;
    int width;
    int height;
    int bitsPerPixel;
    int descriptor;
};

int isPowerOfTwoSize(int n)
{
    for (int side = minTextureSide; side <= maxTextureSide; side *= 2)
        if (n == side)
            return 1;
    return 0;
}

// 1 when the 9 header bytes at offsets 0-2 and 12-17 were all there.
static int readTgaHeader(FILE *file, TgaHeader *header)
{
    unsigned char start[3];
    unsigned char image[6];
    if (fread(start, 1, 3, file) != 3 || fseek(file, 12, SEEK_SET) != 0 || fread(image, 1, 6, file) != 6)
        return 0;
    header->idLength = start[0];
    header->colourMapType = start[1];
    header->imageType = start[2];
    header->width = image[0] + 256 * image[1];
    header->height = image[2] + 256 * image[3];
    header->bitsPerPixel = image[4];
    header->descriptor = image[5];
    return 1;
}

static int isUncompressedType(int type)
{
    return type == tgaColourMapped || type == tgaTrueColour || type == tgaGreyscale;
}

// Which kind of image a refused type is: the words differ, the code does not. Any other file (a PNG, a text)
// shows a colour map type or an image type no TGA file has.
static int typeReason(const TgaHeader &header)
{
    int type = header.imageType;
    int compressed = type > tgaRunLength && isUncompressedType(type - tgaRunLength);
    if (header.colourMapType > 1 || !(isUncompressedType(type) || compressed))
        return tgaReasonNotTga;
    if (compressed)
        return tgaReasonCompressed;
    if (type == tgaGreyscale)
        return tgaReasonGreyscale;
    return tgaReasonColourMapped; // type 1, or a colour map on a true-colour image
}

static int refuse(int code, int reason)
{
    tgaProblem.reason = reason;
    return code;
}

// tgaOk when the image is one the reader takes, else the code of the first failed test.
static int checkTgaHeader(const TgaHeader &header)
{
    tgaProblem.width = header.width;
    tgaProblem.height = header.height;
    tgaProblem.bitsPerPixel = header.bitsPerPixel;
    if (header.colourMapType != 0 || header.imageType != tgaTrueColour)
        return refuse(tgaBadType, typeReason(header));
    if (!isPowerOfTwoSize(header.width) || !isPowerOfTwoSize(header.height))
        return refuse(tgaBadSize, tgaReasonBadSide);
    if (header.bitsPerPixel != 32 && header.bitsPerPixel != 24)
        return refuse(tgaBadDepth, tgaReasonBadDepth);
    return tgaOk;
}

// The pixel data start after the image ID field, whatever its length.
static unsigned char *readTgaImage(FILE *file, const TgaHeader &header)
{
    if (fseek(file, tgaHeaderSize + header.idLength, SEEK_SET) != 0)
        return nullptr;
    return readTgaPixels(file, (long)header.width * header.height, header.bitsPerPixel);
}

// Swaps rows end for end inside the same buffer, so a top-down image lands with its bottom row first.
static void flipTgaRows(unsigned char *pixels, const TgaHeader &header)
{
    size_t rowBytes = (size_t)header.width * (header.bitsPerPixel / 8);
    for (int top = 0, bottom = header.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels + top * rowBytes, pixels + (top + 1) * rowBytes, pixels + bottom * rowBytes);
}

static void uploadTgaPixels(const unsigned char *pixels, const TgaHeader &header, unsigned textureNumber, int level)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureNumber);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Rows are tightly packed; a 24-bit row 2 pixels wide (6 bytes) would break the default alignment of 4.
    GLint unpackAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, level, (GLint)tgaFormat, header.width, header.height, 0, tgaFormat,
                 GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    glDisable(GL_TEXTURE_2D);
}

// A socket refuses the open with ENXIO, not as a missing file: it is named for what it is.
static void noteOpenFailure(const char *path, int error)
{
    struct stat info;
    if (error == ENOENT || error == ENOTDIR)
        tgaProblem.reason = tgaReasonNotFound;
    else if (error == EACCES || error == EPERM)
        tgaProblem.reason = tgaReasonNoPermission;
    else if (stat(path, &info) == 0 && !S_ISREG(info.st_mode))
        tgaProblem.reason = tgaReasonNotRegular;
    else
        tgaProblem.reason = tgaReasonOpenFailed;
    tgaProblem.error = error;
}

// Read-only: the program never writes its images, and read-only installs must load. The open never waits (a FIFO
// named like a texture would freeze start-up for good) and only a regular file is taken; null otherwise. Reads of a
// regular file never block, so the non-blocking flag can stay.
static FILE *openImageFile(const char *path)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        noteOpenFailure(path, errno);
        return nullptr;
    }
    struct stat info;
    FILE *file = nullptr;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        file = fdopen(fd, "rb");
    else
        tgaProblem.reason = tgaReasonNotRegular;
    if (file == nullptr) {
        if (tgaProblem.reason == tgaReasonNone)
            noteOpenFailure(path, errno);
        close(fd);
    }
    return file;
}

static long long fileBytes(FILE *file)
{
    struct stat info;
    return fstat(fileno(file), &info) == 0 ? (long long)info.st_size : 0;
}

// Why a header could not be read: nothing there at all, or less than a header.
static int refuseShortHeader(FILE *file)
{
    return refuse(tgaBadType, fileBytes(file) == 0 ? tgaReasonEmpty : tgaReasonHeaderCut);
}

// Fewer bytes than the header announces, or (with enough bytes) no memory for them.
static int refuseMissingPixels(FILE *file, const TgaHeader &header)
{
    tgaProblem.expectedBytes = (long long)header.width * header.height * (header.bitsPerPixel / 8);
    tgaProblem.pixelBytes = std::max(0LL, fileBytes(file) - tgaHeaderSize - header.idLength);
    return refuse(tgaShortPixels,
                  tgaProblem.pixelBytes < tgaProblem.expectedBytes ? tgaReasonPixelsCut : tgaReasonNoMemory);
}

int loadTgaTexture(const char *path, unsigned textureNumber, int level)
{
    tgaProblem = TgaProblem();
    FILE *file = openImageFile(path);
    if (file == nullptr)
        return tgaCannotOpen;
    TgaHeader header;
    int code = readTgaHeader(file, &header) ? checkTgaHeader(header) : refuseShortHeader(file);
    unsigned char *pixels = code == tgaOk ? readTgaImage(file, header) : nullptr;
    if (code == tgaOk && pixels == nullptr)
        code = refuseMissingPixels(file, header);
    fclose(file);
    if (code != tgaOk)
        return code;
    if (header.descriptor & tgaTopDownBit)
        flipTgaRows(pixels, header);
    uploadTgaPixels(pixels, header, textureNumber, level);
    free(pixels);
    return tgaOk;
}

unsigned char *readTgaPixels(FILE *file, long pixelCount, int bitsPerPixel)
{
    if (bitsPerPixel == 32)
        return readTgaPixels32(file, pixelCount);
    if (bitsPerPixel == 24)
        return readTgaPixels24(file, pixelCount);
    return nullptr;
}

// One allocation, one read, then blue and red exchanged in place in every pixel.
static unsigned char *readSwappedPixels(FILE *file, long pixelCount, int bytesPerPixel, GLenum format)
{
    if (pixelCount < 0 || (uint64_t)pixelCount > SIZE_MAX / bytesPerPixel)
        return nullptr;
    size_t n = (size_t)pixelCount * bytesPerPixel;
    unsigned char *pixels = (unsigned char *)malloc(n > 0 ? n : 1);
    if (pixels == nullptr)
        return nullptr;
    if (fread(pixels, 1, n, file) != n) {
        free(pixels);
        return nullptr;
    }
    for (size_t i = 0; i < n; i += bytesPerPixel)
        std::swap(pixels[i], pixels[i + 2]);
    tgaFormat = format;
    return pixels;
}

unsigned char *readTgaPixels32(FILE *file, long pixelCount) { return readSwappedPixels(file, pixelCount, 4, GL_RGBA); }

unsigned char *readTgaPixels24(FILE *file, long pixelCount) { return readSwappedPixels(file, pixelCount, 3, GL_RGB); }
