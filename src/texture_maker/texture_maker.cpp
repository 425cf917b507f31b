// The texture maker's entry: each catalogue file painted, or halved from the level before it, and coded as TGA.
#include "texture_maker/texture_maker.h"

#include "texture/texture.h"
#include "texture_maker/maker.h"

#include <algorithm>

// Row y of the next mipmap level: each texel the mean of a 2 x 2 block.
static OUT_OF_LINE void halveRow(const Image &source, Image &half, int y)
{
    for (int x = 0; x < half.width; ++x) {
        const Colour *row0 = &source.pixels[(size_t)(2 * y) * source.width + 2 * x];
        const Colour *row1 = row0 + source.width;
        pixelAt(half, x, y) = {(row0[0].r + row0[1].r + row1[0].r + row1[1].r) / 4,
                               (row0[0].g + row0[1].g + row1[0].g + row1[1].g) / 4,
                               (row0[0].b + row0[1].b + row1[0].b + row1[1].b) / 4};
    }
}

// The next mipmap level.
static Image halveImage(const Image &source)
{
    Image half = makeImage(source.width / 2, source.height / 2);
    for (int y = 0; y < half.height; ++y)
        halveRow(source, half, y);
    return half;
}

// lroundf of the clamped channel times 255, halves away from zero, without a call to the C library per channel.
static unsigned char toByte(float channel)
{
    float scaled = clamp01(channel) * 255;
    int whole = (int)scaled;
    return (unsigned char)(scaled - whole >= 0.5f ? whole + 1 : whole);
}

// One row's pixels coded B, G, R (, A = 255) from out on; returns the end of what it wrote.
static OUT_OF_LINE unsigned char *tgaRow(const Colour *pixels, int width, int bitsPerPixel, unsigned char *out)
{
    for (int x = 0; x < width; ++x) {
        *out++ = toByte(pixels[x].b);
        *out++ = toByte(pixels[x].g);
        *out++ = toByte(pixels[x].r);
        if (bitsPerPixel == 32)
            *out++ = 255;
    }
    return out;
}

// Uncompressed true-colour TGA, bottom row first, pixels B, G, R (, A = 255).
static std::vector<unsigned char> tgaBytes(const Image &image, int bitsPerPixel)
{
    unsigned char header[18] = {0, 0, 2};
    header[12] = (unsigned char)(image.width & 255);
    header[13] = (unsigned char)(image.width >> 8);
    header[14] = (unsigned char)(image.height & 255);
    header[15] = (unsigned char)(image.height >> 8);
    header[16] = (unsigned char)bitsPerPixel;
    header[17] = bitsPerPixel == 32 ? 8 : 0; // alpha bits
    std::vector<unsigned char> bytes(18 + image.pixels.size() * (bitsPerPixel / 8));
    std::copy(header, header + 18, bytes.begin());
    unsigned char *out = &bytes[18];
    for (int y = 0; y < image.height; ++y)
        out = tgaRow(&image.pixels[(size_t)y * image.width], image.width, bitsPerPixel, out);
    return bytes;
}

struct TextureFile {
    const char *stem;
    int textureNumber;
    int level;
};

static const TextureFile textureFiles[] = {
#define TEXTURE_FILE(stem, number, level) {#stem, number, level},
#include "texture/texture_files.h"
#undef TEXTURE_FILE
};

// Each painting's work in one measure (milliseconds on one machine), the heaviest first: what parts made side by side
// share out.
struct PaintingWork {
    int textureNumber;
    int work;
};

static const PaintingWork paintingWorks[] = {{textureStones, 50}, {textureSky, 28}, {texturePlanks, 18},
                                             {texturePebbles, 17}, {textureWater, 14}, {textureGrass, 12},
                                             {textureMarble, 10}};

// Which of parts paints a texture: the heaviest paintings first, each to the part with the least work so far.
static int partOf(int textureNumber, int parts)
{
    std::vector<int> work(parts, 0);
    for (const PaintingWork &painting : paintingWorks) {
        int least = (int)(std::min_element(work.begin(), work.end()) - work.begin());
        work[least] += painting.work;
        if (painting.textureNumber == textureNumber)
            return least;
    }
    return 0;
}

std::vector<MadeTextureFile> makeTextureFiles(int part, int parts)
{
    std::vector<MadeTextureFile> made;
    if (parts < 1 || part < 0 || part >= parts)
        return made;
    // A level above 0 halves the image of the level before it, which the table lists just before: a texture's files
    // all fall to the same part.
    Image image;
    for (const TextureFile &file : textureFiles) {
        if (partOf(file.textureNumber, parts) != part)
            continue;
        image = file.level == 0 ? paintTexture(file.textureNumber) : halveImage(image);
        // Only the water carries an alpha channel.
        made.push_back({std::string(file.stem) + ".tga", tgaBytes(image, file.textureNumber == textureWater ? 32 : 24)});
    }
    return made;
}
