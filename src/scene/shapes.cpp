// Geometric primitives: box, tube, column slabs, ground, recursive tree and disc sector.
#include "scene/scene.h"
#include "texture/texture.h"

#include <GL/gl.h>
#include <cmath>

// Angular loops accumulate in single precision against these exact floats; that fixes their vertex counts.
static const float pi = 3.1415927f;
static const float twoPi = 6.2831855f;

struct BoxVertex {
    int s, t;       // which repeat count (1) or 0 goes into each texture coordinate
    float x, y, z;
};

struct BoxFace {
    int axis;           // 0 for the x pair of repeats, 1 for y, 2 for z
    float normal[3];
    BoxVertex vertices[4];
};

// Every face counter-clockwise seen from outside; s and t select the face's repeat counts.
static const BoxFace boxFaces[6] = {
    {0, {-1, 0, 0}, {{1, 0, -1, -1, 1}, {1, 1, -1, 1, 1}, {0, 1, -1, 1, -1}, {0, 0, -1, -1, -1}}},
    {2, {0, 0, -1}, {{1, 0, -1, -1, -1}, {1, 1, -1, 1, -1}, {0, 1, 1, 1, -1}, {0, 0, 1, -1, -1}}},
    {0, {1, 0, 0}, {{1, 0, 1, -1, 1}, {0, 0, 1, -1, -1}, {0, 1, 1, 1, -1}, {1, 1, 1, 1, 1}}},
    {2, {0, 0, 1}, {{1, 0, -1, -1, 1}, {0, 0, 1, -1, 1}, {0, 1, 1, 1, 1}, {1, 1, -1, 1, 1}}},
    {1, {0, 1, 0}, {{1, 0, 1, 1, -1}, {0, 0, -1, 1, -1}, {0, 1, -1, 1, 1}, {1, 1, 1, 1, 1}}},
    {1, {0, -1, 0}, {{1, 0, 1, -1, -1}, {1, 1, 1, -1, 1}, {0, 1, -1, -1, 1}, {0, 0, -1, -1, -1}}},
};

// Each pair of arguments is the texture's repeat count on the two faces across one axis, picked
// through face.axis. With drawSlab's values the four sides show the texture 2 x 0.5 times, the top
// and bottom 2 x 2.
void drawBox(float sx, float tx, float sy, float ty, float sz, float tz)
{
    const float repeatS[3] = {sx, sy, sz};
    const float repeatT[3] = {tx, ty, tz};
    glBegin(GL_QUADS);
    for (const BoxFace &face : boxFaces) {
        glNormal3fv(face.normal);
        for (const BoxVertex &v : face.vertices) {
            glTexCoord2f(v.s ? repeatS[face.axis] : 0.0f, v.t ? repeatT[face.axis] : 0.0f);
            glVertex3f(v.x, v.y, v.z);
        }
    }
    glEnd();
}

// Goes round from +z toward +x, writing two vertices per angle. Whether a last pair lands on the
// full turn depends on how the float steps add up, so another type for angle or step can change
// the count.
int tubeVertices(float halfHeight, float radius, int segmentsPerHalfTurn, int outward, TubeVertex out[tubeMaxVertices])
{
    float step = pi / segmentsPerHalfTurn;
    int count = 0;
    // Both vertices of a pair must still fit: the strip stops after 32 pairs, however small the
    // step.
    for (float angle = 0; angle < twoPi && count + 2 <= tubeMaxVertices; angle += step) {
        float x = radius * sin(angle);
        float z = radius * cos(angle);
        // The normal's vertical part is the half-height, so normals lean upward.
        float normal[3] = {outward ? x : -x, halfHeight, outward ? z : -z};
        normalize(normal);
        for (int end = 0; end < 2; end++) {
            TubeVertex &v = out[count++];
            for (int i = 0; i < 3; i++)
                v.normal[i] = normal[i];
            v.texCoord[0] = 0;
            v.texCoord[1] = end == 0 ? 1.0f : 0.0f;
            v.position[0] = x;
            v.position[1] = end == 0 ? halfHeight : -halfHeight;
            v.position[2] = z;
        }
    }
    return count;
}

void drawTube(float halfHeight, float radius, int segmentsPerHalfTurn, int outward)
{
    TubeVertex strip[tubeMaxVertices];
    int count = tubeVertices(halfHeight, radius, segmentsPerHalfTurn, outward, strip);
    // The strip runs counter-clockwise seen from outside, so clockwise from inside; swapping the
    // rule makes the inner side the front with the same vertices.
    if (!outward)
        glFrontFace(GL_CW);
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i < count; i++) {
        glNormal3fv(strip[i].normal);
        glTexCoord2fv(strip[i].texCoord);
        glVertex3fv(strip[i].position);
    }
    glEnd();
    glFrontFace(GL_CCW);
}

// The cube becomes 8 x 1.3 x 8, from y = -0.15 to 1.15. The uneven scale would change the length
// of the normals and so the lighting, hence GL_NORMALIZE, which is off afterwards whatever it was
// before.
static void drawSlab()
{
    glPushMatrix();
    glEnable(GL_NORMALIZE);
    glTranslatef(0, 0.5f, 0);
    glScalef(4, 0.65f, 4);
    drawBox(2, 0.5f, 2, 2, 2, 0.5f);
    glDisable(GL_NORMALIZE);
    glPopMatrix();
}

void drawColumnSlabs()
{
    glPushMatrix();
    drawSlab();
    glTranslatef(0, 20, 0);
    drawSlab();
    glPopMatrix();
}

void emitTexturedVertices(const TexturedVertex *vertices, int count, bool texCoords)
{
    for (int i = 0; i < count; i++) {
        if (texCoords)
            glTexCoord2f(vertices[i].s, vertices[i].t);
        glVertex3f(vertices[i].x, vertices[i].y, vertices[i].z);
    }
}

void callTexturedList(int texture, int list)
{
    useTexture(texture);
    glCallList(list);
    endTexture();
}

static const int groundHalfSide = 100; // world units
static const int groundTile = 20;      // world units

void drawGround(int uniform)
{
    useTexture(textureGrass);
    glNormal3f(0, 1, 0);
    glBegin(GL_QUADS);
    if (uniform) {
        // No texture coordinates: the whole square takes the current one, a single grass colour.
        glVertex3f(-groundHalfSide, 0, -groundHalfSide);
        glVertex3f(-groundHalfSide, 0, groundHalfSide);
        glVertex3f(groundHalfSide, 0, groundHalfSide);
        glVertex3f(groundHalfSide, 0, -groundHalfSide);
    } else {
        // Ten steps each way give 100 tiles, the first from -100 to -80. The full side must stay a
        // multiple of the tile, or the last row would overshoot the edge.
        for (int x = -groundHalfSide; x < groundHalfSide; x += groundTile)
            for (int z = -groundHalfSide; z < groundHalfSide; z += groundTile) {
                glTexCoord2f(1, 0);
                glVertex3f(x, 0, z);
                glTexCoord2f(1, 1);
                glVertex3f(x, 0, z + groundTile);
                glTexCoord2f(0, 1);
                glVertex3f(x + groundTile, 0, z + groundTile);
                glTexCoord2f(0, 0);
                glVertex3f(x + groundTile, 0, z);
            }
    }
    glEnd();
    endTexture();
}

static const float leafScale = 25;
static const float leafAngles[5][2] = {{150, 50}, {120, -10}, {180, -5}, {-90, 50}, {20, 50}}; // degrees about y, then z
static const float forkAngles[3] = {150, -90, 20}; // degrees about y
static const float forkTilt = 50;                  // degrees about z
static const float segmentHalfLength = 6;          // world units, half of a branch segment

// Below maxDepth a level reports its segment, except at depth 0, and forks three ways; at maxDepth
// it reports five leaves. From depth 0 with maxDepth 2 that makes 3 branches and 9 x 5 = 45
// leaves. Only equality stops the recursion, so depth must not start above maxDepth.
static void walkTree(int depth, int maxDepth, const float placement[16], TreePartVisitor visit, void *context)
{
    float m[16];
    for (int i = 0; i < 16; i++)
        m[i] = placement[i];
    if (depth == maxDepth) {
        // Makes up for the halving at each level: two levels down the scale is 0.25, so leaves
        // come out at 6.25.
        placementScale(m, leafScale);
        for (const float *angles : leafAngles) {
            float leaf[16];
            for (int i = 0; i < 16; i++)
                leaf[i] = m[i];
            placementRotate(leaf, angles[0], 0, 1, 0);
            placementRotate(leaf, angles[1], 0, 0, 1);
            visit(leafList, leaf, context);
        }
        return;
    }
    // At depth 0 the caller has drawn the trunk.
    if (depth != 0)
        visit(branchList, m, context);
    // Moves to the segment's tip and halves the scale for what follows. The half turn adds to each
    // fork angle: 150 becomes 330, -90 becomes 90 and 20 becomes 200.
    placementRotate(m, 180, 0, 1, 0);
    placementTranslate(m, 0, segmentHalfLength, 0);
    placementScale(m, 0.5f);
    for (float angle : forkAngles) {
        float fork[16];
        for (int i = 0; i < 16; i++)
            fork[i] = m[i];
        placementRotate(fork, angle, 0, 1, 0);
        placementRotate(fork, forkTilt, 0, 0, 1);
        // A placement marks the middle of a segment, so the child moves out by its own half
        // length, 3 in the parent's units, to start at the parent's tip.
        placementTranslate(fork, 0, segmentHalfLength, 0);
        walkTree(depth + 1, maxDepth, fork, visit, context);
    }
}

// The visitor is handed a pointer to a local matrix, so it must copy the placement to keep it
// after returning. The trunk is not reported.
void visitTreeParts(int maxDepth, TreePartVisitor visit, void *context)
{
    float identity[16];
    placementIdentity(identity);
    walkTree(0, maxDepth, identity, visit, context);
}

// The context points at the list base: 200 plus leafList, 10, calls leafSeenList, 210. The
// placement multiplies the current matrix, so the tree grows from the caller's origin.
static void callTreePart(int listOffset, const float placement[16], void *context)
{
    glPushMatrix();
    glMultMatrixf(placement);
    glCallList(*(const int *)context + listOffset);
    glPopMatrix();
}

void drawTree(int depth, int maxDepth, int listBase)
{
    float identity[16];
    placementIdentity(identity);
    walkTree(depth, maxDepth, identity, callTreePart, &listBase);
}

void drawDiscSector(float radius, float sweep, int segmentsPerHalfTurn)
{
    float step = pi / segmentsPerHalfTurn;
    glNormal3f(0, 0, -1);
    glBegin(GL_TRIANGLE_FAN);
    glTexCoord2f(0.5f, 0.5f);
    glVertex3f(0, 0, 0);
    // The rim starts at +y and turns toward +x, counter-clockwise seen from -z. The sweep itself
    // is excluded, so the rounding of the summed steps decides whether a last point falls at its
    // end.
    for (float angle = 0; angle < sweep; angle += step) {
        double s = sin(angle);
        double c = cos(angle);
        glTexCoord2f(0.5f + 0.5f * s, 0.5f + 0.5f * c);
        glVertex3f(radius * s, radius * c, 0);
    }
    glEnd();
}
