// Display lists of the red stairs (a step block stacked four times) and the pebble path.
#include "scene/lists.h"
#include "scene/scene.h"
#include "texture/texture.h"

#include <GL/gl.h>

struct StepFace {
    float normal[3];
    float corners[4][3]; // counter-clockwise seen from outside
};

// A step 10 wide, 1 high, 2 deep; no back and no bottom, which nobody sees.
static const StepFace stepFaces[4] = {
    {{0, 1, 0}, {{0, 1, 0}, {0, 1, 2}, {10, 1, 2}, {10, 1, 0}}},   // top
    {{0, 0, 1}, {{0, 1, 2}, {0, 0, 2}, {10, 0, 2}, {10, 1, 2}}},   // front
    {{-1, 0, 0}, {{0, 1, 0}, {0, 0, 0}, {0, 0, 2}, {0, 1, 2}}},    // left
    {{1, 0, 0}, {{10, 1, 0}, {10, 1, 2}, {10, 0, 2}, {10, 0, 0}}}, // right
};

void listStep()
{
    glBegin(GL_QUADS);
    for (const StepFace &face : stepFaces) {
        glNormal3fv(face.normal);
        for (const float *corner : face.corners)
            glVertex3fv(corner);
    }
    glEnd();
}

void listStairs()
{
    // Each step one higher and two further toward -z: the top step ends level with the temple platform.
    glPushMatrix();
    glCallList(stepList);
    for (int step = 1; step < 4; step++) {
        glTranslatef(0, 1, -2);
        glCallList(stepList);
    }
    glPopMatrix();
}

void listStairsSeen()
{
    glColor3ub(255, 0, 0);
    glCallList(stairsList);
}

static const float pathHeight = 0.05f; // just above the ground, against depth fighting

// One quad from (x0, z0) to (x1, z1), counter-clockwise seen from above, the texture once.
static void pathQuad(float x0, float z0, float x1, float z1)
{
    glTexCoord2f(1, 0);
    glVertex3f(x1, pathHeight, z0);
    glTexCoord2f(1, 1);
    glVertex3f(x0, pathHeight, z0);
    glTexCoord2f(0, 1);
    glVertex3f(x0, pathHeight, z1);
    glTexCoord2f(0, 0);
    glVertex3f(x1, pathHeight, z1);
}

void listPath()
{
    // Twelve 8 x 8 tiles, two across and six along, then a 16 x 4 strip to the world's edge.
    glBegin(GL_QUADS);
    for (int i = 0; i < 2; i++) {
        for (int j = 0; j < 6; j++) {
            glNormal3f(0, 1, 0);
            pathQuad(8 * i, 8 * j, 8 * i + 8, 8 * j + 8);
        }
    }
    glNormal3f(0, 1, 0);
    pathQuad(0, 48, 16, 52);
    glEnd();
}

void listPathSeen()
{
    callTexturedList(texturePebbles, pathList);
}
