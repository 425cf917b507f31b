// Display lists of the columns, the hip roof and the temple.
#include "scene/lists.h"
#include "scene/scene.h"
#include "texture/texture.h"

#include <GL/gl.h>

// Each roof face takes its normal from three points of a table, computed while the list compiles.
static const float roofSlopePoints[3][3] = {{0, 0, 1}, {2, 0, 1}, {1.5f, 1, 0}};
static const float roofEndPoints[3][3] = {{0, 0, 1}, {0.5f, 1, 0}, {0, 0, -1}};
static const TexturedVertex roofSlopeVertices[4] = {
    {0, 0, 0, 0, 1}, {0, 1, 2, 0, 1}, {1, 1, 1.5f, 1, 0}, {1, 0, 0.5f, 1, 0},
};
static const TexturedVertex roofEndVertices[3] = {
    {0, 0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1, 0}, {1, 0, 0, 0, -1},
};

void listColumnSlabs() { drawColumnSlabs(); }

void listColumnShaft()
{
    glPushMatrix();
    glTranslatef(0, 10, 0);
    drawTube(10, 3, 6, 1);
    glPopMatrix();
}

void listColumn()
{
    glCallList(columnSlabsList);
    glCallList(columnShaftList);
}

static void drawRoofFace(GLenum mode, const float normalPoints[3][3], const TexturedVertex *vertices, int count)
{
    float normal[3];
    triangleNormal(normalPoints, normal);
    glBegin(mode);
    glNormal3fv(normal);
    emitTexturedVertices(vertices, count, true);
    glEnd();
}

void listRoofSlope() { drawRoofFace(GL_QUADS, roofSlopePoints, roofSlopeVertices, 4); }

void listRoofEnd() { drawRoofFace(GL_TRIANGLES, roofEndPoints, roofEndVertices, 3); }

// Draws list under a reflecting scale; the front face flips so the mirror image stays front-facing outside.
static void callMirrored(int list, float sx, float sz)
{
    glScalef(sx, 1, sz);
    glFrontFace(GL_CW);
    glCallList(list);
    glFrontFace(GL_CCW);
}

void listRoof()
{
    // Hip roof over 0..2 x -1..1, ridge at height 1; GL_NORMALIZE undoes the reflecting and uneven scales.
    glEnable(GL_NORMALIZE);
    glPushMatrix();
    glCallList(roofSlopeList);
    callMirrored(roofSlopeList, 1, -1);
    glPopMatrix();
    glPushMatrix();
    glCallList(roofEndList);
    glTranslatef(2, 0, 0);
    callMirrored(roofEndList, -1, 1);
    glPopMatrix();
    glDisable(GL_NORMALIZE);
}

// Platform (height offset 1) or top slab (14): 40 x 4 x 80, marble repeated 20 times along z.
static void drawTempleSlab(float lift)
{
    glPushMatrix();
    glEnable(GL_NORMALIZE);
    glScalef(20, 2, 40);
    glTranslatef(0, lift, 0);
    drawBox(20, 1, 1, 1, 10, 1);
    glDisable(GL_NORMALIZE);
    glPopMatrix();
}

static void drawTempleSlabs()
{
    drawTempleSlab(1);
    drawTempleSlab(14);
}

// Six columns on the platform, at x = 15 and -15 and z = 0, 35, -35.
static const float columnSteps[6][3] = {
    {15, 4, 0}, {0, 0, 35}, {0, 0, -70}, {-30, 0, 35}, {0, 0, 35}, {0, 0, -70},
};

static void drawTempleColumns()
{
    glPushMatrix();
    for (const float *step : columnSteps) {
        glTranslatef(step[0], step[1], step[2]);
        glCallList(columnList);
    }
    glPopMatrix();
}

static void drawTempleRoof()
{
    glPushMatrix();
    glEnable(GL_NORMALIZE);
    glScalef(20, 10, 40);
    glTranslatef(-1, 3, 0);
    glCallList(roofList);
    glDisable(GL_NORMALIZE);
    glPopMatrix();
}

void listTemple()
{
    drawTempleSlabs();
    drawTempleColumns();
    drawTempleRoof();
}

void listTempleSeen()
{
    useTexture(textureMarble);
    drawTempleSlabs();
    endTexture();
    glColor3ub(200, 200, 200);
    drawTempleColumns();
    useTexture(textureMarble);
    drawTempleRoof();
    endTexture();
}
