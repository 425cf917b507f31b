// Scripted tour: the 90-step script replayed on idle turns, and the cycle of the ambiance presets it reports.
#include "nav/nav.h"
#include "platform/toolkit.h"

#include <algorithm>
#include <climits>

int walkthroughOn = 0, walkStep = 0, ambianceIndex = ambianceCount;
double tourStepsPerSecond = defaultTourSpeed;

static const int scriptLength = 90;
static const float pi = 3.1415927f;

static int tourClockOn = 0;        // 1 once the running tour has timed a step on the loop clock
static double stepStartTime = 0;   // loop-clock seconds at which the latest step began
static double lastTurnTime = 0;    // loop-clock seconds of the tour's previous turn

// Operation code per step; the codes are named in nav.h.
int walkOps[90] = {
    tourForward, tourForward, tourForward, tourForward, tourForward,         // 0-4
    tourForward, tourTurnLeft, tourTurnLeft, tourForward, tourForward,       // 5-9
    tourForward, tourForward, tourForward, tourTurnRight, tourTurnRight,     // 10-14
    tourForward, tourForward, tourForward, tourForward, tourForward,         // 15-19
    tourForward, tourTurnRight, tourTurnRight, tourTurnRight, tourTurnRight, // 20-24
    tourStepLeft, tourStepLeft, tourStepLeft, tourStepLeft, tourStepLeft,    // 25-29
    tourStepLeft, tourStepLeft, tourStepLeft, tourStepLeft, tourStepLeft,    // 30-34
    tourForward, tourForward, tourForward, tourForward, tourTurnRight,       // 35-39
    tourTurnRight, tourTurnRight, tourTurnRight, tourForward, tourForward,   // 40-44
    tourForward, tourForward, tourForward, tourForward, tourForward,         // 45-49
    tourForward, tourTurnLeft, tourTurnLeft, tourTurnLeft, tourTurnLeft,     // 50-54
    tourForward, tourForward, tourForward, tourForward, tourForward,         // 55-59
    tourForward, tourForward, tourTurnLeft, tourTurnLeft, tourTurnLeft,      // 60-64
    tourTurnLeft, tourForward, tourForward, tourForward, tourForward,        // 65-69
    tourTurnLeft, tourTurnLeft, tourTurnLeft, tourTurnLeft, tourForward,     // 70-74
    tourForward, tourForward, tourPause, tourPause, tourPause,               // 75-79
    tourPause, tourBack, tourBack, tourBack, tourBack,                       // 80-84
    tourBack, tourBack, tourBack, tourStepLeft, tourStepLeft,                // 85-89
};

int walkParams[90] = {
    10, 10, 10, 10, 10, 10, 4, 4, 10, 10, // 0-9
    10, 10, 10, 4, 4, 10, 10, 10, 10, 10, // 10-19
    10, 4, 4, 4, 4, 10, 10, 10, 10, 10,   // 20-29
    10, 10, 10, 10, 10, 10, 10, 10, 5, 8, // 30-39
    8, 8, 8, 5, 5, 10, 10, 10, 10, 10,    // 40-49
    10, 8, 8, 8, 8, 10, 10, 10, 10, 10,   // 50-59
    10, 10, 8, 8, 8, 8, 10, 10, 10, 8,    // 60-69
    8, 8, 8, 8, 10, 10, 10, 0, 0, 0,      // 70-79
    0, 5, 5, 5, 5, 5, 5, 10, 5, 5,        // 80-89
};

// pi/p; a zero divisor turns by nothing, since the stored script never has one.
static float turnAngle(int p)
{
    return p == 0 ? 0 : pi / p;
}

static void performStep(int op, int p)
{
    switch (op) {
    case tourPause:
        break;
    case tourForward:
        moveCamera(p, 0);
        break;
    case tourBack:
        moveCamera(-p, 0);
        break;
    case tourLeftTurningRight:
        moveCamera(0, -p);
        yaw -= turnAngle(p);
        break;
    case tourRightTurningLeft:
        moveCamera(0, p);
        yaw += turnAngle(p);
        break;
    case tourTurnLeft:
        yaw += turnAngle(p);
        break;
    case tourTurnRight:
        yaw -= turnAngle(p);
        break;
    case tourStepLeft:
        moveCamera(0, -p);
        break;
    case tourStepRight:
        moveCamera(0, p);
        break;
    default:
        reportNav(navScriptEnd, 0);
        break;
    }
}

static void startNextPassIfDone()
{
    if (walkStep >= scriptLength)
        nextAmbiance();
}

static void takeStep()
{
    performStep(walkOps[walkStep], walkParams[walkStep]);
    walkStep++;
}

// A gap this long between two turns is no frame-rate jitter but a stall (a stopped process, a debugger, a swapping
// machine): the tour counts it as a pause.
static const double maxTurnGap = 0.25; // seconds

// Every step due by now is taken, so the pace holds at any frame rate; the frame then shows the glide from the
// pose before the latest step to its result, which it reaches when the next step is due. After a gap the tour
// goes on from where it was, as if the gap had lasted one short turn: at most one step, never a jump.
static void walkByClock(double now)
{
    double interval = 1 / tourStepsPerSecond;
    int maxSteps = INT_MAX;
    if (!tourClockOn) {
        // The first turn takes a step at once.
        tourClockOn = 1;
        stepStartTime = now - interval;
    } else if (now - lastTurnTime > maxTurnGap) {
        stepStartTime += now - lastTurnTime - std::min(maxTurnGap, interval);
        maxSteps = 1; // whatever the rounding
    }
    lastTurnTime = now;
    for (int taken = 0; taken < maxSteps && now - stepStartTime >= interval; taken++) {
        stepStartTime += interval;
        // A new pass resets the camera first: the glide starts from the start pose, not the old pass's end.
        startNextPassIfDone();
        beginGlide();
        takeStep();
    }
    setGlideProgress((float)((now - stepStartTime) * tourStepsPerSecond));
}

int walkthroughStep()
{
    if (!walkthroughOn)
        return 0;
    if (tourStepsPerSecond > 0) {
        walkByClock(loopSeconds());
    } else {
        startNextPassIfDone();
        takeStep();
    }
    return 1;
}

int walkthroughRunning() { return walkthroughOn; }

void nextAmbiance()
{
    ambianceIndex = ambianceIndex >= ambianceCount - 1 ? 0 : ambianceIndex + 1;
    reportNav(navPresetChosen, ambianceIndex);
    walkStep = 0;
    resetCamera();
}

void toggleWalkthrough()
{
    walkthroughOn = 1 - walkthroughOn;
    // Stopped, the view rests on the latest step's result; started, the clock times the first step afresh.
    tourClockOn = 0;
    endGlide();
    reportNav(navTourSwitched, walkthroughOn);
    if (walkthroughOn)
        nextAmbiance();
}
