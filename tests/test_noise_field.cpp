// The texture maker's noise over a whole tile: the very floats fractalNoise gives at each texel centre, since the
// textures' bytes depend on every one of them.
#include "texture_maker/maker.h"

#include <cstring>
#include <gtest/gtest.h>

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
