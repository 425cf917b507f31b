// Display lists of the world's fixtures: the ground (3, 4), the sky (26) and the mirror (22, 19, 18, 20, 220).
#include "scene/lists.h"
#include "scene/scene.h"
#include "render/render.h"

#include <GL/gl.h>

static const int skyTexture = 1;
static const int halfDiscList = 22;
static const int mirrorRectangleList = 19;
static const int mirrorOutlineList = 18;
static const int mirrorList = 20;

void listTiledGround() { drawGround(0); }

void listUniformGround() { drawGround(1); }

struct SkyVertex {
    float s, t;
    float x, y, z;
};

// Two 1600 x 800 halves at height 100, counter-clockwise seen from below, the texture once on each.
static const SkyVertex skyQuads[8] = {
    {1, 0, 800, 100, 800}, {1, 1, -800, 100, 800}, {0, 1, -800, 100, 0}, {0, 0, 800, 100, 0},
    {1, 0, 800, 100, 0}, {1, 1, -800, 100, 0}, {0, 1, -800, 100, -800}, {0, 0, 800, 100, -800},
};

void listSky()
{
    glNormal3f(0, -1, 0);
    useTexture(skyTexture);
    glBegin(GL_QUADS);
    for (const SkyVertex &v : skyQuads) {
        glTexCoord2f(v.s, v.t);
        glVertex3f(v.x, v.y, v.z);
    }
    glEnd();
    endTexture();
}

void listHalfDisc() { drawDiscSector(4, 3.1415927f, 9); }

void listMirrorRectangle()
{
    glNormal3f(0, 0, -1);
    glBegin(GL_QUADS);
    glVertex3f(-4, 0, 0);
    glVertex3f(-4, 6, 0);
    glVertex3f(4, 6, 0);
    glVertex3f(4, 0, 0);
    glEnd();
}

void listMirrorOutline()
{
    // Rectangle -4..4 x -5..1 with a half disc of radius 4 above and one below, all facing -z.
    glPushMatrix();
    glTranslatef(0, 0.5f, 0);
    glRotatef(90, 0, 0, 1);
    glCallList(halfDiscList);
    glTranslatef(-5, 0, 0);
    glRotatef(180, 0, 0, 1);
    glCallList(halfDiscList);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(0, -5, 0);
    glCallList(mirrorRectangleList);
    glPopMatrix();
}

void listMirror()
{
    // Standing on the ground in the plane z = 101, one unit beyond the world's edge, facing the scene.
    glPushMatrix();
    glTranslatef(-5, 8, 101);
    glRotatef(90, 0, 0, 1);
    glScalef(2, 3, 1);
    glCallList(mirrorOutlineList);
    glPopMatrix();
}

void listMirrorGlass()
{
    glColor4f(0.6f, 0.6f, 0.6f, 0.25f);
    glCallList(mirrorList);
}
