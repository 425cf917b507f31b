// The start view as rendered: sky above, ground below, a temple column ahead, and their stencil marks.
#include "harness.h"

#include "render/render.h"

#include <gtest/gtest.h>

static bool skyLike(const unsigned char *p) { return p[2] >= p[0] && p[2] >= p[1] && p[2] > 80; } // blue or bluish cloud
static bool grassLike(const unsigned char *p) { return p[1] > p[0] && p[1] > p[2]; }

TEST(WorldView, SkyAboveGroundBelowWithTheirStencilMarks)
{
    startHeadless();
    Frame frame = grabFrame();
    ASSERT_EQ(frame.width, 500);
    ASSERT_EQ(frame.height, 500);
    // The top rows: sky (the nearest tree's crown pokes into the upper left, so look right of centre).
    int sky = 0, skyPixels = 0;
    for (int y = 460; y < 500; y++) {
        for (int x = 0; x < 500; x++)
            // Nothing above the horizon marks the stencil.
            EXPECT_EQ(frame.stencilAt(x, y), stencilClear) << x << ", " << y;
        for (int x = 300; x < 500; x++, skyPixels++)
            sky += skyLike(frame.at(x, y));
    }
    EXPECT_GT(sky, skyPixels * 95 / 100);
    // The bottom rows: grass, marked 1 by the ground pass (2 where a shadow falls).
    int grass = 0, groundPixels = 0;
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 500; x++, groundPixels++) {
            int stencil = frame.stencilAt(x, y);
            EXPECT_TRUE(stencil == stencilGround || stencil == stencilShadowedGround)
                << x << ", " << y << ": " << stencil;
            grass += grassLike(frame.at(x, y));
        }
    EXPECT_GT(grass, groundPixels * 95 / 100);
}

TEST(WorldView, TempleColumnStandsStraightAhead)
{
    // The column at (-15, 4, 0) lies on the line of sight from (-85, 6, 0) along +x: light grey, lit.
    startHeadless();
    Frame frame = grabFrame();
    for (int y : {270, 300, 330}) {
        const unsigned char *p = frame.at(250, y);
        EXPECT_GT(p[0], 100) << y;
        EXPECT_NEAR(p[0], p[1], 12) << y;
        EXPECT_NEAR(p[1], p[2], 12) << y;
    }
}
