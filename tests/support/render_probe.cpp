// Render probes: re-draw parts of the last frame under the frame's camera to map what covered which pixel.
#include "render_probe.h"

#include "platform/toolkit.h"
#include "render/render.h"

#include <GL/gl.h>
#include <GL/glu.h>


void withFrameCamera(const std::function<void()> &draw)
{
    // The frame driver's own transform, so re-drawn geometry rasterises identically.
    glPushMatrix();
    placeCamera(cameraView());
    draw();
    glPopMatrix();
}

bool projectToWindow(const float point[3], float &x, float &y)
{
    GLdouble model[16], projection[16];
    GLint viewport[4];
    withFrameCamera([&] { glGetDoublev(GL_MODELVIEW_MATRIX, model); });
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx, wy, wz;
    if (!gluProject(point[0], point[1], point[2], model, projection, viewport, &wx, &wy, &wz))
        return false;
    x = (float)wx;
    y = (float)wy;
    return wz > 0 && wz < 1;
}

std::vector<unsigned char> coverageMap(const std::function<void()> &draw, bool visibleOnly)
{
    // Face culling stays as the frame left it, so only the faces the frame rasterised are counted.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    if (visibleOnly) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_EQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    withFrameCamera(draw);
    glPopAttrib();
    std::vector<unsigned char> counts((size_t)surfaceWidth() * surfaceHeight());
    readStencil(0, 0, surfaceWidth(), surfaceHeight(), counts.data());
    return counts;
}
