// The texture maker on its own: its noise over a whole tile, the very floats fractalNoise gives at each texel centre
// (the textures' bytes depend on every one of them), and the set made in parts side by side, as the page does.
#include "texture_maker/maker.h"
#include "texture_maker/texture_maker.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>

struct FieldCase {
    int side;
    int periodX, periodY;
    int octaves;
    uint32_t seed;
};

static uint32_t bitsOf(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(NoiseField, MatchesFractalNoiseBitForBitAtEveryTexelCentre)
{
    const FieldCase cases[] = {
        {256, 8, 8, 4, 11},  // square periods dividing the side
        {512, 3, 6, 7, 21},  // periods that do not divide the side, unequal along x and y, many octaves
        {256, 1, 96, 3, 63}, // one cell across
        {256, 64, 64, 1, 47}, // one octave, four texels a cell
        {100, 7, 5, 3, 9},   // a side that is no power of two
    };
    for (const FieldCase &c : cases) {
        std::vector<float> field = fractalNoiseField(c.side, c.periodX, c.periodY, c.octaves, c.seed);
        ASSERT_EQ(field.size(), (size_t)c.side * c.side);
        int differing = 0;
        for (int y = 0; y < c.side; ++y)
            for (int x = 0; x < c.side; ++x) {
                float u = (x + 0.5f) / c.side;
                float v = (y + 0.5f) / c.side;
                float expected = fractalNoise(u, v, c.periodX, c.periodY, c.octaves, c.seed);
                differing += bitsOf(field[(size_t)y * c.side + x]) != bitsOf(expected);
            }
        EXPECT_EQ(differing, 0) << "side " << c.side << ", periods " << c.periodX << " x " << c.periodY << ", "
                                << c.octaves << " octaves, seed " << c.seed;
    }
}

// Parts made side by side give every file of the whole set once, with its bytes; a part outside the parts gives none.
TEST(TextureParts, TogetherMakeEveryFileOnce)
{
    std::map<std::string, std::vector<unsigned char>> whole;
    for (MadeTextureFile &file : makeTextureFiles())
        whole[file.name] = file.bytes;
    ASSERT_EQ(whole.size(), 13u);
    for (int parts : {2, 3}) {
        std::map<std::string, std::vector<unsigned char>> joined;
        size_t made = 0;
        for (int part = 0; part < parts; ++part) {
            std::vector<MadeTextureFile> files = makeTextureFiles(part, parts);
            EXPECT_FALSE(files.empty()) << "part " << part << " of " << parts;
            made += files.size();
            for (MadeTextureFile &file : files)
                joined[file.name] = file.bytes;
        }
        EXPECT_EQ(made, whole.size()) << parts << " parts";
        EXPECT_TRUE(joined == whole) << parts << " parts";
        EXPECT_TRUE(makeTextureFiles(parts, parts).empty());
        EXPECT_TRUE(makeTextureFiles(-1, parts).empty());
    }
}
