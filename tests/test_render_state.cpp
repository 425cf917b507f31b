// Light, material, fog and blending as they shade pixels, the option toggles and the light and ambient keys, driven
// through the key table.
#include "harness.h"

#include "platform/toolkit.h"
#include "render/render.h"
#include "scene/scene.h"
#include "texture/texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

static void expectColor3(const float *actual, float expected, const char *what)
{
    for (int channel = 0; channel < 3; channel++)
        EXPECT_NEAR(actual[channel], expected, 1e-5f) << what << " channel " << channel;
    EXPECT_EQ(actual[3], 1.0f) << what << " alpha";
}

struct ToggleCase {
    const char *keys;
    const char *printed;
    int shadows, uniformFloor, mirror, fog;
};

TEST(RenderToggles, KeysPrintTheirLinesAndFlipTheirFlags)
{
    const ToggleCase cases[] = {
        {"g", "Ombre active ? : 0\n", 0, 0, 0, 0},
        {"gg", "Ombre active ? : 0\nOmbre active ? : 1\n", 1, 0, 0, 0},
        {"h", "Sol_uniforme ? : 1\n", 1, 1, 0, 0},
        {"hh", "Sol_uniforme ? : 1\nSol_uniforme ? : 0\n", 1, 0, 0, 0},
        {"j", "Miroir active ? : 1\n", 1, 0, 1, 0},
        {"jj", "Miroir active ? : 1\nMiroir active ? : 0\n", 1, 0, 0, 0},
        {"k", "Brouillard active ? : 1\tOmbre active ? : 0\n", 0, 0, 0, 1},
        {"kk", "Brouillard active ? : 1\tOmbre active ? : 0\nBrouillard active ? : 0\tOmbre active ? : 1\n", 1, 0, 0, 0},
        // Fog flips the shadow flag rather than deriving it: shadows off by hand come back on with fog.
        {"gk", "Ombre active ? : 0\nBrouillard active ? : 1\tOmbre active ? : 1\n", 1, 0, 0, 1},
    };
    startHeadless();
    for (const ToggleCase &toggle : cases) {
        SCOPED_TRACE(toggle.keys);
        shadowsOn = 1;
        uniformFloorOn = mirrorOn = fogOn = 0;
        disableFog();
        EXPECT_EQ(printedByKeys(toggle.keys), toggle.printed);
        EXPECT_EQ(shadowsOn, toggle.shadows);
        EXPECT_EQ(uniformFloorOn, toggle.uniformFloor);
        EXPECT_EQ(mirrorOn, toggle.mirror);
        EXPECT_EQ(fogOn, toggle.fog);
        EXPECT_EQ(glIsEnabled(GL_FOG), toggle.fog ? GL_TRUE : GL_FALSE);
    }
}

// Eye distance of a pixel from its depth value, under the frame's projection (near 1, far 2000).
static double eyeDistance(float depth)
{
    const double nearPlane = 1, farPlane = 2000;
    double ndc = 2.0 * depth - 1;
    return 2 * nearPlane * farPlane / (farPlane + nearPlane - ndc * (farPlane - nearPlane));
}

TEST(RenderToggles, FogKeyBlendsLinearlyFromTwentyToEightyIntoTheFogColour)
{
    // The same view with shadows off, without fog and with it: each pixel must move toward the fog grey (0.8) by
    // the share linear fog gives its distance, nothing nearer than 20, all of it beyond 80.
    startHeadless();
    Frame clear = frameAfterKeys("g");
    EXPECT_EQ(glIsEnabled(GL_FOG), GL_FALSE);
    Frame fogged = frameAfterKeys("gk"); // g turns shadows on again, k fog on and shadows off
    ASSERT_EQ(glIsEnabled(GL_FOG), GL_TRUE);
    int checked = 0, off = 0, near = 0, far = 0;
    for (int y = 0; y < fogged.height; y++)
        for (int x = 0; x < fogged.width; x++) {
            float depth = fogged.depthAt(x, y);
            if (depth >= 1) // the background: under fog no sky is drawn
                continue;
            double distance = eyeDistance(depth);
            double kept = std::min(1.0, std::max(0.0, (80 - distance) / 60));
            near += distance < 20;
            far += distance > 80;
            checked++;
            for (int c = 0; c < 3; c++) {
                double expected = kept * clear.at(x, y)[c] + (1 - kept) * 0.8 * 255;
                if (std::fabs(fogged.at(x, y)[c] - expected) > 3) {
                    off++;
                    break;
                }
            }
        }
    EXPECT_GT(near, 1000) << "the view reaches nearer than the fog's start";
    EXPECT_GT(far, 1000) << "and beyond its end";
    EXPECT_LE(off, checked / 1000) << off << " of " << checked << " pixels";
    pressKeys("k");
    EXPECT_EQ(glIsEnabled(GL_FOG), GL_FALSE);
}

// One flat quad facing the viewer, drawn unfogged in the program's lighting state with its normal tilted by angle
// (degrees) from the light, which shines straight at the viewer from behind it; its colour as read back.
static float litQuad(float angle, float grey)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float towardViewer[4] = {0, 0, 1, 0}; // directional: every vertex sees the same light
    glLightfv(GL_LIGHT0, GL_POSITION, towardViewer);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(grey, grey, grey);
    float radians = angle * (float)M_PI / 180;
    glNormal3f(std::sin(radians), 0, std::cos(radians));
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, 0);
    glVertex3f(1, -1, 0);
    glVertex3f(1, 1, 0);
    glVertex3f(-1, 1, 0);
    glEnd();
    glFinish();
    unsigned char rgb[3];
    readColor(250, 250, 1, 1, rgb);
    return rgb[0] / 255.0f;
}

TEST(RenderState, LightAndMaterialGiveTheirShading)
{
    // With L and the eye along the normal, n.H = n.L = cos(angle). The colour, through colour material, is the
    // ambient and diffuse reflectance; GL's own scene ambient of 0.2 adds to the light's 0.4.
    startHeadless();
    const float grey = 0.5f;
    for (float angle : {0.0f, 5.0f, 30.0f, 90.0f}) {
        double c = std::cos(angle * M_PI / 180);
        double ambient = (0.2 + 0.4) * grey, diffuse = 0.5 * grey * c;
        double specular = angle < 90 ? 0.5 * 0.3 * std::pow(c, 128) : 0;
        EXPECT_NEAR(litQuad(angle, grey), ambient + diffuse + specular, 1.5 / 255) << angle << " degrees";
    }
}

TEST(RenderToggles, AmbientUpThenDownRestoresLightAndFogColours)
{
    startHeadless();
    EXPECT_EQ(printedByKeys("7"), "");
    expectColor3(lightAmbient, 0.5f, "lightAmbient after 7");
    expectColor3(fogColor, 0.9f, "fogColor after 7");
    GLfloat ambient[4] = {};
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    expectColor3(ambient, 0.5f, "light 0 ambient after 7");
    // Fog off: the new fog colour is only stored, not sent.
    GLfloat sentFog[4] = {};
    glGetFloatv(GL_FOG_COLOR, sentFog);
    EXPECT_EQ(sentFog[0], 0.0f);

    EXPECT_EQ(printedByKeys("1"), "");
    expectColor3(lightAmbient, 0.4f, "lightAmbient after 7 1");
    expectColor3(fogColor, 0.8f, "fogColor after 7 1");
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    expectColor3(ambient, 0.4f, "light 0 ambient after 7 1");
}

TEST(RenderToggles, AmbientKeysUnderFogSendTheFogColour)
{
    startHeadless();
    pressKeys("k1");
    GLfloat sentFog[4] = {};
    glGetFloatv(GL_FOG_COLOR, sentFog);
    expectColor3(sentFog, 0.7f, "fog colour under fog after 1");
}

TEST(RenderToggles, LightKeysMoveOneComponentByTwo)
{
    struct LightCase {
        char key;
        int component;
        float delta;
    };
    const LightCase cases[] = {
        {'8', 0, 2}, {'2', 0, -2}, {'9', 1, 2}, {'3', 1, -2}, {'6', 2, 2}, {'4', 2, -2},
    };
    startHeadless();
    for (const LightCase &move : cases) {
        SCOPED_TRACE(move.key);
        float before[4];
        for (int i = 0; i < 4; i++)
            before[i] = lightPosition[i];
        EXPECT_EQ(printedByKeys(std::string(1, move.key)), "");
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(lightPosition[i], before[i] + (i == move.component ? move.delta : 0.0f)) << "component " << i;
    }
    EXPECT_EQ(lightPosition[3], 1.0f);
}

TEST(RenderToggles, AmbientAboveOneUnderFogClearsToWhite)
{
    startHeadless();
    pressKeys("777k");
    expectColor3(fogColor, 1.1f, "stored fog colour");
    Frame frame = grabFrame();
    // The top right of the start view looks where only the sky would be, which fog leaves to the clear colour.
    for (int x : {300, frame.width - 1}) {
        const unsigned char *pixel = frame.at(x, frame.height - 1);
        EXPECT_EQ(pixel[0], 255);
        EXPECT_EQ(pixel[1], 255);
        EXPECT_EQ(pixel[2], 255);
    }
}

TEST(RenderState, TextureSwitchesReplayFromADisplayList)
{
    startHeadless();
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glColor3ub(10, 20, 30);
    useTexture(textureStones);
    glEndList();
    glColor3ub(0, 0, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glCallList(list);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_TRUE);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, textureStones);
    GLfloat color[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, color);
    expectColor3(color, 1.0f, "current colour after useTexture");
    endTexture();
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
    glGetFloatv(GL_CURRENT_COLOR, color);
    expectColor3(color, 1.0f, "current colour after endTexture");
}

// An unlit quad of colour (1, 0, 0) and alpha 0.25 over a clear blue, with the program's blending on and off.
static void drawOverBlue(bool blended)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (blended)
        enableBlend();
    glColor4f(1, 0, 0, 0.25f);
    glRectf(-1, -1, 1, 1);
    if (blended)
        disableBlend();
    glFinish();
}

TEST(RenderState, BlendingMixesByTheSourceAlphaAndStopsWhenSwitchedOff)
{
    startHeadless();
    struct {
        bool blended;
        int red, blue;
    } cases[] = {{true, 64, 191}, {false, 255, 0}, {true, 64, 191}};
    for (const auto &c : cases) {
        drawOverBlue(c.blended);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        unsigned char rgb[3];
        readColor(250, 250, 1, 1, rgb);
        EXPECT_NEAR(rgb[0], c.red, 1) << "blended " << c.blended;
        EXPECT_EQ(rgb[1], 0);
        EXPECT_NEAR(rgb[2], c.blue, 1) << "blended " << c.blended;
    }
}
