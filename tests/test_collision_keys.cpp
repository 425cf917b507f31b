// The collision key and collision through the key table: the real start-up headless, keys as the window delivers them.
#include "harness.h"

#include "app/app.h"
#include "nav/nav.h"
#include "platform/toolkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

TEST(CollisionKey, TogglesAndLeavesTheGridAlone)
{
    startHeadless();
    static float before[200][200];
    memcpy(before, heightGrid, sizeof before);
    EXPECT_EQ(captureStdout([] { injectKey('f'); }), "Collision activees? : 0\n");
    EXPECT_EQ(collisionOn, 0);
    EXPECT_EQ(captureStdout([] { injectKey('f'); }), "Collision activees? : 1\n");
    EXPECT_EQ(collisionOn, 1);
    EXPECT_EQ(memcmp(before, heightGrid, sizeof before), 0);
}

// One key after another from a pose: where the eye is after each and whether it was refused.
struct KeyStep {
    int key;
    float x;
    bool refused;
};

static void checkKeySequence(const std::vector<KeyStep> &steps)
{
    for (size_t i = 0; i < steps.size(); i++) {
        SCOPED_TRACE(testing::Message() << "key " << i + 1);
        std::string out = captureStdout([&] { injectKey(steps[i].key); });
        EXPECT_EQ(out, steps[i].refused ? "Collision !!! : hauteur de la camera : 0\n" : "");
        EXPECT_EQ(eyeX, steps[i].x);
        EXPECT_EQ(eyeY, 5);
    }
}

// From the start pose, 12 steps of 5 bring the eye to x = -25; the 13th would end in the platform's edge cell and
// every further one is refused too; walking back is never refused, and nothing passes into the platform.
TEST(CollisionKey, TempleFromTheStartPose)
{
    startHeadless();
    std::vector<KeyStep> steps;
    for (int i = 1; i <= 12; i++)
        steps.push_back({keyUp, -85.0f + 5 * i, false});
    for (int i = 0; i < 3; i++)
        steps.push_back({keyUp, -23, true});
    for (int i = 1; i <= 6; i++)
        steps.push_back({keyDown, -23.0f - 5 * i, false});
    checkKeySequence(steps);
}

// Inside the house facing its x = -38 wall: the step that would end in the wall is refused; Down walks back inside.
TEST(CollisionKey, HouseWallFromInside)
{
    startHeadless();
    eyeX = -43;
    eyeZ = 18;
    checkKeySequence({{keyUp, -41, true}, {keyUp, -41, true}, {keyDown, -46, false}, {keyDown, -51, false}});
    EXPECT_EQ(eyeZ, 18);
}

// With collision off the walker goes through the temple and its columns without a word.
TEST(CollisionKey, WalkThroughTheTempleWithCollisionOff)
{
    startHeadless();
    captureStdout([] { injectKey('f'); });
    std::string out = captureStdout([] {
        for (int i = 0; i < 32; i++)
            injectKey(keyUp);
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(eyeX, 75);
    EXPECT_EQ(eyeY, 5);
}

TEST(CollisionKey, TurningCollisionBackOnKeepsTheEyeHeight)
{
    listenToReports();
    buildHeightGrid();
    collisionOn = 0;
    eyeX = 0;
    eyeZ = -20;
    eyeY = 5;
    yaw = 0;
    moveCamera(5, 0);
    EXPECT_EQ(eyeY, 5);
    toggleCollision();
    // From floor 0 the platform (4) is more than 3 above: its own cell is not refused, the next one is, and the
    // back-off stays in the start cell because the cells behind it are platform too.
    std::string out = captureStdout([] { moveCamera(5, 0); });
    EXPECT_EQ(out, "Collision !!! : hauteur de la camera : 0\n");
    EXPECT_EQ(eyeX, 5);
    EXPECT_EQ(eyeY, 5);
}

// Cell index along one axis of a world coordinate, as the grid truncates it.
static int cellOf(double c) { return (int)(c + 100); }

// Whether the eye at (x, z) stands where the move from (startX, startZ) with floor must not take it: a refused cell
// other than the start cell. Within a hair of a cell border either neighbour may hold the float walk, so the position
// counts as allowed if any cell within that hair is.
static bool inForbiddenCell(double x, double z, double startX, double startZ, float floor)
{
    const double hair = 1e-3;
    for (double ex : {-hair, 0.0, hair})
        for (double ez : {-hair, 0.0, hair}) {
            int xi = cellOf(x + ex), zi = cellOf(z + ez);
            if (xi == cellOf(startX) && zi == cellOf(startZ))
                return false;
            bool inside = xi >= 0 && xi < 200 && zi >= 0 && zi < 200;
            if (!inside || heightGrid[xi][zi] - floor <= 3)
                return false;
        }
    return true;
}

// A long seeded walk of random keys with collision switched off and on now and then. After every move made with
// collision on, neither its end nor any sub-step position between its start and its end (which includes every
// back-off behind the start) lies in a cell the move would refuse, other than its start cell.
TEST(CollisionWalk, NoMoveEndsOrPassesInARefusedCell)
{
    startHeadless();
    std::mt19937 random(20261217);
    const int moveKeys[] = {keyUp, keyDown, 'a', 'z', 'q', 's'};
    const int turnKeys[] = {keyLeft, keyRight};
    struct Amounts {
        int forward, side;
    };
    const Amounts amounts[] = {{5, 0}, {-5, 0}, {0, -5}, {0, 5}, {0, -5}, {0, 5}};
    long moves = 0, refusals = 0, violations = 0;
    for (int i = 0; i < 200000 && violations < 5; i++) {
        unsigned roll = random() % 1000;
        if (roll < 3) {
            captureStdout([] { injectKey('f'); });
            continue;
        }
        if (roll < 400) {
            injectKey(turnKeys[roll % 2]);
            continue;
        }
        int which = roll % 6;
        double startX = eyeX, startZ = eyeZ;
        float floor = eyeY - 5, heading = yaw;
        bool checked = collisionOn != 0;
        std::string out = captureStdout([&] { injectKey(moveKeys[which]); });
        if (!checked)
            continue;
        moves++;
        refusals += !out.empty();
        // The move's direction and sub-step (one unit: key moves are 5 units in 5 sub-steps).
        double dirX = amounts[which].forward * cos(heading) - amounts[which].side * cos(heading + 1.5707964);
        double dirZ = amounts[which].side * sin(heading + 1.5707964) - amounts[which].forward * sin(heading);
        dirX /= 5;
        dirZ /= 5;
        long endStep = lround((eyeX - startX) * dirX + (eyeZ - startZ) * dirZ);
        bool bad = inForbiddenCell(eyeX, eyeZ, startX, startZ, floor);
        for (long k = std::min(0L, endStep); k <= std::max(0L, endStep); k++)
            bad = bad || inForbiddenCell(startX + k * dirX, startZ + k * dirZ, startX, startZ, floor);
        if (bad) {
            violations++;
            ADD_FAILURE() << "move " << i << " from (" << startX << ", " << startZ << ") floor " << floor << " to ("
                          << eyeX << ", " << eyeZ << ")";
        }
    }
    EXPECT_EQ(violations, 0) << moves << " moves, " << refusals << " refused";
    // The walk must really meet the walls for the check to mean something.
    EXPECT_GT(moves, 50000);
    EXPECT_GT(refusals, 1000);
}
