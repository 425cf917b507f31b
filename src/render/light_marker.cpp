// The light marker: a white unlit sphere at the light's position, compiled once and replayed every frame.
#include "render/render.h"

#include <GL/gl.h>
#include <GL/glu.h>

static const double markerRadius = 3.0; // world units
static const int sphereSlices = 16;     // around the axis, and as many stacks along it

static GLuint sphereList = 0;  // 0 until the first sphere is drawn
static double sphereRadius = 0; // the radius compiled into sphereList

static void emitSphere(double radius)
{
    GLUquadric *quadric = gluNewQuadric();
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    gluSphere(quadric, radius, sphereSlices, sphereSlices);
    gluDeleteQuadric(quadric);
}

void drawSolidSphere(double radius)
{
    // The marker always has the same radius: compile it once, replay it every frame.
    if (sphereList == 0) {
        sphereList = glGenLists(1);
        sphereRadius = radius;
        glNewList(sphereList, GL_COMPILE);
        emitSphere(radius);
        glEndList();
    }
    if (radius == sphereRadius)
        glCallList(sphereList);
    else
        emitSphere(radius);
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
