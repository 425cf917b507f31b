// Scripted tour: the 90-step script replayed from the idle handler, and the four ambiance presets.
#include "nav/nav.h"
#include "platform/toolkit.h"
#include "render/render.h"

#include <cstdio>

int walkthroughOn = 0, walkStep = 0, ambianceIndex = 4;
double tourStepsPerSecond = defaultTourSpeed;

static const int scriptLength = 90;
static const float pi = 3.1415927f;

static int tourClockOn = 0;        // 1 once the running tour has timed a step on the loop clock
static double stepStartTime = 0;   // loop-clock seconds at which the latest step began

// Operation codes: 0 pause, 1 forward p, 2 back p, 3 step left p and turn right pi/p, 4 step right p and turn left
// pi/p, 7 turn left pi/p, 8 turn right pi/p, 9 step left p, 10 step right p; anything else prints the end line.
int walkOps[90] = {
    1, 1, 1, 1, 1, 1, 7, 7, 1, 1, // 0-9
    1, 1, 1, 8, 8, 1, 1, 1, 1, 1, // 10-19
    1, 8, 8, 8, 8, 9, 9, 9, 9, 9, // 20-29
    9, 9, 9, 9, 9, 1, 1, 1, 1, 8, // 30-39
    8, 8, 8, 1, 1, 1, 1, 1, 1, 1, // 40-49
    1, 7, 7, 7, 7, 1, 1, 1, 1, 1, // 50-59
    1, 1, 7, 7, 7, 7, 1, 1, 1, 1, // 60-69
    7, 7, 7, 7, 1, 1, 1, 0, 0, 0, // 70-79
    0, 2, 2, 2, 2, 2, 2, 2, 9, 9, // 80-89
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

// Ambiance presets, in cycle order: ambient level, fog colour level (presets with fog only), fog, shadows.
struct Ambiance {
    float ambient;
    float fogLevel;
    int fog;
    int shadows;
};

static const Ambiance ambiances[4] = {
    {0.4f, 0, 0, 1},
    {0.2f, 0, 0, 1},
    {0.2f, 0.2f, 1, 0},
    {0.4f, 0.4f, 1, 0},
};

// pi/p; a zero divisor turns by nothing, since the stored script never has one.
static float turnAngle(int p)
{
    return p == 0 ? 0 : pi / p;
}

static void performStep(int op, int p)
{
    switch (op) {
    case 0:
        break;
    case 1:
        moveCamera(p, 0);
        break;
    case 2:
        moveCamera(-p, 0);
        break;
    case 3:
        moveCamera(0, -p);
        yaw -= turnAngle(p);
        break;
    case 4:
        moveCamera(0, p);
        yaw += turnAngle(p);
        break;
    case 7:
        yaw += turnAngle(p);
        break;
    case 8:
        yaw -= turnAngle(p);
        break;
    case 9:
        moveCamera(0, -p);
        break;
    case 10:
        moveCamera(0, p);
        break;
    default:
        printf("Fin de l'animation !!!\n");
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

// Every step due by now is taken, so the pace holds at any frame rate; the frame then shows the glide from the
// pose before the latest step to its result, which it reaches when the next step is due.
static void walkByClock(double now)
{
    double interval = 1 / tourStepsPerSecond;
    // The first turn takes a step at once; so does one that finds the clock a whole pass ahead (a stopped process).
    if (!tourClockOn || now - stepStartTime > scriptLength * interval) {
        tourClockOn = 1;
        stepStartTime = now - interval;
    }
    while (now - stepStartTime >= interval) {
        stepStartTime += interval;
        // A new pass resets the camera first: the glide starts from the start pose, not the old pass's end.
        startNextPassIfDone();
        beginGlide();
        takeStep();
    }
    setGlideProgress((float)((now - stepStartTime) * tourStepsPerSecond));
}

void walkthroughStep()
{
    if (!walkthroughOn)
        return;
    if (tourStepsPerSecond > 0) {
        walkByClock(loopSeconds());
    } else {
        startNextPassIfDone();
        takeStep();
    }
    display();
}

int walkthroughRunning() { return walkthroughOn; }

static void applyAmbiance(const Ambiance &preset)
{
    for (int i = 0; i < 3; i++)
        lightAmbient[i] = preset.ambient;
    if (preset.fog) {
        for (int i = 0; i < 3; i++)
            fogColor[i] = preset.fogLevel;
        updateFogColor();
        enableFog();
    } else {
        disableFog();
    }
    fogOn = preset.fog;
    shadowsOn = preset.shadows;
    setLight(lightAmbient, lightDiffuse, lightSpecular);
}

void nextAmbiance()
{
    ambianceIndex = ambianceIndex >= 3 ? 0 : ambianceIndex + 1;
    printf("\tChangement d'animation : %d\n", ambianceIndex);
    applyAmbiance(ambiances[ambianceIndex]);
    walkStep = 0;
    resetCamera();
}

void toggleWalkthrough()
{
    walkthroughOn = 1 - walkthroughOn;
    // Stopped, the view rests on the latest step's result; started, the clock times the first step afresh.
    tourClockOn = 0;
    endGlide();
    if (walkthroughOn)
        nextAmbiance();
}
