// Every display list pinned: what it draws (positions, normals, texture coordinates and colours, in order, under the
// face state it sets) against a model written from the scene's dimensions, read back through GL feedback.
//
// Each list is captured from two opposite oblique directions with back faces culled as the frame culls them: every
// face shows from one side or the other, and a face a list draws with culling off shows from both. The model is drawn
// through the same capture, so GL splits its quads, strips and fans into the same triangles in the same order.
// A tree's quads may come as any two triangles of the same corners: they are compared quad by quad.
#include "expected_lists.h"
#include "feedback.h"
#include "harness.h"

#include "app/app.h"
#include "scene/scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Each capture state (lighting, culling, normalising) would have Mesa compile a vertex program of its own, which costs
// more than interpreting the few thousand vertices a list has. Read when the context opens; a value given wins.
[[maybe_unused]] static const int interpretedVertices = setenv("DRAW_USE_LLVM", "0", 0);

struct PinnedList {
    int number;
    const char *name; // the test's name
};

// Every list buildDisplayLists compiles, in its order.
static const PinnedList pinnedLists[] = {
    {columnSlabsList, "columnSlabs"}, {columnShaftList, "columnShaft"}, {columnList, "column"},
    {tiledGroundList, "tiledGround"}, {uniformGroundList, "uniformGround"}, {leafList, "leaf"},
    {leafSeenList, "leafSeen"}, {branchList, "branch"}, {branchSeenList, "branchSeen"}, {treeList, "tree"},
    {treeSeenList, "treeSeen"}, {roofSlopeList, "roofSlope"}, {roofEndList, "roofEnd"}, {roofList, "roof"},
    {templeList, "temple"}, {templeSeenList, "templeSeen"}, {halfDiscList, "halfDisc"},
    {mirrorOutlineList, "mirrorOutline"}, {mirrorList, "mirror"}, {mirrorRectangleList, "mirrorRectangle"},
    {mirrorGlassList, "mirrorGlass"}, {stepList, "step"}, {stairsList, "stairs"}, {stairsSeenList, "stairsSeen"},
    {skyList, "sky"}, {pathList, "path"}, {pathSeenList, "pathSeen"}, {wallPanelList, "wallPanel"},
    {wallList, "wall"}, {doorLeafList, "doorLeaf"}, {doorLeafSeenList, "doorLeafSeen"},
    {windowPaneList, "windowPane"}, {wallSideList, "wallSide"}, {wallStripList, "wallStrip"}, {wallsList, "walls"},
    {wallsSeenList, "wallsSeen"}, {roofSeenList, "roofSeen"}, {houseFloorList, "houseFloor"}, {houseList, "house"},
    {houseSeenList, "houseSeen"}, {waterList, "water"}, {waterSeenList, "waterSeen"}, {wellOuterList, "wellOuter"},
    {wellInnerList, "wellInner"}, {wellOuterSeenList, "wellOuterSeen"}, {wellInnerSeenList, "wellInnerSeen"},
    {wellRimList, "wellRim"}, {wellRimSeenList, "wellRimSeen"}, {wellList, "well"}, {wellSeenList, "wellSeen"},
};

void PrintTo(const PinnedList &list, std::ostream *out) { *out << list.name << " (list " << list.number << ")"; }

// What the caller leaves current on entry, odd enough that a list's own value never equals it by chance.
static const float entryColour[4] = {0.1f, 0.2f, 0.3f, 0.4f};
static const float entryTexCoord[2] = {0.3f, 0.7f};

struct SeenVertex {
    double position[3];
    double normal[3];
    double colour[4];
    double texCoord[2];
};
typedef std::vector<SeenVertex> Triangle;

// A direction of view oblique to every face of the scene, and its opposite (turned half a turn about the view's up).
struct Side {
    const char *name;
    double rotation[16]; // column-major, object to capture space
};

static Side makeSide(const char *name, bool reversed)
{
    // Tilted 35 degrees about x, then turned 20 degrees about y: no face of the scene lies edge-on to it.
    double ax = 35 * M_PI / 180, ay = 20 * M_PI / 180;
    double rx[9] = {1, 0, 0, 0, std::cos(ax), std::sin(ax), 0, -std::sin(ax), std::cos(ax)}; // column-major 3 x 3
    double ry[9] = {std::cos(ay), 0, -std::sin(ay), 0, 1, 0, std::sin(ay), 0, std::cos(ay)};
    double turn[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
    auto multiply = [](const double *a, const double *b, double *out) {
        for (int column = 0; column < 3; column++)
            for (int row = 0; row < 3; row++) {
                out[3 * column + row] = 0;
                for (int k = 0; k < 3; k++)
                    out[3 * column + row] += a[3 * k + row] * b[3 * column + k];
            }
    };
    double tilted[9], linear[9];
    multiply(rx, ry, tilted);
    if (reversed)
        multiply(turn, tilted, linear);
    else
        for (int i = 0; i < 9; i++)
            linear[i] = tilted[i];
    Side side{name, {}};
    for (int column = 0; column < 3; column++)
        for (int row = 0; row < 3; row++)
            side.rotation[4 * column + row] = linear[3 * column + row];
    side.rotation[15] = 1;
    return side;
}

static void rotate(const double r[16], const double in[3], double out[3], bool transposed)
{
    double result[3];
    for (int row = 0; row < 3; row++) {
        result[row] = 0;
        for (int k = 0; k < 3; k++)
            result[row] += (transposed ? r[4 * row + k] : r[4 * k + row]) * in[k];
    }
    for (int i = 0; i < 3; i++)
        out[i] = result[i];
}

// The state the frame draws the objects under, and what the caller leaves current.
static void enterList(bool lit, bool culling)
{
    if (culling)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_NORMALIZE);
    if (!lit)
        glDisable(GL_LIGHTING);
    glColor4fv(entryColour);
    glTexCoord2fv(entryTexCoord);
    glNormal3f(0.6f, 0, 0.8f);
}

// Where the model lies: the centre of its bounds and a radius that holds it whichever way it is turned.
struct Extent {
    double centre[3];
    double radius;
};

static Extent extentOf(const Model &model)
{
    double low[3] = {1e30, 1e30, 1e30}, high[3] = {-1e30, -1e30, -1e30};
    for (const ModelPrimitive &primitive : model)
        for (const ModelVertex &vertex : primitive.vertices)
            for (int axis = 0; axis < 3; axis++) {
                low[axis] = std::min(low[axis], vertex.position[axis]);
                high[axis] = std::max(high[axis], vertex.position[axis]);
            }
    Extent extent;
    double squared = 0;
    for (int axis = 0; axis < 3; axis++) {
        extent.centre[axis] = (low[axis] + high[axis]) / 2;
        squared += (high[axis] - low[axis]) * (high[axis] - low[axis]) / 4;
    }
    extent.radius = std::sqrt(squared) * 1.1 + 1;
    return extent;
}

// Everything draw emits seen from side, back in draw's own coordinates, one triangle after another.
static std::vector<Triangle> captureFrom(const Side &side, const Extent &extent, bool culling,
                                         const std::function<void()> &draw)
{
    double centre[3];
    rotate(side.rotation, extent.centre, centre, false);
    FeedbackBox box;
    for (int axis = 0; axis < 3; axis++) {
        box.low[axis] = (float)(centre[axis] - extent.radius);
        box.high[axis] = (float)(centre[axis] + extent.radius);
    }
    auto primitives = captureFeedback(box, [&] {
        enterList(false, culling);
        glMultMatrixd(side.rotation);
        draw();
    });
    auto normals = captureNormals(box, [&] {
        enterList(true, culling);
        glMultMatrixd(side.rotation);
        draw();
    });
    glEnable(GL_LIGHTING);
    enterList(true, true);
    std::vector<Triangle> triangles;
    size_t next = 0;
    for (const FeedbackPrimitive &primitive : primitives) {
        Triangle triangle;
        for (const FeedbackVertex &fed : primitive.vertices) {
            SeenVertex vertex;
            double position[3] = {fed.position[0], fed.position[1], fed.position[2]};
            double normal[3] = {0, 0, 0};
            if (next < normals.size())
                normal[0] = normals[next].n[0], normal[1] = normals[next].n[1], normal[2] = normals[next].n[2];
            next++;
            rotate(side.rotation, position, vertex.position, true);
            rotate(side.rotation, normal, vertex.normal, true);
            for (int i = 0; i < 4; i++)
                vertex.colour[i] = fed.color[i];
            vertex.texCoord[0] = fed.texCoord[0];
            vertex.texCoord[1] = fed.texCoord[1];
            triangle.push_back(vertex);
        }
        triangles.push_back(triangle);
    }
    return triangles;
}

struct Tolerance {
    double position; // world units
    double normal;
    double colour;
    double texCoord;
};

static std::string describe(const double *v, int n)
{
    std::ostringstream out;
    out << "(";
    for (int i = 0; i < n; i++)
        out << (i ? ", " : "") << v[i];
    out << ")";
    return out.str();
}

// Empty when the vertices agree; otherwise what differs, actual then expected.
static std::string vertexDifference(const SeenVertex &actual, const SeenVertex &expected, const Tolerance &tolerance)
{
    struct Attribute {
        const char *name;
        const double *a, *e;
        int n;
        double within;
    };
    const Attribute attributes[] = {
        {"position", actual.position, expected.position, 3, tolerance.position},
        {"normal", actual.normal, expected.normal, 3, tolerance.normal},
        {"colour", actual.colour, expected.colour, 4, tolerance.colour},
        {"texture coordinate", actual.texCoord, expected.texCoord, 2, tolerance.texCoord},
    };
    for (const Attribute &attribute : attributes)
        for (int i = 0; i < attribute.n; i++)
            if (!(std::fabs(attribute.a[i] - attribute.e[i]) <= attribute.within))
                return std::string(attribute.name) + " " + describe(attribute.a, attribute.n) + ", expected " +
                       describe(attribute.e, attribute.n);
    return "";
}

// Triangle by triangle, vertex by vertex, in order; the first difference, or empty.
static std::string streamDifference(const std::vector<Triangle> &actual, const std::vector<Triangle> &expected,
                                    const Tolerance &tolerance)
{
    if (actual.size() != expected.size())
        return std::to_string(actual.size()) + " triangles, expected " + std::to_string(expected.size());
    for (size_t t = 0; t < actual.size(); t++) {
        if (actual[t].size() != expected[t].size())
            return "triangle " + std::to_string(t) + " has " + std::to_string(actual[t].size()) + " vertices";
        for (size_t v = 0; v < actual[t].size(); v++) {
            std::string difference = vertexDifference(actual[t][v], expected[t][v], tolerance);
            if (!difference.empty())
                return "triangle " + std::to_string(t) + " of " + std::to_string(actual.size()) + ", vertex " +
                       std::to_string(v) + ": " + difference;
        }
    }
    return "";
}

static int triangleCount(const Model &model)
{
    int count = 0;
    for (const ModelPrimitive &primitive : model) {
        int n = (int)primitive.vertices.size();
        if (primitive.mode == GL_QUADS)
            count += n / 2;
        else if (primitive.mode == GL_QUAD_STRIP)
            count += n - 2;
        else if (primitive.mode == GL_TRIANGLE_FAN)
            count += n - 2;
        else
            count += n / 3;
    }
    return count;
}

static Tolerance toleranceFor(const Extent &extent)
{
    // Feedback maps positions through window coordinates: the error grows with the capture box.
    return Tolerance{1e-3 + 2e-5 * extent.radius, 2e-3, 2e-3, 1e-4};
}

class ListGeometry : public testing::TestWithParam<PinnedList> {};

TEST_P(ListGeometry, DrawsItsModel)
{
    const PinnedList &list = GetParam();
    startHeadless();
    ASSERT_TRUE(hasListModel(list.number));
    ListModel expected = listModel(list.number);
    ASSERT_FALSE(expected.tree) << "trees are pinned by TreeGeometry";
    Extent extent = extentOf(expected.model);
    Tolerance tolerance = toleranceFor(extent);
    size_t shown = 0;
    for (bool reversed : {false, true}) {
        Side side = makeSide(reversed ? "from behind" : "from the front", reversed);
        auto actual = captureFrom(side, extent, true, [&] { glCallList(list.number); });
        auto model = captureFrom(side, extent, true, [&] { drawModel(expected.model); });
        EXPECT_EQ(streamDifference(actual, model, tolerance), "") << list.name << ", seen " << side.name;
        shown += model.size();
    }
    // Every face of the model shows from one side or the other.
    EXPECT_GE(shown, (size_t)triangleCount(expected.model)) << list.name;
}

static std::string listName(const testing::TestParamInfo<PinnedList> &info) { return info.param.name; }

static std::vector<PinnedList> listsButTrees()
{
    std::vector<PinnedList> lists;
    for (const PinnedList &list : pinnedLists)
        if (list.number != treeList && list.number != treeSeenList)
            lists.push_back(list);
    return lists;
}

INSTANTIATE_TEST_SUITE_P(Pinned, ListGeometry, testing::ValuesIn(listsButTrees()), listName);

// ---- Trees: quads compared by their corners ---------------------------------------------------------------------

static double windingDotNormals(const Triangle &triangle)
{
    const double *p0 = triangle[0].position, *p1 = triangle[1].position, *p2 = triangle[2].position;
    double u[3], v[3], n[3];
    for (int i = 0; i < 3; i++) {
        u[i] = p1[i] - p0[i];
        v[i] = p2[i] - p1[i];
    }
    n[0] = u[1] * v[2] - u[2] * v[1];
    n[1] = u[2] * v[0] - u[0] * v[2];
    n[2] = u[0] * v[1] - u[1] * v[0];
    double dot = 0;
    for (const SeenVertex &vertex : triangle)
        for (int i = 0; i < 3; i++)
            dot += n[i] * vertex.normal[i];
    return dot;
}

// Empty when every vertex of a has one in b at its place with the same attributes, and the other way round.
static std::string cornersDifference(const std::vector<SeenVertex> &a, const std::vector<SeenVertex> &b,
                                     const Tolerance &tolerance)
{
    for (int pass = 0; pass < 2; pass++) {
        const std::vector<SeenVertex> &from = pass == 0 ? a : b, &to = pass == 0 ? b : a;
        for (const SeenVertex &vertex : from) {
            std::string nearest = "no corner at " + describe(vertex.position, 3);
            for (const SeenVertex &other : to) {
                Tolerance placeOnly{tolerance.position, 1e9, 1e9, 1e9};
                if (!vertexDifference(vertex, other, placeOnly).empty())
                    continue;
                nearest = pass == 0 ? vertexDifference(vertex, other, tolerance) : vertexDifference(other, vertex, tolerance);
                if (nearest.empty())
                    break;
            }
            if (!nearest.empty())
                return (pass == 0 ? "drawn: " : "missing: ") + nearest;
        }
    }
    return "";
}

// Groups of `size` triangles (2 for a quad, 1 for a leaf) compared as sets of corners, group after group.
static std::string groupsDifference(const std::vector<Triangle> &actual, const std::vector<Triangle> &expected,
                                    size_t from, size_t to, size_t size, const Tolerance &tolerance)
{
    for (size_t t = from; t < to; t += size) {
        std::vector<SeenVertex> a, e;
        for (size_t k = t; k < t + size; k++) {
            a.insert(a.end(), actual[k].begin(), actual[k].end());
            e.insert(e.end(), expected[k].begin(), expected[k].end());
        }
        std::string difference = cornersDifference(a, e, tolerance);
        if (!difference.empty())
            return (size == 2 ? "quad at triangle " : "leaf triangle ") + std::to_string(t) + ": " + difference;
    }
    return "";
}

class TreeGeometry : public testing::TestWithParam<PinnedList> {};

TEST_P(TreeGeometry, DrawsTrunkBranchesThenLeaves)
{
    const PinnedList &list = GetParam();
    startHeadless();
    ListModel expected = listModel(list.number);
    ASSERT_TRUE(expected.tree);
    Model whole = expected.model;
    append(whole, expected.leaves);
    for (ModelPrimitive &primitive : whole)
        primitive.culling = false;
    Extent extent = extentOf(whole);
    Tolerance tolerance = toleranceFor(extent);
    Side side = makeSide("from the front", false);
    // Trees change no face state: with culling off, one side shows every face.
    auto actual = captureFrom(side, extent, false, [&] { glCallList(list.number); });
    auto model = captureFrom(side, extent, false, [&] { drawModel(whole); });
    size_t wood = (size_t)triangleCount(expected.model);
    ASSERT_EQ(wood, 2u * 12 * (1 + 12)) << "the trunk and 12 branches of 12 quads";
    ASSERT_EQ(model.size(), wood + 135) << "135 leaves";
    ASSERT_EQ(actual.size(), model.size());
    EXPECT_EQ(groupsDifference(actual, model, 0, wood, 2, tolerance), "") << list.name << ": wood";
    // A leaf sends no texture coordinate and takes whatever the wood left current; a tree is never textured.
    Tolerance leafTolerance = tolerance;
    leafTolerance.texCoord = 1e9;
    EXPECT_EQ(groupsDifference(actual, model, wood, actual.size(), 1, leafTolerance), "") << list.name << ": leaves";
    // Each triangle turns its front (counter-clockwise side) toward the normals it is lit with.
    for (size_t t = 0; t < actual.size(); t++)
        EXPECT_GT(windingDotNormals(actual[t]), 0) << list.name << ", triangle " << t;
}

INSTANTIATE_TEST_SUITE_P(Pinned, TreeGeometry,
                         testing::Values(PinnedList{treeList, "tree"}, PinnedList{treeSeenList, "treeSeen"}), listName);

// ---- The table covers the catalogue -----------------------------------------------------------------------------

TEST(ListGeometryCatalogue, EveryListStartUpCompilesIsPinned)
{
    startProgram(); // no frame yet: the toolkit's sphere list does not exist
    std::set<int> pinned;
    for (const PinnedList &list : pinnedLists)
        pinned.insert(list.number);
    for (int number = 1; number < 1000; number++)
        EXPECT_EQ(glIsList(number) == GL_TRUE, pinned.count(number) == 1) << "list " << number;
}
