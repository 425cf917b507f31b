// Light, material and fog state, the option toggles and the light and ambient keys, driven through the key table.
#include "harness.h"

#include "platform/toolkit.h"
#include "render/render.h"
#include "texture/texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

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

TEST(RenderToggles, FogKeySetsLinearFogInFogColour)
{
    startHeadless();
    EXPECT_EQ(glIsEnabled(GL_FOG), GL_FALSE);
    pressKeys("k");
    ASSERT_EQ(glIsEnabled(GL_FOG), GL_TRUE);
    GLint mode = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_EQ(mode, GL_LINEAR);
    GLfloat start = 0, end = 0, density = 0, color[4] = {};
    glGetFloatv(GL_FOG_START, &start);
    glGetFloatv(GL_FOG_END, &end);
    glGetFloatv(GL_FOG_DENSITY, &density);
    glGetFloatv(GL_FOG_COLOR, color);
    EXPECT_EQ(start, 20.0f);
    EXPECT_EQ(end, 80.0f);
    EXPECT_FLOAT_EQ(density, 0.02f);
    expectColor3(color, 0.8f, "fog colour");
    pressKeys("k");
    EXPECT_EQ(glIsEnabled(GL_FOG), GL_FALSE);
}

TEST(RenderToggles, StartUpLeavesLightAndMaterialSet)
{
    startHeadless();
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_LIGHT0), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_COLOR_MATERIAL), GL_TRUE);
    GLint face = 0, parameter = 0;
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &parameter);
    EXPECT_EQ(face, GL_FRONT_AND_BACK);
    EXPECT_EQ(parameter, GL_AMBIENT_AND_DIFFUSE);
    GLfloat value[4] = {};
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, value);
    expectColor3(value, 0.4f, "light ambient");
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, value);
    expectColor3(value, 0.5f, "light diffuse");
    glGetLightfv(GL_LIGHT0, GL_SPECULAR, value);
    expectColor3(value, 0.5f, "light specular");
    for (GLenum side : {GL_FRONT, GL_BACK}) {
        glGetMaterialfv(side, GL_SPECULAR, value);
        expectColor3(value, 0.3f, "material specular");
        glGetMaterialfv(side, GL_SHININESS, value);
        EXPECT_EQ(value[0], 128.0f);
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

TEST(RenderState, BlendSwitches)
{
    startHeadless();
    glBlendFunc(GL_ONE, GL_ZERO);
    enableBlend();
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    disableBlend();
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
}
