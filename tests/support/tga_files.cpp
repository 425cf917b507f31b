// TGA test files: header fields laid out as the format stores them, pixels of a fixed pattern.
#include "tga_files.h"

#include <cstdio>

// Composes TGA images in memory from a set of header fields, with withType and withSize varying
// the defaults before tgaBytes assembles the file and patternPixels supplies bytes where no pixels
// were given.
Bytes patternPixels(int count, int bytesPerPixel)
{
    Bytes pixels;
    for (int i = 0; i < count * bytesPerPixel; ++i)
        pixels.push_back((unsigned char)(7 * i + 1));
    return pixels;
}

Bytes tgaBytes(const TgaFile &f)
{
    // Sizes are stored low byte first: a width of 300 becomes 44, then 1.
    Bytes bytes = {(unsigned char)f.id.size(), (unsigned char)f.colourMapType, (unsigned char)f.imageType,
                   0, 0, 0, 0, 0, 0, 0, 0, 0,
                   (unsigned char)(f.width & 255), (unsigned char)(f.width >> 8),
                   (unsigned char)(f.height & 255), (unsigned char)(f.height >> 8),
                   (unsigned char)f.bitsPerPixel, (unsigned char)f.descriptor};
    // Given pixels are kept at their own length, even if it disagrees with the header.
    Bytes pixels = f.pixels.empty() ? patternPixels(f.width * f.height, f.bitsPerPixel / 8) : f.pixels;
    Bytes body = f.id;
    body.insert(body.end(), pixels.begin(), pixels.end());
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

Bytes withType(int colourMapType, int imageType)
{
    TgaFile f;
    f.colourMapType = colourMapType;
    f.imageType = imageType;
    return tgaBytes(f);
}

Bytes withSize(int width, int height, int bitsPerPixel)
{
    TgaFile f;
    f.width = width;
    f.height = height;
    f.bitsPerPixel = bitsPerPixel;
    return tgaBytes(f);
}

// n must not exceed bytes.size().
Bytes firstBytes(const Bytes &bytes, size_t n) { return Bytes(bytes.begin(), bytes.begin() + n); }

bool writeBytes(const std::string &path, const Bytes &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered data may fail to reach the disk until fclose, so its result counts too; calling it
    // first closes the file even after a short write.
    return fclose(file) == 0 && written;
}
