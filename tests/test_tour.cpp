// The scripted tour: one pass played headless, the preset cycle, start and stop, odd codes.
#include "harness.h"

#include "nav/nav.h"
#include "platform/toolkit.h"
#include "render/render.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

// Plays the scripted tour without a window: tests press Space or Return, call idleTurn to take
// script steps by hand, and compare the camera, preset, GL state, printed lines and frame count
// with what the script should give. Each test calls startHeadless before it presses a key. The
// tests share the program's globals: walkStep is the next script entry to run, and walkthroughOn
// decides whether Space starts or stops the tour. Space, unlike Return, takes a new preset when it
// starts the tour.
static const float pi = 3.1415927f;

// A pose expected once the idle turn for script entry afterStep has run. Yaw is not wrapped to one
// turn: pi/2 and -3 pi/2 face the same way but are different expected values, so the accumulated
// sum of the turns is checked too.
struct Waypoint {
    int afterStep;
    float x, eyeHeight, z, yaw;
};

// One pass from the start pose with collision on: every move goes through, and the eye is where the script says.
TEST(TourPass, PassesTheWaypointsWithNoRefusedMove)
{
    startHeadless();
    // Headings: 0 along +x, pi/2 along -z, -pi/2 along +z, -pi along -x, -3 pi/2 along -z again.
    const float half = pi / 2;
    // Rows must stay in ascending step order, because the loop below only looks at the next
    // unmatched one. Step 0 takes the eye from -85 to -75, and five more moves of 10 give the -25
    // after step 5.
    const Waypoint waypoints[] = {
        {0, -75, 5, 0, 0},           {5, -25, 5, 0, 0},           {12, -25, 5, -50, half},
        {20, 35, 5, -50, 0},         {34, 35, 5, 50, -pi},        {38, 0, 5, 50, -pi},
        {43, 0, 6, 45, -3 * half},   {44, 0, 8.5f, 40, -3 * half}, {50, 0, 9, -20, -3 * half},
        {56, -21, 9, -20, -pi},      {57, -31, 5, -20, -pi},      {61, -71, 5, -20, -pi},
        {69, -71, 5, 18, -half},     {76, -41, 5, 18, 0},         {80, -41, 5, 18, 0},
        {87, -81, 5, 18, 0},         {89, -81, 5, 8, 0},
    };
    std::string started = captureStdout([] { injectKey(keySpace); });
    EXPECT_EQ(started, "\tChangement d'animation : 0\n");
    // The key press leaves a repaint pending. Drawing it now keeps it out of the count of 90
    // frames, one for each step.
    pumpEvents();
    size_t next = 0;
    long frames = frameCount();
    std::string out = captureStdout([&] {
        for (int step = 0; step < 90; step++) {
            // A failed ASSERT leaves only this lambda, not the test; the check of next afterwards
            // then reports the waypoints not reached.
            ASSERT_EQ(idleTurn(), 1) << "step " << step;
            if (next < sizeof waypoints / sizeof waypoints[0] && waypoints[next].afterStep == step) {
                const Waypoint &w = waypoints[next++];
                EXPECT_NEAR(eyeX, w.x, 1e-4) << "after step " << step;
                EXPECT_NEAR(eyeZ, w.z, 1e-4) << "after step " << step;
                EXPECT_EQ(eyeY, w.eyeHeight) << "after step " << step;
                EXPECT_NEAR(yaw, w.yaw, 1e-5) << "after step " << step;
            }
        }
    });
    EXPECT_EQ(next, sizeof waypoints / sizeof waypoints[0]);
    // Silence also shows that no end code ran and no further preset was taken, since both print a
    // line.
    EXPECT_EQ(out, "");
    EXPECT_EQ(frameCount(), frames + 90);
    // The finished pass rests at 90; the restart belongs to the following idle turn.
    EXPECT_EQ(walkStep, 90);
    EXPECT_NEAR(yaw, 0, 1e-6);
}

// One number stands for red, green and blue alike, so expected ambient light and fog are greys;
// alpha is checked separately as 1.
struct PresetCase {
    float ambient, fog;
    int fogOn, shadowsOn;
};

// Checks the program's variables and then GL's own state, so a preset that was stored but not
// passed on to GL fails. GL's fog colour is compared only when the preset turns fog on; the stored
// colour is compared in both cases.
static void expectPreset(int index, const PresetCase &p)
{
    SCOPED_TRACE(testing::Message() << "preset " << index);
    EXPECT_EQ(ambianceIndex, index);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(lightAmbient[i], p.ambient);
        EXPECT_EQ(fogColor[i], p.fog);
    }
    EXPECT_EQ(lightAmbient[3], 1);
    EXPECT_EQ(fogColor[3], 1);
    EXPECT_EQ(fogOn, p.fogOn);
    EXPECT_EQ(shadowsOn, p.shadowsOn);
    EXPECT_EQ(glIsEnabled(GL_FOG), p.fogOn ? GL_TRUE : GL_FALSE);
    float ambient[4];
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    EXPECT_FLOAT_EQ(ambient[0], p.ambient);
    if (p.fogOn) {
        float color[4];
        glGetFloatv(GL_FOG_COLOR, color);
        EXPECT_FLOAT_EQ(color[0], p.fog);
    }
}

// The 0.8 in presets 0 and 1 is the fog colour in force before any fog preset has run. Shadows are
// off in exactly the two presets that turn fog on.
static const PresetCase preset0 = {0.4f, 0.8f, 0, 1}, preset1 = {0.2f, 0.8f, 0, 1}, preset2 = {0.2f, 0.2f, 1, 0},
                        preset3 = {0.4f, 0.4f, 1, 0};
// Presets 0 and 1 keep the fog colour the last fog preset left.
static const PresetCase preset0AfterFog = {0.4f, 0.4f, 0, 1}, preset1AfterFog = {0.2f, 0.4f, 0, 1};

struct Advance {
    const char *how;
    bool bySpace; // a start by the space bar (after a stop if the tour runs); otherwise a completed pass
    int index;
    PresetCase preset;
};

// Starts and completed passes both take the next preset, 0 first, in a cycle of four. A start draws the reset
// frame; a completed pass draws it and then performs step 0 in the same idle call.
TEST(TourPresets, StartsAndCompletedPassesCycleThePresets)
{
    // Each row continues from the state the row before left, so the order matters: preset 3 leaves
    // fog at 0.4, which is why the next two rows expect 0.4 instead of 0.8.
    const Advance advances[] = {
        {"first start", true, 0, preset0},       {"pass", false, 1, preset1},
        {"stop and start", true, 2, preset2},    {"pass", false, 3, preset3},
        {"pass", false, 0, preset0AfterFog},     {"stop and start", true, 1, preset1AfterFog},
    };
    startHeadless();
    for (const Advance &advance : advances) {
        SCOPED_TRACE(advance.how);
        // While the tour runs, these turns take the eye away from the start, so the reset below is
        // visible. In the first row the tour is still off and they do nothing.
        for (int i = 0; i < 7; i++)
            idleTurn();
        long frames = frameCount();
        std::string out;
        if (advance.bySpace) {
            if (walkthroughOn) {
                EXPECT_EQ(captureStdout([] { injectKey(keySpace); }), "") << "a stop prints nothing";
            }
            out = captureStdout([] { injectKey(keySpace); });
            // One frame even when Space was pressed twice: a start draws at once, a stop does not.
            EXPECT_EQ(frameCount(), frames + 1);
            EXPECT_EQ(walkStep, 0);
            EXPECT_EQ(eyeX, -85);
        } else {
            // Stands in for playing the rest of the pass. The next idle turn finds the script
            // finished, resets the eye to -85, then runs step 0, giving -75 and walkStep 1.
            walkStep = 90;
            out = captureStdout([] { idleTurn(); });
            EXPECT_EQ(frameCount(), frames + 2);
            EXPECT_EQ(walkStep, 1);
            EXPECT_EQ(eyeX, -75);
        }
        EXPECT_EQ(out, "\tChangement d'animation : " + std::to_string(advance.index) + "\n");
        EXPECT_EQ(walkthroughOn, 1);
        EXPECT_EQ(eyeZ, 0);
        EXPECT_EQ(yaw, 0);
        expectPreset(advance.index, advance.preset);
    }
}

TEST(TourStartStop, StartResetsStopKeepsThirdStartsNextPreset)
{
    startHeadless();
    // Turns and moves the camera first, so that the start pose checked below can only come from
    // the reset.
    injectKey(keyLeft);
    injectKey(keyUp);
    long frames = frameCount();
    captureStdout([] { injectKey(keySpace); });
    EXPECT_EQ(frameCount(), frames + 1);
    EXPECT_EQ(eyeX, -85);
    EXPECT_EQ(eyeZ, 0);
    EXPECT_EQ(yaw, 0);
    EXPECT_EQ(idleTurn(), 1);
    EXPECT_EQ(eyeX, -75);
    EXPECT_EQ(eyeY, 5);
    for (int i = 0; i < 6; i++)
        idleTurn();
    // Taken after the script's first turn, so the heading is not zero and a stop that reset the
    // pose would show.
    float x = eyeX, z = eyeZ, heading = yaw;
    EXPECT_EQ(walkStep, 7);

    std::string out = captureStdout([] { injectKey(keySpace); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(walkthroughOn, 0);
    frames = frameCount();
    // The stop's own repaint may still be pending here; an idle turn does not draw it, so the
    // count stays put.
    EXPECT_EQ(idleTurn(), 0);
    EXPECT_EQ(frameCount(), frames);
    EXPECT_EQ(eyeX, x);
    EXPECT_EQ(eyeZ, z);
    EXPECT_EQ(yaw, heading);
    EXPECT_EQ(walkStep, 7);
    // Stopping does not use up a preset: the index is still 0, and the next start takes 1.
    EXPECT_EQ(ambianceIndex, 0);

    out = captureStdout([] { injectKey(keySpace); });
    EXPECT_EQ(out, "\tChangement d'animation : 1\n");
    EXPECT_EQ(walkStep, 0);
    EXPECT_EQ(eyeX, -85);
    idleTurn();
    EXPECT_EQ(walkStep, 1);
    EXPECT_EQ(eyeX, -75);
}

TEST(TourStartStop, ReturnRestartsTheScriptWithTheSamePreset)
{
    startHeadless();
    captureStdout([] { injectKey(keySpace); });
    for (int i = 0; i < 10; i++)
        idleTurn();
    std::string out = captureStdout([] { injectKey(keyReturn); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(walkStep, 0);
    EXPECT_EQ(ambianceIndex, 0);
    idleTurn();
    // Start at -85 plus the 10 of step 0: Return put back the eye as well as the step counter.
    EXPECT_EQ(eyeX, -75);
}

// The idle handler is wanted, and an idle turn draws and moves, only while the tour runs: not before the first
// start, and not after a stop.
TEST(TourIdle, TurnsDrawAndMoveOnlyWhileTheTourRuns)
{
    // Space toggles the tour, so the phases work only in this order: the same key starts it in the
    // second and stops it in the third.
    const struct {
        const char *phase;
        bool pressSpace;
        bool running;
    } phases[] = {{"before the first start", false, false}, {"started", true, true}, {"stopped", true, false}};
    startHeadless();
    for (const auto &phase : phases) {
        SCOPED_TRACE(phase.phase);
        if (phase.pressSpace)
            captureStdout([] { injectKey(keySpace); });
        // Clears the repaint asked for by the key, leaving the three idle turns as the only source
        // of new frames.
        pumpEvents();
        EXPECT_EQ(idleWanted(), phase.running ? 1 : 0);
        long frames = frameCount();
        int step = walkStep;
        float x = eyeX;
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(idleTurn(), phase.running ? 1 : 0);
        EXPECT_EQ(frameCount(), frames + (phase.running ? 3 : 0));
        EXPECT_EQ(walkStep, step + (phase.running ? 3 : 0));
        EXPECT_EQ(eyeX != x, phase.running);
    }
}

TEST(TourCodes, EndCodesPrintAndStillAdvance)
{
    startHeadless();
    captureStdout([] { injectKey(keySpace); });
    const int codes[] = {5, 6, -1, 11, 1000};
    for (int code : codes) {
        int step = walkStep;
        // Replaces the entry the next idle turn will read, so the codes land in steps 0 to 4 one
        // after another.
        walkOps[step] = code;
        long frames = frameCount();
        std::string out = captureStdout([] { idleTurn(); });
        EXPECT_EQ(out, "Fin de l'animation !!!\n") << "code " << code;
        EXPECT_EQ(walkStep, step + 1);
        EXPECT_EQ(frameCount(), frames + 1);
        EXPECT_EQ(walkthroughOn, 1);
    }
    // The replaced entries would have walked forward; the eye still at the start shows that an end
    // code uses up its step without moving or turning.
    EXPECT_EQ(eyeX, -85);
    EXPECT_EQ(yaw, 0);
}

// The meaning of p depends on the code: a distance for plain moves, a divisor of pi for turns, and
// both at once for side steps that turn. With p = 10, tourLeftTurningRight moves 10 towards -z and
// turns by -pi/10.
struct CodeCase {
    int code, p;
    float x, z, yaw;
};

TEST(TourCodes, SideStepsWithTurnsAndPlainTurns)
{
    startHeadless();
    const CodeCase cases[] = {
        {tourLeftTurningRight, 10, -85, -10, -pi / 10},
        {tourRightTurningLeft, 10, -85, 10, pi / 10},
        {tourTurnLeft, 4, -85, 0, pi / 4},
        {tourTurnRight, 8, -85, 0, -pi / 8},
        {tourStepLeft, 5, -85, -5, 0},
        {tourStepRight, 5, -85, 5, 0},
        {tourBack, 10, -95, 0, 0},
        {tourPause, 0, -85, 0, 0},
        {tourLeftTurningRight, 0, -85, 0, 0}, // a zero divisor turns by nothing
        {tourRightTurningLeft, 0, -85, 0, 0},
        {tourTurnLeft, 0, -85, 0, 0},
        {tourTurnRight, 0, -85, 0, 0},
    };
    for (const CodeCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " p " << c.p);
        walkOps[0] = c.code;
        walkParams[0] = c.p;
        // Makes the key press a start whatever the previous case left running. The start resets
        // the pose and walkStep, so every case begins at -85 and runs the entry just written at
        // index 0.
        walkthroughOn = 0;
        captureStdout([] { injectKey(keySpace); });
        EXPECT_EQ(idleTurn(), 1);
        EXPECT_NEAR(eyeX, c.x, 1e-4);
        EXPECT_NEAR(eyeZ, c.z, 1e-4);
        EXPECT_EQ(eyeY, 5);
        // Compared exactly, unlike the position, so the table has to form its angles by float
        // division of pi and not as rounded decimals.
        EXPECT_EQ(yaw, c.yaw);
        EXPECT_EQ(walkStep, 1);
    }
}
