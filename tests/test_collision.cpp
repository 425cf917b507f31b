// Height grid contents, the sub-stepped collision move and the climb limit; no GL context needed.
#include "capture.h"

#include "app/app.h"
#include "nav/nav.h"
#include "platform/toolkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

static float cellAt(int x, int z) { return heightGrid[x + 100][z + 100]; }

struct CellCase {
    int x, z;
    float height;
    const char *what;
};

TEST(HeightGrid, RegionsAndTheirOverwrites)
{
    clearHeightGrid();
    buildHeightGrid();
    const CellCase cases[] = {
        {0, 0, 4, "platform centre"},
        {-20, -40, 4, "platform corner"},
        {-20, 39, 4, "platform corner"},
        {19, 30, 4, "platform edge between two columns"},
        {19, 39, 20, "column corner at the platform corner"},
        {-21, 0, 0, "west of the platform"},
        {20, 0, 0, "east of the platform (half-open)"},
        {0, -41, 0, "south of the platform"},
        {-15, -35, 20, "column centre"},
        {-19, -39, 20, "column corner on the platform"},
        {-11, -31, 20, "column inner corner"},
        {-10, -35, 4, "beside a column: platform"},
        {-15, -30, 4, "beside a column, other side"},
        {-20, -35, 4, "platform edge next to a column"},
        {15, 0, 20, "middle column"},
        {19, 4, 20, "middle column corner"},
        {11, -4, 20, "middle column inner corner"},
        {15, 5, 4, "just past the middle column"},
        {15, 35, 20, "far column"},
        {0, 35, 4, "between the far columns"},
        {0, 46, 1, "lowest stair"},
        {-5, 45, 1.5f, "stair, west end"},
        {5, 44, 2, "stair, east end"},
        {0, 43, 2.5f, "stair"},
        {0, 42, 3, "stair"},
        {0, 41, 3.5f, "stair"},
        {0, 40, 4, "top stair, beyond the platform"},
        {-6, 44, 0, "west of the stairs"},
        {6, 44, 0, "east of the stairs"},
        {0, 47, 0, "in front of the stairs"},
        {-58, 12, 8, "house corner"},
        {-38, 22, 8, "house far corner"},
        {-48, 12, 8, "house wall z = 12"},
        {-48, 22, 8, "house wall z = 22"},
        {-38, 17, 8, "house wall x = -38"},
        {-58, 13, 8, "door side wall"},
        {-58, 15, 8, "door jamb"},
        {-58, 16, 0, "door opening"},
        {-58, 18, 0, "door opening"},
        {-58, 19, 8, "door jamb"},
        {-48, 17, 0, "inside the house"},
        {-60, 15, 8, "door leaf"},
        {-62, 15, 8, "door leaf end"},
        {-63, 15, 0, "past the door leaf"},
        {-60, 16, 0, "beside the door leaf"},
        {-37, 17, 0, "outside the house"},
        {-48, 23, 0, "outside the house"},
        {-99, -99, 0, "world corner"},
        {99, 99, 0, "world corner"},
    };
    for (const CellCase &c : cases)
        EXPECT_EQ(cellAt(c.x, c.z), c.height) << c.what << " at (" << c.x << ", " << c.z << ")";

    int raised = 0;
    for (int xi = 0; xi < 200; xi++)
        for (int zi = 0; zi < 200; zi++)
            raised += heightGrid[xi][zi] != 0;
    // Platform 40 x 80, the seven stair rows just beyond it (11 x 7), the walls (2 x 21 + 9 + 3 + 3) and the leaf (4).
    EXPECT_EQ(raised, 40 * 80 + 11 * 7 + 2 * 21 + 9 + 3 + 3 + 4);
}

TEST(HeightGrid, ClearZeroesEveryCell)
{
    buildHeightGrid();
    clearHeightGrid();
    for (int xi = 0; xi < 200; xi++)
        for (int zi = 0; zi < 200; zi++)
            ASSERT_EQ(heightGrid[xi][zi], 0) << xi << ", " << zi;
}

TEST(HeightGrid, CellsOutsideTheGridAreIgnored)
{
    static float before[200][200];
    setHeightCell(-100, -100, 1);
    setHeightCell(99.9f, 99.9f, 2);
    EXPECT_EQ(heightGrid[0][0], 1);
    EXPECT_EQ(heightGrid[199][199], 2);
    memcpy(before, heightGrid, sizeof before);
    const float outside[][2] = {{100, 0},   {0, 100},  {-101, 0}, {0, -101},
                                {250, 250}, {1e30f, 0}, {0, -1e30f}, {std::nanf(""), 0}};
    for (const auto &at : outside)
        setHeightCell(at[0], at[1], 9);
    EXPECT_EQ(memcmp(before, heightGrid, sizeof before), 0);
}

struct ProbeCase {
    float x, floor, z;
    int refused;
    float cellHeight;
};

TEST(Probe, ClimbLimitAndWorldEdge)
{
    buildHeightGrid();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ProbeCase cases[] = {
        {0.5f, 0, 42.5f, 0, 3},      // exactly 3 above the floor: climbable
        {0.5f, 0, 41.5f, 1, 3.5f},   // 3.5 above: refused
        {0.5f, 1, 41.5f, 0, 3.5f},   // the same cell from a higher floor
        {0, 4, 0, 0, 4},             // standing on the platform
        {15, 4, 0, 1, 20},           // column from the platform
        {-25, 4, 0, 0, 0},           // going down is never refused
        {-20, 0, 0, 1, 4},           // platform edge from the ground
        {100, 0, 0, 0, 0},           // at or beyond the world's edge: ground level
        {0, 0, 100, 0, 0},
        {-101, 0, 0, 0, 0},
        {150, 0, -150, 0, 0},
        {nan, 0, 0, 0, 0},
        {-100.5f, 0, 0, 0, 0},       // truncation puts this in the first row, which is ground
    };
    for (const ProbeCase &c : cases) {
        float height = -1;
        EXPECT_EQ(probeHeight(c.x, c.floor, c.z, &height), c.refused) << c.x << ", " << c.z << " floor " << c.floor;
        EXPECT_EQ(height, c.cellHeight) << c.x << ", " << c.z;
    }
}

// A wall two sub-steps ahead in each of the eight directions: the move is refused at it and thrown back three
// sub-steps, one sub-step behind its start; without the wall it goes the whole way.
TEST(Step, EightDirectionsFreeAndBlocked)
{
    const int directions[8][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const float startX = 50.5f, startZ = -50.5f;
    for (const auto &d : directions) {
        SCOPED_TRACE(testing::Message() << "direction " << d[0] << ", " << d[1]);
        clearHeightGrid();
        float x = startX, z = startZ, ground = -1;
        EXPECT_EQ(stepWithCollision(&x, 0, &z, &ground, 5, 0, 5.0f * d[0], 5.0f * d[1]), 0);
        EXPECT_EQ(x, startX + 5 * d[0]);
        EXPECT_EQ(z, startZ + 5 * d[1]);
        EXPECT_EQ(ground, 0);

        setHeightCell(startX + 2 * d[0], startZ + 2 * d[1], 10);
        x = startX;
        z = startZ;
        EXPECT_EQ(stepWithCollision(&x, 0, &z, &ground, 5, 0, 5.0f * d[0], 5.0f * d[1]), 1);
        EXPECT_EQ(x, startX - d[0]);
        EXPECT_EQ(z, startZ - d[1]);
        EXPECT_EQ(ground, 10);
    }
}

// The sub-step is the displacement divided by |forward| and then by |side| (zeros count as 1); a wall three units
// ahead tells the sub-step apart through where the back-off leaves the eye.
TEST(Step, SubStepSizeFollowsTheMoveAmounts)
{
    struct Case {
        int forward, side;
        float dx;
        float endX;
    };
    const Case cases[] = {
        {5, 0, 5, 50.5f},   // 1-unit sub-steps: refused at 53.5, back to 50.5
        {0, -5, 5, 50.5f},
        {-5, 0, 5, 50.5f},
        {2, 3, 6, 50.5f},   // 6 / 2 / 3 = 1
        {2, 0, 10, 40.5f},  // 5-unit sub-steps: refused at 55.5, back 15
        {10, 0, 5, 51.5f},  // half-unit sub-steps: refused at 53, back 1.5
    };
    for (const Case &c : cases) {
        clearHeightGrid();
        setHeightCell(53, 0, 10);
        setHeightCell(55, 0, 10);
        float x = 50.5f, z = 0.5f, ground = 0;
        EXPECT_EQ(stepWithCollision(&x, 0, &z, &ground, c.forward, c.side, c.dx, 0), 1) << c.forward << ", " << c.side;
        EXPECT_EQ(x, c.endX) << c.forward << ", " << c.side;
        EXPECT_EQ(z, 0.5f);
    }
}

TEST(Step, NoDisplacementLooksUpNothing)
{
    buildHeightGrid();
    float x = 15, z = 0, ground = 7;
    EXPECT_EQ(stepWithCollision(&x, 0, &z, &ground, 5, 0, 0, 0), 0);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(z, 0);
    EXPECT_EQ(ground, 7);
}

// The cell at the end of the move is looked up for refusal only: ground is the cell one sub-step behind it.
TEST(Step, FinalCellDecidesRefusalButNotGround)
{
    clearHeightGrid();
    setHeightCell(64, 0, 2);
    setHeightCell(65, 0, 3);
    float x = 60, z = 0, ground = 0;
    EXPECT_EQ(stepWithCollision(&x, 0, &z, &ground, 5, 0, 5, 0), 0);
    EXPECT_EQ(x, 65);
    EXPECT_EQ(ground, 2);

    setHeightCell(65, 0, 10);
    x = 60;
    EXPECT_EQ(stepWithCollision(&x, 0, &z, &ground, 5, 0, 5, 0), 1);
    EXPECT_EQ(x, 62);
}

// A walker standing in a cell it would refuse can leave it in any direction; the back-off stops before a refused
// cell behind the start instead of carrying the eye into it. Cells are 1 wide, sub-steps 1 long, heights 10.
TEST(Step, StartCellIsNeverRefusedAndBackOffStopsAtWalls)
{
    struct Case {
        const char *what;
        int walls[3];
        float startX, dx;
        int refused;
        float endX;
    };
    const Case cases[] = {
        {"out of a raised cell, away from the wall", {60, 60, 60}, 60.5f, -5, 0, 55.5f},
        {"out of a raised cell, back-off up to it", {59, 60, 62}, 60.5f, 5, 1, 60.5f},
        {"back-off held by a wall behind the start", {62, 65, 65}, 63.5f, 5, 1, 63.5f},
        {"refused at the first sub-step, wall behind", {61, 63, 63}, 62.5f, 5, 1, 62.5f},
        {"back-off free behind the start", {65, 65, 65}, 63.5f, 5, 1, 62.5f},
        {"end cell refused on the way back", {55, 55, 55}, 60.5f, -5, 1, 58.5f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clearHeightGrid();
        for (int wall : c.walls)
            setHeightCell(wall, 0, 10);
        float x = c.startX, z = 0.5f, ground = 0;
        EXPECT_EQ(stepWithCollision(&x, 0, &z, &ground, 5, 0, c.dx, 0), c.refused);
        EXPECT_EQ(x, c.endX);
        EXPECT_EQ(z, 0.5f);
    }
}

// A move along z after a quarter turn has an x displacement of about -4.4e-7, which vanishes when added to -25 in
// float; the move must still go its full length.
TEST(Step, NearlyPerpendicularMoveGoesTheWholeWay)
{
    clearHeightGrid();
    float quarter = 1.5707964f;
    float dx = 10 * cosf(quarter), dz = -10 * sinf(quarter);
    ASSERT_EQ(-25.0f + dx, -25.0f);
    float x = -25, z = 0, ground = 0;
    EXPECT_EQ(stepWithCollision(&x, 0, &z, &ground, 10, 0, dx, dz), 0);
    EXPECT_EQ(x, -25);
    EXPECT_EQ(z, -10);
}

TEST(Step, HugeAmountsStayBounded)
{
    clearHeightGrid();
    float x = 0, z = 0, ground = 0;
    EXPECT_EQ(stepWithCollision(&x, 0, &z, &ground, 3, 0, 1e30f, 0), 0);
    EXPECT_TRUE(x >= 1e30f);
    x = 0;
    EXPECT_EQ(stepWithCollision(&x, 0, &z, &ground, 0, 0, 1e-30f, 0), 0);
    EXPECT_EQ(x, 1e-30f);
}

// Moves through moveCamera over the real grid. Each row starts from its own pose.
struct MoveCase {
    const char *what;
    float x, eyeHeight, z, heading;
    int forward, moves;
    float endX, endEyeHeight, endZ;
    int collisionLines;
    const char *line;
};

TEST(Move, CollisionCasesOverTheGrid)
{
    listenToReports();
    buildHeightGrid();
    const float towardsMinusZ = 1.5707964f, towardsMinusX = 3.1415927f;
    const MoveCase cases[] = {
        {"stairs, first move of 5", 0, 5, 50, towardsMinusZ, 5, 1, 0, 6, 45, 0, ""},
        {"stairs, second move of 5", 0, 5, 50, towardsMinusZ, 5, 2, 0, 8.5f, 40, 0, ""},
        {"stairs, third move onto the platform", 0, 5, 50, towardsMinusZ, 5, 3, 0, 9, 35, 0, ""},
        {"stairs in one move of 10", 0, 5, 50, towardsMinusZ, 10, 1, 0, 5, 44, 1,
         "Collision !!! : hauteur de la camera : 0\n"},
        // The end cell x = -20 is the platform's edge: refused there, thrown back to -23, and again each time.
        {"up to the platform edge", -25, 5, 0, 0, 5, 1, -23, 5, 0, 1, "Collision !!! : hauteur de la camera : 0\n"},
        {"into the platform edge again", -25, 5, 0, 0, 5, 3, -23, 5, 0, 3, "Collision !!! : hauteur de la camera : 0\n"},
        // Standing in the edge cell (collision was off): out of it freely, or refused at the column cell x = -19.
        {"back out of the edge cell", -20, 5, 0, 0, -5, 1, -25, 5, 0, 0, ""},
        {"from the edge cell into the column", -20, 5, 0, 0, 5, 1, -22, 5, 0, 1,
         "Collision !!! : hauteur de la camera : 0\n"},
        {"inside the house, into the window wall", -43, 5, 18, 0, 5, 1, -41, 5, 18, 1,
         "Collision !!! : hauteur de la camera : 0\n"},
        {"on the platform, towards a column", 0, 9, 0, 0, 5, 2, 10, 9, 0, 0, ""},
        {"into the column", 0, 9, 0, 0, 5, 3, 8, 9, 0, 1, "Collision !!! : hauteur de la camera : 4\n"},
        {"off the platform, still above it", -10, 9, -20, towardsMinusX, 5, 2, -20, 9, -20, 0, ""},
        {"off the platform onto the ground", -10, 9, -20, towardsMinusX, 5, 3, -25, 5, -20, 0, ""},
        {"into the house wall", -48, 5, 5, -towardsMinusZ, 5, 2, -48, 5, 9, 1,
         "Collision !!! : hauteur de la camera : 0\n"},
        {"through the door opening", -65, 5, 17, 0, 5, 3, -50, 5, 17, 0, ""},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.what);
        eyeX = c.x;
        eyeY = c.eyeHeight;
        lookY = c.eyeHeight;
        eyeZ = c.z;
        yaw = c.heading;
        std::string out = captureStdout([&] {
            for (int i = 0; i < c.moves; i++)
                moveCamera(c.forward, 0);
        });
        EXPECT_NEAR(eyeX, c.endX, 1e-4);
        EXPECT_NEAR(eyeZ, c.endZ, 1e-4);
        EXPECT_EQ(eyeY, c.endEyeHeight);
        EXPECT_EQ(lookY, eyeY);
        std::string expected;
        for (int i = 0; i < c.collisionLines; i++)
            expected += c.line;
        EXPECT_EQ(out, expected);
    }
}

TEST(Move, WalkingIntoTheWorldsEdgeIsNotRefused)
{
    listenToReports();
    const int edges[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto &e : edges) {
        eyeX = 97.0f * e[0];
        eyeZ = 97.0f * e[1];
        eyeY = 5;
        yaw = atan2f(-e[1], e[0]);
        std::string out = captureStdout([] {
            for (int i = 0; i < 3; i++)
                moveCamera(5, 0);
        });
        EXPECT_EQ(out, "");
        EXPECT_EQ(eyeY, 5);
        if (e[0] != 0)
            EXPECT_EQ(eyeX, 100.0f * e[0]);
        else
            EXPECT_EQ(eyeZ, 100.0f * e[1]);
    }
}
