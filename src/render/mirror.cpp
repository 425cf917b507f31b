// Stencil mirror: the reflected scene drawn inside the mirror's outline, then the glass over it.
#include "render/render.h"
#include "scene/scene.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>

static const int mirrorStencil = 7; // inside the outline; 8 on visible reflected ground, 9 shadowed
static const int reflectedShadowStencil = 8;
static const int seenListBase = 200;
static const int glassListOffset = 200; // surfaceList + 200 is the visible glass
static const int skyList = 26;
static const int tiledGroundList = 3;
static const int uniformGroundList = 4;
static const int programMirrorList = 20;

const float mirrorOutlineBox[2][3] = {{-18.5f, 0, 101}, {20.5f, 16, 101}};

static void markMirror(int surfaceList)
{
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glStencilFunc(GL_ALWAYS, mirrorStencil, ~0u);
    glCallList(surfaceList);
}

// A bad axis is reported and leaves the scene unreflected; the pass carries on.
static void applyReflection(int axis, float offset)
{
    switch (axis) {
    case 1:
        glTranslatef(offset, 0, 0);
        glScalef(-1, 1, 1);
        break;
    case 2:
        glTranslatef(0, offset, 0);
        glScalef(1, -1, 1);
        break;
    case 3:
        glTranslatef(0, 0, offset);
        glScalef(1, 1, -1);
        break;
    default:
        printf("Erreur de parametrage !!!");
        break;
    }
}

// Window position of a world point under the current camera and projection; false when it is not in front of the eye.
static bool projectToWindow(const double model[16], const double projection[16], const GLint viewport[4],
                            const double world[4], double window[2])
{
    double eye[4] = {}, clip[4] = {};
    for (int row = 0; row < 4; row++)
        for (int k = 0; k < 4; k++)
            eye[row] += model[4 * k + row] * world[k];
    for (int row = 0; row < 4; row++)
        for (int k = 0; k < 4; k++)
            clip[row] += projection[4 * k + row] * eye[k];
    if (clip[3] <= 0)
        return false;
    for (int axis = 0; axis < 2; axis++)
        window[axis] = viewport[axis] + viewport[axis + 2] * (clip[axis] / clip[3] + 1) / 2;
    return true;
}

// Pixel edge a pixel beyond the window coordinate, kept within a range that fits any framebuffer.
static int widenedEdge(double window, int direction)
{
    double edge = direction < 0 ? std::floor(window) - 1 : std::ceil(window) + 1;
    return (int)std::fmin(std::fmax(edge, 0), 1 << 20);
}

// The outline's projection lies inside the screen rectangle of its box's corners while all of them are in front
// of the eye: scissoring the reflection to that rectangle (a pixel wider each way) leaves every pixel as it was and
// spares the rasteriser the reflected scene over the rest of the frame. Left off when the box reaches behind the eye.
static void scissorToOutline(int surfaceList)
{
    if (surfaceList != programMirrorList)
        return;
    double model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    double low[2] = {HUGE_VAL, HUGE_VAL}, high[2] = {-HUGE_VAL, -HUGE_VAL};
    for (int corner = 0; corner < 8; corner++) {
        const double world[4] = {mirrorOutlineBox[corner & 1][0], mirrorOutlineBox[(corner >> 1) & 1][1],
                                 mirrorOutlineBox[corner >> 2][2], 1};
        double window[2];
        if (!projectToWindow(model, projection, viewport, world, window))
            return;
        for (int axis = 0; axis < 2; axis++) {
            low[axis] = std::fmin(low[axis], window[axis]);
            high[axis] = std::fmax(high[axis], window[axis]);
        }
    }
    int left = widenedEdge(low[0], -1), bottom = widenedEdge(low[1], -1);
    glScissor(left, bottom, widenedEdge(high[0], 1) - left, widenedEdge(high[1], 1) - bottom);
    glEnable(GL_SCISSOR_TEST);
}

static void drawReflection(int axis, float offset)
{
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glStencilFunc(GL_EQUAL, mirrorStencil, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // The reflection reverses every polygon's winding.
    glDisable(GL_CULL_FACE);
    glPushMatrix();
    applyReflection(axis, offset);
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    drawObjects(seenListBase);
    // Some object lists switch culling back on as they end.
    glDisable(GL_CULL_FACE);
    if (!fogOn)
        glCallList(skyList);
    // Visible reflected ground goes from 7 to 8, for the reflected shadows.
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glCallList(uniformFloorOn ? uniformGroundList : tiledGroundList);
    if (shadowsOn)
        drawObjectShadows(reflectedShadowStencil);
    drawLightMarker();
    glPopMatrix();
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
}

static void drawGlass(int surfaceList)
{
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glCallList(surfaceList + glassListOffset);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void drawMirror(int axis, float offset, int surfaceList)
{
    markMirror(surfaceList);
    scissorToOutline(surfaceList);
    drawReflection(axis, offset);
    glDisable(GL_SCISSOR_TEST);
    drawGlass(surfaceList);
    // Only the stencil goes back to its clear value; the reflection and the glass stay in colour and depth.
    glClear(GL_STENCIL_BUFFER_BIT);
}
