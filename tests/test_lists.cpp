// Display lists after the real start-up: the state every list leaves, and the shapes of the ground, sky, mirror,
// temple, roof and trees.
#include "feedback.h"
#include "harness.h"

#include "app/app.h"
#include "scene/scene.h"
#include "texture/texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

static const float tolerance = 0.01f; // world units
static const FeedbackBox sceneBox = {{-120, -20, -120}, {120, 120, 120}};
static const FeedbackBox skyBox = {{-900, -20, -900}, {900, 120, 900}};

// What a list leaves behind for its caller. Every list leaves GL_NORMALIZE off, the front face GL_CCW and the culled
// face GL_BACK; the rest depends on the list.
struct StateLeft {
    int list;
    const float *colour; // the current colour it leaves; nullptr: the caller's stays
    int texture;         // the texture it binds (texturing ends off); -1: the caller's binding and texturing stay
    bool cullingOn;      // it turns culling on whatever the caller had (its two-sided quads)
    bool blendingOff;    // it turns blending off whatever the caller had (around the window pane)
};

static const float white[4] = {1, 1, 1, 1};
static const float leafGreen[4] = {0, 200 / 255.0f, 0, 1};
static const float bark[4] = {132 / 255.0f, 103 / 255.0f, 75 / 255.0f, 1};
static const float glass[4] = {0.6f, 0.6f, 0.6f, 0.25f};
static const float paneBlue[4] = {0, 0, 0.6f, 0.25f};
static const float stairsRed[4] = {1, 0, 0, 1};
static const float stoneGrey[4] = {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};

static const StateLeft statesLeft[] = {
    // Bare lists: the caller's colour and texture, which the shadow pass relies on.
    {columnSlabsList, nullptr, -1, false, false}, {columnShaftList, nullptr, -1, false, false},
    {columnList, nullptr, -1, false, false}, {leafList, nullptr, -1, false, false},
    {branchList, nullptr, -1, false, false}, {treeList, nullptr, -1, false, false},
    {roofSlopeList, nullptr, -1, false, false}, {roofEndList, nullptr, -1, false, false},
    {roofList, nullptr, -1, false, false}, {templeList, nullptr, -1, false, false},
    {halfDiscList, nullptr, -1, false, false}, {mirrorOutlineList, nullptr, -1, false, false},
    {mirrorList, nullptr, -1, false, false}, {mirrorRectangleList, nullptr, -1, false, false},
    {stepList, nullptr, -1, false, false}, {stairsList, nullptr, -1, false, false},
    {pathList, nullptr, -1, false, false}, {wallPanelList, nullptr, -1, false, false},
    {wallList, nullptr, -1, false, false}, {doorLeafList, nullptr, -1, true, false},
    {wallSideList, nullptr, -1, true, false}, {wallStripList, nullptr, -1, true, false},
    {wallsList, nullptr, -1, true, false}, {houseList, nullptr, -1, true, false},
    {waterList, nullptr, -1, false, false}, {wellOuterList, nullptr, -1, false, false},
    {wellInnerList, nullptr, -1, false, false}, {wellRimList, nullptr, -1, false, false},
    {wellList, nullptr, -1, false, false},
    {windowPaneList, paneBlue, -1, true, false}, // numbered bare, yet sets its own colour
    // Seen lists: white after a textured part (useTexture sets white), else their own colour, which stays current.
    {tiledGroundList, white, textureGrass, false, false}, {uniformGroundList, white, textureGrass, false, false},
    {skyList, white, textureSky, false, false}, {leafSeenList, leafGreen, -1, false, false},
    {branchSeenList, bark, -1, false, false}, {treeSeenList, leafGreen, -1, false, false}, // the leaves come last
    {templeSeenList, white, textureMarble, false, false}, {mirrorGlassList, glass, -1, false, false},
    {stairsSeenList, stairsRed, -1, false, false}, {pathSeenList, white, texturePebbles, false, false},
    {doorLeafSeenList, white, texturePlanks, true, false}, {wallsSeenList, white, textureStones, true, false},
    {roofSeenList, white, texturePlanks, false, false}, {houseFloorList, white, texturePlanks, false, false},
    {houseSeenList, paneBlue, texturePlanks, true, true}, // the pane comes last, blended, then blending goes off
    {waterSeenList, white, textureWater, false, false}, {wellOuterSeenList, stoneGrey, -1, false, false},
    {wellInnerSeenList, stoneGrey, -1, false, false}, {wellRimSeenList, stoneGrey, -1, false, false},
    {wellSeenList, white, textureWater, false, false},
};

static void setEnabled(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

static GLint integerState(GLenum name)
{
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// Each list called with the caller's switches all off, then all on: what it leaves must be what its row says.
TEST(ListState, EveryListLeavesWhatItPromises)
{
    startProgram(); // no frame yet: every list there is, is the scene's
    std::set<int> rows;
    for (const StateLeft &row : statesLeft)
        rows.insert(row.list);
    for (int number = 1; number < 1000; number++)
        EXPECT_EQ(glIsList(number) == GL_TRUE, rows.count(number) == 1) << "a row for list " << number;
    const float odd[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const int callerTexture = 6; // a number no list binds
    for (const StateLeft &row : statesLeft) {
        for (bool callerOn : {false, true}) {
            SCOPED_TRACE(testing::Message() << "list " << row.list << ", caller's switches " << (callerOn ? "on" : "off"));
            setEnabled(GL_TEXTURE_2D, callerOn);
            setEnabled(GL_CULL_FACE, callerOn);
            setEnabled(GL_BLEND, callerOn);
            glBindTexture(GL_TEXTURE_2D, callerTexture);
            glColor4fv(odd);
            glCallList(row.list);
            float colour[4];
            glGetFloatv(GL_CURRENT_COLOR, colour);
            for (int i = 0; i < 4; i++)
                EXPECT_NEAR(colour[i], row.colour ? row.colour[i] : odd[i], 1e-6f) << "colour component " << i;
            EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D), row.texture < 0 ? callerTexture : row.texture);
            EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, row.texture < 0 && callerOn);
            EXPECT_EQ(glIsEnabled(GL_CULL_FACE) == GL_TRUE, callerOn || row.cullingOn);
            EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, callerOn && !row.blendingOff);
            EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
            EXPECT_EQ(integerState(GL_FRONT_FACE), GL_CCW);
            EXPECT_EQ(integerState(GL_CULL_FACE_MODE), GL_BACK);
        }
    }
}

static bool near(float a, float b) { return std::fabs(a - b) < tolerance; }

static void expectBounds(const Bounds &bounds, const float low[3], const float high[3], int list)
{
    for (int axis = 0; axis < 3; axis++) {
        EXPECT_NEAR(bounds.low[axis], low[axis], tolerance) << "list " << list << ", low, axis " << axis;
        EXPECT_NEAR(bounds.high[axis], high[axis], tolerance) << "list " << list << ", high, axis " << axis;
    }
}

// Every face of the list, culling off and lighting off so colours read back as set.
static std::vector<FeedbackPrimitive> captureList(const FeedbackBox &box, int list)
{
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    auto primitives = captureFeedback(box, [list] { glCallList(list); });
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    return primitives;
}

TEST(ColumnList, SpansItsSlabsAndShaft)
{
    startHeadless();
    const float low[3] = {-4, -0.15f, -4}, high[3] = {4, 21.15f, 4};
    expectBounds(boundsOf(allVertices(captureList(sceneBox, columnList))), low, high, columnList);
}

TEST(GroundLists, TiledGroundSendsTextureCoordinatesAndUniformGroundNone)
{
    startHeadless();
    for (int list : {tiledGroundList, uniformGroundList}) {
        glTexCoord2f(0.3f, 0.7f);
        auto vertices = allVertices(captureList(sceneBox, list));
        EXPECT_EQ(vertices.size(), list == tiledGroundList ? 600u : 6u); // 100 quads or one, two triangles each
        const float low[3] = {-100, 0, -100}, high[3] = {100, 0, 100};
        expectBounds(boundsOf(vertices), low, high, list);
        for (const FeedbackVertex &vertex : vertices) {
            bool inherited = vertex.texCoord[0] == 0.3f && vertex.texCoord[1] == 0.7f;
            EXPECT_EQ(inherited, list == uniformGroundList) << "list " << list;
        }
    }
}

TEST(SkyList, TwoHalvesAtHeightHundredFacingDown)
{
    startHeadless();
    auto primitives = captureList(skyBox, skyList);
    ASSERT_EQ(primitives.size(), 4u);
    const float low[3] = {-800, 100, -800}, high[3] = {800, 100, 800};
    expectBounds(boundsOf(allVertices(primitives)), low, high, skyList);
    for (const FeedbackPrimitive &triangle : primitives) {
        float points[3][3];
        for (int v = 0; v < 3; v++) {
            const FeedbackVertex &vertex = triangle.vertices[v];
            for (int i = 0; i < 3; i++)
                points[v][i] = vertex.position[i];
            // The texture once over each half: s along z within the half, t from 0 at x = 800 to 1 at -800.
            float halfStart = triangle.vertices[0].position[2] + triangle.vertices[1].position[2] +
                                      triangle.vertices[2].position[2] > 0 ? 0.0f : -800.0f;
            EXPECT_NEAR(vertex.texCoord[0], (vertex.position[2] - halfStart) / 800, 1e-4f);
            EXPECT_NEAR(vertex.texCoord[1], (800 - vertex.position[0]) / 1600, 1e-4f);
        }
        float normal[3];
        triangleNormal(points, normal);
        EXPECT_NEAR(normal[1], -1, 1e-4f); // counter-clockwise seen from below
    }
    for (const Normal &normal : captureNormals(skyBox, [] { glCallList(skyList); }))
        EXPECT_NEAR(normal.n[1], -1, 1e-4f);
}

// Inside the panel: the rectangle -8..10 by 0..16 or one of the half ellipses of half-axes 12 and 8.
static bool insideMirrorOutline(float x, float y)
{
    const float slack = 0.02f;
    if (x >= -8 - slack && x <= 10 + slack && y >= -slack && y <= 16 + slack)
        return true;
    for (float centre : {-6.5f, 8.5f}) {
        float u = (x - centre) / 12, v = (y - 8) / 8;
        if (u * u + v * v <= 1 + slack)
            return true;
    }
    return false;
}

TEST(MirrorList, RoundedPanelInThePlaneBeyondTheGroundFacingTheScene)
{
    startHeadless();
    auto primitives = captureList(sceneBox, mirrorList);
    EXPECT_EQ(primitives.size(), 2u * 9 + 2); // two fans of nine triangles and the rectangle
    // The ends reach 12 from the centres -6.5 and 8.5 at the ideal outline; the fans' rim points lie
    // every 20 degrees, 10 degrees either side of the tip, so the polygon stops at 12 cos 10 degrees.
    const float reach = 12 * std::cos(10 * (float)M_PI / 180);
    const float low[3] = {-6.5f - reach, 0, 101}, high[3] = {8.5f + reach, 16, 101};
    Bounds outline = boundsOf(allVertices(primitives));
    expectBounds(outline, low, high, mirrorList);
    for (int axis = 0; axis < 3; axis++) { // the box the frame tests for the mirror's visibility holds it all
        EXPECT_GE(outline.low[axis], mirrorOutlineLow[axis] - 1e-4f) << "axis " << axis;
        EXPECT_LE(outline.high[axis], mirrorOutlineHigh[axis] + 1e-4f) << "axis " << axis;
    }
    for (const FeedbackPrimitive &triangle : primitives) {
        float points[3][3];
        for (int v = 0; v < 3; v++) {
            const float *p = triangle.vertices[v].position;
            EXPECT_TRUE(insideMirrorOutline(p[0], p[1])) << p[0] << ", " << p[1];
            for (int i = 0; i < 3; i++)
                points[v][i] = p[i];
        }
        float normal[3];
        triangleNormal(points, normal);
        EXPECT_NEAR(normal[2], -1, 1e-4f); // front toward the scene
    }
    for (const Normal &normal : captureNormals(sceneBox, [] { glCallList(mirrorList); }))
        EXPECT_NEAR(normal.n[2], -1, 1e-4f);
}

TEST(TempleList, PlatformSixColumnsAndRoofInPlace)
{
    startHeadless();
    auto vertices = allVertices(captureList(sceneBox, templeList));
    const float low[3] = {-20, 0, -40}, high[3] = {20, 40, 40};
    expectBounds(boundsOf(vertices), low, high, templeList);
    const float columns[6][2] = {{15, 0}, {15, 35}, {15, -35}, {-15, 0}, {-15, 35}, {-15, -35}};
    int shaftTops[6] = {};
    float ridgeLow = 1e9f, ridgeHigh = -1e9f;
    for (const FeedbackVertex &vertex : vertices) {
        const float *p = vertex.position;
        if (near(p[1], 24)) { // only the shafts' tops sit at this height, 20 above the platform
            bool onColumn = false;
            for (int c = 0; c < 6; c++)
                if (near(std::hypot(p[0] - columns[c][0], p[2] - columns[c][1]), 3)) {
                    onColumn = true;
                    shaftTops[c]++;
                }
            EXPECT_TRUE(onColumn) << p[0] << ", " << p[2];
        }
        if (near(p[1], 40)) {
            EXPECT_NEAR(p[2], 0, tolerance);
            ridgeLow = std::min(ridgeLow, p[0]);
            ridgeHigh = std::max(ridgeHigh, p[0]);
        }
    }
    for (int c = 0; c < 6; c++)
        EXPECT_GT(shaftTops[c], 0) << "column " << c;
    EXPECT_NEAR(ridgeLow, -10, tolerance);
    EXPECT_NEAR(ridgeHigh, 10, tolerance);
}

// Rotation taking the unit direction toward the viewer of the capture (+z).
static void faceViewerFrom(const float d[3], float m[16])
{
    float up[3] = {0, 1, 0};
    if (std::fabs(d[1]) > 0.9f)
        up[1] = 0, up[0] = 1;
    float x[3] = {up[1] * d[2] - up[2] * d[1], up[2] * d[0] - up[0] * d[2], up[0] * d[1] - up[1] * d[0]};
    normalize(x);
    float y[3] = {d[1] * x[2] - d[2] * x[1], d[2] * x[0] - d[0] * x[2], d[0] * x[1] - d[1] * x[0]};
    for (int i = 0; i < 3; i++) {
        m[4 * i + 0] = x[i];
        m[4 * i + 1] = y[i];
        m[4 * i + 2] = d[i];
        m[4 * i + 3] = 0;
    }
    m[12] = m[13] = m[14] = 0;
    m[15] = 1;
}

TEST(RoofList, EveryFaceIsFrontFacingFromOutside)
{
    // Seen from a direction, culling keeps exactly the faces whose outward normal points toward it;
    // the mirrored halves only pass if the front face flips with their reflecting scale.
    startHeadless();
    struct Face {
        float normal[3];
        int triangles;
    };
    const Face faces[4] = {
        {{0, 0.70710677f, 0.70710677f}, 2}, {{0, 0.70710677f, -0.70710677f}, 2},
        {{-0.8944272f, 0.4472136f, 0}, 1},  {{0.8944272f, 0.4472136f, 0}, 1},
    };
    const float directions[][3] = {{0.3f, 0.2f, 1}, {-0.3f, 0.2f, -1}, {1, 0.2f, 0.3f}, {-1, 0.2f, -0.3f},
                                   {0.2f, 1, 0.1f}, {0.1f, -1, 0.2f}};
    glDisable(GL_LIGHTING);
    for (const float *direction : directions) {
        float d[3] = {direction[0], direction[1], direction[2]};
        normalize(d);
        int expected = 0;
        for (const Face &face : faces)
            if (face.normal[0] * d[0] + face.normal[1] * d[1] + face.normal[2] * d[2] > 0)
                expected += face.triangles;
        float rotation[16];
        faceViewerFrom(d, rotation);
        auto primitives = captureFeedback(sceneBox, [&] {
            glMultMatrixf(rotation);
            glCallList(roofList);
        });
        EXPECT_EQ((int)primitives.size(), expected) << d[0] << ", " << d[1] << ", " << d[2];
    }
}

TEST(RoofList, NormalsAreUnitAndOutwardUnderTheTemplesScale)
{
    // The temple stretches the roof by (20, 10, 40): its slopes lean (0, 40, 10) and its ends (-10, 10, 0).
    startHeadless();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    auto vertices = allVertices(captureFeedback(sceneBox, [] {
        glScalef(20, 10, 40);
        glCallList(roofList);
    }));
    auto normals = captureNormals(sceneBox, [] {
        glScalef(20, 10, 40);
        glCallList(roofList);
    });
    ASSERT_EQ(vertices.size(), normals.size());
    ASSERT_EQ(vertices.size(), 18u);
    const float slope = 1 / std::sqrt(17.0f), end = 1 / std::sqrt(2.0f);
    for (size_t t = 0; t < vertices.size(); t += 3) {
        float cx = 0, cz = 0;
        for (size_t v = t; v < t + 3; v++) {
            cx += vertices[v].position[0] / 3;
            cz += vertices[v].position[2] / 3;
        }
        // Which face: the ends lie beyond the ridge's ends (x < 10 or x > 30), the slopes on either side of z = 0.
        bool isEnd = cx < 10 || cx > 30;
        for (size_t v = t; v < t + 3; v++) {
            const float *n = normals[v].n;
            if (isEnd) {
                EXPECT_NEAR(n[0], cx < 20 ? -end : end, 1e-3f);
                EXPECT_NEAR(n[1], end, 1e-3f);
                EXPECT_NEAR(n[2], 0, 1e-3f);
            } else {
                EXPECT_NEAR(n[0], 0, 1e-3f);
                EXPECT_NEAR(n[1], 4 * slope, 1e-3f);
                EXPECT_NEAR(n[2], cz > 0 ? slope : -slope, 1e-3f);
            }
        }
    }
}

TEST(TreeLists, TrunkTwelveBranchesAndHundredThirtyFiveLeaves)
{
    // Triangles: the trunk and each branch are 12 quads, each leaf one triangle.
    startHeadless();
    const float green = 200 / 255.0f;
    const float bark[3] = {132 / 255.0f, 103 / 255.0f, 75 / 255.0f};
    for (int list : {treeList, treeSeenList}) {
        glColor3f(0.1f, 0.2f, 0.3f);
        auto primitives = captureList(sceneBox, list);
        EXPECT_EQ(primitives.size(), 24u + 12 * 24 + 135) << "list " << list;
        int leaves = 0, wood = 0;
        for (const FeedbackPrimitive &triangle : primitives) {
            const float *c = triangle.vertices[0].color;
            leaves += std::fabs(c[0]) < 1e-6f && std::fabs(c[1] - green) < 1e-6f && std::fabs(c[2]) < 1e-6f;
            wood += std::fabs(c[0] - bark[0]) < 1e-6f && std::fabs(c[1] - bark[1]) < 1e-6f &&
                    std::fabs(c[2] - bark[2]) < 1e-6f;
        }
        EXPECT_EQ(leaves, list == treeSeenList ? 135 : 0);
        EXPECT_EQ(wood, list == treeSeenList ? 24 + 12 * 24 : 0);
        Bounds bounds = boundsOf(allVertices(primitives));
        EXPECT_NEAR(bounds.low[1], 0, tolerance); // the trunk stands on its origin
    }
}

// A vertex as lit and placed: position and unit normal.
struct LitVertex {
    float position[3];
    float normal[3];
};

static bool sameLitVertex(const LitVertex &a, const LitVertex &b)
{
    for (int i = 0; i < 3; i++)
        if (std::fabs(a.position[i] - b.position[i]) > tolerance || std::fabs(a.normal[i] - b.normal[i]) > 0.02f)
            return false;
    return true;
}

static std::vector<LitVertex> litVertices(const std::function<void()> &draw)
{
    glDisable(GL_CULL_FACE);
    auto vertices = allVertices(captureFeedback(sceneBox, draw));
    auto normals = captureNormals(sceneBox, draw);
    glEnable(GL_CULL_FACE);
    std::vector<LitVertex> lit(vertices.size());
    for (size_t i = 0; i < vertices.size() && i < normals.size(); i++)
        for (int axis = 0; axis < 3; axis++) {
            lit[i].position[axis] = vertices[i].position[axis];
            lit[i].normal[axis] = normals[i].n[axis];
        }
    return lit;
}

// How many vertices of a find no partner of their own in b.
static int unmatchedVertices(const std::vector<LitVertex> &a, const std::vector<LitVertex> &b)
{
    std::vector<bool> taken(b.size(), false);
    int unmatched = 0;
    for (const LitVertex &vertex : a) {
        size_t j = 0;
        while (j < b.size() && (taken[j] || !sameLitVertex(vertex, b[j])))
            j++;
        if (j < b.size())
            taken[j] = true;
        else
            unmatched++;
    }
    return unmatched;
}

TEST(TreeLists, BakedTreeIsItsPartsPlacedOneByOne)
{
    // The tree lists hold their geometry already placed; drawn part by part from the leaf and branch lists
    // under the matrix stack (normals renormalised), the same triangles must come out at the same places.
    startHeadless();
    for (int list : {treeList, treeSeenList}) {
        int base = list - treeList;
        auto baked = litVertices([list] { glCallList(list); });
        auto parts = litVertices([base] {
            glPushMatrix();
            glTranslatef(0, 3, 0);
            drawTube(3, 0.9f, 6, 1);
            glPopMatrix();
            glEnable(GL_NORMALIZE);
            drawTree(0, 3, base);
            glDisable(GL_NORMALIZE);
        });
        ASSERT_EQ(baked.size(), parts.size()) << "list " << list;
        ASSERT_EQ(baked.size(), 3u * (24 + 12 * 24 + 135)) << "list " << list;
        EXPECT_EQ(unmatchedVertices(baked, parts), 0) << "list " << list;
    }
}
