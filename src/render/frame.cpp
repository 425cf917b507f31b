// Frame driver: the camera at the view point it is given, clear, the world pass in its fixed order.
#include "render/render.h"
#include "platform/toolkit.h"
#include "scene/scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

static const float mirrorOffset = 202.0f; // reflection across z = 101

void placeCamera(const ViewPoint &view)
{
    gluLookAt(view.eye[0], view.eye[1], view.eye[2], view.target[0], view.target[1], view.target[2], 0, 1, 0);
}

static void clearFrame()
{
    if (fogOn)
        glClearColor(fogColor[0], fogColor[1], fogColor[2], fogColor[3]);
    else
        glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST); // a scaled scene confines only its clear
}

void drawFrame(const ViewPoint &view)
{
    int window[4];
    int scaled = beginScaledScene(window);
    glPushMatrix();
    placeCamera(view);
    clearFrame();
    drawWorld();
    if (scaled)
        stretchSceneToWindow(window);
    glFlush();
    swapBuffers();
    glPopMatrix();
}

// The mirror pass touches nothing outside the rectangle its outline may cover, and is left out when that is empty.
static void drawMirrorInRect()
{
    int rect[4];
    if (!mirrorScreenRect(rect))
        return;
    glScissor(rect[0], rect[1], rect[2], rect[3]);
    glEnable(GL_SCISSOR_TEST);
    drawMirror(3, mirrorOffset, mirrorList);
    glDisable(GL_SCISSOR_TEST);
}

// The sky and the ground come after the opaque objects, so they fill only what the objects leave. Drawn second, they
// win depth ties (GL_LEQUAL) as they did when drawn first against the objects' GL_LESS: the picture stays the same.
static void drawSkyAndMarkedGround()
{
    glDepthFunc(GL_LEQUAL);
    if (!fogOn)
        glCallList(skyList);
    // Only ground fragments that are seen mark their pixel stencilGround, for the shadow pass.
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilFunc(GL_ALWAYS, stencilGround, ~0u);
    glCallList(uniformFloorOn ? uniformGroundList : tiledGroundList);
    glDepthFunc(GL_LESS);
}

void drawWorld()
{
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    if (mirrorOn)
        drawMirrorInRect();
    drawObjects(seenListOffset);
    drawLightMarker();
    drawSkyAndMarkedGround();
    if (shadowsOn) {
        drawObjectShadows(stencilGround);
        disableBlend();
    }
    glDisable(GL_STENCIL_TEST);
    drawTranslucentObjects();
}
