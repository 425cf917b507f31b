// Render scale: at 1 the frame is drawn as it always was; below 1 the scene is drawn smaller and stretched over the
// whole window with linear filtering, whatever the window's size.
#include "harness.h"

#include "platform/toolkit.h"
#include "render/render.h"
#include "texture/texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

static std::vector<unsigned char> drawAndRead(int width, int height)
{
    injectResize(width, height);
    pumpEvents();
    std::vector<unsigned char> rgb(3 * (size_t)width * height);
    readColor(0, 0, width, height, rgb.data());
    return rgb;
}

// What linear filtering of the small image over the large one gives, its edge texels repeated outward.
static std::vector<unsigned char> stretched(const std::vector<unsigned char> &small, int sw, int sh, int w, int h)
{
    std::vector<unsigned char> out(3 * (size_t)w * h);
    auto texel = [&](int x, int y, int c) {
        x = std::min(std::max(x, 0), sw - 1);
        y = std::min(std::max(y, 0), sh - 1);
        return (double)small[3 * ((size_t)y * sw + x) + c];
    };
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            double u = (x + 0.5) * sw / w - 0.5, v = (y + 0.5) * sh / h - 0.5;
            int x0 = (int)std::floor(u), y0 = (int)std::floor(v);
            double fu = u - x0, fv = v - y0;
            for (int c = 0; c < 3; c++) {
                double value = (1 - fu) * (1 - fv) * texel(x0, y0, c) + fu * (1 - fv) * texel(x0 + 1, y0, c) +
                               (1 - fu) * fv * texel(x0, y0 + 1, c) + fu * fv * texel(x0 + 1, y0 + 1, c);
                out[3 * ((size_t)y * w + x) + c] = (unsigned char)std::lround(value);
            }
        }
    return out;
}

TEST(RenderScale, AtOneNothingOfItRunsAndTheFrameStaysTheSame)
{
    startHeadless();
    Frame before = grabFrame();
    EXPECT_FALSE(glIsTexture(textureScene)) << "no scene texture before any scaled frame";
    renderScale = 0.5f;
    requestRepaint();
    pumpEvents();
    EXPECT_TRUE(glIsTexture(textureScene));
    Frame scaled = grabFrame();
    EXPECT_FALSE(scaled.rgb == before.rgb);
    renderScale = 1;
    requestRepaint();
    pumpEvents();
    Frame after = grabFrame();
    EXPECT_TRUE(after.rgb == before.rgb);
    EXPECT_TRUE(after.depth == before.depth);
    EXPECT_TRUE(after.stencil == before.stencil);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 500);
    EXPECT_EQ(viewport[3], 500);
}

// The half-size frame drawn at scale 1 in a half-size window, stretched on the processor, against the frame drawn
// at scale 0.5: the same within the rounding of the filter. Resizes included: the window's size is read each frame.
TEST(RenderScale, HalfScaleIsTheHalfSizeFrameStretched)
{
    const int sizes[][2] = {{500, 500}, {400, 300}, {500, 250}};
    startHeadless();
    for (const auto &size : sizes) {
        int w = size[0], h = size[1];
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        renderScale = 1;
        std::vector<unsigned char> small = drawAndRead(w / 2, h / 2);
        renderScale = 0.5f;
        std::vector<unsigned char> large = drawAndRead(w, h);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], w) << "the viewport is the window's again after the frame";
        EXPECT_EQ(viewport[3], h);
        std::vector<unsigned char> expected = stretched(small, w / 2, h / 2, w, h);
        int off = 0, far = 0;
        for (size_t i = 0; i < expected.size(); i++) {
            int difference = std::abs(expected[i] - large[i]);
            off += difference > 2;
            far += difference > 8;
        }
        EXPECT_LE(off, (int)(0.001 * w * h)) << "channel values more than 2 apart";
        EXPECT_EQ(far, 0) << "channel values more than 8 apart";
    }
}
