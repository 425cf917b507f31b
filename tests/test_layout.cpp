// Scene layout: where drawObjects puts each object, read back from what GL received, and the state it keeps.
#include "feedback.h"
#include "harness.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "scene/scene.h"

#include <cmath>
#include <functional>
#include <vector>

static const float tolerance = 0.01f; // world units

// The seen lists drawObjects calls with seenListOffset: tree, temple, stairs, path, house, well.
static const int placedSeenLists[] = {treeSeenList, templeSeenList, stairsSeenList,
                                      pathSeenList, houseSeenList, wellSeenList};

// Leaves one object in drawObjects(seenListOffset): its seen list calls its bare list (or stays as it is when bareList
// is 0), every other placed list draws nothing, and the named parts are emptied.
static void isolateObject(int seenList, int bareList, const std::vector<int> &emptiedParts)
{
    for (int list : placedSeenLists) {
        if (list != seenList)
            emptyList(list);
        else if (bareList != 0)
            recompileList(list, [bareList] { glCallList(bareList); });
    }
    for (int part : emptiedParts)
        emptyList(part);
}

// World-space vertices of drawObjects(seenListOffset), with culling off on entry so that no face is lost.
static std::vector<FeedbackVertex> capturePlacedObjects()
{
    static const FeedbackBox worldBox = {{-120, -20, -120}, {120, 120, 120}};
    return allVertices(captureFeedback(worldBox, [] {
        glDisable(GL_CULL_FACE);
        drawObjects(seenListOffset);
        glEnable(GL_CULL_FACE);
    }));
}

static void expectBounds(const Bounds &bounds, const float low[3], const float high[3])
{
    for (int axis = 0; axis < 3; axis++) {
        EXPECT_NEAR(bounds.low[axis], low[axis], tolerance) << "low, axis " << axis;
        EXPECT_NEAR(bounds.high[axis], high[axis], tolerance) << "high, axis " << axis;
    }
}

struct Placement {
    const char *object;
    int seenList;
    int bareList; // 0: the seen list itself
    std::vector<int> emptiedParts;
    float low[3];
    float high[3];
};

TEST(Layout, EachObjectStandsAtItsPlaceInTheWorld)
{
    const Placement placements[] = {
        {"temple", templeSeenList, templeList, {}, {-20, 0, -40}, {20, 40, 40}},
        {"stairs", stairsSeenList, stairsList, {}, {-5, 0, 40}, {5, 4, 48}},
        {"pebble path", pathSeenList, pathList, {}, {-8, 0.05f, 48}, {8, 0.05f, 100}},
        // The house turned a quarter: house point (x, y, z) at world (-58 + z, y, 23 - x).
        {"house walls", houseSeenList, houseList, {doorLeafList, roofList}, {-58, 0, 13}, {-38, 8, 23}},
        {"door leaf", houseSeenList, houseList, {wallsList, roofList}, {-62, 0, 16}, {-58, 6, 16}},
        {"house roof", houseSeenList, houseList, {wallsList, doorLeafList}, {-59, 7.5f, 12}, {-37, 11.5f, 24}},
        {"well", wellSeenList, wellList, {}, {44, 0, 10}, {60, 2, 26}},
    };
    startHeadless();
    for (const Placement &placement : placements) {
        SCOPED_TRACE(placement.object);
        // Each case starts from the lists as start-up compiled them.
        buildDisplayLists();
        isolateObject(placement.seenList, placement.bareList, placement.emptiedParts);
        auto vertices = capturePlacedObjects();
        ASSERT_GT(vertices.size(), 0u);
        expectBounds(boundsOf(vertices), placement.low, placement.high);
    }
}

// The translucent pass walks the buildings' steps on its own: the pane must land in the house's window, in world
// x = -38 over 16 <= z <= 20, 2 <= y <= 6, with the modelview given back.
TEST(Layout, WindowPaneStandsInTheHousesWindow)
{
    startHeadless();
    float before[16], after[16];
    static const FeedbackBox worldBox = {{-120, -20, -120}, {120, 120, 120}};
    auto vertices = allVertices(captureFeedback(worldBox, [&] {
        glDisable(GL_CULL_FACE);
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        drawTranslucentObjects();
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        glEnable(GL_CULL_FACE);
    }));
    ASSERT_EQ(vertices.size(), 12u); // two copies of one quad
    const float low[3] = {-38, 2, 16}, high[3] = {-38, 6, 20};
    expectBounds(boundsOf(vertices), low, high);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(after[i], before[i]) << "element " << i;
}

TEST(Layout, SixTreesStandAtTheirOrigins)
{
    const float origins[6][2] = {{25, 60}, {-25, 60}, {25, -60}, {-25, -60}, {-75, -10}, {75, -10}};
    startHeadless();
    // One tree in its own coordinates: each placed tree must be this box moved to its origin.
    static const FeedbackBox treeBox = {{-60, -20, -60}, {60, 100, 60}};
    Bounds tree = boundsOf(allVertices(captureFeedback(treeBox, [] {
        glDisable(GL_CULL_FACE);
        glCallList(treeList);
        glEnable(GL_CULL_FACE);
    })));
    ASSERT_NEAR(tree.low[1], 0, tolerance); // the trunk stands on the tree's origin
    isolateObject(treeSeenList, treeList, {});
    std::vector<FeedbackVertex> trees[6];
    for (const FeedbackVertex &vertex : capturePlacedObjects()) {
        int nearest = 0;
        for (int t = 1; t < 6; t++)
            if (std::hypot(vertex.position[0] - origins[t][0], vertex.position[2] - origins[t][1]) <
                std::hypot(vertex.position[0] - origins[nearest][0], vertex.position[2] - origins[nearest][1]))
                nearest = t;
        trees[nearest].push_back(vertex);
    }
    for (int t = 0; t < 6; t++) {
        SCOPED_TRACE(t);
        ASSERT_GT(trees[t].size(), 0u);
        const float shift[3] = {origins[t][0], 0, origins[t][1]};
        float low[3], high[3];
        for (int axis = 0; axis < 3; axis++) {
            low[axis] = tree.low[axis] + shift[axis];
            high[axis] = tree.high[axis] + shift[axis];
        }
        expectBounds(boundsOf(trees[t]), low, high);
    }
}

TEST(Layout, TopStepIsLevelWithTheTemplePlatform)
{
    startHeadless();
    isolateObject(stairsSeenList, stairsList, {});
    Bounds stairs = boundsOf(capturePlacedObjects());
    buildDisplayLists();
    // Without columns the temple's only geometry below y = 26 is its platform.
    isolateObject(templeSeenList, templeList, {columnList});
    std::vector<FeedbackVertex> platform;
    for (const FeedbackVertex &vertex : capturePlacedObjects())
        if (vertex.position[1] < 20)
            platform.push_back(vertex);
    Bounds temple = boundsOf(platform);
    EXPECT_NEAR(temple.high[1], 4, tolerance);
    EXPECT_NEAR(stairs.high[1], temple.high[1], tolerance);
    EXPECT_NEAR(stairs.low[2], temple.high[2], tolerance) << "the top step meets the platform's end";
}

static void readModelview(float matrix[16])
{
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
}

TEST(Layout, ModelviewComesBackUnchangedWithEitherBase)
{
    startHeadless();
    for (int base : {bareListOffset, seenListOffset}) {
        SCOPED_TRACE(base);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        gluLookAt(-85, 6, 0, -75, 6, 3, 0, 1, 0);
        glRotatef(17, 0.3f, 1, 0.2f);
        GLint depthBefore = 0, depthAfter = 0;
        float before[16], after[16];
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
        readModelview(before);
        drawObjects(base);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        readModelview(after);
        EXPECT_EQ(depthAfter, depthBefore);
        for (int i = 0; i < 16; i++)
            EXPECT_EQ(after[i], before[i]) << "element " << i;
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        glPopMatrix();
    }
}

TEST(Layout, BareBaseKeepsTheCallersColourAndTexturing)
{
    startHeadless();
    for (bool texturing : {false, true}) {
        SCOPED_TRACE(texturing);
        if (texturing)
            glEnable(GL_TEXTURE_2D);
        else
            glDisable(GL_TEXTURE_2D);
        glColor4f(0.3f, 0.2f, 0.1f, 0.7f);
        drawObjects(bareListOffset);
        float color[4];
        glGetFloatv(GL_CURRENT_COLOR, color);
        const float expected[4] = {0.3f, 0.2f, 0.1f, 0.7f};
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(color[i], expected[i], 1e-5f) << "channel " << i;
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), texturing ? GL_TRUE : GL_FALSE);
    }
    glDisable(GL_TEXTURE_2D);
}
