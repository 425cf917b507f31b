// Display lists of the trees: leaf (10, 210), branch segment (11, 211) and whole tree (12, 212).
#include "scene/lists.h"
#include "scene/scene.h"

#include <GL/gl.h>

static const int leafList = 10;
static const int branchList = 11;
static const int maxTreeDepth = 3;
static const int bareListBase = 0;
static const int seenListBase = 200;

void listLeaf()
{
    glBegin(GL_TRIANGLES);
    glNormal3f(0, 1, 0);
    glVertex3f(0, 0, 0);
    glVertex3f(-0.5f, 0, 0.5f);
    glVertex3f(0.5f, 0, 0.5f);
    glEnd();
}

void listLeafSeen()
{
    glColor3ub(0, 200, 0);
    glCallList(leafList);
}

void listBranch() { drawTube(6, 1, 6, 1); }

static void colourBark() { glColor3ub(132, 103, 75); }

void listBranchSeen()
{
    colourBark();
    glCallList(branchList);
}

// Radius 0.9 from y = 0 to 6; the tree's first fork starts at its top.
static void drawTrunk()
{
    glPushMatrix();
    glTranslatef(0, 3, 0);
    drawTube(3, 0.9f, 6, 1);
    glPopMatrix();
}

void listTree()
{
    drawTrunk();
    drawTree(0, maxTreeDepth, bareListBase);
}

void listTreeSeen()
{
    colourBark();
    drawTrunk();
    glEnable(GL_NORMALIZE);
    drawTree(0, maxTreeDepth, seenListBase);
    glDisable(GL_NORMALIZE);
}
