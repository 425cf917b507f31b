// Display lists of the world's fixtures: the two grounds, the sky and the mirror with its outline and glass.
#include "scene/lists.h"
#include "scene/scene.h"
#include "texture/texture.h"

#include <GL/gl.h>

void listTiledGround() { drawGround(0); }

void listUniformGround() { drawGround(1); }

// Two 1600 x 800 halves at height 100, counter-clockwise seen from below, the texture once on each.
static const TexturedVertex skyQuads[8] = {
    {1, 0, 800, 100, 800}, {1, 1, -800, 100, 800}, {0, 1, -800, 100, 0}, {0, 0, 800, 100, 0},
    {1, 0, 800, 100, 0}, {1, 1, -800, 100, 0}, {0, 1, -800, 100, -800}, {0, 0, 800, 100, -800},
};

void listSky()
{
    glNormal3f(0, -1, 0);
    useTexture(textureSky);
    glBegin(GL_QUADS);
    emitTexturedVertices(skyQuads, 8, true);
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
