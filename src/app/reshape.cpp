// Reshape handler: viewport and perspective projection for the drawing area.
#include "app/app.h"

#include <GL/gl.h>
#include <GL/glu.h>

static const double nearPlane = 1;    // world units
static const double farPlane = 2000;  // world units

void reshape(int width, int height)
{
    if (height == 0)
        height = 1;
    // A minimised window has no width: keep the last projection until it is restored.
    if (width <= 0)
        return;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    float aspect = (float)width / (float)height;
    gluPerspective(fovY, aspect, nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
