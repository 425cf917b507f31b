// Frame driver: camera, clear, the world pass in its fixed order, and the light marker.
#include "render/render.h"
#include "nav/nav.h"
#include "platform/toolkit.h"
#include "scene/scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

static const float mirrorOffset = 202.0f; // reflection across z = 101
static const double markerRadius = 3.0;   // world units

void placeCamera()
{
    ViewPoint view = cameraView();
    gluLookAt(view.eye[0], view.eye[1], view.eye[2], view.target[0], view.target[1], view.target[2], 0, 1, 0);
}

static void clearFrame()
{
    if (fogOn)
        glClearColor(fogColor[0], fogColor[1], fogColor[2], fogColor[3]);
    else
        glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void display()
{
    glPushMatrix();
    placeCamera();
    clearFrame();
    drawWorld();
    glFlush();
    swapBuffers();
    glPopMatrix();
}

static void drawMarkedGround()
{
    // Every ground fragment marks its pixel stencilGround, depth test passed or not, for the shadow pass.
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glStencilFunc(GL_ALWAYS, stencilGround, ~0u);
    glCallList(uniformFloorOn ? uniformGroundList : tiledGroundList);
}

void drawWorld()
{
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    // A mirror off screen would draw its whole reflection only for the stencil test to discard it.
    if (mirrorOn && mirrorInView())
        drawMirror(3, mirrorOffset, mirrorList);
    if (!fogOn)
        glCallList(skyList);
    drawMarkedGround();
    if (shadowsOn)
        drawObjectShadows(stencilGround);
    glDisable(GL_STENCIL_TEST);
    drawObjects(seenListOffset);
    drawLightMarker();
}

void drawLightMarker()
{
    glDisable(GL_LIGHTING);
    glColor3ub(255, 255, 255);
    glPushMatrix();
    glTranslatef(lightPosition[0], lightPosition[1], lightPosition[2]);
    drawSolidSphere(markerRadius);
    glPopMatrix();
    glEnable(GL_LIGHTING);
}
