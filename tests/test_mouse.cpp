// The mouse: a left-button drag turns the heading, the wheel steps like Up and Down, each followed by one repaint.
#include "harness.h"

#include "nav/nav.h"
#include "platform/toolkit.h"

#include <gtest/gtest.h>

#include <string>

static const float turnStep = 0.10471976f; // one Left or Right press

// 6 degrees of drag, one key press of turn.
static const double turnStepPixels = 6 * dragPixelsPerDegree;

struct DragCase {
    const char *what;
    double fromX, toX;
    float yaw; // from 0
};

TEST(MouseDrag, TurnsByAFixedNumberOfPixelsPerDegreeBothWays)
{
    startHeadless();
    const DragCase cases[] = {
        {"rightwards turns right", 100, 100 + turnStepPixels, -turnStep},
        {"leftwards turns left", 300, 300 - turnStepPixels, turnStep},
        {"five presses' worth", 0, 5 * turnStepPixels, -5 * turnStep},
        {"a quarter turn", 400, 400 - 90 * dragPixelsPerDegree, 1.5707964f},
    };
    for (const DragCase &c : cases) {
        SCOPED_TRACE(c.what);
        yaw = 0;
        pumpEvents();
        long frames = frameCount();
        std::string out = captureStdout([&] { injectDrag(c.fromX, c.toX); });
        EXPECT_EQ(out, "");
        EXPECT_NEAR(yaw, c.yaw, 1e-5);
        EXPECT_EQ(eyeX, -85);
        EXPECT_EQ(eyeZ, 0);
        EXPECT_EQ(pumpEvents(), 1);
        EXPECT_EQ(frameCount(), frames + 1);
    }
}

// A drag of one key press's worth draws the very frame that Right draws.
TEST(MouseDrag, DrawsWhatTheTurnKeyDraws)
{
    startHeadless();
    injectDrag(250, 250 + turnStepPixels);
    pumpEvents();
    Frame dragged = grabFrame();
    injectKey(keyLeft);
    pumpEvents();
    EXPECT_EQ(yaw, 0);
    injectKey(keyRight);
    pumpEvents();
    EXPECT_EQ(grabFrame().rgb, dragged.rgb);
}

TEST(MouseDrag, OnlyMovesWithTheButtonDownTurnAndAddUp)
{
    startHeadless();
    pumpEvents();
    long frames = frameCount();
    notifyCursor(100);
    notifyCursor(400);
    EXPECT_EQ(yaw, 0);
    EXPECT_EQ(repaintPending(), 0);

    // Pressed at 100, moved in small steps there and back and on: only where it ended counts.
    notifyCursor(100);
    notifyLeftButton(1);
    notifyCursor(100);
    EXPECT_EQ(repaintPending(), 0);
    for (int x = 101; x <= 160; x++)
        notifyCursor(x);
    for (int x = 159; x >= 130; x--)
        notifyCursor(x);
    notifyLeftButton(0);
    notifyCursor(500);
    EXPECT_NEAR(yaw, -turnStep, 1e-5);
    EXPECT_EQ(pumpEvents(), 1);
    EXPECT_EQ(frameCount(), frames + 1);
}

struct WheelCase {
    const char *what;
    double offset;
    int times;
    float x; // from the start pose
};

// Each row from the start pose; the rows leave no part of a notch behind, but the last.
TEST(MouseWheel, StepsForwardAndBackLikeUpAndDown)
{
    startHeadless();
    const WheelCase cases[] = {
        {"one notch away from the user", 1, 1, -80},
        {"one notch back", -1, 1, -90},
        {"three notches at once", 3, 1, -70},
        {"half notches add up", 0.5, 2, -80},
        {"a quarter notch alone does nothing", 0.25, 1, -85},
    };
    for (const WheelCase &c : cases) {
        SCOPED_TRACE(c.what);
        injectKey(keyReturn);
        pumpEvents();
        long frames = frameCount();
        for (int i = 0; i < c.times; i++)
            injectWheel(c.offset);
        EXPECT_EQ(eyeX, c.x);
        EXPECT_EQ(eyeZ, 0);
        EXPECT_EQ(pumpEvents(), c.x == -85 ? 0 : 1);
        EXPECT_EQ(frameCount(), frames + (c.x == -85 ? 0 : 1));
    }
}

// Rolled into the temple, the wheel is refused where Up is, with Up's line.
TEST(MouseWheel, HitsTheTempleWithUpsCollisionLines)
{
    startHeadless();
    std::string wheeled = captureStdout([] {
        for (int i = 0; i < 20; i++)
            injectWheel(1);
    });
    float wheelX = eyeX;
    injectKey(keyReturn);
    std::string pressed = captureStdout([] {
        for (int i = 0; i < 20; i++)
            injectKey(keyUp);
    });
    EXPECT_NE(wheeled, "");
    EXPECT_EQ(wheeled, pressed);
    EXPECT_EQ(wheelX, eyeX);
    std::string line = "Collision !!! : hauteur de la camera : 0\n";
    EXPECT_EQ(wheeled.substr(0, line.size()), line);
}
