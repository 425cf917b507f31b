// The scripted tour's script: the operations it uses and turns that add up to none; no GL context needed.
#include "nav/nav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

// What the whole script must keep, whatever its steps: the operations a tour uses, turns that never divide by zero,
// and turns that add up to none, so every pass starts facing the way the last one did. Its steps themselves are
// pinned by where they take the eye (TourPass).
TEST(TourScript, UsesTourOperationsAndItsTurnsAddUpToZero)
{
    const int used[] = {tourPause, tourForward, tourBack, tourTurnLeft, tourTurnRight, tourStepLeft};
    int turn = 0; // in units of pi/840, exactly
    for (int i = 0; i < 90; i++) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        EXPECT_NE(std::find(std::begin(used), std::end(used), walkOps[i]), std::end(used));
        if (walkOps[i] == tourTurnLeft || walkOps[i] == tourTurnRight) {
            ASSERT_NE(walkParams[i], 0);
            turn += (walkOps[i] == tourTurnLeft ? 1 : -1) * 840 / walkParams[i];
        }
    }
    EXPECT_EQ(turn, 0);
}
