// The tour on the loop clock: its pace at any frame rate, the view gliding between steps, steps ending exactly on
// their own result, stops, restarts and clock jumps. The clock is the headless one, set by hand.
#include "harness.h"

#include "nav/nav.h"
#include "platform/toolkit.h"
#include "render/render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

static const float pi = 3.1415927f;

// The stopped tour started with the clock at `start` and `speed` steps a second; the first turn will take step 0.
static void startClockedTour(double speed, double start)
{
    tourStepsPerSecond = speed;
    setLoopSeconds(start);
    captureStdout([] { injectKey(keySpace); });
    pumpEvents();
}

// These tests count steps and read poses, not pixels: small frames keep hundreds of them quick.
static void useSmallFrames()
{
    injectResize(32, 32);
    pumpEvents();
}

static std::string presetLine(int index) { return "\tChangement d'animation : " + std::to_string(index) + "\n"; }

struct PaceCase {
    double speed;          // steps a second
    double framesPerSecond; // idle turns a second
};

// Steps due by time t: one at once, then one each 1/speed. Frame times k / fps are exact divisions, and the speeds
// are powers of two, so a frame that falls on a step's time takes that step.
TEST(TourClock, StepsKeepTheirPaceWhateverTheFrameRate)
{
    const PaceCase cases[] = {{8, 60}, {8, 144}, {8, 7}, {8, 2}, {2, 60}, {2, 1}, {32, 60}};
    startHeadless();
    useSmallFrames();
    for (const PaceCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " steps/s at " << c.framesPerSecond << " frames/s");
        startClockedTour(c.speed, 0);
        int preset = ambianceIndex;
        std::string out = captureStdout([&] {
            for (int frame = 0; frame / c.framesPerSecond < 3; frame++) {
                double t = frame / c.framesPerSecond;
                setLoopSeconds(t);
                ASSERT_EQ(idleTurn(), 1) << "t = " << t;
                // Past the end of a pass the next preset starts the script again.
                int due = (int)std::floor(t * c.speed) + 1;
                ASSERT_EQ(walkStep, due > 90 ? due - 90 : due) << "t = " << t;
            }
        });
        EXPECT_EQ(out, c.speed * 3 > 90 ? presetLine((preset + 1) % 4) : "");
        injectKey(keySpace);
    }
}

TEST(TourClock, APassTakesElevenAndAQuarterSecondsByDefault)
{
    startHeadless();
    useSmallFrames();
    tourStepsPerSecond = 8; // the program's default, which the harness sets to 0
    setLoopSeconds(100);
    captureStdout([] { injectKey(keySpace); });
    std::string out;
    double t = 100;
    while (out.empty() && t < 130) {
        setLoopSeconds(t);
        out = captureStdout([] { idleTurn(); });
        t += 1.0 / 60;
    }
    EXPECT_EQ(out, presetLine(1));
    EXPECT_NEAR(t - 1.0 / 60 - 100, 90 / 8.0, 1.0 / 60);
}

static void expectView(const ViewPoint &view, float x, float y, float z, float heading, const char *what)
{
    SCOPED_TRACE(what);
    EXPECT_FLOAT_EQ(view.eye[0], x);
    EXPECT_FLOAT_EQ(view.eye[1], y);
    EXPECT_FLOAT_EQ(view.eye[2], z);
    EXPECT_NEAR(view.target[0], x + 10 * cosf(heading), 1e-4);
    EXPECT_FLOAT_EQ(view.target[1], y);
    EXPECT_NEAR(view.target[2], z - 10 * sinf(heading), 1e-4);
}

// Step 0 walks 10 forward, step 6 turns left by pi/4; in between, the view is where the glide has got to while
// the stored camera already holds the step's result.
TEST(TourGlide, FramesBetweenStepsShowThePoseInBetween)
{
    startHeadless();
    startClockedTour(8, 0);
    float bobBefore = cosf(bobPhase);
    const struct {
        double t;
        float part, viewX; // part: of the step's time gone by
    } moments[] = {
        {0, 0, -85},
        {0.03125, 0.25f, -82.5f},
        {0.0625, 0.5f, -80},
        {0.09375, 0.75f, -77.5f},
    };
    for (const auto &m : moments) {
        setLoopSeconds(m.t);
        idleTurn();
        EXPECT_EQ(walkStep, 1);
        EXPECT_EQ(eyeX, -75);
        // The head bob glides too, from its height before the step to its height after.
        float bob = bobBefore + (cosf(bobPhase) - bobBefore) * m.part;
        expectView(cameraView(), m.viewX, 5 + bob, 0, 0, "step 0");
    }

    for (double t = 0.125; t < 0.75; t += 0.125) {
        setLoopSeconds(t);
        idleTurn();
    }
    EXPECT_EQ(walkStep, 6);
    float x = eyeX;
    setLoopSeconds(0.75);
    idleTurn();
    EXPECT_EQ(walkStep, 7);
    EXPECT_EQ(yaw, pi / 4);
    expectView(cameraView(), x, 5 + cosf(bobPhase), 0, 0, "step 6 begins");
    setLoopSeconds(0.78125);
    idleTurn();
    expectView(cameraView(), x, 5 + cosf(bobPhase), 0, pi / 16, "step 6, a quarter");
}

// What the frame shows mid-glide is the in-between pose, drawn like any other pose.
TEST(TourGlide, TheFrameDrawsTheInBetweenPose)
{
    startHeadless();
    startClockedTour(8, 0);
    for (double t = 0; t < 0.75; t += 0.125) {
        setLoopSeconds(t);
        idleTurn();
    }
    setLoopSeconds(0.75);
    idleTurn();
    Frame before = grabFrame();
    setLoopSeconds(0.8125);
    idleTurn();
    Frame half = grabFrame();
    setLoopSeconds(0.875);
    idleTurn();
    Frame after = grabFrame();

    // The same pose without a glide: the turn stopped half-way.
    endGlide();
    yaw = 0 + (pi / 4 - 0) * 0.5f;
    display();
    Frame still = grabFrame();
    EXPECT_EQ(half.rgb, still.rgb);
    EXPECT_NE(half.rgb, before.rgb);
    EXPECT_NE(half.rgb, after.rgb);
}

struct StepResult {
    float x, y, z, lookY, yaw, bobAdvance;
};

static StepResult resultNow(float bobAtStart) { return {eyeX, eyeY, eyeZ, lookY, yaw, bobPhase - bobAtStart}; }

static void expectSameResult(const StepResult &got, const StepResult &want, int step)
{
    SCOPED_TRACE(testing::Message() << "step " << step);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.z, want.z);
    EXPECT_EQ(got.lookY, want.lookY);
    EXPECT_EQ(got.yaw, want.yaw);
    EXPECT_EQ(got.bobAdvance, want.bobAdvance);
}

// A pass at speed 0 gives each step's result; a pass on the clock must store exactly the same results, print the
// same lines, and show each result when its step ends (the next one begins).
TEST(TourGlide, EachStepEndsExactlyOnItsOwnResult)
{
    startHeadless();
    useSmallFrames();
    captureStdout([] { injectKey(keySpace); });
    float bobAtStart = bobPhase;
    std::vector<StepResult> results;
    std::string scripted = captureStdout([&] {
        for (int step = 0; step < 90; step++) {
            idleTurn();
            results.push_back(resultNow(bobAtStart));
        }
    });
    captureStdout([] {
        injectKey(keySpace);
        injectKey(keySpace);
    });
    tourStepsPerSecond = 8;
    bobAtStart = bobPhase;
    std::string clocked = captureStdout([&] {
        for (int step = 0; step < 90; step++) {
            // Three frames within the step, then the moment the next step begins.
            for (double part : {0.0, 0.3, 0.7}) {
                setLoopSeconds((step + part) / 8);
                idleTurn();
                ASSERT_EQ(walkStep, step + 1);
                expectSameResult(resultNow(bobAtStart), results[step], step);
            }
            if (step == 89)
                break;
            setLoopSeconds((step + 1) / 8.0);
            float bobBefore = cosf(bobPhase);
            idleTurn();
            ViewPoint view = cameraView();
            const StepResult &r = results[step];
            EXPECT_EQ(view.eye[0], r.x) << "step " << step;
            EXPECT_EQ(view.eye[1], r.y + bobBefore) << "step " << step;
            EXPECT_EQ(view.eye[2], r.z) << "step " << step;
        }
    });
    EXPECT_EQ(scripted, "");
    EXPECT_EQ(clocked, "");
}

// Stopped, the view rests on the stored pose; started again, the first step comes at once, whatever the clock says.
TEST(TourGlide, StopShowsTheStoredPoseAndRestartStepsAtOnce)
{
    startHeadless();
    startClockedTour(8, 5);
    setLoopSeconds(5.0625);
    idleTurn();
    EXPECT_EQ(walkStep, 1);
    captureStdout([] { injectKey(keySpace); });
    expectView(cameraView(), -75, 5 + cosf(bobPhase), 0, 0, "stopped");
    long frames = frameCount();
    EXPECT_EQ(pumpEvents(), 1);
    EXPECT_EQ(idleTurn(), 0);
    EXPECT_EQ(frameCount(), frames + 1);

    setLoopSeconds(40);
    std::string out = captureStdout([] { injectKey(keySpace); });
    EXPECT_EQ(out, presetLine(1));
    setLoopSeconds(40.01);
    idleTurn();
    EXPECT_EQ(walkStep, 1);
    EXPECT_EQ(eyeX, -75);
}

// Return during the tour puts the view at the start at once; the script goes on at its pace from step 0.
TEST(TourGlide, ReturnShowsTheStartAndTheScriptKeepsItsPace)
{
    startHeadless();
    startClockedTour(8, 0);
    for (double t = 0; t < 1; t += 0.125) {
        setLoopSeconds(t);
        idleTurn();
    }
    EXPECT_EQ(walkStep, 8);
    setLoopSeconds(1.05);
    idleTurn();
    injectKey(keyReturn);
    EXPECT_EQ(walkStep, 0);
    expectView(cameraView(), -85, 5 + cosf(bobPhase), 0, 0, "after Return");
    setLoopSeconds(1.1);
    idleTurn();
    EXPECT_EQ(walkStep, 0);
    setLoopSeconds(1.125);
    idleTurn();
    EXPECT_EQ(walkStep, 1);
}

// A clock that jumps by more than a pass (a process stopped for a while) does not replay the missed steps; one
// that jumps by less catches up, through the end of the pass.
TEST(TourClock, AJumpOfMoreThanAPassTakesOneStep)
{
    startHeadless();
    startClockedTour(8, 0);
    setLoopSeconds(0);
    idleTurn();
    setLoopSeconds(11);
    idleTurn();
    EXPECT_EQ(walkStep, 89);
    long frames = frameCount();
    std::string out = captureStdout([] {
        setLoopSeconds(3600);
        idleTurn();
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(walkStep, 90);
    EXPECT_EQ(frameCount(), frames + 1);

    out = captureStdout([] {
        setLoopSeconds(3601);
        idleTurn();
    });
    EXPECT_EQ(out, presetLine(1));
    EXPECT_EQ(walkStep, 8);
    EXPECT_EQ(frameCount(), frames + 3); // the new pass's reset frame, then the turn's
}

// At speed 0 the clock is not read: every idle turn takes one step, as scripted, even with the clock standing still.
TEST(TourClock, SpeedZeroTakesOneStepATurnWhateverTheClock)
{
    startHeadless();
    startClockedTour(0, 0);
    for (int turn = 0; turn < 5; turn++) {
        setLoopSeconds(turn % 2 ? 1000 : 0);
        EXPECT_EQ(idleTurn(), 1);
        EXPECT_EQ(walkStep, turn + 1);
        ViewPoint view = cameraView();
        EXPECT_EQ(view.eye[0], eyeX);
    }
}
