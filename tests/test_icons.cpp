// The icons the build drew: each size exists, is square at its size, transparent around a disc, shows the sky above
// the grass with the temple in the middle; the window carries the same pixels for every size up to its largest, and
// the Windows icon file holds every size.
#include "app/app.h"
#include "icon_sizes.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba; // top row first, straight alpha
    const unsigned char *at(int x, int y) const { return &rgba[4 * ((size_t)y * width + x)]; }
};

bool readRgba(const std::string &path, RgbaImage &image)
{
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    png.format = PNG_FORMAT_RGBA;
    image.width = (int)png.width;
    image.height = (int)png.height;
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) != 0;
}

std::string iconPath(int size) { return "icons/icon-" + std::to_string(size) + ".png"; }

enum Look { sky, grass, marble, stairs, other };

// What a person would call the colour of an opaque pixel.
Look lookOf(const unsigned char *p)
{
    int r = p[0], g = p[1], b = p[2];
    if (r > 200 && g > 200 && b > 180)
        return marble;
    if (b > r + 40 && b > g)
        return sky;
    if (g > r + 30 && g > b + 30)
        return grass;
    if (r > g + 80 && r > b + 80)
        return stairs;
    return other;
}

struct Share {
    double fraction = 0; // of the icon's area
    double meanX = 0;    // 0..1, left to right
    double meanY = 0;    // 0..1, top to bottom
};

Share shareOf(const RgbaImage &image, Look look)
{
    Share share;
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y)[3] == 255 && lookOf(image.at(x, y)) == look) {
                share.meanX += (x + 0.5) / image.width;
                share.meanY += (y + 0.5) / image.height;
                count++;
            }
    if (count > 0) {
        share.fraction = (double)count / (image.width * image.height);
        share.meanX /= count;
        share.meanY /= count;
    }
    return share;
}

class IconSize : public ::testing::TestWithParam<int> {};

TEST_P(IconSize, IsSquareAtItsSizeOnATransparentBackground)
{
    int size = GetParam();
    RgbaImage icon;
    ASSERT_TRUE(readRgba(iconPath(size), icon)) << iconPath(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    // Every pixel wholly outside the circle the square holds is fully transparent, the corners first of all; well
    // inside it every pixel is opaque.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double centre = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
            double fromCentre = centre / size;
            if (centre - std::sqrt(0.5) > size / 2.0) {
                ASSERT_EQ(icon.at(x, y)[3], 0) << "pixel " << x << ", " << y;
            }
            if (fromCentre < 0.42) {
                ASSERT_EQ(icon.at(x, y)[3], 255) << "pixel " << x << ", " << y;
            }
        }
}

TEST_P(IconSize, ShowsTheTempleOnTheGrassUnderTheSky)
{
    int size = GetParam();
    RgbaImage icon;
    ASSERT_TRUE(readRgba(iconPath(size), icon)) << iconPath(size);
    Share skyShare = shareOf(icon, sky);
    Share grassShare = shareOf(icon, grass);
    Share marbleShare = shareOf(icon, marble);
    Share stairShare = shareOf(icon, stairs);
    // At 16 pixels the temple's base and stairs leave the grass some eight pixels: 3% of the square.
    EXPECT_GT(skyShare.fraction, 0.08);
    EXPECT_GT(grassShare.fraction, 0.025);
    EXPECT_GT(marbleShare.fraction, 0.10);
    EXPECT_GT(stairShare.fraction, 0.015);
    EXPECT_LT(skyShare.meanY, 0.45) << "the sky is in the upper part";
    EXPECT_GT(grassShare.meanY, 0.6) << "the grass is in the lower part";
    EXPECT_NEAR(marbleShare.meanX, 0.5, 0.03) << "the temple stands in the middle";
    EXPECT_GT(stairShare.meanY, marbleShare.meanY) << "the stairs lead down from the temple";
    EXPECT_NEAR(stairShare.meanX, 0.5, 0.03);
}

INSTANTIATE_TEST_SUITE_P(EverySize, IconSize, ::testing::ValuesIn(iconSizes),
                         [](const ::testing::TestParamInfo<int> &info) { return "Pixels" + std::to_string(info.param); });
// The browser page's app icons are the same picture at its sizes.
INSTANTIATE_TEST_SUITE_P(PageSizes, IconSize, ::testing::ValuesIn(pageIconSizes),
                         [](const ::testing::TestParamInfo<int> &info) { return "Pixels" + std::to_string(info.param); });

TEST(WindowIcons, AreTheDrawnIconsUpToTheLargestWindowSize)
{
    std::vector<int> expected;
    for (int size : iconSizes)
        if (size <= windowIconLargest)
            expected.push_back(size);
    ASSERT_EQ(programIconCount, (int)expected.size());
    for (int i = 0; i < programIconCount; ++i) {
        const IconImage &windowIcon = programIcons[i];
        ASSERT_EQ(windowIcon.width, expected[i]);
        ASSERT_EQ(windowIcon.height, expected[i]);
        RgbaImage drawn;
        ASSERT_TRUE(readRgba(iconPath(expected[i]), drawn));
        std::vector<unsigned char> carried(windowIcon.rgba, windowIcon.rgba + drawn.rgba.size());
        EXPECT_EQ(carried, drawn.rgba) << "the window's " << expected[i] << " pixel icon differs from the drawn one";
    }
}

std::string fileBytes(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

unsigned littleEndian(const std::string &bytes, size_t at, int size)
{
    unsigned value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | (unsigned char)bytes.at(at + i);
    return value;
}

// An icon file as Windows reads it: its directory names each size (256 written 0) and where its image lies, and
// each image is the PNG file of that size, byte for byte.
TEST(WindowsIconFile, HoldsEveryDrawnSizeAsItsPng)
{
    std::string ico = fileBytes(std::string("icons/") + windowsIconFile);
    ASSERT_GE(ico.size(), 6u) << "icons/" << windowsIconFile << " missing or empty";
    EXPECT_EQ(littleEndian(ico, 0, 2), 0u);
    EXPECT_EQ(littleEndian(ico, 2, 2), 1u) << "an icon, not a cursor";
    const size_t count = sizeof iconSizes / sizeof iconSizes[0];
    ASSERT_EQ(littleEndian(ico, 4, 2), count);
    size_t end = 6 + 16 * count;
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(iconSizes[i]);
        size_t entry = 6 + 16 * i;
        unsigned side = iconSizes[i] == 256 ? 0 : iconSizes[i];
        EXPECT_EQ(littleEndian(ico, entry, 1), side);
        EXPECT_EQ(littleEndian(ico, entry + 1, 1), side);
        EXPECT_EQ(littleEndian(ico, entry + 6, 2), 32u) << "bits per pixel";
        size_t bytes = littleEndian(ico, entry + 8, 4);
        size_t offset = littleEndian(ico, entry + 12, 4);
        ASSERT_EQ(offset, end) << "images one after another, in directory order";
        ASSERT_LE(offset + bytes, ico.size());
        EXPECT_TRUE(ico.compare(offset, bytes, fileBytes(iconPath(iconSizes[i]))) == 0);
        end = offset + bytes;
    }
    EXPECT_EQ(end, ico.size());
}

} // namespace
