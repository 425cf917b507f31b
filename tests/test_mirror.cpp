// The stencil mirror, rendered from in front of the panel and read back.
#include "harness.h"
#include "render_probe.h"

#include "app/app.h"
#include "nav/nav.h"
#include "platform/toolkit.h"
#include "render/render.h"
#include "scene/scene.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>


// Eye 52 units in front of the panel at z = 101, level, looking +z: the whole panel is in view.
static void lookAtMirror()
{
    eyeX = 0;
    eyeY = 8;
    eyeZ = 60;
    yaw = -1.5707964f;
    lookY = 8;
}

static Frame drawFrame()
{
    requestRepaint();
    pumpEvents();
    return grabFrame();
}

static std::vector<unsigned char> mirrorOutline()
{
    return coverageMap([] { glCallList(mirrorList); }, false);
}

static bool samePixel(const Frame &a, const Frame &b, size_t i)
{
    return a.rgb[3 * i] == b.rgb[3 * i] && a.rgb[3 * i + 1] == b.rgb[3 * i + 1] && a.rgb[3 * i + 2] == b.rgb[3 * i + 2];
}

static bool greyPixel(const unsigned char *rgb, int tolerance)
{
    return std::abs(rgb[0] - rgb[1]) <= tolerance && std::abs(rgb[1] - rgb[2]) <= tolerance;
}

static int changedInside(const Frame &a, const Frame &b, const std::vector<unsigned char> &outline)
{
    int changed = 0;
    for (size_t i = 0; i < outline.size(); i++)
        changed += outline[i] && !samePixel(a, b, i);
    return changed;
}

static int count(const std::vector<unsigned char> &mask)
{
    int n = 0;
    for (unsigned char value : mask)
        n += value != 0;
    return n;
}

TEST(MirrorFrame, ReflectionFillsTheOutlineOnlyAndLeavesNoMirrorStencil)
{
    startHeadless();
    lookAtMirror();
    pressKey('j');
    Frame mirrored = grabFrame();
    std::vector<unsigned char> outline = mirrorOutline();
    for (unsigned char value : mirrored.stencil)
        ASSERT_TRUE(value == stencilGround || value == stencilShadowedGround || value == stencilClear)
            << "stencil value " << (int)value << " left after the frame";
    pressKey('j');
    Frame plain = grabFrame();

    int inside = count(outline), outsideChanged = 0;
    for (size_t i = 0; i < outline.size(); i++)
        outsideChanged += !outline[i] && !samePixel(mirrored, plain, i);
    EXPECT_GT(inside, 20000) << "the panel should fill a good part of the view";
    EXPECT_EQ(outsideChanged, 0);
    EXPECT_GT(changedInside(mirrored, plain, outline), inside * 95 / 100);
}

// The point on the plane y = 0 seen through pixel (x, y): where a reflected ground fragment lies.
static bool groundPointBehind(int x, int y, double point[3])
{
    GLdouble model[16], projection[16];
    GLint viewport[4];
    withFrameCamera([&] { glGetDoublev(GL_MODELVIEW_MATRIX, model); });
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    double near[3], far[3];
    gluUnProject(x + 0.5, y + 0.5, 0, model, projection, viewport, &near[0], &near[1], &near[2]);
    gluUnProject(x + 0.5, y + 0.5, 1, model, projection, viewport, &far[0], &far[1], &far[2]);
    if (near[1] == far[1])
        return false;
    double t = near[1] / (near[1] - far[1]);
    for (int axis = 0; axis < 3; axis++)
        point[axis] = near[axis] + t * (far[axis] - near[axis]);
    return t > 0;
}

static bool onReflectedGround(int x, int y)
{
    // The reflection of the ground (z from -100 to 100) across z = 101 spans z from 102 to 302.
    double point[3];
    return groundPointBehind(x, y, point) && point[2] > 101 && point[2] < 310 && point[0] > -101 && point[0] < 101;
}

// Emptying the ground list the mirror does not use leaves the mirror as it was; emptying the one it uses
// takes the reflected ground away, and every pixel that loses it looks onto y = 0 beyond the panel.
// Emptied lists stay empty for the rest of the process, hence one test per floor.
static void checkReflectedFloor(int uniformFloor, int usedList, int unusedList)
{
    startHeadless();
    lookAtMirror();
    uniformFloorOn = uniformFloor;
    pressKey('j');
    Frame full = grabFrame();
    std::vector<unsigned char> outline = mirrorOutline();
    emptyList(unusedList);
    Frame withoutUnused = drawFrame();
    EXPECT_EQ(changedInside(full, withoutUnused, outline), 0);
    emptyList(usedList);
    Frame withoutUsed = drawFrame();
    EXPECT_GT(changedInside(full, withoutUsed, outline), 5000);

    int offGround = 0;
    for (int y = 0; y < full.height; y++)
        for (int x = 0; x < full.width; x++) {
            size_t i = (size_t)y * full.width + x;
            if (!outline[i] || samePixel(full, withoutUsed, i))
                continue;
            offGround += !onReflectedGround(x, y);
        }
    EXPECT_EQ(offGround, 0);
}

TEST(MirrorFrame, ReflectionShowsTheTiledGroundByDefault)
{
    checkReflectedFloor(0, tiledGroundList, uniformGroundList);
}

TEST(MirrorFrame, ReflectionShowsTheUniformFloorWhenChosen)
{
    checkReflectedFloor(1, uniformGroundList, tiledGroundList);
}

TEST(MirrorFrame, ReflectedShadowsDarkenOnlyTheReflectedGround)
{
    startHeadless();
    lookAtMirror();
    // Far to the left, the light's own reflection stays out of view; its shadows fall toward +x.
    lightPosition[0] = -90;
    pressKey('j');
    Frame shadowed = grabFrame();
    std::vector<unsigned char> outline = mirrorOutline();
    pressKey('g');
    Frame lit = grabFrame();
    int darkened = 0, wrong = 0;
    for (int y = 0; y < lit.height; y++)
        for (int x = 0; x < lit.width; x++) {
            size_t i = (size_t)y * lit.width + x;
            if (!outline[i] || samePixel(shadowed, lit, i))
                continue;
            darkened++;
            bool darker = true;
            for (int channel = 0; channel < 3; channel++)
                darker = darker && shadowed.rgb[3 * i + channel] <= lit.rgb[3 * i + channel];
            wrong += !darker || !onReflectedGround(x, y);
        }
    EXPECT_GT(darkened, 500);
    EXPECT_EQ(wrong, 0);
}

// Emptying the sky list changes the mirror only where it reflects the sky. Fog normally hides the far
// sky entirely, so the fog is pushed out of reach to make a drawn sky show.
static void checkReflectedSky(bool fog)
{
    startHeadless();
    lookAtMirror();
    if (fog) {
        pressKey('k');
        glFogf(GL_FOG_END, 1e6f);
    }
    pressKey('j');
    Frame withSky = grabFrame();
    std::vector<unsigned char> outline = mirrorOutline();
    emptyList(skyList);
    Frame withoutSky = drawFrame();
    int changed = changedInside(withSky, withoutSky, outline);
    if (fog) {
        EXPECT_EQ(changed, 0) << "under fog the mirror draws no sky";
        return;
    }
    EXPECT_GT(changed, 2000);
    // Where the sky was reflected, the grey glass now lies over the black clear colour.
    int notGlass = 0;
    for (size_t i = 0; i < outline.size(); i++) {
        if (!outline[i] || samePixel(withSky, withoutSky, i))
            continue;
        const unsigned char *pixel = &withoutSky.rgb[3 * i];
        notGlass += !greyPixel(pixel, 1) || pixel[0] < 10 || pixel[0] > 70;
    }
    EXPECT_EQ(notGlass, 0);
}

TEST(MirrorFrame, ReflectionShowsTheSkyWithoutFog)
{
    checkReflectedSky(false);
}

TEST(MirrorFrame, ReflectionShowsNoSkyUnderFog)
{
    checkReflectedSky(true);
}

TEST(MirrorFrame, LightMarkerIsReflectedAcrossThePanel)
{
    startHeadless();
    lookAtMirror();
    pressKey('g'); // without shadows the reflected marker shows wherever no reflected ground is
    lightPosition[0] = 10;
    lightPosition[1] = 14;
    lightPosition[2] = 90;
    const float reflected[3] = {10, 14, 202 - 90};
    pressKey('j');
    Frame mirrored = grabFrame();
    pressKey('j');
    Frame plain = grabFrame();
    float wx, wy;
    ASSERT_TRUE(projectToWindow(reflected, wx, wy));
    int x = (int)wx, y = (int)wy;
    const unsigned char *seen = mirrored.at(x, y);
    EXPECT_TRUE(greyPixel(seen, 2)) << (int)seen[0] << "," << (int)seen[1] << "," << (int)seen[2];
    EXPECT_GE(seen[0], 190) << "white marker under the glass";
    EXPECT_FALSE(samePixel(mirrored, plain, (size_t)y * mirrored.width + x));
}

TEST(MirrorFrame, HiddenMirrorDrawsExactlyTheFrameWithoutMirror)
{
    // The start pose looks along +x with the mirror at z = 101 beside and behind the viewer; then the same
    // pose turned away from it, and one from the far side of the temple looking -z.
    struct Pose {
        float x, z, yaw;
    };
    const Pose poses[] = {{-85, 0, 0}, {0, 90, 1.5707964f}, {60, -80, 1.5707964f}};
    startHeadless();
    for (const Pose &pose : poses) {
        SCOPED_TRACE(pose.yaw);
        eyeX = pose.x;
        eyeZ = pose.z;
        yaw = pose.yaw;
        Frame plain = drawFrame();
        bool hidden = true;
        withFrameCamera([&] {
            int rect[4];
            hidden = !mirrorScreenRect(rect);
        });
        EXPECT_TRUE(hidden);
        pressKey('j');
        Frame mirrored = grabFrame();
        pressKey('j');
        EXPECT_TRUE(mirrored.rgb == plain.rgb);
        EXPECT_TRUE(mirrored.depth == plain.depth);
        EXPECT_TRUE(mirrored.stencil == plain.stencil);
    }
}

// The mirror pass is scissored to mirrorScreenRect and left out when there is none: every pixel the outline covers
// must lie inside the rectangle, or part of the reflection would be cut away.
static void checkRectHoldsTheOutline(int width, int height)
{
    // Eyes near and far, on both sides of the scene and right before the panel, turned all the way round.
    const float eyes[][2] = {{0, 60}, {0, 99}, {-95, 95}, {95, 40}, {-85, 0}, {0, -95}, {19, 100}};
    const int turns = 24;
    windowWidth = width;
    windowHeight = height;
    startHeadless();
    int visible = 0, hidden = 0;
    for (const auto &eye : eyes)
        for (int turn = 0; turn < turns; turn++) {
            eyeX = eye[0];
            eyeZ = eye[1];
            yaw = turn * 6.2831855f / turns;
            int rect[4] = {0, 0, 0, 0};
            bool inView = false;
            withFrameCamera([&] { inView = mirrorScreenRect(rect); });
            std::vector<unsigned char> outline = mirrorOutline();
            int covered = 0, outside = 0;
            for (int y = 0; y < height; y++)
                for (int x = 0; x < width; x++) {
                    if (!outline[(size_t)y * width + x])
                        continue;
                    covered++;
                    outside += !inView || x < rect[0] || x >= rect[0] + rect[2] || y < rect[1] || y >= rect[1] + rect[3];
                }
            EXPECT_EQ(outside, 0) << "eye " << eye[0] << ", " << eye[1] << ", turn " << turn << ": " << covered
                                  << " covered";
            if (inView) {
                EXPECT_GE(rect[0], 0);
                EXPECT_GE(rect[1], 0);
                EXPECT_LE(rect[0] + rect[2], width);
                EXPECT_LE(rect[1] + rect[3], height);
            }
            visible += covered > 0;
            hidden += !inView;
        }
    EXPECT_GT(visible, 10);
    EXPECT_GT(hidden, 10);
}

TEST(MirrorPass, ScreenRectHoldsEveryPixelOfTheOutline)
{
    checkRectHoldsTheOutline(500, 500);
}

TEST(MirrorPass, ScreenRectHoldsEveryPixelOfTheOutlineAtFullHd)
{
    checkRectHoldsTheOutline(1920, 1080);
}

// At full HD the start pose shows a sliver of the panel at the right edge: the pass keeps to a narrow strip there.
TEST(MirrorPass, SliverAtTheStartIsDrawnInANarrowStrip)
{
    windowWidth = 1920;
    windowHeight = 1080;
    startHeadless();
    int rect[4] = {0, 0, 0, 0};
    bool inView = false;
    withFrameCamera([&] { inView = mirrorScreenRect(rect); });
    ASSERT_TRUE(inView);
    EXPECT_GT(count(mirrorOutline()), 0);
    EXPECT_EQ(rect[0] + rect[2], 1920);
    EXPECT_LT(rect[2], 1920 / 10) << "x " << rect[0] << ", width " << rect[2];
}

static std::string drawMirrorDirectly(int axis)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    std::string printed;
    withFrameCamera([&] {
        glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
        printed = captureStdout([&] { drawMirror(axis, 202.0f, mirrorList); });
    });
    return printed;
}

// Unreflected, the outline shows what the plain view shows there (sky above, void below), under the
// grey glass: subtracting three quarters of the plain view leaves a grey remainder.
static int pixelsNotPlainUnderGlass(const Frame &mirror, const Frame &plain, const std::vector<unsigned char> &outline)
{
    int off = 0;
    for (size_t i = 0; i < outline.size(); i++) {
        if (!outline[i])
            continue;
        float rest[3];
        for (int channel = 0; channel < 3; channel++)
            rest[channel] = mirror.rgb[3 * i + channel] - 0.75f * plain.rgb[3 * i + channel];
        off += std::abs(rest[0] - rest[1]) > 4 || std::abs(rest[1] - rest[2]) > 4 || rest[0] < 5;
    }
    return off;
}

TEST(MirrorPass, AxisChoosesTheReflectionAndABadAxisIsReportedAndDrawnUnreflected)
{
    struct AxisCase {
        int axis;
        const char *printed;
        bool reflected;
    };
    const AxisCase cases[] = {{3, "", true}, {4, "Erreur de parametrage !!!", false}, {0, "Erreur de parametrage !!!", false}};
    startHeadless();
    lookAtMirror();
    Frame plain = drawFrame();
    std::vector<unsigned char> outline = mirrorOutline();
    int inside = count(outline);
    for (const AxisCase &c : cases) {
        SCOPED_TRACE(c.axis);
        EXPECT_EQ(drawMirrorDirectly(c.axis), c.printed);
        Frame mirror = grabFrame();
        for (unsigned char value : mirror.stencil)
            ASSERT_EQ(value, stencilClear);
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
        EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST), GL_FALSE);
        EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_TRUE);
        GLboolean mask[4] = {};
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
        GLint value = 0;
        glGetIntegerv(GL_STENCIL_REF, &value);
        EXPECT_EQ(value, stencilReflectedGround)
            << "shadows on: the reflected shadow pass sets the last stencil reference";
        GLfloat light[4] = {};
        withFrameCamera([&] {
            glGetLightfv(GL_LIGHT0, GL_POSITION, light);
        });
        GLfloat expected[4] = {};
        withFrameCamera([&] {
            glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
            glGetLightfv(GL_LIGHT0, GL_POSITION, expected);
        });
        for (int i = 0; i < 4; i++)
            EXPECT_FLOAT_EQ(light[i], expected[i]) << "light 0 back at its unreflected position";
        int off = pixelsNotPlainUnderGlass(mirror, plain, outline);
        if (c.reflected)
            EXPECT_GT(off, inside / 5);
        else
            EXPECT_LT(off, inside / 100);
    }
}
