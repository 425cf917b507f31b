// House and well lists: what the bare and seen house emit, the well's rim and water, and the window pane as
// rendered from inside and outside the house.
#include "feedback.h"
#include "harness.h"

#include "app/app.h"
#include "nav/nav.h"
#include "render/render.h"
#include "scene/lists.h"
#include "scene/scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

// Everything the list emits in house coordinates, with culling off on entry so that no face is lost.
static std::vector<FeedbackPrimitive> captureList(int list)
{
    static const FeedbackBox houseBox = {{-20, -20, -20}, {40, 40, 40}};
    return captureFeedback(houseBox, [list] {
        glDisable(GL_CULL_FACE);
        glCallList(list);
    });
}

// In house coordinates the window opening is 3 <= x <= 7, 2 <= y <= 6 in the plane z = 20.
static int countPaneTriangles(const std::vector<FeedbackPrimitive> &primitives)
{
    const float tolerance = 1e-3f;
    int count = 0;
    for (const FeedbackPrimitive &primitive : primitives) {
        bool inOpening = primitive.token == GL_POLYGON_TOKEN;
        for (const FeedbackVertex &vertex : primitive.vertices) {
            const float *p = vertex.position;
            inOpening = inOpening && p[0] > 3 - tolerance && p[0] < 7 + tolerance && p[1] > 2 - tolerance &&
                        p[1] < 6 + tolerance && std::abs(p[2] - 20) < tolerance;
        }
        count += inOpening;
    }
    return count;
}

static int countFloorVertices(const std::vector<FeedbackPrimitive> &primitives)
{
    int count = 0;
    for (const FeedbackVertex &vertex : allVertices(primitives))
        count += std::abs(vertex.position[1] - 0.1f) < 1e-3f;
    return count;
}

TEST(HouseGeometry, OnlyTheSeenHouseHasAFloorAndThePaneHasItsOwnList)
{
    startHeadless();
    auto bare = captureList(houseList);
    auto seen = captureList(houseSeenList);
    auto pane = captureList(windowPaneSeenList);
    EXPECT_EQ(countFloorVertices(bare), 0);
    EXPECT_EQ(countPaneTriangles(bare), 0);
    // The seen house has the floor as one quad; the pane, two copies of one quad, is drawn after what it shows.
    EXPECT_EQ(countFloorVertices(seen), 6);
    EXPECT_EQ(countPaneTriangles(seen), 0);
    EXPECT_EQ(countPaneTriangles(pane), 4);
}

TEST(HouseGeometry, BothHousesDrawTheRoofTwice)
{
    startHeadless();
    auto roofOnce = captureList(roofList);
    ASSERT_GT(roofOnce.size(), 0u);
    // Without walls, door leaf and floor nothing turns culling back on: every roof face comes back.
    for (int part : {wallsList, doorLeafList, wallsSeenList, doorLeafSeenList, houseFloorList, windowPaneList})
        emptyList(part);
    for (int house : {houseList, houseSeenList}) {
        SCOPED_TRACE(house);
        EXPECT_EQ(captureList(house).size(), 2 * roofOnce.size());
    }
}

// The rim seen from above: capture space (x, -z, y) holds world up toward the viewer.
static std::vector<FeedbackPrimitive> captureRimFromAbove(bool culling)
{
    static const FeedbackBox rimBox = {{-10, -10, -10}, {10, 10, 10}};
    return captureFeedback(rimBox, [culling] {
        if (culling)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        glRotatef(90, 1, 0, 0);
        glCallList(wellRimList);
        glEnable(GL_CULL_FACE);
    });
}

TEST(WellGeometry, RimIsOneFlatRingFacingUp)
{
    startHeadless();
    auto rim = captureRimFromAbove(false);
    ASSERT_EQ(rim.size(), 24u); // 13 vertex pairs: 12 quads
    for (const FeedbackVertex &vertex : allVertices(rim)) {
        EXPECT_NEAR(vertex.position[2], 2, 1e-3f); // world y
        float radius = std::hypot(vertex.position[0], vertex.position[1]);
        EXPECT_TRUE(std::abs(radius - 8) < 1e-3f || std::abs(radius - 7.5f) < 1e-3f) << radius;
    }
    // A quad that crossed itself would split into triangles of opposite turning.
    for (const FeedbackPrimitive &triangle : rim) {
        const float *a = triangle.vertices[0].position;
        const float *b = triangle.vertices[1].position;
        const float *c = triangle.vertices[2].position;
        float turning = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        EXPECT_LT(turning, 0) << "every triangle clockwise seen from above";
    }
    // With the list's own clockwise front face, back-face culling keeps the whole ring from above.
    EXPECT_EQ(captureRimFromAbove(true).size(), 24u);
}

TEST(WellGeometry, BareWellSitsOnTheGroundWithTheWaterHalfway)
{
    startHeadless();
    static const FeedbackBox wellBox = {{-10, -10, -10}, {10, 10, 10}};
    auto water = captureFeedback(wellBox, [] {
        glDisable(GL_CULL_FACE);
        for (int wall : {wellOuterList, wellInnerList, wellRimList})
            emptyList(wall);
        glCallList(wellList);
    });
    auto vertices = allVertices(water);
    ASSERT_GT(vertices.size(), 0u);
    for (const FeedbackVertex &vertex : vertices) {
        EXPECT_NEAR(vertex.position[1], 1, 1e-3f);
        float radius = std::hypot(vertex.position[0], vertex.position[2]);
        EXPECT_TRUE(radius < 1e-3f || std::abs(radius - 7) < 1e-3f) << radius; // centre or rim
    }
    EXPECT_NEAR(boundsOf(vertices).high[2], 7, 1e-3f);
}

struct PaneView {
    const char *from;
    float eyeX, eyeZ, yaw; // yaw 0 looks along +x, pi along -x
};

struct MeanColour {
    double r, g, b;
};

// Mean colour of the square of half-side 40 pixels around the centre, well inside the window opening.
static MeanColour meanAroundCentre(const Frame &frame)
{
    MeanColour mean{0, 0, 0};
    int count = 0;
    for (int y = frame.height / 2 - 40; y <= frame.height / 2 + 40; y++)
        for (int x = frame.width / 2 - 40; x <= frame.width / 2 + 40; x++, count++) {
            mean.r += frame.at(x, y)[0];
            mean.g += frame.at(x, y)[1];
            mean.b += frame.at(x, y)[2];
        }
    mean.r /= count;
    mean.g /= count;
    mean.b /= count;
    return mean;
}

static MeanColour windowColour(const PaneView &view)
{
    // The frame adds the head bob, cos 0 = 1, to the eye height: the eye looks level at y = 4, the window's middle.
    eyeX = view.eyeX;
    eyeY = lookY = 3;
    eyeZ = view.eyeZ;
    yaw = view.yaw;
    bobPhase = 0;
    lookX = eyeX + 10 * std::cos(yaw);
    lookZ = eyeZ - 10 * std::sin(yaw);
    display();
    return meanAroundCentre(grabFrame());
}

TEST(HouseWindow, PaneTintsTheViewBlueFromBothSides)
{
    // The window is in the wall x = -38 over 16 <= z <= 20, 2 <= y <= 6; both eyes stand 10 from it.
    const PaneView views[] = {
        {"inside", -48, 18, 0},
        {"outside", -28, 18, 3.1415927f},
    };
    startHeadless();
    for (const PaneView &view : views) {
        SCOPED_TRACE(view.from);
        recompileList(windowPaneList, listWindowPane);
        MeanColour tinted = windowColour(view);
        // The same frame without the pane: only its colour, which later lists may rely on, stays.
        recompileList(windowPaneList, [] { glColor4f(0, 0, 0.6f, 0.25f); });
        MeanColour clear = windowColour(view);
        EXPECT_LT(tinted.r, clear.r * 0.9 + 1);
        EXPECT_LT(tinted.g, clear.g * 0.9 + 1);
        double clearShare = clear.b / (clear.r + clear.g + clear.b + 1);
        double tintedShare = tinted.b / (tinted.r + tinted.g + tinted.b + 1);
        EXPECT_GT(tintedShare, clearShare + 0.03) << "clear " << clear.r << " " << clear.g << " " << clear.b
                                                  << ", tinted " << tinted.r << " " << tinted.g << " " << tinted.b;
    }
}
