// The toolkit's rules as the program sees them: key table dispatch, repaint requests, idle turns, Escape.
#include "harness.h"

#include "app/app.h"
#include "nav/nav.h"
#include "platform/toolkit.h"
#include "render/render.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

// The 23 codes of the program's key table.
static const int boundKeys[] = {keyUp, keyDown, keyLeft, keyRight, 'a', 'z', 'q', 's', 'g', 'h', 'f', 'j',
                                'k', '7', '1', '2', '8', '4', '6', '9', '3', keySpace, keyReturn};

// Upper case, unbound letters, unbound digits, Tab and codes the window never delivers.
static const int unboundKeys[] = {'A', 'G', 'K', 'Z', 'b', 'x', '0', '5', 8, 0, 127, 200};

static std::vector<int> handlerCalls;
static void firstHandler() { handlerCalls.push_back(1); }
static void secondHandler() { handlerCalls.push_back(2); }

TEST(KeyTable, EveryBoundKeyRunsOneHandlerThenOneFrame)
{
    startHeadless();
    for (int key : boundKeys) {
        SCOPED_TRACE("key " + std::to_string(key));
        pumpEvents();
        long frames = frameCount();
        // Return, and space starting the tour, draw at once from their handler; the repaint draws once more.
        long drawnByHandler = (key == keyReturn || key == keySpace) ? 1 : 0;
        EXPECT_EQ(dispatchKey(key), 1);
        EXPECT_EQ(frameCount(), frames + drawnByHandler);
        EXPECT_EQ(repaintPending(), 1);
        EXPECT_EQ(pumpEvents(), 1);
        EXPECT_EQ(frameCount(), frames + drawnByHandler + 1);
    }
}

TEST(KeyTable, UnboundKeysRunNothingAndDrawNothing)
{
    startHeadless();
    std::string out = captureStdout([] {
        for (int key : unboundKeys) {
            SCOPED_TRACE("key " + std::to_string(key));
            long frames = frameCount();
            EXPECT_EQ(dispatchKey(key), 0);
            EXPECT_EQ(repaintPending(), 0);
            EXPECT_EQ(pumpEvents(), 0);
            EXPECT_EQ(frameCount(), frames);
        }
    });
    EXPECT_EQ(out, "");
    // Upper case matches none of the lower-case bindings.
    EXPECT_EQ(shadowsOn, 1);
    EXPECT_EQ(fogOn, 0);
    EXPECT_EQ(eyeZ, 0.0f);
}

// However many events ask for a repaint before the next frame, one frame is drawn.
TEST(Toolkit, EventsBeforeTheFrameAskForOneRepaint)
{
    const struct {
        const char *events;
        void (*send)();
        size_t handlerCalls;
    } cases[] = {
        {"a key pressed twice", [] { injectKey('x'); injectKey('x'); }, 2},
        {"a resize, a toggle and a turn", [] { injectResize(400, 400); injectKey('g'); injectKey(keyLeft); }, 0},
    };
    startHeadless();
    addKeyBinding('x', firstHandler);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.events);
        handlerCalls.clear();
        long frames = frameCount();
        c.send();
        EXPECT_EQ(handlerCalls.size(), c.handlerCalls);
        EXPECT_EQ(repaintPending(), 1);
        EXPECT_EQ(pumpEvents(), 1);
        EXPECT_EQ(pumpEvents(), 0);
        EXPECT_EQ(frameCount(), frames + 1);
    }
}

TEST(Toolkit, EveryBindingOfACodeRunsInBindingOrder)
{
    startHeadless();
    addKeyBinding('x', secondHandler);
    addKeyBinding('y', firstHandler);
    addKeyBinding('x', firstHandler);
    EXPECT_EQ(dispatchKey('x'), 2);
    EXPECT_EQ(handlerCalls, (std::vector<int>{2, 1}));
    EXPECT_EQ(dispatchKey('X'), 0);
}

static void exitThree() { _exit(3); }

TEST(Toolkit, EscapeIsTheFirstBindingAndEndsWithStatusZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    startHeadless();
    addKeyBinding(keyEscape, exitThree); // would end with 3 if it ran before the toolkit's own binding
    EXPECT_EXIT(injectKey(keyEscape), testing::ExitedWithCode(0), "");
}

// A repaint asked for a loop time: none before it, exactly one at it, none after; a new time replaces the old one.
TEST(Toolkit, ScheduledRepaintDrawsOnceWhenItsTimeComes)
{
    startHeadless();
    pumpEvents();
    EXPECT_EQ(scheduledRepaint(), noScheduledRepaint);
    scheduleRepaint(5);
    EXPECT_EQ(scheduledRepaint(), 5);
    long frames = frameCount();
    setLoopSeconds(4.999);
    EXPECT_EQ(pumpEvents(), 0);
    setLoopSeconds(5);
    EXPECT_EQ(pumpEvents(), 1);
    EXPECT_EQ(pumpEvents(), 0);
    EXPECT_EQ(frameCount(), frames + 1);
    EXPECT_EQ(scheduledRepaint(), noScheduledRepaint);

    scheduleRepaint(9);
    scheduleRepaint(7);
    setLoopSeconds(8);
    EXPECT_EQ(pumpEvents(), 1);
    scheduleRepaint(20);
    cancelScheduledRepaint();
    setLoopSeconds(30);
    EXPECT_EQ(pumpEvents(), 0);
}

static int keyPresses = 0;
static int helpPresses = 0;
static void countKeyPress() { keyPresses++; }
static void countHelpPress() { helpPresses++; }

// Every key reaches the key-press handler first, bound or not; F1 goes to its own handler, outside the key table.
TEST(Toolkit, AnyKeyReachesTheKeyPressHandlerAndF1ItsOwn)
{
    startHeadless();
    setKeyPressHandler(countKeyPress);
    setHelpHandler(countHelpPress);
    for (int key : {(int)'g', (int)'b', (int)keyUp, 9})
        injectKey(key);
    EXPECT_EQ(keyPresses, 4);
    EXPECT_EQ(helpPresses, 0);
    pumpEvents();
    injectHelpKey();
    EXPECT_EQ(keyPresses, 5);
    EXPECT_EQ(helpPresses, 1);
    EXPECT_EQ(repaintPending(), 0) << "F1's handler asks for its own repaint when it changes something";
}
