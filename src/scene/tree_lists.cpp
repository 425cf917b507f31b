// Display lists of the trees: leaf, branch segment and whole tree, each bare and seen.
#include "scene/lists.h"
#include "scene/scene.h"

#include <GL/gl.h>
#include <initializer_list>

static const int maxTreeDepth = 3;
static const int tubeSegments = 6;        // per half turn
static const float branchHalfLength = 6;  // world units
static const float branchRadius = 1;      // world units
static const float trunkHalfHeight = 3;   // world units
static const float trunkRadius = 0.9f;    // world units

static const float leafNormal[3] = {0, 1, 0};
static const float leafCorners[3][3] = {{0, 0, 0}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}};

void listLeaf()
{
    glBegin(GL_TRIANGLES);
    glNormal3fv(leafNormal);
    for (const float *corner : leafCorners)
        glVertex3fv(corner);
    glEnd();
}

static void colourLeaf() { glColor3ub(0, 200, 0); }

void listLeafSeen()
{
    colourLeaf();
    glCallList(leafList);
}

void listBranch() { drawTube(branchHalfLength, branchRadius, tubeSegments, 1); }

static void colourBark() { glColor3ub(132, 103, 75); }

void listBranchSeen()
{
    colourBark();
    glCallList(branchList);
}

static void sendPlacedVertex(const float placement[16], const float normal[3], const float *texCoord,
                             const float position[3])
{
    float placed[3];
    placeNormal(placement, normal, placed);
    glNormal3fv(placed);
    if (texCoord)
        glTexCoord2fv(texCoord);
    placePoint(placement, position, placed);
    glVertex3fv(placed);
}

// Each quad of drawTube's strip as two triangles with the strip's winding, placed; inside an open GL_TRIANGLES.
static void sendPlacedTube(const float placement[16], float halfHeight, float radius)
{
    TubeVertex strip[tubeMaxVertices];
    int count = tubeVertices(halfHeight, radius, tubeSegments, 1, strip);
    for (int i = 0; i + 3 < count; i += 2)
        for (int corner : {i, i + 1, i + 3, i, i + 3, i + 2})
            sendPlacedVertex(placement, strip[corner].normal, strip[corner].texCoord, strip[corner].position);
}

static void sendPlacedBranch(int listOffset, const float placement[16], void *)
{
    if (listOffset == branchList)
        sendPlacedTube(placement, branchHalfLength, branchRadius);
}

static void sendPlacedLeaf(int listOffset, const float placement[16], void *)
{
    if (listOffset != leafList)
        return;
    for (const float *corner : leafCorners)
        sendPlacedVertex(placement, leafNormal, nullptr, corner);
}

// Radius 0.9 from y = 0 to 6; the tree's first fork starts at its top.
static void sendTrunk()
{
    float placement[16];
    placementIdentity(placement);
    placementTranslate(placement, 0, trunkHalfHeight, 0);
    sendPlacedTube(placement, trunkHalfHeight, trunkRadius);
}

// The whole tree baked into one run of triangles, wood then leaves, instead of a list call per part.
// The placed normals are unit length, so lighting needs no GL_NORMALIZE.
static void drawBakedTree(void (*colourWood)(), void (*colourLeaves)())
{
    glBegin(GL_TRIANGLES);
    colourWood();
    sendTrunk();
    visitTreeParts(maxTreeDepth, sendPlacedBranch, nullptr);
    colourLeaves();
    visitTreeParts(maxTreeDepth, sendPlacedLeaf, nullptr);
    glEnd();
}

static void keepColour() {}

void listTree() { drawBakedTree(keepColour, keepColour); }

void listTreeSeen() { drawBakedTree(colourBark, colourLeaf); }
