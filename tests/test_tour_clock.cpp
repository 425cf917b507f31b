// The tour on the loop clock: its pace at any frame rate, the view gliding between steps, steps ending exactly on
// their own result, stops, restarts, and gaps between frames taken as pauses. The clock is the headless one, set by
// hand.
#include "harness.h"

#include "app/app.h"
#include "nav/nav.h"
#include "platform/toolkit.h"
#include "render/render.h"

#include <gtest/gtest.h>

#include <algorithm>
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
// are powers of two, so a frame that falls on a step's time takes that step. Frames a quarter of a second apart are
// still frames, not gaps.
TEST(TourClock, StepsKeepTheirPaceWhateverTheFrameRate)
{
    const PaceCase cases[] = {{8, 60}, {8, 144}, {8, 7}, {8, 4}, {2, 60}, {2, 5}, {32, 60}, {128, 4}};
    startHeadless();
    useSmallFrames();
    for (const PaceCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " steps/s at " << c.framesPerSecond << " frames/s");
        startClockedTour(c.speed, 0);
        int preset = ambianceIndex;
        int due = 0;
        std::string out = captureStdout([&] {
            for (int frame = 0; frame / c.framesPerSecond < 3; frame++) {
                double t = frame / c.framesPerSecond;
                setLoopSeconds(t);
                ASSERT_EQ(idleTurn(), 1) << "t = " << t;
                // Past the end of a pass the next preset starts the script again.
                due = (int)std::floor(t * c.speed) + 1;
                ASSERT_EQ(walkStep, (due - 1) % 90 + 1) << "t = " << t;
            }
        });
        std::string presets;
        for (int pass = 1; pass <= (due - 1) / 90; pass++)
            presets += presetLine((preset + pass) % 4);
        EXPECT_EQ(out, presets);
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

// Turns at the given loop-clock times (the tour started at the first); the steps each turn took.
static std::vector<int> stepsTaken(const std::vector<double> &times)
{
    std::vector<int> steps;
    captureStdout([&] {
        for (double t : times) {
            int before = walkStep;
            setLoopSeconds(t);
            idleTurn();
            steps.push_back(walkStep >= before ? walkStep - before : walkStep + 90 - before);
        }
    });
    return steps;
}

// A gap of more than a quarter of a second between two frames (a stopped process, a stall) is a pause: the frame
// after it takes one step at most, and the tour goes on at its pace from there, later by the length of the gap.
TEST(TourClock, AGapBetweenFramesIsAPause)
{
    const double gaps[] = {0.26, 1, 5, 20, 3600};
    startHeadless();
    useSmallFrames();
    for (double gap : gaps) {
        SCOPED_TRACE(testing::Message() << "gap of " << gap << " s");
        startClockedTour(8, 0);
        // Step 16 begins at 2 s; the stop comes a third of the way into it.
        std::vector<double> times;
        for (int frame = 0; frame <= 125; frame++)
            times.push_back(frame / 60.0);
        stepsTaken(times);
        ASSERT_EQ(walkStep, 17);
        double stopped = 125 / 60.0;
        ViewPoint before = cameraView();
        // The frame after the gap counts it as one step's time: one step, the view one step on (steps 16 and 17
        // each walk 10 forward).
        EXPECT_EQ(stepsTaken({stopped + gap}), std::vector<int>{1});
        ViewPoint after = cameraView();
        float moved = std::hypot(after.eye[0] - before.eye[0], after.eye[2] - before.eye[2]);
        EXPECT_NEAR(moved, 10, 1e-3);
        // Then every due step again, one each eighth of a second, on a clock later by the gap less that step.
        double shift = gap - 0.125;
        std::vector<double> later;
        for (int frame = 1; frame <= 60; frame++)
            later.push_back(stopped + gap + frame / 60.0);
        stepsTaken(later);
        EXPECT_EQ(walkStep, 1 + (int)std::floor((stopped + gap + 1 - shift) * 8));
        injectKey(keySpace);
    }
}

// Frames that come slowly but unevenly, each under the bound, are jitter: every due step is taken.
TEST(TourClock, JitterKeepsEveryDueStep)
{
    startHeadless();
    useSmallFrames();
    startClockedTour(8, 0);
    std::vector<double> times;
    double t = 0;
    for (int frame = 0; t < 6; frame++) {
        times.push_back(t);
        t += frame % 3 == 0 ? 0.24 : frame % 3 == 1 ? 0.005 : 0.05;
    }
    std::vector<int> steps = stepsTaken(times);
    EXPECT_EQ(walkStep, 1 + (int)std::floor(times.back() * 8));
    EXPECT_EQ(*std::max_element(steps.begin(), steps.end()), 2) << "a 0.24 s frame takes its two due steps";
}

// A machine that draws a frame every half second or slower never jumps: one step a frame, whatever the speed.
// (Binary fractions keep the clock's sums exact.)
TEST(TourClock, LongFramesTakeOneStepEach)
{
    const double speeds[] = {8, 32, 1024};
    startHeadless();
    useSmallFrames();
    for (double speed : speeds) {
        SCOPED_TRACE(testing::Message() << speed << " steps/s");
        startClockedTour(speed, 0);
        std::vector<double> times;
        double t = 0;
        for (int frame = 0; frame < 40; frame++) {
            times.push_back(t);
            t += frame % 2 ? 0.5 : 0.75;
        }
        std::vector<int> steps = stepsTaken(times);
        EXPECT_EQ(steps, std::vector<int>(40, 1));
        injectKey(keySpace);
    }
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
