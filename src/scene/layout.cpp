// Scene layout: the six trees, the temple, the stairs, the path, the house and the well placed in the world.
#include "scene/scene.h"

#include <GL/gl.h>

// Two trees per push: the second is placed from the first.
static void drawTreePair(float x, float z, float dx, int listBase)
{
    glPushMatrix();
    glTranslatef(x, 0, z);
    glCallList(listBase + treeList);
    glTranslatef(dx, 0, 0);
    glCallList(listBase + treeList);
    glPopMatrix();
}

// Each building stands relative to the one before it, the temple at the origin; the well inherits the house's
// quarter turn. The translucent pass walks the same steps, so the pane lands exactly in its house.
static void templeToStairs() { glTranslatef(-5, 0, 46); }
static void stairsToPath() { glTranslatef(-3, 0, 2); }
static void pathToHouse()
{
    glTranslatef(-50, 0, -25);
    glRotatef(90, 0, 1, 0);
}
static void houseToWell() { glTranslatef(5, 0, 110); }

static void drawBuildings(int listBase)
{
    glPushMatrix();
    glCallList(listBase + templeList);
    templeToStairs();
    glCallList(listBase + stairsList);
    stairsToPath();
    glCallList(listBase + pathList);
    pathToHouse();
    glCallList(listBase + houseList);
    houseToWell();
    glCallList(listBase + wellList);
    glPopMatrix();
}

void drawObjects(int listBase)
{
    glPushMatrix();
    drawTreePair(25, 60, -50, listBase);
    drawTreePair(25, -60, -50, listBase);
    drawTreePair(-75, -10, 150, listBase);
    drawBuildings(listBase);
    glPopMatrix();
}

void drawTranslucentObjects()
{
    glPushMatrix();
    templeToStairs();
    stairsToPath();
    pathToHouse();
    glCallList(windowPaneSeenList);
    glPopMatrix();
}
