// Stencil mirror: the reflected scene drawn inside the mirror's outline, then the glass over it.
#include "render/render.h"
#include "scene/scene.h"

#include <GL/gl.h>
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
    // Some object lists switch culling back on as they end.
    glDisable(GL_CULL_FACE);
    if (!fogOn)
        glCallList(skyList);
    // Visible reflected ground goes from stencilMirror up to stencilReflectedGround, for the reflected shadows.
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glCallList(uniformFloorOn ? uniformGroundList : tiledGroundList);
    if (shadowsOn)
        drawObjectShadows(stencilReflectedGround);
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

// Clip-space test of the outline's box: a side of the view volume that has every corner outside it hides
// the whole box. The test is linear in homogeneous coordinates, so corners behind the eye need no special case.
int mirrorInView()
{
    float modelview[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    unsigned outsideAll = ~0u;
    for (int corner = 0; corner < 8; corner++) {
        const float point[4] = {(corner & 1) ? mirrorOutlineHigh[0] : mirrorOutlineLow[0],
                                (corner & 2) ? mirrorOutlineHigh[1] : mirrorOutlineLow[1],
                                (corner & 4) ? mirrorOutlineHigh[2] : mirrorOutlineLow[2], 1};
        float eye[4], clip[4];
        multiplyColumnMajor(modelview, point, eye);
        multiplyColumnMajor(projection, eye, clip);
        unsigned outside = 0;
        for (int axis = 0; axis < 3; axis++) {
            outside |= (clip[axis] < -clip[3]) ? 1u << (2 * axis) : 0;
            outside |= (clip[axis] > clip[3]) ? 2u << (2 * axis) : 0;
        }
        outsideAll &= outside;
    }
    return outsideAll == 0;
}

void drawMirror(int axis, float offset, int surfaceList)
{
    markMirror(surfaceList);
    drawReflection(axis, offset);
    drawGlass(surfaceList);
    // Only the stencil goes back to its clear value; the reflection and the glass stay in colour and depth.
    glClear(GL_STENCIL_BUFFER_BIT);
}
