// TGA reader without a GL context: the fuzz corpus read file by file, the size rule and the pixel readers.
#include "texture/texture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

typedef std::vector<unsigned char> Bytes;

static std::string corpusFile(const char *name)
{
    const char *source = getenv("VORLANE_SOURCE_DIR");
    return std::string(source ? source : ".") + "/fuzz/corpus/" + name;
}

// What each seed of the corpus reads as: its code, and for an image its size, format and first texel (the bottom
// row's first pixel after the blue-red swap and, for a top-down file, the flip).
struct CorpusCase {
    const char *file;
    int code;
    int width, height;
    GLenum format;
    Bytes firstTexel;
};

TEST(TgaCorpus, EverySeedReadsAsItsNameSays)
{
    const CorpusCase cases[] = {
        {"valid_2x2_24.tga", tgaOk, 2, 2, GL_RGB, {0x0f, 0x08, 0x01}},
        {"valid_2x2_32.tga", tgaOk, 2, 2, GL_RGBA, {0x0f, 0x08, 0x01, 0x16}},
        {"valid_2x4_24_id.tga", tgaOk, 2, 4, GL_RGB, {0x0f, 0x08, 0x01}},
        {"valid_4x2_32_topdown.tga", tgaOk, 4, 2, GL_RGBA, {0x7f, 0x78, 0x71, 0x86}},
        {"valid_8x8_24.tga", tgaOk, 8, 8, GL_RGB, {0x0f, 0x08, 0x01}},
        {"colour_mapped.tga", tgaBadType, 0, 0, 0, {}},
        {"rle_type10.tga", tgaBadType, 0, 0, 0, {}},
        {"short_header.tga", tgaBadType, 0, 0, 0, {}},
        {"side3.tga", tgaBadSize, 0, 0, 0, {}},
        {"depth16.tga", tgaBadDepth, 0, 0, 0, {}},
        {"short_pixels.tga", tgaShortPixels, 0, 0, 0, {}},
        {"absent.tga", tgaCannotOpen, 0, 0, 0, {}},
    };
    for (const CorpusCase &c : cases) {
        SCOPED_TRACE(c.file);
        TgaPicture picture;
        ASSERT_EQ(readTgaFile(corpusFile(c.file).c_str(), &picture), c.code);
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_EQ(picture.format, c.format);
        if (picture.pixels != nullptr)
            EXPECT_EQ(Bytes(picture.pixels, picture.pixels + c.firstTexel.size()), c.firstTexel);
        else
            EXPECT_TRUE(c.firstTexel.empty());
        free(picture.pixels);
    }
}

TEST(TgaSizes, OnlyTheNinePowersOfTwoFrom2To512Pass)
{
    std::vector<int> passing;
    for (int n = -1; n <= 70000; ++n)
        if (isPowerOfTwoSize(n))
            passing.push_back(n);
    EXPECT_EQ(passing, (std::vector<int>{2, 4, 8, 16, 32, 64, 128, 256, 512}));
}

// A file of this test process's own (tmpfile would write to the drive's root on Windows).
static const std::filesystem::path scratchPath =
    std::filesystem::temp_directory_path() / ("vorlane_tga_" + std::to_string(std::random_device{}()));

static FILE *streamOf(const Bytes &bytes)
{
    FILE *file = fopen(scratchPath.string().c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
    return fopen(scratchPath.string().c_str(), "rb");
}

// The pixel readers on their own: dispatch on depth, one read of the exact size, null on a short read.
TEST(TgaPixels, ReadersDispatchSwapAndRefuseShortData)
{
    struct Case {
        int bitsPerPixel;
        long pixelCount;
        size_t available;
        bool read;
    };
    const Case cases[] = {{24, 2, 6, true}, {32, 2, 8, true}, {24, 2, 5, false}, {32, 2, 7, false},
                          {16, 2, 8, false}, {24, 3, 8, false}};
    const Bytes stored = {1, 2, 3, 4, 5, 6, 7, 8};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.bitsPerPixel) + " bits, " + std::to_string(c.available) + " bytes");
        FILE *file = streamOf(Bytes(stored.begin(), stored.begin() + c.available));
        unsigned char *pixels = readTgaPixels(file, c.pixelCount, c.bitsPerPixel);
        fclose(file);
        EXPECT_EQ(pixels != nullptr, c.read);
        if (pixels != nullptr) {
            Bytes expected = c.bitsPerPixel == 24 ? Bytes{3, 2, 1, 6, 5, 4} : Bytes{3, 2, 1, 4, 7, 6, 5, 8};
            EXPECT_EQ(Bytes(pixels, pixels + expected.size()), expected);
        }
        free(pixels);
    }
    std::filesystem::remove(scratchPath);
}
