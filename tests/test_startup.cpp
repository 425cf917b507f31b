// Start-up, the credits banner, reshape and the first frame, driven through the headless toolkit.
#include "harness.h"

#include "app/app.h"
#include "app/command_line.h"
#include "texture/texture.h"
#include "nav/nav.h"
#include "platform/toolkit.h"
#include "overlay/overlay.h"
#include "render/render.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// The banner is part of the console transcript, which stays the same byte for byte from release to release.
TEST(Banner, ComesFirstWordForWordBeforeTheTextureReport)
{
    const std::string banner = "Vorlane v1.0\n"
                               "Equipe Vorlane, auteurs du programme\n"
                               "Atelier de synthese d'images, deuxieme annee\n"
                               "Infographie interactive en temps reel\n"
                               "\n"
                               "Remerciements a: \n"
                               "\tla relectrice et le testeur (Atelier de synthese d'images) \n"
                               "\tle contributeur du forum (Forum Graphisme 3D)\n"
                               "\n" +
                               std::string(55, '-') + "\n";
    std::string out = captureStdout(startHeadless);
    EXPECT_EQ(out.substr(0, banner.size()), banner);
    EXPECT_EQ(out.find("Chargement des textures :\n"), banner.size());
}

struct ReshapeCall {
    int width;
    int height;
    float fov;
    long framesBefore;
};

static std::vector<ReshapeCall> reshapeCalls;

static void recordReshape(int width, int height)
{
    reshapeCalls.push_back({width, height, fovY, frameCount()});
    reshape(width, height);
}

TEST(Startup, FirstReshapeComesBeforeTheFirstFrameWithFovSixty)
{
    startProgram();
    setReshapeHandler(recordReshape);
    runEventLoop(display);
    ASSERT_EQ(reshapeCalls.size(), 1u);
    EXPECT_EQ(reshapeCalls[0].width, 500);
    EXPECT_EQ(reshapeCalls[0].height, 500);
    EXPECT_EQ(reshapeCalls[0].fov, 60.0f);
    EXPECT_EQ(reshapeCalls[0].framesBefore, 0);
    EXPECT_EQ(frameCount(), 1);
}

// The headless surface, which the tests, render_frames and the install icon read back, has the buffers a frame
// needs, as the window asks for them (tests/window/test_window_buffers.sh checks the window's own).
TEST(Startup, HeadlessSurfaceHasTheBuffersAFrameNeeds)
{
    startHeadless();
    const struct {
        GLenum bits;
        int least;
        int most;
    } buffers[] = {
        {GL_RED_BITS, 8, 8}, {GL_GREEN_BITS, 8, 8}, {GL_BLUE_BITS, 8, 8}, {GL_ALPHA_BITS, 0, 0},
        {GL_DEPTH_BITS, 16, 32}, {GL_STENCIL_BITS, 4, 8},
    };
    for (const auto &buffer : buffers) {
        GLint bits = -1;
        glGetIntegerv(buffer.bits, &bits);
        EXPECT_GE(bits, buffer.least) << std::hex << buffer.bits;
        EXPECT_LE(bits, buffer.most) << std::hex << buffer.bits;
    }
}

TEST(Startup, FirstFrameClearsStencilToSix)
{
    startHeadless();
    EXPECT_EQ(frameCount(), 1);
    Frame frame = grabFrame();
    // The top rows show sky: nothing in the world pass marks them.
    EXPECT_EQ(frame.stencilAt(250, 499), stencilClear);
    EXPECT_EQ(frame.stencilAt(0, 499), stencilClear);
}

// Where the camera of the start pose puts a world point in eye coordinates: from (-85, 6, 0) looking along +x
// with y up, the eye's x axis is world +z, its y axis world +y, and it looks down its -z axis.
static void startEyePoint(const float world[3], float eye[3])
{
    eye[0] = world[2];
    eye[1] = world[1] - 6;
    eye[2] = -(world[0] + 85);
}

static void expectLightSeenAt(const float world[3])
{
    // The world pass sends the light position under the camera transform; GL keeps it in eye coordinates.
    float eye[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, eye);
    float expected[3];
    startEyePoint(world, expected);
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(eye[i], expected[i], 1e-3) << "component " << i << " of (" << world[0] << ", " << world[1]
                                               << ", " << world[2] << ")";
    EXPECT_EQ(eye[3], 1.0f);
}

TEST(Startup, FirstFrameLooksFromTheStartPoseAlongX)
{
    startHeadless();
    expectLightSeenAt(lightPosition);
    EXPECT_FLOAT_EQ(lookX, -75);
    EXPECT_FLOAT_EQ(lookY, 5);
    EXPECT_FLOAT_EQ(lookZ, 0);

    // The origin and the unit axes pin the whole camera matrix; no key is pressed, so the pose stays.
    const float points[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-75, 6, 0}};
    for (const float *point : points) {
        for (int i = 0; i < 3; i++)
            lightPosition[i] = point[i];
        requestRepaint();
        ASSERT_EQ(pumpEvents(), 1);
        expectLightSeenAt(point);
    }
}

static const double nearPlane = 1;
static const double farPlane = 2000;

static void expectProjection(int width, int height, double aspect)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], width);
    EXPECT_EQ(viewport[3], height);

    GLfloat p[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    // A taller than wide area widens its vertical field so that the horizontal one stays the square's.
    double f = 1 / tan(30 * M_PI / 180) * (aspect < 1 ? aspect : 1);
    EXPECT_NEAR(p[0], f / aspect, 1e-4 * f / aspect);
    EXPECT_NEAR(p[5], f, 1e-5);
    EXPECT_NEAR(p[10], (farPlane + nearPlane) / (nearPlane - farPlane), 1e-5);
    EXPECT_NEAR(p[14], 2 * farPlane * nearPlane / (nearPlane - farPlane), 1e-4);
    EXPECT_EQ(p[11], -1.0f);
    EXPECT_EQ(p[15], 0.0f);
}

static void expectModelviewIdentitySelected()
{
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f) << "element " << i;
}

TEST(Reshape, ViewportAndPerspectiveFollowTheDrawingArea)
{
    startHeadless();
    struct Case {
        int width, height;
        int viewportHeight;
        double aspect;
    };
    const Case cases[] = {
        {500, 500, 500, 1},
        {300, 600, 600, 0.5},
        {640, 0, 1, 640}, // a zero height counts as 1: the aspect is the width
        {1, 0, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        glMatrixMode(GL_TEXTURE); // reshape must select the projection matrix itself
        reshape(c.width, c.height);
        expectProjection(c.width, c.viewportHeight, c.aspect);
        expectModelviewIdentitySelected();
    }
}

// The horizontal and vertical scales of the projection reshape leaves for a drawing area of that size.
static std::vector<float> projectionScales(int width, int height)
{
    reshape(width, height);
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    return {m[0], m[5]};
}

// A window taller than wide sees as far to each side as the square window does (its vertical field widens); a
// window as wide or wider than tall keeps the square window's vertical field, so its pictures stay as they were.
TEST(Reshape, TallWindowKeepsTheSquareWindowsSideways)
{
    startHeadless();
    const std::vector<float> square = projectionScales(500, 500);
    const struct {
        int width, height;
        bool tall;
    } cases[] = {{800, 600, false}, {500, 499, false}, {1000, 1000, false}, {499, 500, true}, {390, 844, true},
                 {1, 2000, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::vector<float> scales = projectionScales(c.width, c.height);
        if (c.tall)
            EXPECT_NEAR(scales[0], square[0], 1e-4);
        else
            EXPECT_EQ(scales[1], square[1]);
        EXPECT_NEAR(scales[0] / scales[1], (float)c.height / c.width, 1e-5 * c.height / c.width);
    }
    EXPECT_EQ(fovY, 60.0f);
}

TEST(Reshape, ZeroWidthKeepsTheLastProjection)
{
    startHeadless();
    reshape(400, 300);
    reshape(0, 300);
    expectProjection(400, 300, 400.0 / 300.0);
    reshape(0, 0);
    expectProjection(400, 300, 400.0 / 300.0);
}

TEST(Reshape, SizeChangeReachesReshapeThenOneFrame)
{
    startHeadless();
    long frames = frameCount();
    injectResize(320, 200);
    EXPECT_EQ(repaintPending(), 1);
    expectProjection(320, 200, 1.6);
    injectResize(320, 0);
    EXPECT_EQ(pumpEvents(), 1);
    EXPECT_EQ(pumpEvents(), 0);
    EXPECT_EQ(frameCount(), frames + 1);
    expectProjection(320, 1, 320);
}

TEST(Startup, CommandLineReachesTheWindowTexturesAndTourClock)
{
    CommandLine commandLine;
    const char *argv[] = {"vorlane", "--size", "640x480", "--fullscreen", "--tour-speed", "2.5", "--textures", "/x",
                          "--no-overlay", "--screenshot-dir", "/shots"};
    ASSERT_EQ(parseCommandLine(11, argv, commandLine), "");
    overlayOn = 1;
    applyCommandLine(commandLine);
    EXPECT_EQ(windowWidth, 640);
    EXPECT_EQ(windowHeight, 480);
    EXPECT_EQ(fullscreenOn, 1);
    EXPECT_EQ(tourStepsPerSecond, 2.5);
    EXPECT_EQ(textureSearch.option, "/x");
    EXPECT_EQ(overlayOn, 0);
    EXPECT_EQ(screenshotFolderOption, "/shots");
}

// Without options the window program draws the overlay and saves where pictures go.
TEST(Startup, NoOptionsTurnTheOverlayOn)
{
    CommandLine commandLine;
    const char *argv[] = {"vorlane"};
    ASSERT_EQ(parseCommandLine(1, argv, commandLine), "");
    applyCommandLine(commandLine);
    EXPECT_EQ(overlayOn, 1);
    EXPECT_EQ(screenshotFolderOption, "");
}
