// Scene model: vector helpers, primitives, the numbered display lists and the placement of objects.
// Owns no globals: the geometry lives in display lists compiled once at start-up.
#pragma once

// The fixed display-list numbers. A seen list (200 and above) is its bare list plus seenListOffset, with the
// colour, texture and state the bare one leaves out; drawObjects and drawTree take bareListOffset or seenListOffset.
enum SceneList {
    bareListOffset = 0,
    columnSlabsList = 1,
    columnList = 2,
    tiledGroundList = 3,
    uniformGroundList = 4,
    columnShaftList = 9,
    leafList = 10,
    branchList = 11,
    treeList = 12,
    templeList = 14,
    roofList = 15,
    roofSlopeList = 16,
    roofEndList = 17,
    mirrorOutlineList = 18,
    mirrorRectangleList = 19,
    mirrorList = 20,
    halfDiscList = 22,
    stairsList = 23,
    stepList = 24,
    skyList = 26,
    wellList = 28,
    wellOuterList = 29,
    waterList = 30,
    wellInnerList = 31,
    wellRimList = 32,
    pathList = 33,
    wallPanelList = 34,
    wallList = 35,
    wallsList = 36,
    houseList = 38,
    doorLeafList = 40,
    wallSideList = 41,
    wallStripList = 42,
    windowPaneList = 43, // bare, yet sets its own colour
    seenListOffset = 200,
    leafSeenList = 210,
    branchSeenList = 211,
    treeSeenList = 212,
    templeSeenList = 214,
    roofSeenList = 215,
    mirrorGlassList = 220,
    stairsSeenList = 223,
    wellSeenList = 228,
    wellOuterSeenList = 229,
    waterSeenList = 230,
    wellInnerSeenList = 231,
    wellRimSeenList = 232,
    pathSeenList = 233,
    wallsSeenList = 236,
    houseSeenList = 238,
    houseFloorList = 239, // seen only: the bare house has no floor
    doorLeafSeenList = 240,
    windowPaneSeenList = 243, // the pane in the house's window opening, blended; drawn by drawTranslucentObjects
};

// GL switches (gl_switches.cpp); recorded into a display list when called while it compiles.
void useTexture(int texture); // texturing on, colour white, texture bound
void endTexture();            // texturing off; colour stays white
void enableBlend();           // alpha blending by the source alpha on
void disableBlend();          // blending off

void normalize(float v[3]);                                    // in place; a zero vector stays zero
void triangleNormal(const float points[3][3], float normal[3]); // unit normal of (p0 - p1) x (p1 - p2)

// Primitives: emit immediate-mode geometry, meant to be recorded into a display list.
void drawBox(float sx, float tx, float sy, float ty, float sz, float tz); // cube -1..1, six quads
void drawTube(float halfHeight, float radius, int segmentsPerHalfTurn, int outward); // leaves the front face GL_CCW
void drawColumnSlabs();                        // base and capital slabs; matrix stack balanced
void drawGround(int uniform);                  // 200 x 200 ground with textureGrass; leaves texturing disabled
void drawTree(int depth, int maxDepth, int listBase); // list calls of listBase + leafList and + branchList
void drawDiscSector(float radius, float sweep, int segmentsPerHalfTurn); // triangle fan in z = 0, front toward -z
void callTexturedList(int texture, int list); // the list under the texture, then texturing off: a seen list

// Compile-time placement: column-major matrices that compose like the modelview matrix.
void placementIdentity(float m[16]);                               // m = identity
void placementTranslate(float m[16], float x, float y, float z);   // m = m * translation, as glTranslatef
void placementRotate(float m[16], float degrees, float x, float y, float z); // m = m * rotation, as glRotatef
void placementScale(float m[16], float s);                         // m = m * uniform scale
void placePoint(const float m[16], const float in[3], float out[3]);  // out = m * (in, 1)
void placeNormal(const float m[16], const float in[3], float out[3]); // unit; m made of rotations, uniform scales, translations

// A vertex of a textured table: texture coordinate, then position.
struct TexturedVertex {
    float s, t;
    float x, y, z;
};
void emitTexturedVertices(const TexturedVertex *vertices, int count, bool texCoords); // inside glBegin/glEnd

struct TubeVertex {
    float normal[3];
    float texCoord[2];
    float position[3];
};
const int tubeMaxVertices = 64; // enough for the tubes of the scene (26 vertices)
int tubeVertices(float halfHeight, float radius, int segmentsPerHalfTurn, int outward,
                 TubeVertex out[tubeMaxVertices]); // drawTube's strip in order, top then bottom of each pair; returns the count

// Where each part of a tree goes: listOffset leafList or branchList, placement relative to the tree's origin.
typedef void (*TreePartVisitor)(int listOffset, const float placement[16], void *context);
void visitTreeParts(int maxDepth, TreePartVisitor visit, void *context); // in drawTree's drawing order

// The mirror's outline (mirrorList) lies within this box, in the plane z = 101; world units.
const float mirrorOutlineLow[3] = {-18.5f, 0, 101};
const float mirrorOutlineHigh[3] = {20.5f, 16, 101};

void buildDisplayLists(); // needs a current GL context and the textures loaded; compiles every scene list
void drawObjects(int listBase); // bareListOffset or seenListOffset; the opaque objects only; modelview restored on return
void drawTranslucentObjects(); // the house's window pane, blended over what is already drawn; blending left off, modelview restored
