// Display lists of the house: stone walls with door and window openings, plank door, floor and roof, blue pane.
#include "scene/lists.h"
#include "scene/scene.h"
#include "texture/texture.h"

#include <GL/gl.h>

// A wall panel 10 long and 8 high in the plane x = 0, one face to each side, both kept under culling.
static const TexturedVertex wallPanelFaces[2][4] = {
    {{5, 4, 0, 8, 0}, {0, 4, 0, 8, 10}, {0, 0, 0, 0, 10}, {5, 0, 0, 0, 0}}, // facing +x
    {{5, 0, 0, 8, 0}, {5, 4, 0, 0, 0}, {0, 4, 0, 0, 10}, {0, 0, 0, 8, 10}}, // facing -x
};
static const float wallPanelNormals[2][3] = {{1, 0, 0}, {-1, 0, 0}};

// Panels in the plane x = 0, counter-clockwise seen from -x; drawn two-sided.
static const TexturedVertex wallSideQuad[4] = {
    {1.5f, 0, 0, 8, 0}, {1.5f, 3, 0, 0, 0}, {0, 3, 0, 0, 3}, {0, 0, 0, 8, 3}, // 3 wide, 8 high
};
static const TexturedVertex wallStripQuad[4] = {
    {2, 0, 0, 2, 0}, {2, 1, 0, 0, 0}, {0, 1, 0, 0, 4}, {0, 0, 0, 2, 4}, // 4 wide, 2 high
};
static const TexturedVertex doorLeafQuad[4] = {
    {2, 0, 0, 6, 0}, {2, 3, 0, 0, 0}, {0, 3, 0, 0, 4}, {0, 0, 0, 6, 4}, // 4 wide, 6 high
};
static const TexturedVertex windowPaneQuad[4] = {
    {0, 0, 0, 4, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 4}, {0, 0, 0, 4, 4}, // 4 x 4, sent without texture coordinates
};

static const TexturedVertex floorQuad[4] = {
    {1, 0, 0, 0.1f, 20}, {1, 1, 10, 0.1f, 20}, {0, 1, 10, 0.1f, 0}, {0, 0, 0, 0.1f, 0},
};

static void emitQuad(const TexturedVertex quad[4], bool texCoords)
{
    glBegin(GL_QUADS);
    emitTexturedVertices(quad, 4, texCoords);
    glEnd();
}

// The copy facing +x is drawn without culling: from -x it lies on the first copy and loses the depth test,
// from +x it is the only one left and is lit from that side. Culling ends enabled whatever it was before.
static void drawTwoSided(const TexturedVertex quad[4], bool texCoords)
{
    glNormal3f(-1, 0, 0);
    emitQuad(quad, texCoords);
    glDisable(GL_CULL_FACE);
    glNormal3f(1, 0, 0);
    emitQuad(quad, texCoords);
    glEnable(GL_CULL_FACE);
}

void listWallPanel()
{
    glBegin(GL_QUADS);
    for (int side = 0; side < 2; side++) {
        glNormal3fv(wallPanelNormals[side]);
        emitTexturedVertices(wallPanelFaces[side], 4, true);
    }
    glEnd();
}

void listWall()
{
    glPushMatrix();
    glCallList(wallPanelList);
    glTranslatef(0, 0, 10);
    glCallList(wallPanelList);
    glPopMatrix();
}

void listDoorLeaf()
{
    drawTwoSided(doorLeafQuad, true);
}

void listDoorLeafSeen()
{
    callTexturedList(texturePlanks, doorLeafList);
}

void listWindowPane()
{
    glColor4f(0, 0, 0.6f, 0.25f);
    drawTwoSided(windowPaneQuad, false);
}

void listWallSide()
{
    drawTwoSided(wallSideQuad, true);
}

void listWallStrip()
{
    drawTwoSided(wallStripQuad, true);
}

void listWalls()
{
    // Side walls at x = 0 and x = 10; then, turned to face z, the front wall around the door opening
    // (3 <= x <= 7, y < 6) and the back wall around the window opening (3 <= x <= 7, 2 < y < 6).
    glPushMatrix();
    glCallList(wallList);
    glTranslatef(10, 0, 0);
    glCallList(wallList);
    glRotatef(90, 0, 1, 0);
    glTranslatef(0, 0, -10);
    glCallList(wallSideList);
    glTranslatef(0, 0, 7);
    glCallList(wallSideList);
    glTranslatef(0, 6, -4);
    glCallList(wallStripList);
    glTranslatef(-20, -6, -3);
    glCallList(wallSideList);
    glTranslatef(0, 0, 7);
    glCallList(wallSideList);
    glTranslatef(0, 0, -4);
    glCallList(wallStripList);
    glTranslatef(0, 6, 0);
    glCallList(wallStripList);
    glPopMatrix();
}

void listWallsSeen()
{
    callTexturedList(textureStones, wallsList);
}

void listRoofSeen()
{
    callTexturedList(texturePlanks, roofList);
}

void listHouseFloor()
{
    useTexture(texturePlanks);
    glNormal3f(0, 1, 0);
    emitQuad(floorQuad, true);
    endTexture();
}

// The door leaf stands open in the plane x = 7 from z = -4 to 0, hinged at the opening and swung outward.
static void drawOpenDoor(int leafList)
{
    glTranslatef(7, 0, -4);
    glCallList(leafList);
    glTranslatef(-7, 0, 4);
}

// The roof over -1 <= x <= 11, -1 <= z <= 21, eaves at y = 7.5, ridge at 11.5.
static void placeRoof()
{
    glTranslatef(5, 7.5f, 21);
    glRotatef(90, 0, 1, 0);
    glScalef(11, 4, 6);
}

void listHouse()
{
    glPushMatrix();
    glCallList(wallsList);
    drawOpenDoor(doorLeafList);
    placeRoof();
    glCallList(roofList);
    glCullFace(GL_FRONT); // the underside, seen from inside
    glCallList(roofList);
    glCullFace(GL_BACK);
    glPopMatrix();
}

void listHouseSeen()
{
    glPushMatrix();
    glCallList(houseFloorList);
    glCallList(wallsSeenList);
    drawOpenDoor(doorLeafSeenList);
    placeRoof();
    glCallList(roofSeenList);
    glCullFace(GL_FRONT);
    glColor3ub(50, 50, 50); // dark grey underside
    glCallList(roofList);
    glCullFace(GL_BACK);
    glPopMatrix();
}

// The pane fills the window opening 3 <= x <= 7, 2 <= y <= 6 in the plane z = 20. It is not part of the seen house:
// blended, it must come after everything it shows through.
void listWindowPaneSeen()
{
    glPushMatrix();
    glTranslatef(3, 2, 20);
    glRotatef(90, 0, 1, 0);
    enableBlend();
    glCallList(windowPaneList);
    disableBlend();
    glPopMatrix();
}
