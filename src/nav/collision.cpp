// Height grid and collision stepping: the floor heights of the temple, stairs and house, and the sub-stepped move.
#include "nav/nav.h"

#include <cstdlib>

int collisionOn = 1;
float heightGrid[200][200];

static const int gridSize = 200;        // cells along x and along z
static const float gridOffset = 100;    // world coordinate of cell index 0 is -100
static const float climbLimit = 3;      // a rise of exactly 3 is still climbable
static const int backOffSubSteps = 3;   // how far a refused move throws the eye back
static const long long subStepMargin = 2; // rounding may add a sub-step; more than this is never needed

// Inclusive rectangle of cells, in integer world coordinates.
struct HeightRect {
    float xFrom, xTo, zFrom, zTo, height;
};

static const HeightRect platform = {-20, 19, -40, 39, 4};
static const float columnHeight = 20;
static const float columnHalfWidth = 4; // a column covers 9 x 9 cells around its centre

// The stairs rise by 0.5 per row from the path towards the platform.
static const float stairRows[7] = {46, 45, 44, 43, 42, 41, 40};
static const float stairHeights[7] = {1, 1.5f, 2, 2.5f, 3, 3.5f, 4};
static const float stairXFrom = -5, stairXTo = 5;

// The house stands where drawBuildings (src/scene/layout.cpp) puts it: the temple, stairs and path offsets bring
// its origin to x -58, z 23, turned a quarter about y (its local z runs along +x, its local x along -z). Moving the
// house there means moving these cells too.
// Walls of the house, with the door opening at z 16..18 of its x = -58 side, then the open door leaf.
static const HeightRect houseWalls[] = {
    {-58, -38, 12, 12, 8},
    {-58, -38, 22, 22, 8},
    {-38, -38, 12, 22, 8},
    {-58, -58, 12, 15, 8},
    {-58, -58, 19, 22, 8},
    {-62, -58, 15, 15, 8},
};

void clearHeightGrid()
{
    for (int xi = 0; xi < gridSize; xi++)
        for (int zi = 0; zi < gridSize; zi++)
            heightGrid[xi][zi] = 0;
}

// Index of the cell holding coordinate c, or -1 beyond the grid (which then reads as ground level).
static int cellIndex(float c)
{
    float shifted = c + gridOffset;
    if (!(shifted > -1 && shifted < gridSize))
        return -1;
    return (int)shifted;
}

void setHeightCell(float x, float z, float height)
{
    int xi = cellIndex(x), zi = cellIndex(z);
    if (xi < 0 || zi < 0)
        return;
    heightGrid[xi][zi] = height;
}

static void fillRect(const HeightRect &rect)
{
    for (float x = rect.xFrom; x <= rect.xTo; x++)
        for (float z = rect.zFrom; z <= rect.zTo; z++)
            setHeightCell(x, z, rect.height);
}

static void fillColumns()
{
    for (float a = -15; a <= 15; a += 30)
        for (float c = -35; c <= 35; c += 35)
            fillRect({a - columnHalfWidth, a + columnHalfWidth, c - columnHalfWidth, c + columnHalfWidth,
                      columnHeight});
}

static void fillStairs()
{
    for (float x = stairXFrom; x <= stairXTo; x++)
        for (int row = 0; row < 7; row++)
            setHeightCell(x, stairRows[row], stairHeights[row]);
}

void buildHeightGrid()
{
    fillRect(platform);
    fillColumns();
    fillStairs();
    for (const HeightRect &wall : houseWalls)
        fillRect(wall);
}

int probeHeight(float x, float floor, float z, float *cellHeight)
{
    int xi = cellIndex(x), zi = cellIndex(z);
    *cellHeight = (xi < 0 || zi < 0) ? 0 : heightGrid[xi][zi];
    return *cellHeight - floor > climbLimit;
}

static int signOf(float d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }

// Targets are held in double: in float, a nearly perpendicular displacement (after a quarter turn) rounds away and
// its axis would count as arrived before the first sub-step, cancelling the whole move.
static bool axisArrived(float position, double target, int direction)
{
    if (direction == 0)
        return false;
    return direction > 0 ? position >= target : position <= target;
}

static long long subStepCount(int amount)
{
    return amount == 0 ? 1 : llabs((long long)amount);
}

// One move's walk: where it started, its direction and sub-step, and the floor it climbs from.
struct Walk {
    int startXi, startZi;
    int xDirection, zDirection;
    float subStepX, subStepZ, floor;
};

// The cell the eye stands in when the move starts is never refused, so a walker caught in a raised cell (collision
// switched back on above the temple, say) can walk out of it.
static bool cellRefused(const Walk &walk, float x, float z, float *cellHeight)
{
    if (cellIndex(x) == walk.startXi && cellIndex(z) == walk.startZi) {
        probeHeight(x, walk.floor, z, cellHeight);
        return false;
    }
    return probeHeight(x, walk.floor, z, cellHeight) != 0;
}

// Throws the eye back by up to 3 sub-steps from where the move was refused, stopping before a refused cell (behind
// the start of the move the cells have not been looked up yet).
static void backOff(const Walk &walk, float *x, float *z)
{
    float fromX = *x, fromZ = *z, height;
    for (int k = 1; k <= backOffSubSteps; k++) {
        float backX = walk.xDirection != 0 ? fromX - k * walk.subStepX : fromX;
        float backZ = walk.zDirection != 0 ? fromZ - k * walk.subStepZ : fromZ;
        if (cellRefused(walk, backX, backZ, &height))
            return;
        *x = backX;
        *z = backZ;
    }
}

int stepWithCollision(float *x, float floor, float *z, float *ground, int forward, int side, float dx, float dz)
{
    Walk walk;
    walk.xDirection = signOf(dx);
    walk.zDirection = signOf(dz);
    if (walk.xDirection == 0 && walk.zDirection == 0)
        return 0;
    walk.startXi = cellIndex(*x);
    walk.startZi = cellIndex(*z);
    walk.floor = floor;
    double targetX = (double)*x + dx, targetZ = (double)*z + dz;
    // One sub-step per unit of each movement amount: forward x side of them cover the whole displacement.
    long long forwardSubSteps = subStepCount(forward), sideSubSteps = subStepCount(side);
    walk.subStepX = dx / (float)forwardSubSteps / (float)sideSubSteps;
    walk.subStepZ = dz / (float)forwardSubSteps / (float)sideSubSteps;
    long long limit = forwardSubSteps * sideSubSteps + subStepMargin;
    for (long long taken = 0; taken < limit; taken++) {
        if (axisArrived(*x, targetX, walk.xDirection) || axisArrived(*z, targetZ, walk.zDirection))
            break;
        if (cellRefused(walk, *x, *z, ground)) {
            backOff(walk, x, z);
            return 1;
        }
        if (walk.xDirection != 0)
            *x += walk.subStepX;
        if (walk.zDirection != 0)
            *z += walk.subStepZ;
    }
    // The end cell is looked up for refusal only: ground stays the cell one sub-step behind, which the eye height and
    // the tour's path rely on.
    float endHeight;
    if (cellRefused(walk, *x, *z, &endHeight)) {
        backOff(walk, x, z);
        return 1;
    }
    return 0;
}

void toggleCollision()
{
    collisionOn = 1 - collisionOn;
    reportNav(navCollisionSwitched, collisionOn);
}
