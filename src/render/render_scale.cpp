// Render scale: the scene drawn in a smaller corner of the back buffer, then stretched over the whole window.
#include "render/render.h"
#include "texture/texture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

float renderScale = 1;

static int sceneTextureWidth = 0, sceneTextureHeight = 0; // texels; 0 until the first scaled frame

static int powerOfTwoAbove(int size)
{
    int power = 1;
    while (power < size)
        power *= 2;
    return power;
}

static int scaledSide(int side) { return std::max(1, (int)std::lround(side * renderScale)); }

// GL 1.1 wants power-of-two sides; one texel more on each side holds a copy of the scene's border, so linear
// filtering at the window's edges repeats the edge instead of reading texels the scene never filled. The texture is
// made again only when the window's size asks for other sides.
static int prepareSceneTexture(int width, int height)
{
    int textureWidth = powerOfTwoAbove(width + 2), textureHeight = powerOfTwoAbove(height + 2);
    if (textureWidth == sceneTextureWidth && textureHeight == sceneTextureHeight)
        return 1;
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    if (textureWidth > maxSide || textureHeight > maxSide)
        return 0;
    glBindTexture(GL_TEXTURE_2D, textureScene);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textureWidth, textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    sceneTextureWidth = textureWidth;
    sceneTextureHeight = textureHeight;
    return 1;
}

int beginScaledScene(int window[4])
{
    glGetIntegerv(GL_VIEWPORT, window);
    if (renderScale >= 1 || window[2] <= 0 || window[3] <= 0)
        return 0;
    int width = scaledSide(window[2]), height = scaledSide(window[3]);
    if (!prepareSceneTexture(width, height))
        return 0;
    glViewport(0, 0, width, height);
    // The clear, like the scene, stays in the corner: the stretched quad covers the rest.
    glScissor(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    return 1;
}

// The scene at texels 1..width, 1..height; its outer rows and columns again around it (corners included).
static void copySceneWithBorder(int width, int height)
{
    const int xs[3][3] = {{0, 0, 1}, {1, 0, width}, {width + 1, width - 1, 1}}; // texel, pixel, count
    const int ys[3][3] = {{0, 0, 1}, {1, 0, height}, {height + 1, height - 1, 1}};
    for (const auto &x : xs)
        for (const auto &y : ys)
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x[0], y[0], x[1], y[1], x[2], y[2]);
}

void stretchSceneToWindow(const int window[4])
{
    GLint scene[4];
    glGetIntegerv(GL_VIEWPORT, scene);
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glBindTexture(GL_TEXTURE_2D, textureScene);
    copySceneWithBorder(scene[2], scene[3]);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glViewport(window[0], window[1], window[2], window[3]);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    float s0 = 1.0f / sceneTextureWidth, s1 = (1.0f + scene[2]) / sceneTextureWidth;
    float t0 = 1.0f / sceneTextureHeight, t1 = (1.0f + scene[3]) / sceneTextureHeight;
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2f(-1, -1);
    glTexCoord2f(s1, t0);
    glVertex2f(1, -1);
    glTexCoord2f(s1, t1);
    glVertex2f(1, 1);
    glTexCoord2f(s0, t1);
    glVertex2f(-1, 1);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
