// The scripted tour's script: its steps as runs of equal operations, and turns that add up to none; no GL context needed.
#include "nav/nav.h"

#include <gtest/gtest.h>

// The script as runs of equal steps.
struct ScriptRun {
    int from, to, code, p;
};

static const ScriptRun scriptRuns[] = {
    {0, 5, tourForward, 10}, {6, 7, tourTurnLeft, 4}, {8, 12, tourForward, 10}, {13, 14, tourTurnRight, 4},
    {15, 20, tourForward, 10}, {21, 24, tourTurnRight, 4}, {25, 34, tourStepLeft, 10}, {35, 37, tourForward, 10},
    {38, 38, tourForward, 5}, {39, 42, tourTurnRight, 8}, {43, 44, tourForward, 5}, {45, 50, tourForward, 10},
    {51, 54, tourTurnLeft, 8}, {55, 61, tourForward, 10}, {62, 65, tourTurnLeft, 8}, {66, 68, tourForward, 10},
    {69, 69, tourForward, 8}, {70, 73, tourTurnLeft, 8}, {74, 76, tourForward, 10}, {77, 80, tourPause, 0},
    {81, 86, tourBack, 5}, {87, 87, tourBack, 10}, {88, 89, tourStepLeft, 5},
};

TEST(TourScript, MatchesItsRunsAndTurnsAddUpToZero)
{
    int step = 0;
    for (const ScriptRun &run : scriptRuns) {
        ASSERT_EQ(run.from, step);
        for (; step <= run.to; step++) {
            EXPECT_EQ(walkOps[step], run.code) << "step " << step;
            EXPECT_EQ(walkParams[step], run.p) << "step " << step;
        }
    }
    EXPECT_EQ(step, 90);

    // Turns in units of pi/840, exactly.
    int turn = 0;
    for (int i = 0; i < 90; i++) {
        if (walkOps[i] == tourTurnLeft || walkOps[i] == tourRightTurningLeft)
            turn += 840 / walkParams[i];
        if (walkOps[i] == tourTurnRight || walkOps[i] == tourLeftTurningRight)
            turn -= 840 / walkParams[i];
    }
    EXPECT_EQ(turn, 0);
}
