// Display lists of the well: outer and inner stone walls, the flat rim between them, and the water.
#include "scene/lists.h"
#include "scene/scene.h"
#include "render/render.h"

#include <GL/gl.h>
#include <cmath>

static const int outerWallList = 29;
static const int innerWallList = 31;
static const int rimList = 32;
static const int waterList = 30;
static const int outerWallSeenList = 229;
static const int innerWallSeenList = 231;
static const int rimSeenList = 232;
static const int waterSeenList = 230;
static const int waterTexture = 2;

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
    drawGrey(outerWallList);
}

void listWellInnerSeen()
{
    drawGrey(innerWallList);
}

void listWellRimSeen()
{
    drawGrey(rimList);
}

void listWaterSeen()
{
    useTexture(waterTexture);
    glCallList(waterList);
    endTexture();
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
    drawWell(outerWallList, innerWallList, rimList, waterList);
}

void listWellSeen()
{
    drawWell(outerWallSeenList, innerWallSeenList, rimSeenList, waterSeenList);
}
