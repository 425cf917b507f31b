// Planar projected shadows: the projection matrix, and the stencilled pass as rendered and read back.
#include "harness.h"
#include "render_probe.h"

#include "nav/nav.h"
#include "platform/toolkit.h"
#include "render/render.h"
#include "scene/scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

// Checks planar shadows at three levels: the projection matrix by plain arithmetic, whole frames
// read back from the headless surface, and the shadow pass run alone over a stencil marked by
// hand. The frame tests compare the picture with coverage maps drawn from the same pose, pixel by
// pixel, so the pose must not change between captures. Ground pixels carry one stencil value and
// shadowed ground another, which is how the tests tell where a shadow landed. Pose and light are
// globals: a test starts the headless toolkit first, then sets them and has a frame drawn before
// it reads anything.
static void transform(const float m[16], const float v[4], float out[4])
{
    for (int i = 0; i < 4; i++)
        out[i] = m[i] * v[0] + m[4 + i] * v[1] + m[8 + i] * v[2] + m[12 + i] * v[3];
}

TEST(ShadowMatrix, GroundPlaneWithInitialLight)
{
    float m[16];
    shadowMatrix(shadowPlanePoints, lightPosition, m);
    // Plane (0, 1, 0, 0) and dot 30: dot times identity, less the light times the plane's y column.
    const float expected[16] = {30, 0, 0, 0, 50, 0, -5, -1, 0, 0, 30, 0, 0, 0, 0, 30};
    for (int i = 0; i < 16; i++)
        EXPECT_FLOAT_EQ(m[i], expected[i]) << "index " << i;

    struct PointCase {
        float point[4];
        float lands[3];
    };
    const PointCase cases[] = {
        {{0, 10, 0, 1}, {25, 0, -2.5f}},
        {{12, 0, -7, 1}, {12, 0, -7}}, // on the ground: stays put
        {{-20, 20, 40, 1}, {40, 0, 110}},
    };
    for (const PointCase &c : cases) {
        float h[4];
        // The result is homogeneous, so it is divided by its fourth component below. For (0, 10,
        // 0) the product is (500, 0, -50, 20), which lands at (25, 0, -2.5); that component is the
        // dot 30 less the point's height 10.
        transform(m, c.point, h);
        for (int axis = 0; axis < 3; axis++)
            EXPECT_NEAR(h[axis] / h[3], c.lands[axis], 1e-4f) << "point " << c.point[0] << "," << c.point[1] << "," << c.point[2];
    }
}

TEST(ShadowMatrix, ProjectsAlongTheLightRayOntoAnyPlane)
{
    struct PlaneCase {
        float points[3][3];
        float light[4];
        float vertex[4];
    };
    // Worked landings: the raised ground gives (31, 3, -7), the wall (10, 2, 0.5) and the slope
    // (3.125, 3.125, 0.625). The planes differ in direction and offset, so a matrix that only
    // handles the ground y = 0 fails here.
    const PlaneCase cases[] = {
        {{{0, 3, 0}, {0, 3, 50}, {50, 3, 0}}, {-50, 30, 5, 1}, {4, 12, -3, 1}},   // raised ground: offset taken at P2
        {{{10, 0, 0}, {10, 5, 0}, {10, 0, 5}}, {-20, 8, 2, 1}, {0, 4, 1, 1}},     // wall x = 10
        {{{0, 0, 0}, {1, 1, 0}, {0, 0, 1}}, {5, 20, -5, 1}, {3, 2, 1, 1}},        // slope y = x
    };
    for (const PlaneCase &c : cases) {
        float m[16], h[4], normal[3];
        shadowMatrix(c.points, c.light, m);
        transform(m, c.vertex, h);
        float p[3] = {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
        triangleNormal(c.points, normal);
        // Dot product of the normal with the vector from a plane point to the projected point. It
        // is zero on the plane whatever the normal's length or sign.
        float offset = 0;
        for (int axis = 0; axis < 3; axis++)
            offset += normal[axis] * (p[axis] - c.points[0][axis]);
        EXPECT_NEAR(offset, 0, 1e-4f) << "projected point off the plane";
        // Light, vertex and projected point on one line: the cross product of the two directions vanishes.
        float u[3], w[3];
        for (int axis = 0; axis < 3; axis++) {
            u[axis] = c.vertex[axis] - c.light[axis];
            w[axis] = p[axis] - c.light[axis];
        }
        EXPECT_NEAR(u[1] * w[2] - u[2] * w[1], 0, 1e-3f);
        EXPECT_NEAR(u[2] * w[0] - u[0] * w[2], 0, 1e-3f);
        EXPECT_NEAR(u[0] * w[1] - u[1] * w[0], 0, 1e-3f);
    }
}


// High above the temple's north end looking down toward -z: the columns' and the roof's shadows
// fall as overlapping bands on open grass, with two trees and their shadows in view.
static void lookDownOnShadows()
{
    eyeX = 0;
    eyeY = 90;
    eyeZ = -60;
    yaw = 1.5707964f;
    lookY = 0;
    // Setting the pose draws nothing by itself. The repaint is requested and pumped here, so the
    // new view is in the buffers when the function returns.
    requestRepaint();
    pumpEvents();
}

static std::vector<unsigned char> visibleGround()
{
    return coverageMap([] { glCallList(tiledGroundList); }, true);
}

// Counts shadow fragments per pixel, so 2 or more means that shadows overlap there. Pixels where
// an object hides the ground can have a count too, so callers combine it with the ground map or
// with their own marks.
static std::vector<unsigned char> shadowCoverage()
{
    return coverageMap([] {
        // OpenGL applies the matrix multiplied last to the vertices first: the objects are
        // flattened onto the ground in world space, and only then seen through the camera.
        glMultMatrixf(shadowMat);
        drawObjects(bareListOffset);
    }, false);
}

// The frame from above with, per pixel, whether the ground is the visible surface and how many shadow
// fragments the projection lays there.
struct ShadowView {
    Frame frame;
    std::vector<unsigned char> ground;
    std::vector<unsigned char> layers;
};

// Starts the toolkit itself. Frame and maps come from one pose and share the index y * width + x,
// so entry i means the same pixel in all three.
static ShadowView captureShadowView()
{
    startHeadless();
    lookDownOnShadows();
    ShadowView view;
    view.frame = grabFrame();
    view.ground = visibleGround();
    view.layers = shadowCoverage();
    return view;
}

static bool darkenedOnce(const unsigned char *shadowed, const unsigned char *lit)
{
    // All three channels must match. A lit value of 100 passes at 73 to 77, while a second
    // darkening would give about 56 and fail.
    for (int channel = 0; channel < 3; channel++)
        if (std::fabs(shadowed[channel] - 0.75f * lit[channel]) > 2.0f)
            return false;
    return true;
}

// Bright enough that a second darkening (0.5625) would stand out from one (0.75) beyond rounding.
static bool brightEnough(const unsigned char *lit)
{
    // At 24 one darkening gives 18 and two give 13.5, a gap wider than the tolerance of 2. One
    // such channel is enough, because darkenedOnce rejects a pixel on any channel.
    return lit[0] >= 24 || lit[1] >= 24 || lit[2] >= 24;
}

// The ground marks only the pixels where it is the visible surface, so nothing drawn in front of it takes a shadow.
TEST(ShadowFrame, StencilMarksExactlyTheVisibleGroundLitOrShadowed)
{
    startHeadless();
    for (int view = 0; view < 2; view++) {
        SCOPED_TRACE(view == 0 ? "start pose" : "from above");
        if (view == 1)
            lookDownOnShadows();
        Frame frame = grabFrame();
        int count[256] = {};
        for (unsigned char value : frame.stencil)
            count[value]++;
        EXPECT_GT(count[stencilGround], 1000);
        // At the start pose most of the shadow falls on ground the temple hides, which is not marked.
        EXPECT_GT(count[stencilShadowedGround], view == 0 ? 100 : 1000);
        EXPECT_GT(count[stencilClear], 1000);
        // The three values must account for every pixel, so a stray fourth value, such as ground
        // incremented twice, breaks the sum.
        EXPECT_EQ(count[stencilGround] + count[stencilShadowedGround] + count[stencilClear],
                  frame.width * frame.height);
        std::vector<unsigned char> ground = visibleGround();
        int unlike = 0;
        // Shadowed ground counts as marked as well. The comparison catches both a mark on
        // something else and visible ground left unmarked.
        for (size_t i = 0; i < ground.size(); i++)
            unlike += (frame.stencil[i] != stencilClear) != (ground[i] != 0);
        EXPECT_EQ(unlike, 0);
    }
}

TEST(ShadowFrame, ShadowedGroundIsDarkenedOnceEvenWhereShadowsOverlap)
{
    ShadowView view = captureShadowView();
    const Frame &shadowed = view.frame;
    const std::vector<unsigned char> &ground = view.ground, &layers = view.layers;
    // This key switches the shadows off and leaves the pose alone, so the next frame gives the
    // unshadowed colour of the same pixels, and the maps taken earlier still fit.
    injectKey('g');
    pumpEvents();
    Frame lit = grabFrame();

    int single = 0, overlapped = 0, wrong = 0, changedElsewhere = 0;
    for (int y = 0; y < shadowed.height; y++)
        for (int x = 0; x < shadowed.width; x++) {
            int i = y * shadowed.width + x;
            bool shadowedGround = ground[i] && shadowed.stencilAt(x, y) == stencilShadowedGround;
            if (!shadowedGround) {
                // Lit ground, objects, sky and the void beyond the world: shadows change none of them.
                for (int channel = 0; channel < 3; channel++)
                    if (shadowed.at(x, y)[channel] != lit.at(x, y)[channel])
                        changedElsewhere++;
                continue;
            }
            if (!brightEnough(lit.at(x, y)))
                continue;
            // With a lit value of 200 the shadowed one must be near 150 even where two layers
            // fall; blending both would give about 112. The layer count only sorts the pixels that
            // passed.
            if (!darkenedOnce(shadowed.at(x, y), lit.at(x, y)))
                wrong++;
            else if (layers[i] >= 2)
                overlapped++;
            else
                single++;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(changedElsewhere, 0);
    // Lower limits keep the test from passing on a view that holds hardly any shadow to check.
    EXPECT_GT(single, 1000);
    EXPECT_GT(overlapped, 1000) << "the view should show overlapping shadows";
}

TEST(ShadowFrame, EveryGroundPixelUnderTheProjectionIsShadowed)
{
    ShadowView view = captureShadowView();
    const std::vector<unsigned char> &ground = view.ground, &layers = view.layers;
    int mismatched = 0, covered = 0;
    for (size_t i = 0; i < ground.size(); i++) {
        // The projection also falls on pixels where something stands in front of the ground, and
        // those must stay unmarked, so they are left out.
        if (!ground[i])
            continue;
        covered += layers[i] > 0;
        // Counts both directions: a covered pixel without the shadow mark, and a shadow mark where
        // nothing was projected.
        mismatched += (layers[i] > 0) != (view.frame.stencil[i] == stencilShadowedGround);
    }
    EXPECT_GT(covered, 10000);
    EXPECT_EQ(mismatched, 0);
}

static void readColorBuffer(std::vector<unsigned char> &rgb)
{
    rgb.resize(3 * (size_t)surfaceWidth() * surfaceHeight());
    readColor(0, 0, surfaceWidth(), surfaceHeight(), rgb.data());
}

TEST(ShadowPass, DarkensOnlyMarkedPixelsOnceAndLeavesItsState)
{
    startHeadless();
    lookDownOnShadows();
    int width = surfaceWidth(), height = surfaceHeight();
    std::vector<unsigned char> before, after;
    // This picture is a finished frame that already has its shadows. The pass below darkens it
    // once more, so the factor 0.75 is measured against these colours, not against lit ground.
    readColorBuffer(before);
    std::vector<float> depthBefore(width * height), depthAfter(width * height);
    readDepth(0, 0, width, height, depthBefore.data());
    // Drawn between the two readings, so the coverage render has to leave colour and depth as they
    // were, or the comparisons below fail.
    std::vector<unsigned char> layers = shadowCoverage();

    // Mark only the left half with the reference value, the rest with 0.
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // glClear respects the scissor box, so the second clear reaches only columns below width / 2.
    // The check loop splits at the same integer division, which keeps an odd width consistent.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width / 2, height);
    glClearStencil(stencilGround);
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // The clear value is global GL state; it is put back so that later clears do not fill the
    // stencil with the ground mark.
    glClearStencil(stencilClear);
    glEnable(GL_STENCIL_TEST);

    GLfloat modelviewBefore[16], modelviewAfter[16];
    withFrameCamera([&] {
        glGetFloatv(GL_MODELVIEW_MATRIX, modelviewBefore);
        drawObjectShadows(stencilGround);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelviewAfter);
    });
    // Exact equality holds if the pass saves and restores the matrix. It could not undo the
    // projection by multiplying, since a matrix that flattens space onto a plane has no inverse.
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(modelviewAfter[i], modelviewBefore[i]);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_TRUE);
    GLint value = 0;
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
    glGetIntegerv(GL_STENCIL_FUNC, &value);
    EXPECT_EQ(value, GL_EQUAL);
    glGetIntegerv(GL_STENCIL_REF, &value);
    EXPECT_EQ(value, 1);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &value);
    // Only the low eight bits are compared, because the default mask is all ones and may be
    // reported wider than the stencil buffer.
    EXPECT_EQ(value & 0xff, 0xff);
    const GLenum opNames[3] = {GL_STENCIL_FAIL, GL_STENCIL_PASS_DEPTH_FAIL, GL_STENCIL_PASS_DEPTH_PASS};
    // The increment is what limits darkening to once: the first fragment moves the pixel past the
    // reference value, so the next one fails GL_EQUAL and is kept out.
    const GLint ops[3] = {GL_KEEP, GL_INCR, GL_INCR};
    for (int i = 0; i < 3; i++) {
        glGetIntegerv(opNames[i], &value);
        EXPECT_EQ(value, ops[i]);
    }

    readColorBuffer(after);
    std::vector<unsigned char> stencil(width * height);
    readStencil(0, 0, width, height, stencil.data());
    readDepth(0, 0, width, height, depthAfter.data());
    EXPECT_EQ(depthAfter, depthBefore) << "the shadow pass must not write depth";
    int coveredUnmarked = 0, unmarkedChanged = 0, darkened = 0, wrong = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            int i = y * width + x;
            const unsigned char *was = &before[3 * i], *now = &after[3 * i];
            bool same = was[0] == now[0] && was[1] == now[1] && was[2] == now[2];
            // In the unmarked half the stencil is 0, so fragments that land there must change
            // neither colour nor stencil.
            if (x >= width / 2) {
                coveredUnmarked += layers[i] > 0;
                unmarkedChanged += !same || stencil[i] != 0;
            } else if (layers[i] > 0) {
                // The whole left half was marked by hand, whatever is visible there, so here
                // coverage alone decides the expected value. Dark pixels get this check too;
                // brightness limits only the colour test.
                EXPECT_EQ(stencil[i], stencilShadowedGround) << x << "," << y;
                if (brightEnough(was)) {
                    darkened++;
                    wrong += !darkenedOnce(now, was);
                }
            } else {
                EXPECT_EQ(stencil[i], stencilGround) << x << "," << y;
                EXPECT_TRUE(same) << x << "," << y;
            }
        }
    EXPECT_GT(coveredUnmarked, 1000) << "the projection should reach the unmarked half";
    EXPECT_EQ(unmarkedChanged, 0);
    EXPECT_GT(darkened, 1000);
    EXPECT_EQ(wrong, 0);
}

// Mean column of the shadowed ground pixels: shadows at columns 200 and 300 give 250. Without any
// such pixel it returns -1, which no real column can give.
static double shadowCentreX()
{
    Frame frame = grabFrame();
    double sum = 0;
    long count = 0;
    for (int y = 0; y < frame.height; y++)
        for (int x = 0; x < frame.width; x++)
            if (frame.stencilAt(x, y) == stencilShadowedGround) {
                sum += x;
                count++;
            }
    return count ? sum / count : -1;
}

TEST(ShadowFrame, LightKeysMoveTheShadowsInTheNextFrame)
{
    // Looking down toward -z, screen right is +x: the light moving to -x throws the shadows to the right.
    struct MoveCase {
        char key;
        int direction;
    };
    const MoveCase cases[] = {{'2', +1}, {'8', -1}};
    startHeadless();
    for (const MoveCase &move : cases) {
        SCOPED_TRACE(move.key);
        // The presses of the previous case have moved the light, so each case starts again from
        // the same x. This must come before the redraw, which shows the shadows of that position.
        lightPosition[0] = -50;
        lookDownOnShadows();
        double before = shadowCentreX();
        for (int press = 0; press < 5; press++) {
            injectKey(move.key);
            pumpEvents();
        }
        double after = shadowCentreX();
        // The sign folds both directions into one check: a move from 250 to 238 with direction -1
        // counts as 12, and a move the wrong way comes out negative.
        EXPECT_GT((after - before) * move.direction, 5.0) << "centre moved from " << before << " to " << after;
    }
}
