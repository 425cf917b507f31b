// The world pass as rendered: background and sky under fog, the two grounds and their stencil marking, the light marker
// and its sphere.
#include "harness.h"
#include "render_probe.h"

#include "platform/toolkit.h"
#include "render/render.h"
#include "scene/scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>


static bool pixelIs(const Frame &frame, int x, int y, int r, int g, int b)
{
    const unsigned char *pixel = frame.at(x, y);
    return pixel[0] == r && pixel[1] == g && pixel[2] == b;
}

static bool sameColour(const Frame &a, const Frame &b, size_t i)
{
    return a.rgb[3 * i] == b.rgb[3 * i] && a.rgb[3 * i + 1] == b.rgb[3 * i + 1] && a.rgb[3 * i + 2] == b.rgb[3 * i + 2];
}

// The top right of the start view sees nothing but the sky (a tree's crown fills the top left).
static const int cornerXs[2] = {300, 499};
static const int cornerY = 499;

TEST(WorldPass, FogReplacesTheSkyWithTheFogColour)
{
    startHeadless();
    Frame clear = grabFrame();
    for (int x : cornerXs)
        EXPECT_FALSE(pixelIs(clear, x, cornerY, 0, 0, 0)) << "the sky fills the top right";

    Frame fogged = frameAfterKeys("k");
    for (int x : cornerXs)
        EXPECT_TRUE(pixelIs(fogged, x, cornerY, 204, 204, 204)) << "fog colour 0.8 behind everything";
    // Under fog the sky list is not drawn at all: emptying it changes nothing.
    emptyList(skyList);
    requestRepaint();
    pumpEvents();
    Frame foggedWithoutSky = grabFrame();
    EXPECT_EQ(foggedWithoutSky.rgb, fogged.rgb);

    Frame clearWithoutSky = frameAfterKeys("k");
    for (int x : cornerXs)
        EXPECT_TRUE(pixelIs(clearWithoutSky, x, cornerY, 0, 0, 0)) << "black behind the sky without fog";
}

TEST(WorldPass, UniformFloorSwitchesTheGroundAndKeepsItsMarking)
{
    startHeadless();
    Frame tiled = grabFrame();
    std::vector<unsigned char> ground = coverageMap([] { glCallList(tiledGroundList); }, true);
    Frame uniform = frameAfterKeys("h");
    EXPECT_EQ(uniform.stencil, tiled.stencil) << "same ground marking and shadows on both grounds";

    int groundPixels = 0, groundChanged = 0, otherChanged = 0;
    for (size_t i = 0; i < ground.size(); i++) {
        bool same = sameColour(tiled, uniform, i);
        if (ground[i]) {
            groundPixels++;
            groundChanged += !same;
        } else if (tiled.stencil[i] == stencilClear) {
            otherChanged += !same;
        }
    }
    EXPECT_GT(groundChanged, groundPixels / 2);
    EXPECT_EQ(otherChanged, 0) << "nothing off the ground changes";

    // The uniform floor is drawn from its own list: the tiled one is not called any more.
    emptyList(tiledGroundList);
    requestRepaint();
    pumpEvents();
    EXPECT_EQ(grabFrame().rgb, uniform.rgb);
}

TEST(WorldPass, LightMarkerIsWhiteAtTheLightPosition)
{
    // From the start pose the light at y = 30 sits above the view; lowered to 22 the marker comes into it.
    const char *moves[] = {"3333", "66666", "88"};
    startHeadless();
    float previous[2] = {-1, -1};
    for (const char *keys : moves) {
        SCOPED_TRACE(keys);
        Frame frame = frameAfterKeys(keys);
        float wx, wy;
        ASSERT_TRUE(projectToWindow(lightPosition, wx, wy));
        int x = (int)wx, y = (int)wy;
        ASSERT_TRUE(x > 2 && x < frame.width - 3 && y > 2 && y < frame.height - 3) << x << "," << y;
        for (int dy = -2; dy <= 2; dy++)
            for (int dx = -2; dx <= 2; dx++)
                EXPECT_TRUE(pixelIs(frame, x + dx, y + dy, 255, 255, 255)) << x + dx << "," << y + dy;
        if (previous[0] >= 0 && (std::fabs(previous[0] - wx) > 40 || std::fabs(previous[1] - wy) > 40)) {
            EXPECT_FALSE(pixelIs(frame, (int)previous[0], (int)previous[1], 255, 255, 255)) << "the marker left its old place";
        }
        previous[0] = wx;
        previous[1] = wy;
    }
}

static int countWhite(const std::vector<unsigned char> &rgb)
{
    int white = 0;
    for (size_t i = 0; i < rgb.size(); i += 3)
        white += rgb[i] > 200 && rgb[i + 1] > 200 && rgb[i + 2] > 200;
    return white;
}

static int drawSphereAlone(double radius)
{
    // 10 x 10 world units over 500 x 500 pixels: 2500 pixels per square unit, as outlineArea counts.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-5, 5, -5, 5, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, 500, 500);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3ub(255, 255, 255);
    drawSolidSphere(radius);
    glFinish();
    std::vector<unsigned char> rgb(500 * 500 * 3);
    readColor(0, 0, 500, 500, rgb.data());
    return countWhite(rgb);
}

// Seen along its axis, a sphere of 16 slices shows its equator: a regular 16-gon of the sphere's radius.
static double outlineArea(double radius) { return 8 * radius * radius * sin(M_PI / 8) * 2500; }

TEST(WorldPass, SolidSphereIsAFilledBallOfItsRadius)
{
    startHeadless(); // the first frame compiled the light marker's sphere, radius 3
    int replayed = drawSphereAlone(3);
    EXPECT_NEAR(replayed, outlineArea(3), 0.01 * outlineArea(3));
    EXPECT_EQ(drawSphereAlone(3), replayed);
    EXPECT_NEAR(drawSphereAlone(1.5), outlineArea(1.5), 0.015 * outlineArea(1.5));
}
