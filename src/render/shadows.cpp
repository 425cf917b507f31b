// Planar projected shadows: the projection from the light onto the ground and the stencilled shadow pass.
#include "render/render.h"
#include "scene/scene.h"

#include <GL/gl.h>

float shadowPlanePoints[3][3] = {{0, 0, 0}, {0, 0, 50}, {50, 0, 0}};
float shadowMat[16];

static const float shadowAlpha = 0.25f; // leaves 0.75 of the ground colour

void shadowMatrix(const float planePoints[3][3], const float light[4], float out[16])
{
    float plane[4];
    triangleNormal(planePoints, plane);
    plane[3] = -(plane[0] * planePoints[2][0] + plane[1] * planePoints[2][1] + plane[2] * planePoints[2][2]);
    float dot = plane[0] * light[0] + plane[1] * light[1] + plane[2] * light[2] + plane[3] * light[3];
    // Column-major: row i, column k at 4k + i.
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < 4; i++)
            out[4 * k + i] = (i == k ? dot : 0.0f) - light[i] * plane[k];
}

void drawPlanarShadow(int stencilRef, const float planePoints[3][3], const float light[4])
{
    // Depth off: the flattened geometry is coplanar with the ground and must not fight it.
    glDisable(GL_DEPTH_TEST);
    // Only pixels still at stencilRef take a shadow; the increment stops any second darkening.
    glStencilFunc(GL_EQUAL, stencilRef, ~0u);
    glStencilOp(GL_KEEP, GL_INCR, GL_INCR);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    shadowMatrix(planePoints, light, shadowMat);
    // Unlit: under the singular projection the lit specular term would lighten the shadow instead of darkening it.
    glDisable(GL_LIGHTING);
    glPushMatrix();
    glColor4f(0, 0, 0, shadowAlpha);
    glMultMatrixf(shadowMat);
    drawObjects(bareListOffset);
    glPopMatrix();
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

void drawObjectShadows(int stencilRef)
{
    drawPlanarShadow(stencilRef, shadowPlanePoints, lightPosition);
}
