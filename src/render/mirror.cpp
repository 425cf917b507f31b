// Stencil mirror: the reflected scene drawn inside the mirror's outline, then the glass over it.
#include "render/render.h"
#include "scene/scene.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

static void markMirror(int surfaceList)
{
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glStencilFunc(GL_ALWAYS, stencilMirror, ~0u);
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

static void drawReflection(int axis, float offset)
{
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glStencilFunc(GL_EQUAL, stencilMirror, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // The reflection reverses every polygon's winding.
    glDisable(GL_CULL_FACE);
    glPushMatrix();
    applyReflection(axis, offset);
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    drawObjects(seenListOffset);
    drawTranslucentObjects();
    // Some object lists switch culling back on as they end.
    glDisable(GL_CULL_FACE);
    if (!fogOn)
        glCallList(skyList);
    // Visible reflected ground goes from stencilMirror up to stencilReflectedGround, for the reflected shadows.
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glCallList(uniformFloorOn ? uniformGroundList : tiledGroundList);
    if (shadowsOn) {
        drawObjectShadows(stencilReflectedGround);
        disableBlend(); // the marker is opaque
    }
    drawLightMarker();
    glPopMatrix();
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
}

static void drawGlass(int surfaceList)
{
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glCallList(surfaceList + seenListOffset);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

static void multiplyColumnMajor(const float m[16], const float in[4], float out[4])
{
    for (int row = 0; row < 4; row++)
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
}

const int outlineCorners = 4;
const int clippedCorners = outlineCorners + 1; // one plane cuts one corner into two at most

// The corners of the outline's box (flat, in the mirror's plane) in clip coordinates, in order round the box.
static void outlineCornersInClipSpace(float clip[outlineCorners][4])
{
    float modelview[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const int xs[outlineCorners] = {0, 1, 1, 0}, ys[outlineCorners] = {0, 0, 1, 1};
    for (int corner = 0; corner < outlineCorners; corner++) {
        const float point[4] = {xs[corner] ? mirrorOutlineHigh[0] : mirrorOutlineLow[0],
                                ys[corner] ? mirrorOutlineHigh[1] : mirrorOutlineLow[1], mirrorOutlineLow[2], 1};
        float eye[4];
        multiplyColumnMajor(modelview, point, eye);
        multiplyColumnMajor(projection, eye, clip[corner]);
    }
}

// The part of the polygon in front of the near plane (z >= -w); returns its corner count, 0 when none is left.
// Every corner kept has w > 0, so it projects to a finite window position.
static int clipToNearPlane(const float in[outlineCorners][4], float out[clippedCorners][4])
{
    int count = 0;
    for (int i = 0; i < outlineCorners; i++) {
        const float *a = in[i], *b = in[(i + 1) % outlineCorners];
        float da = a[2] + a[3], db = b[2] + b[3];
        if (da >= 0) {
            for (int k = 0; k < 4; k++)
                out[count][k] = a[k];
            count++;
        }
        if ((da >= 0) != (db >= 0)) {
            float t = da / (da - db);
            for (int k = 0; k < 4; k++)
                out[count][k] = a[k] + t * (b[k] - a[k]);
            count++;
        }
    }
    return count;
}

// The outline's box lies in its own plane, so the rectangle of its visible part is the projection of the box
// clipped to the near plane, widened by a pixel for the rasteriser's rounding and cut to the viewport.
int mirrorScreenRect(int rect[4])
{
    float clip[outlineCorners][4], kept[clippedCorners][4];
    outlineCornersInClipSpace(clip);
    int count = clipToNearPlane(clip, kept);
    if (count == 0)
        return 0;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    float low[2] = {1e30f, 1e30f}, high[2] = {-1e30f, -1e30f};
    for (int i = 0; i < count; i++)
        for (int axis = 0; axis < 2; axis++) {
            float ndc = kept[i][axis] / kept[i][3];
            float window = viewport[axis] + (ndc + 1) * 0.5f * viewport[axis + 2];
            low[axis] = std::min(low[axis], window);
            high[axis] = std::max(high[axis], window);
        }
    for (int axis = 0; axis < 2; axis++) {
        // Far corners can land very far out; the viewport bounds them before any conversion to int.
        float first = std::max(std::floor(low[axis]) - 1, (float)viewport[axis]);
        float end = std::min(std::ceil(high[axis]) + 1, (float)(viewport[axis] + viewport[axis + 2]));
        if (end <= first)
            return 0;
        rect[axis] = (int)first;
        rect[axis + 2] = (int)(end - first);
    }
    return 1;
}

void drawMirror(int axis, float offset, int surfaceList)
{
    markMirror(surfaceList);
    drawReflection(axis, offset);
    drawGlass(surfaceList);
    // Only the stencil goes back to its clear value; the reflection and the glass stay in colour and depth.
    glClear(GL_STENCIL_BUFFER_BIT);
}
