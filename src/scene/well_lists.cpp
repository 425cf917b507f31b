// Display lists of the well: outer and inner stone walls, the flat rim between them, and the water.
#include "scene/lists.h"
#include "scene/scene.h"
#include "texture/texture.h"

#include <GL/gl.h>
#include <cmath>

static const float outerRadius = 8.0f;
static const float innerRadius = 7.5f;
static const float waterRadius = 7.0f;
static const float rimHeight = 2.0f;
static const float rimStep = 0.5235988f;  // pi / 6, accumulated in single precision
static const int rimPairs = 13;           // the last a rounding error short of 2 pi: the ring closes
static const float fullTurn = 6.2831855f; // 2 pi as a float

void listWellOuter()
{
    glPushMatrix();
    glTranslatef(0, 1, 0);
    drawTube(1, outerRadius, 6, 1);
    glPopMatrix();
}

void listWellInner()
{
    glPushMatrix();
    glTranslatef(0, 1, 0);
    drawTube(1, innerRadius, 6, 0);
    glPopMatrix();
}

void listWellRim()
{
    // The strip's quads run clockwise seen from above; the GL_CW front face turns them up.
    glFrontFace(GL_CW);
    glBegin(GL_QUAD_STRIP);
    glNormal3f(0, 1, 0);
    float theta = 0;
    for (int pair = 0; pair < rimPairs; pair++) {
        glVertex3f(outerRadius * sinf(theta), rimHeight, outerRadius * cosf(theta));
        glVertex3f(innerRadius * sinf(theta), rimHeight, innerRadius * cosf(theta));
        theta += rimStep;
    }
    glEnd();
    glFrontFace(GL_CCW);
}

void listWater()
{
    // The disc is drawn in z = 0 facing -z; turned about x it lies flat and faces up.
    glPushMatrix();
    glRotatef(90, 1, 0, 0);
    drawDiscSector(waterRadius, fullTurn, 9);
    glPopMatrix();
}

static void drawGrey(int list)
{
    glColor3ub(128, 128, 128);
    glCallList(list);
}

void listWellOuterSeen()
{
    drawGrey(wellOuterList);
}

void listWellInnerSeen()
{
    drawGrey(wellInnerList);
}

void listWellRimSeen()
{
    drawGrey(wellRimList);
}

void listWaterSeen()
{
    callTexturedList(textureWater, waterList);
}

// The water lies at y = 1, halfway up the walls.
static void drawWell(int outer, int inner, int rim, int water)
{
    glPushMatrix();
    glCallList(outer);
    glCallList(inner);
    glCallList(rim);
    glTranslatef(0, 1, 0);
    glCallList(water);
    glPopMatrix();
}

void listWell()
{
    drawWell(wellOuterList, wellInnerList, wellRimList, waterList);
}

void listWellSeen()
{
    drawWell(wellOuterSeenList, wellInnerSeenList, wellRimSeenList, waterSeenList);
}
