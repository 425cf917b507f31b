// TGA test files: the bytes of an image made to order, a valid 2 x 2 24-bit one by default.
#pragma once

#include <string>
#include <vector>

typedef std::vector<unsigned char> Bytes;

// What goes into a test file; the defaults make a valid 2 x 2, 24-bit image.
struct TgaFile {
    int colourMapType = 0;
    int imageType = 2;
    int width = 2;
    int height = 2;
    int bitsPerPixel = 24;
    int descriptor = 0;
    Bytes id;     // image ID field; its length goes to byte 0
    Bytes pixels; // stored bytes; empty: width x height pixels of a fixed pattern
};

Bytes patternPixels(int count, int bytesPerPixel); // count pixels of a fixed, varied pattern
Bytes tgaBytes(const TgaFile &file);               // the whole file: header, ID field, pixels
Bytes withType(int colourMapType, int imageType);  // the default image with these header fields
Bytes withSize(int width, int height, int bitsPerPixel = 24); // the default image at this size and depth
Bytes firstBytes(const Bytes &bytes, size_t n);    // the first n bytes
bool writeBytes(const std::string &path, const Bytes &bytes); // a new file holding exactly bytes
