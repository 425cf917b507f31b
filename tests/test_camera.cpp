// Camera moves and turns through the key table, the world bounds, the head bob, Return, and a seeded key storm.
#include "harness.h"

#include "app/app.h"
#include "nav/nav.h"
#include "platform/toolkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>

// Drives the camera through injected keys and direct calls to moveCamera and updateLookTarget,
// then reads the shared globals (eye, look target, yaw, bob phase) to see where it ended. Key
// tests call startHeadless first; the others set just the globals they need and build the height
// grid when floors matter. At yaw 0 forward is +x and right is +z, and a left turn adds turnStep,
// which is pi/30, so 15 presses make a quarter turn. Values reached by the same float operations
// are compared exactly, those that pass through sine or cosine with a tolerance.
static const float turnStep = 0.10471976f;

struct KeyMoveCase {
    const char *what;
    // Rows that only move give 0 for both the turn key and the number of turns.
    int turnKey, turns, moveKey;
    float x, z, ownTurn;
};

// Each row from a fresh start pose: turn presses, then one move key; where the eye ends, and the turn the move key
// adds itself after its move.
TEST(CameraKeys, MovesFromTheStartPose)
{
    startHeadless();
    const KeyMoveCase cases[] = {
        {"Up", 0, 0, keyUp, -80, 0, 0},
        {"Down", 0, 0, keyDown, -90, 0, 0},
        {"a steps left", 0, 0, 'a', -85, -5, 0},
        {"z steps right", 0, 0, 'z', -85, 5, 0},
        {"q steps left, turns right", 0, 0, 'q', -85, -5, -turnStep},
        {"s steps right, turns left", 0, 0, 's', -85, 5, turnStep},
        {"Left then Up", keyLeft, 1, keyUp, -85 + 5 * cosf(turnStep), -5 * sinf(turnStep), 0},
        {"Right then Up", keyRight, 1, keyUp, -85 + 5 * cosf(turnStep), 5 * sinf(turnStep), 0},
        {"15 Right then Up: along +z", keyRight, 15, keyUp, -85, 5, 0},
        {"15 Left then Up: along -z", keyLeft, 15, keyUp, -85, -5, 0},
        {"15 Left then z: along +x", keyLeft, 15, 'z', -80, 0, 0},
        {"30 Left then Up: back along -x", keyLeft, 30, keyUp, -90, 0, 0},
    };
    for (const KeyMoveCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Return puts the pose back for each row but leaves the bob phase running, so the phase is
        // read after it and compared as a difference.
        injectKey(keyReturn);
        float bob = bobPhase;
        float turned = 0;
        std::string out = captureStdout([&] {
            pressKey(c.turnKey, c.turns);
            // Taken between the turns and the move, so that the exact check below sees only the
            // turn the move key adds: 0 for Up, -turnStep for q.
            turned = yaw;
            injectKey(c.moveKey);
        });
        EXPECT_EQ(out, "");
        EXPECT_NEAR(eyeX, c.x, 1e-4);
        EXPECT_NEAR(eyeZ, c.z, 1e-4);
        EXPECT_EQ(eyeY, 5);
        EXPECT_EQ(lookY, 5);
        EXPECT_EQ(yaw, turned + c.ownTurn);
        EXPECT_EQ(bobPhase, bob + 0.5f);
    }
}

TEST(CameraKeys, TurnsAccumulateWithoutWrapping)
{
    startHeadless();
    pressKey(keyLeft, 70);
    // Adding step by step repeats the rounding of 70 separate turns; 70 * turnStep could differ in
    // the last bits and fail the exact comparison. The sum is about 7.33, past a full turn of
    // 6.28, so a wrapped yaw would show.
    float expected = 0;
    for (int i = 0; i < 70; i++)
        expected += turnStep;
    EXPECT_EQ(yaw, expected);
    EXPECT_GT(yaw, 7.0f);
    pressKey(keyRight, 70);
    // Only near 0, since 70 subtractions need not undo the rounding of 70 additions.
    EXPECT_NEAR(yaw, 0, 1e-5);
    EXPECT_EQ(bobPhase, 0);
}

TEST(CameraKeys, LookTargetIsTenUnitsAhead)
{
    // Heading 0 looks along +x and a left turn of a quarter looks along -z; 0.9272952 is the heading of (0.6, -0.8).
    const struct {
        // The offsets are 10 * cos(yaw) and -10 * sin(yaw): for 0.9272952 that is 10 * 0.6 = 6 and
        // -10 * 0.8 = -8.
        float yaw, dx, dz;
    } cases[] = {{0, 10, 0}, {1.5707964f, 0, -10}, {3.1415927f, -10, 0}, {-1.5707964f, 0, 10}, {0.9272952f, 6, -8}};
    startHeadless();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.yaw);
        // An eye away from the origin shows that the target is relative to it: heading 0 gives 12
        // + 10 = 22.
        eyeX = 12;
        eyeY = 7;
        lookY = 7;
        eyeZ = -30;
        yaw = c.yaw;
        updateLookTarget();
        EXPECT_NEAR(lookX, 12 + c.dx, 1e-5);
        EXPECT_NEAR(lookZ, -30 + c.dz, 1e-5);
        EXPECT_EQ(lookY, 7);
    }
}

struct BoundsCase {
    const char *what;
    float x, z, heading;
    // Passed to moveCamera as they are: a negative forward steps back, and a positive side steps
    // right, which is +z at heading 0.
    int forward, side;
    float endX, endZ;
};

TEST(CameraBounds, EyeStaysInTheWorldSquare)
{
    collisionOn = 0;
    const BoundsCase cases[] = {
        {"98 + 5 stops at 100", 98, 0, 0, 5, 0, 100, 0},
        {"95 + 5 is exactly 100", 95, 0, 0, 5, 0, 100, 0},
        {"-98 - 5 stops at -100", -98, 0, 0, -5, 0, -100, 0},
        {"z side step to 100", 0, 97, 0, 0, 5, 0, 100},
        {"z side step to -100", 0, -99, 0, 0, -5, 0, -100},
        {"already at the corner", 100, 100, 0.7853982f, 5, 5, 100, 100},
    };
    for (const BoundsCase &c : cases) {
        SCOPED_TRACE(c.what);
        eyeX = c.x;
        eyeZ = c.z;
        yaw = c.heading;
        // In the corner row the two steps of 5 at 45 degrees add up to about 7.07 along +x and
        // nothing along z, so x would reach 107 and must be held at 100.
        moveCamera(c.forward, c.side);
        EXPECT_NEAR(eyeX, c.endX, 1e-5);
        EXPECT_NEAR(eyeZ, c.endZ, 1e-5);
        // Stricter than the tolerance above, which would let 100.000005 pass.
        EXPECT_LE(fabsf(eyeX), 100);
        EXPECT_LE(fabsf(eyeZ), 100);
    }
}

TEST(CameraBounds, CollisionOffKeepsTheEyeHeightOverRaisedFloors)
{
    buildHeightGrid();
    collisionOn = 0;
    eyeX = -30;
    eyeY = 5;
    lookY = 5;
    eyeZ = 0;
    // Six steps of 5 go from -30 to 0 and cross the stretch from -20 to -15, where
    // BlockedMoveAdvancesTheBob gets a collision report.
    for (int i = 0; i < 6; i++)
        moveCamera(5, 0);
    EXPECT_EQ(eyeX, 0);
    EXPECT_EQ(eyeY, 5);
    EXPECT_EQ(lookY, 5);
}

TEST(CameraBob, WrapsOnThe141stMoveAndThe281stAfter)
{
    // Each move adds 0.5, so 140 moves reach 70 and the next one wraps to -70. From there the 140
    // units back up to 70 take 280 moves. Steps alternate in direction to keep the eye near its
    // start.
    collisionOn = 0;
    for (int i = 1; i <= 140; i++)
        moveCamera(i % 2 ? 5 : -5, 0);
    EXPECT_EQ(bobPhase, 70);
    turnLeft();
    turnRight();
    EXPECT_EQ(bobPhase, 70);
    moveCamera(5, 0);
    EXPECT_EQ(bobPhase, -70);
    for (int i = 0; i < 280; i++)
        moveCamera(0, i % 2 ? 5 : -5);
    EXPECT_EQ(bobPhase, 70);
    moveCamera(0, 5);
    EXPECT_EQ(bobPhase, -70);
}

TEST(CameraBob, BlockedMoveAdvancesTheBob)
{
    listenToReports();
    buildHeightGrid();
    eyeX = -20;
    eyeY = 5;
    eyeZ = 0;
    std::string out = captureStdout([] { moveCamera(5, 0); });
    EXPECT_EQ(out, "Collision !!! : hauteur de la camera : 0\n");
    EXPECT_EQ(bobPhase, 0.5f);
}

TEST(CameraReturn, RestoresTheStartPoseAndDrawsAtOnce)
{
    startHeadless();
    pressKey(keyLeft, 4);
    pressKey(keyUp, 3);
    pressKey('z', 2);
    // Empties the queue first, so that the frame and the repaint seen below come from Return
    // alone.
    pumpEvents();
    // A value other than 0, so that the reset can be seen.
    walkStep = 37;
    float bob = bobPhase;
    long frames = frameCount();
    injectKey(keyReturn);
    // The extra frame is counted before events are pumped, so it was drawn while the key was
    // handled; a repaint is still queued after it.
    EXPECT_EQ(frameCount(), frames + 1);
    EXPECT_TRUE(repaintPending());
    EXPECT_EQ(pumpEvents(), 1);
    EXPECT_EQ(eyeX, -85);
    EXPECT_EQ(eyeY, 5);
    EXPECT_EQ(eyeZ, 0);
    EXPECT_EQ(lookY, 5);
    EXPECT_EQ(yaw, 0);
    EXPECT_EQ(walkStep, 0);
    EXPECT_EQ(bobPhase, bob);
    EXPECT_FLOAT_EQ(lookX, -75);
    EXPECT_FLOAT_EQ(lookZ, 0);
}

// A long seeded run of moves, turns and collision toggles: after every key the eye is finite, inside the world
// square, level with its target, and stands on a height the grid holds.
TEST(CameraStorm, SeededKeysKeepTheEyeSound)
{
    startHeadless();
    // Holds the exact floats of the grid, so the lookup of eyeY - 5 below needs no tolerance. It
    // is filled after startHeadless.
    std::set<float> heights;
    for (int xi = 0; xi < 200; xi++)
        for (int zi = 0; zi < 200; zi++)
            heights.insert(heightGrid[xi][zi]);
    const int moveKeys[] = {keyUp, keyUp, keyUp, keyDown, keyLeft, keyRight, 'a', 'z', 'q', 's'};
    std::set<float> floorsSeen;
    // A fixed seed gives the same key sequence on every run, so the key number in a failure
    // message can be reached again.
    std::mt19937 random(20240611);
    std::string out = captureStdout([&] {
        for (int i = 0; i < 20000; i++) {
            // Collision toggles and resets stay rare so that the walks are long.
            int r = random() % 1000;
            // Of 1000 values, 4 toggle collision and 2 reset, about 80 and 40 times in 20000 keys.
            // The rest pick by last digit, and Up holds three of the ten places so that the walk
            // tends forward.
            int key = r < 4 ? 'f' : r < 6 ? keyReturn : moveKeys[r % 10];
            injectKey(key);
            // A failed ASSERT returns from the lambda only: the storm stops at the first bad key,
            // and the checks after it still run.
            ASSERT_TRUE(std::isfinite(eyeX) && std::isfinite(eyeZ) && std::isfinite(eyeY)) << "key " << i;
            ASSERT_LE(fabsf(eyeX), 100) << "key " << i;
            ASSERT_LE(fabsf(eyeZ), 100) << "key " << i;
            ASSERT_EQ(lookY, eyeY) << "key " << i;
            ASSERT_TRUE(heights.count(eyeY - 5)) << "key " << i << ": floor " << eyeY - 5;
            floorsSeen.insert(eyeY - 5);
        }
    });
    EXPECT_NE(out.find("Collision !!!"), std::string::npos);
    EXPECT_NE(out.find("Collision activees? : 0"), std::string::npos);
    EXPECT_GE(floorsSeen.size(), 3u) << "the walk should climb the stairs and the platform";
}
