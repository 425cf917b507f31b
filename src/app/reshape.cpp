// Reshape handler: viewport and perspective projection for the drawing area.
#include "app/app.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

static const double nearPlane = 1;    // world units
static const double farPlane = 2000;  // world units

static const double degreesPerRadian = 57.29577951308232;

float tallFovY(float squareFovY, int width, int height)
{
    if (height <= width)
        return squareFovY;
    double halfTangent = std::tan(squareFovY / 2 / degreesPerRadian) * height / width;
    return (float)(2 * std::atan(halfTangent) * degreesPerRadian);
}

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
    gluPerspective(tallFovY(fovY, width, height), aspect, nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
