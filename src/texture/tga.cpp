// TGA reader: header tests, one-read pixel loads with the channel swap, the upload into one texture level, and
// why a file was refused.
#include "texture/texture.h"
#include "platform/toolkit.h"

#include <algorithm>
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

static void uploadTgaPixels(const TgaPicture &image, unsigned textureNumber, int level)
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
    glTexImage2D(GL_TEXTURE_2D, level, (GLint)image.format, image.width, image.height, 0, image.format,
                 GL_UNSIGNED_BYTE, image.pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    glDisable(GL_TEXTURE_2D);
}

// A refused open, in the reader's own terms.
static void noteOpenFailure(const FileRefusal &refusal)
{
    switch (refusal.kind) {
    case fileNotFound: tgaProblem.reason = tgaReasonNotFound; break;
    case fileNoPermission: tgaProblem.reason = tgaReasonNoPermission; break;
    case fileNotRegular: tgaProblem.reason = tgaReasonNotRegular; break;
    default: tgaProblem.reason = tgaReasonOpenFailed; break;
    }
    tgaProblem.error = refusal.error;
}

// Why a header could not be read: nothing there at all, or less than a header.
static int refuseShortHeader(FILE *file)
{
    return refuse(tgaBadType, openFileBytes(file) == 0 ? tgaReasonEmpty : tgaReasonHeaderCut);
}

// Fewer bytes than the header announces, or (with enough bytes) no memory for them.
static int refuseMissingPixels(FILE *file, const TgaHeader &header)
{
    tgaProblem.expectedBytes = (long long)header.width * header.height * (header.bitsPerPixel / 8);
    tgaProblem.pixelBytes = std::max(0LL, openFileBytes(file) - tgaHeaderSize - header.idLength);
    return refuse(tgaShortPixels,
                  tgaProblem.pixelBytes < tgaProblem.expectedBytes ? tgaReasonPixelsCut : tgaReasonNoMemory);
}

// Read-only: the program never writes its images, and read-only installs must load. Anything but a regular file
// is refused at the open, without waiting on it.
int readTgaFile(const char *path, TgaPicture *image)
{
    tgaProblem = TgaProblem();
    FileRefusal refusal;
    FILE *file = openRegularFile(path, &refusal);
    if (file == nullptr) {
        noteOpenFailure(refusal);
        return tgaCannotOpen;
    }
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
    image->width = header.width;
    image->height = header.height;
    image->format = header.bitsPerPixel == 32 ? GL_RGBA : GL_RGB;
    image->pixels = pixels;
    return tgaOk;
}

int loadTgaTexture(const char *path, unsigned textureNumber, int level)
{
    TgaPicture image;
    int code = readTgaFile(path, &image);
    if (code != tgaOk)
        return code;
    uploadTgaPixels(image, textureNumber, level);
    free(image.pixels);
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
