// Geometric primitives, captured through GL feedback in a bare context: counts, placement, normals, state.
#include "feedback.h"
#include "harness.h"

#include "scene/scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

// Positions use this tolerance, while unit normals and texture coordinates are mostly held to a
// tighter 1e-4 passed explicitly.
static const float tolerance = 1e-3f; // world units, after the round trip through window coordinates

// GL feedback returns primitives after clipping, so a box must hold the whole shape or the
// triangle counts change. The y range of 12 leaves room for a tube of half height 10, and
// groundBox's 110 for a ground that ends at 100.
static const FeedbackBox smallBox = {{-10, -12, -10}, {10, 12, 10}};
static const FeedbackBox groundBox = {{-110, -10, -110}, {110, 10, 110}};
static const FeedbackBox treeBox = {{-100, -100, -100}, {100, 100, 100}};

// Compares axis by axis with a strict bound, not by distance. A NaN coordinate fails the
// comparison and so counts as not near.
static bool near3(const float *a, float x, float y, float z, float within = tolerance)
{
    return std::fabs(a[0] - x) < within && std::fabs(a[1] - y) < within && std::fabs(a[2] - z) < within;
}

// Normal of a captured triangle from its winding: (p1 - p0) x (p2 - p1), the side it is counter-clockwise from.
static void windingNormal(const FeedbackPrimitive &triangle, float out[3])
{
    const float *p0 = triangle.vertices[0].position;
    const float *p1 = triangle.vertices[1].position;
    const float *p2 = triangle.vertices[2].position;
    // triangleNormal takes three points in one contiguous array, so the positions are copied out
    // of the separate vertices first.
    float points[3][3];
    for (int i = 0; i < 3; i++) {
        points[0][i] = p0[i];
        points[1][i] = p1[i];
        points[2][i] = p2[i];
    }
    // The callers compare this result with unit vectors, so they rely on triangleNormal returning
    // a normalised vector.
    triangleNormal(points, out);
}

// Tests the capture helper itself with a triangle whose corners, colour and texture coordinates
// are known, since the other tests here read their geometry through it.
TEST(Feedback, MapsWindowCoordinatesBackToObjectSpaceAndKeepsWinding)
{
    openBareContext();
    auto primitives = captureFeedback(smallBox, [] {
        glColor3f(1, 0.5f, 0);
        glTexCoord2f(0.25f, 0.75f);
        glBegin(GL_TRIANGLES);
        glVertex3f(-3, 2, 7);
        glVertex3f(4, 2, -9);
        glVertex3f(1, 8, 0);
        glEnd();
    });
    ASSERT_EQ(primitives.size(), 1u);
    ASSERT_EQ(primitives[0].vertices.size(), 3u);
    const float expected[3][3] = {{-3, 2, 7}, {4, 2, -9}, {1, 8, 0}};
    // The corners are looked up in any order, because a capture may start the triangle at another
    // corner. The winding check below then rejects a reversed order: rotating the corners keeps
    // the normal, swapping two of them flips it.
    for (const auto &point : expected) {
        bool found = false;
        for (const FeedbackVertex &vertex : primitives[0].vertices)
            found = found || near3(vertex.position, point[0], point[1], point[2]);
        EXPECT_TRUE(found) << point[0] << ", " << point[1] << ", " << point[2];
    }
    float fromWinding[3], fromPoints[3];
    windingNormal(primitives[0], fromWinding);
    triangleNormal(expected, fromPoints);
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(fromWinding[i], fromPoints[i], 1e-4f);
    // Colour and texture coordinates were set once before glBegin, so the three vertices share
    // them and checking vertex 0 is enough, whichever corner it is.
    EXPECT_FLOAT_EQ(primitives[0].vertices[0].color[1], 0.5f);
    EXPECT_FLOAT_EQ(primitives[0].vertices[0].texCoord[0], 0.25f);
    EXPECT_FLOAT_EQ(primitives[0].vertices[0].texCoord[1], 0.75f);
}

// Each face's expected outward normal and its texture rule: s and t from the repeats and the position.
struct BoxFaceCheck {
    float normal[3];
    int repeatPair; // 0: (sx, tx), 1: (sy, ty), 2: (sz, tz)
};

static void expectedBoxTexCoord(int pair, const float *p, const float repeats[6], float &s, float &t)
{
    // x faces: s along z, t up y; top and bottom: s along x, t along z; z faces: s along -x, t up y.
    float sx = repeats[0], tx = repeats[1], sy = repeats[2], ty = repeats[3], sz = repeats[4], tz = repeats[5];
    if (pair == 0) {
        // Box corners lie at -1 and 1, so (p + 1) / 2 turns them into 0 and 1 before the repeat
        // count scales them.
        s = sx * (p[2] + 1) / 2;
        t = tx * (p[1] + 1) / 2;
    } else if (pair == 1) {
        s = sy * (p[0] + 1) / 2;
        t = ty * (p[2] + 1) / 2;
    } else {
        // s is mirrored here. With sz = 5, a corner at x = -1 gets 5 * 2 / 2 = 5 and one at x = 1
        // gets 0.
        s = sz * (1 - p[0]) / 2;
        t = tz * (p[1] + 1) / 2;
    }
}

TEST(DrawBox, SixOutwardFacesInOrderWithTheirRepeats)
{
    openBareContext();
    // Six different values, so that a repeat count used on the wrong face or the wrong axis
    // changes a coordinate the test checks.
    const float repeats[6] = {1, 2, 3, 4, 5, 6};
    auto draw = [&] { drawBox(repeats[0], repeats[1], repeats[2], repeats[3], repeats[4], repeats[5]); };
    auto primitives = captureFeedback(smallBox, draw);
    auto normals = captureNormals(smallBox, draw);
    // Listed in drawing order, because triangle i is checked against faces[i / 2]: triangles 4 and
    // 5 must both belong to the +x face. Reordering the faces in drawBox means reordering this
    // table.
    const BoxFaceCheck faces[6] = {
        {{-1, 0, 0}, 0}, {{0, 0, -1}, 2}, {{1, 0, 0}, 0}, {{0, 0, 1}, 2}, {{0, 1, 0}, 1}, {{0, -1, 0}, 1},
    };
    ASSERT_EQ(primitives.size(), 12u); // two triangles a quad
    ASSERT_EQ(normals.size(), 36u);
    for (size_t i = 0; i < primitives.size(); i++) {
        const BoxFaceCheck &face = faces[i / 2];
        float winding[3];
        windingNormal(primitives[i], winding);
        EXPECT_TRUE(near3(winding, face.normal[0], face.normal[1], face.normal[2], 1e-4f)) << "triangle " << i;
        for (int v = 0; v < 3; v++) {
            const FeedbackVertex &vertex = primitives[i].vertices[v];
            // Normals come from a second capture of the same drawing, three per triangle, so
            // vertex v of triangle i has its normal at 3 * i + v. This holds only while both
            // captures see the vertices in the same order.
            const float *n = normals[3 * i + v].n;
            EXPECT_TRUE(near3(n, face.normal[0], face.normal[1], face.normal[2], 1e-4f)) << "triangle " << i;
            for (int axis = 0; axis < 3; axis++)
                EXPECT_NEAR(std::fabs(vertex.position[axis]), 1, tolerance);
            float s, t;
            expectedBoxTexCoord(face.repeatPair, vertex.position, repeats, s, t);
            EXPECT_NEAR(vertex.texCoord[0], s, 1e-4f) << "triangle " << i;
            EXPECT_NEAR(vertex.texCoord[1], t, 1e-4f) << "triangle " << i;
        }
    }
}

TEST(DrawBox, ZeroRepeatsGiveEveryVertexTheOrigin)
{
    openBareContext();
    // A current coordinate other than zero, so that a box which set no coordinates would show 0.5
    // and fail instead of passing by accident.
    glTexCoord2f(0.5f, 0.5f);
    auto vertices = allVertices(captureFeedback(smallBox, [] { drawBox(0, 0, 0, 0, 0, 0); }));
    ASSERT_EQ(vertices.size(), 36u);
    for (const FeedbackVertex &vertex : vertices) {
        EXPECT_EQ(vertex.texCoord[0], 0);
        EXPECT_EQ(vertex.texCoord[1], 0);
    }
}

TEST(DrawTube, ThirteenVertexPairsCloseTheStrip)
{
    openBareContext();
    auto primitives = captureFeedback(smallBox, [] { drawTube(10, 3, 6, 1); });
    EXPECT_EQ(primitives.size(), 24u); // 13 pairs make 12 quads
    for (const FeedbackVertex &vertex : allVertices(primitives)) {
        // Each vertex lies on the rim of radius 3, at the top or bottom height. Texture t is 1 on
        // the upper rim and 0 on the lower one, and s stays 0.
        EXPECT_NEAR(std::hypot(vertex.position[0], vertex.position[2]), 3, tolerance);
        EXPECT_NEAR(std::fabs(vertex.position[1]), 10, tolerance);
        EXPECT_EQ(vertex.texCoord[0], 0);
        EXPECT_EQ(vertex.texCoord[1], vertex.position[1] > 0 ? 1 : 0);
    }
    // Every one of the 12 angular slots 30 degrees wide is covered by exactly two triangles.
    int slotTriangles[12] = {};
    for (const FeedbackPrimitive &triangle : primitives) {
        // The sums are not divided by three, since atan2 needs only the direction. That direction
        // falls inside the slot: two corners at 0 degrees and one at 30 give about 10 degrees, and
        // one at 0 with two at 30 give about 20.
        float x = 0, z = 0;
        for (const FeedbackVertex &vertex : triangle.vertices) {
            x += vertex.position[0];
            z += vertex.position[2];
        }
        float angle = std::atan2(x, z); // 0 on +z, pi/2 on +x
        // Negative angles are moved up by a full turn, so -10 degrees becomes 350 and lands in
        // slot 11. The modulo on the next line keeps the index valid if a tiny negative angle
        // rounds up to a full turn, which would give 12.
        int slot = (int)std::floor((angle < 0 ? angle + 2 * M_PI : angle) / (M_PI / 6));
        slotTriangles[slot % 12]++;
    }
    for (int slot = 0; slot < 12; slot++)
        EXPECT_EQ(slotTriangles[slot], 2) << "slot " << slot;
}

struct TubeNormalCase {
    float halfHeight, radius;
    int outward;
    float normalAtZero[3]; // normal of the vertices at angle 0, on +z
};

TEST(DrawTube, NormalsLeanUpAndFaceOutOrIn)
{
    openBareContext();
    // The expected normal is (0, halfHeight, radius) divided by its length, with z negated for an
    // inward tube. For 10 and 3 the length is 10.44, which gives 0.9578 and 0.2873.
    const TubeNormalCase cases[] = {
        {10, 3, 1, {0, 0.9578263f, 0.2873479f}},
        {1, 8, 1, {0, 0.1240347f, 0.9922779f}},
        {10, 3, 0, {0, 0.9578263f, -0.2873479f}},
    };
    for (const TubeNormalCase &c : cases) {
        auto draw = [&] { drawTube(c.halfHeight, c.radius, 6, c.outward); };
        auto vertices = allVertices(captureFeedback(groundBox, draw));
        auto normals = captureNormals(groundBox, draw);
        // Vertices and normals are paired by index below, so the test stops here if the two
        // captures differ in length.
        ASSERT_EQ(vertices.size(), normals.size());
        int atZero = 0;
        for (size_t v = 0; v < vertices.size(); v++) {
            const float *p = vertices[v].position;
            // Passing p[1] as its own expected value lets any height match, so vertices on both
            // rims at angle 0 are checked against the same upward-leaning normal.
            if (!near3(p, 0, p[1], c.radius))
                continue;
            atZero++;
            const float *n = normals[v].n;
            EXPECT_TRUE(near3(n, c.normalAtZero[0], c.normalAtZero[1], c.normalAtZero[2], 2e-4f))
                << c.halfHeight << " " << c.radius << " " << c.outward << ": " << n[0] << " " << n[1] << " " << n[2];
        }
        // Without this count, a tube with no vertex on +z would skip the normal checks and still
        // pass.
        EXPECT_GT(atZero, 0);
    }
}

TEST(DrawTube, FrontFaceIsCounterClockwiseAfterwards)
{
    openBareContext();
    for (GLenum before : {GL_CCW, GL_CW})
        for (int outward : {0, 1}) {
            // Both starting values must end as GL_CCW: drawTube sets a fixed front face and does
            // not give back the caller's. Code that draws with GL_CW has to set it again after a
            // tube.
            glFrontFace(before);
            drawTube(3, 1, 6, outward);
            GLint after = 0;
            glGetIntegerv(GL_FRONT_FACE, &after);
            EXPECT_EQ(after, GL_CCW) << "outward " << outward;
        }
}

TEST(DrawTube, OutwardTubeShowsItsNearSideAndInwardItsFarSide)
{
    // The capture looks down -z with back faces culled: an outward tube shows its half on +z,
    // an inward one (front face GL_CW while it draws) shows the inside of its half on -z.
    openBareContext();
    glEnable(GL_CULL_FACE);
    for (int outward : {1, 0}) {
        auto primitives = captureFeedback(smallBox, [&] { drawTube(10, 3, 6, outward); });
        // Half of the 24 triangles remain. The tube has vertices at 90 and 270 degrees, so the
        // split between its near and far side falls between quads. Those edge vertices lie at z =
        // 0, which is why the sign checks below allow the tolerance.
        EXPECT_EQ(primitives.size(), 12u) << "outward " << outward;
        for (const FeedbackVertex &vertex : allVertices(primitives))
            EXPECT_TRUE(outward ? vertex.position[2] > -tolerance : vertex.position[2] < tolerance);
    }
}

static float rimAngle(const float *p)
{
    float angle = std::atan2(p[0], p[1]); // 0 on +y, pi/2 on +x
    // The small negative threshold lets rounding noise at the top read as about 0, not as nearly a
    // full turn. A point on -x gives -pi/2 and becomes 3 pi/2.
    return angle < -1e-3f ? angle + 2 * (float)M_PI : angle;
}

struct DiscCase {
    float radius, sweep;
    int rimVertices;
};

TEST(DrawDiscSector, RimRunsFromZeroToTheSweep)
{
    openBareContext();
    // Rim points are 20 degrees apart with both ends included: a half turn has 9 steps and 10
    // points, a full turn 18 steps and 19 points, the last one repeating the first.
    const DiscCase cases[] = {{4, 3.1415927f, 10}, {7, 6.2831855f, 19}};
    for (const DiscCase &c : cases) {
        auto draw = [&] { drawDiscSector(c.radius, c.sweep, 9); };
        auto primitives = captureFeedback(smallBox, draw);
        auto normals = captureNormals(smallBox, draw);
        ASSERT_EQ((int)primitives.size(), c.rimVertices - 1) << c.radius; // a fan: one triangle per rim edge
        // Each triangle is the centre and two rim points 20 degrees apart, clockwise seen from +z.
        float covered = 0;
        bool startsAtTop = false, endsAtSweep = false;
        for (const FeedbackPrimitive &triangle : primitives) {
            float winding[3];
            windingNormal(triangle, winding);
            EXPECT_TRUE(near3(winding, 0, 0, -1, 1e-4f));
            std::vector<float> angles;
            for (const FeedbackVertex &vertex : triangle.vertices) {
                const float *p = vertex.position;
                EXPECT_NEAR(p[2], 0, tolerance);
                // The centre vertex has no rim angle, so it is checked for the middle of the
                // texture and skipped. The size check after the loop then requires exactly two rim
                // points per triangle.
                if (near3(p, 0, 0, 0)) {
                    EXPECT_FLOAT_EQ(vertex.texCoord[0], 0.5f);
                    EXPECT_FLOAT_EQ(vertex.texCoord[1], 0.5f);
                    continue;
                }
                EXPECT_NEAR(std::hypot(p[0], p[1]), c.radius, tolerance);
                // The rim maps to a circle of radius 0.5 around the texture's middle: with radius
                // 4, x = 4 gives s = 1 and x = -4 gives s = 0.
                EXPECT_NEAR(vertex.texCoord[0], 0.5f + 0.5f * p[0] / c.radius, 1e-4f);
                EXPECT_NEAR(vertex.texCoord[1], 0.5f + 0.5f * p[1] / c.radius, 1e-4f);
                angles.push_back(rimAngle(p));
                startsAtTop = startsAtTop || near3(p, 0, c.radius, 0);
            }
            ASSERT_EQ(angles.size(), 2u);
            float low = std::min(angles[0], angles[1]), high = std::max(angles[0], angles[1]);
            // On the full disc's last edge the angles read 0 and about 5.93. The swap makes low
            // 5.93 and high 2 pi, so the width is 0.349 as elsewhere and high equals the sweep,
            // which endsAtSweep needs. The comma keeps both changes under the condition.
            if (high - low > (float)M_PI) // the edge that closes the full disc wraps around 0
                std::swap(low, high), high += 2 * (float)M_PI;
            EXPECT_NEAR(high - low, (float)M_PI / 9, 1e-3f);
            covered += high - low;
            endsAtSweep = endsAtSweep || std::fabs(high - c.sweep) < 1e-3f;
        }
        // The widths must add up to the sweep, which together with the two end checks rules out a
        // rim that has the right triangle count but starts or stops elsewhere.
        EXPECT_NEAR(covered, c.sweep, 1e-3f);
        EXPECT_TRUE(startsAtTop);
        EXPECT_TRUE(endsAtSweep);
        for (const Normal &normal : normals)
            EXPECT_TRUE(near3(normal.n, 0, 0, -1, 1e-4f));
    }
}

TEST(DrawGround, UniformQuadHasNoTextureCoordinatesOfItsOwn)
{
    openBareContext();
    // The uniform quad should leave the current coordinate alone, so this value must come back on
    // its vertices.
    glTexCoord2f(0.3f, 0.7f);
    auto primitives = captureFeedback(groundBox, [] { drawGround(1); });
    ASSERT_EQ(primitives.size(), 2u);
    int corners = 0;
    for (const FeedbackVertex &vertex : allVertices(primitives)) {
        EXPECT_NEAR(std::fabs(vertex.position[0]), 100, tolerance);
        EXPECT_NEAR(vertex.position[1], 0, tolerance);
        EXPECT_NEAR(std::fabs(vertex.position[2]), 100, tolerance);
        EXPECT_FLOAT_EQ(vertex.texCoord[0], 0.3f);
        EXPECT_FLOAT_EQ(vertex.texCoord[1], 0.7f);
        corners++;
    }
    EXPECT_EQ(corners, 6);
    float winding[3];
    windingNormal(primitives[0], winding);
    EXPECT_TRUE(near3(winding, 0, 1, 0, 1e-4f));
}

TEST(DrawGround, HundredTilesEachShowingTheTextureOnce)
{
    openBareContext();
    // Lies outside the 0 to 1 range a tile uses, so a vertex drawn without its own coordinate is
    // caught.
    glTexCoord2f(-7, -7);
    auto primitives = captureFeedback(groundBox, [] { drawGround(0); });
    ASSERT_EQ(primitives.size(), 200u); // 100 quads, 400 vertices
    int tileTriangles[10][10] = {};
    for (const FeedbackPrimitive &triangle : primitives) {
        // The centroid lies inside the tile, away from its edges, so rounding cannot move it to a
        // neighbour. Corners at x = -100, -100 and -80 average -93.3, which is column 0.
        float cx = 0, cz = 0;
        for (const FeedbackVertex &vertex : triangle.vertices) {
            cx += vertex.position[0] / 3;
            cz += vertex.position[2] / 3;
        }
        int column = (int)std::floor((cx + 100) / 20), row = (int)std::floor((cz + 100) / 20);
        // Guards the array index below, so a triangle outside the 200 by 200 ground ends the test
        // instead of writing out of bounds.
        ASSERT_TRUE(column >= 0 && column < 10 && row >= 0 && row < 10);
        tileTriangles[column][row]++;
        // The low corner of the tile. Column 3 starts at x = -40, so a vertex there gets s = 20 /
        // 20 = 1 and one at x = -20 gets 0.
        float tileX = -100 + 20.0f * column, tileZ = -100 + 20.0f * row;
        for (const FeedbackVertex &vertex : triangle.vertices) {
            // s runs from 1 on the tile's low-x edge to 0 on its high one, t from 0 at low z to 1.
            EXPECT_NEAR(vertex.texCoord[0], (tileX + 20 - vertex.position[0]) / 20, 1e-4f);
            EXPECT_NEAR(vertex.texCoord[1], (vertex.position[2] - tileZ) / 20, 1e-4f);
            EXPECT_NEAR(vertex.position[1], 0, tolerance);
        }
        float winding[3];
        windingNormal(triangle, winding);
        EXPECT_TRUE(near3(winding, 0, 1, 0, 1e-4f));
    }
    // Two triangles in each tile show that the 200 triangles neither leave a gap nor pile up on
    // one tile.
    for (auto &column : tileTriangles)
        for (int count : column)
            EXPECT_EQ(count, 2);
}

TEST(DrawColumnSlabs, BaseAndCapitalSlabsWithTheStackBalanced)
{
    openBareContext();
    GLint depthBefore = 0, depthAfter = 0;
    auto primitives = captureFeedback(treeBox, [&] {
        // Read inside the capture, directly around the call, so that a difference can come only
        // from drawColumnSlabs.
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
        drawColumnSlabs();
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    });
    EXPECT_EQ(depthAfter, depthBefore);
    // Left enabled, this would go on renormalising the normals of whatever is drawn next.
    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
    ASSERT_EQ(primitives.size(), 24u);
    for (int slab = 0; slab < 2; slab++) {
        // Relies on the drawing order: the first 12 triangles are the base slab, the next 12 the
        // capital.
        std::vector<FeedbackPrimitive> half(primitives.begin() + 12 * slab, primitives.begin() + 12 * (slab + 1));
        Bounds b = boundsOf(allVertices(half));
        // Each slab is 1.3 high around its centre: the base spans y from -0.15 to 1.15, the
        // capital from 19.85 to 21.15.
        float centre = slab == 0 ? 0.5f : 20.5f;
        EXPECT_NEAR(b.low[0], -4, tolerance);
        EXPECT_NEAR(b.high[0], 4, tolerance);
        EXPECT_NEAR(b.low[2], -4, tolerance);
        EXPECT_NEAR(b.high[2], 4, tolerance);
        EXPECT_NEAR(b.low[1], centre - 0.65f, tolerance);
        EXPECT_NEAR(b.high[1], centre + 0.65f, tolerance);
    }
}

// Probe lists for the tree: a red leaf of two points one unit apart, a blue point for a branch.
static void compileTreeProbes(int listBase)
{
    // These lists take the numbers drawTree calls for its leaves and branches, so each call leaves
    // points that can be counted and measured.
    glNewList(listBase + leafList, GL_COMPILE);
    glColor3f(1, 0, 0);
    glBegin(GL_POINTS);
    glVertex3f(0, 0, 0);
    glVertex3f(1, 0, 0);
    glEnd();
    glEndList();
    glNewList(listBase + branchList, GL_COMPILE);
    glColor3f(0, 0, 1);
    glBegin(GL_POINTS);
    glVertex3f(0, 0, 0);
    glEnd();
    glEndList();
}

TEST(DrawTree, TwelveBranchesAndHundredThirtyFiveLeavesAtTheirScale)
{
    openBareContext();
    for (int listBase : {bareListOffset, seenListOffset}) {
        compileTreeProbes(listBase);
        // The subtraction yields the other base, which holds only while bareListOffset is 0.
        compileTreeProbes(seenListOffset - listBase);
        // Deletes two consecutive numbers, so branchList must directly follow leafList. Calling a
        // deleted list draws nothing, so a tree that used the wrong base would come up short in
        // the counts below.
        glDeleteLists(seenListOffset - listBase + leafList, 2); // only the lists of this base may be called
        GLfloat before[16], after[16];
        GLint depthBefore = 0, depthAfter = 0;
        auto primitives = captureFeedback(treeBox, [&] {
            glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
            glGetFloatv(GL_MODELVIEW_MATRIX, before);
            drawTree(0, 3, listBase);
            glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
            glGetFloatv(GL_MODELVIEW_MATRIX, after);
        });
        EXPECT_EQ(depthAfter, depthBefore);
        // Compared exactly: popping a pushed matrix restores the same bits, whereas undoing the
        // moves with inverse ones could leave rounding errors.
        for (int i = 0; i < 16; i++)
            EXPECT_EQ(after[i], before[i]);
        ASSERT_EQ(countPrimitives(primitives, GL_POINT_TOKEN), (int)primitives.size());
        std::vector<const float *> leafPoints, branchPoints;
        for (const FeedbackPrimitive &point : primitives)
            (point.vertices[0].color[0] > 0.5f ? leafPoints : branchPoints).push_back(point.vertices[0].position);
        EXPECT_EQ(branchPoints.size(), 12u) << "base " << listBase;
        ASSERT_EQ(leafPoints.size(), 270u) << "base " << listBase;
        // The two points of a leaf come from one list call and so stand next to each other.
        // Rotation and translation keep their distance, so a pair one unit apart measures the
        // leaf's scale directly.
        for (size_t i = 0; i < leafPoints.size(); i += 2) {
            const float *a = leafPoints[i], *b = leafPoints[i + 1];
            EXPECT_NEAR(std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]), 3.125f, tolerance);
        }
        // The first three segments hang from the trunk's top (y = 6) at 50 degrees, half size.
        const float rise = 6 + 3 * std::cos(50 * (float)M_PI / 180);
        // With 50 degrees this gives a height of about 7.93 and a distance of 2.30 from the
        // trunk's axis. The loop below checks only these two, not the direction around the trunk.
        const float reach = 3 * std::sin(50 * (float)M_PI / 180);
        int firstLevel = 0;
        for (const float *p : branchPoints)
            if (std::fabs(p[1] - rise) < tolerance && std::fabs(std::hypot(p[0], p[2]) - reach) < tolerance)
                firstLevel++;
        EXPECT_EQ(firstLevel, 3);
    }
}
