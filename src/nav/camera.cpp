// Camera: the eye, heading and head bob, the one movement primitive and the movement key handlers.
#include "nav/nav.h"
#include "render/render.h"

#include <cmath>
#include <cstdio>

float eyeX = 0, eyeY = 0, eyeZ = 0;
float yaw = 0, lookX = 0, lookY = 0, lookZ = 0, bobPhase = 0;

static const float turnStep = 0.10471976f;    // pi/30: 6 degrees per key press
static const float quarterTurn = 1.5707964f;  // pi/2: from the heading to the right-hand side
static const int keyStep = 5;                 // units per movement key
static const float lookDistance = 10;         // units ahead of the eye
static const float eyeAboveFloor = 5;         // units
static const float worldEdge = 100;           // eyeX and eyeZ stay within [-100, 100]
static const float bobStep = 0.5f;            // per move, blocked or not
static const float bobWrap = 70;              // a phase above this starts again at -70

static const float startX = -85, startZ = 0, startYaw = 0;

static void moveThroughGrid(int forward, int side, float dx, float dz)
{
    float ground = 0;
    if (stepWithCollision(&eyeX, eyeY - eyeAboveFloor, &eyeZ, &ground, forward, side, dx, dz) == 0) {
        eyeY = ground + eyeAboveFloor;
        lookY = eyeY;
    } else {
        printf("Collision !!! : hauteur de la camera : %d\n", (int)(eyeY - eyeAboveFloor));
    }
}

static float clampToWorld(float c)
{
    if (c > worldEdge)
        return worldEdge;
    if (c < -worldEdge)
        return -worldEdge;
    return c;
}

static void advanceBob()
{
    bobPhase += bobStep;
    if (bobPhase > bobWrap)
        bobPhase = -bobWrap;
}

void moveCamera(int forward, int side)
{
    float dx = forward * cosf(yaw) - side * cosf(yaw + quarterTurn);
    float dz = side * sinf(yaw + quarterTurn) - forward * sinf(yaw);
    if (collisionOn) {
        moveThroughGrid(forward, side, dx, dz);
    } else {
        eyeX += dx;
        eyeZ += dz;
    }
    eyeX = clampToWorld(eyeX);
    eyeZ = clampToWorld(eyeZ);
    advanceBob();
}

void updateLookTarget()
{
    lookX = eyeX + lookDistance * cosf(yaw);
    lookZ = eyeZ - lookDistance * sinf(yaw);
}

void resetCamera()
{
    walkStep = 0;
    yaw = startYaw;
    eyeX = startX;
    eyeY = eyeAboveFloor;
    lookY = eyeAboveFloor;
    eyeZ = startZ;
    display();
}

void stepForward() { moveCamera(keyStep, 0); }
void stepBack() { moveCamera(-keyStep, 0); }
void turnLeft() { yaw += turnStep; }
void turnRight() { yaw -= turnStep; }
void stepLeft() { moveCamera(0, -keyStep); }
void stepRight() { moveCamera(0, keyStep); }

void orbitLeft()
{
    moveCamera(0, -keyStep);
    yaw -= turnStep;
}

void orbitRight()
{
    moveCamera(0, keyStep);
    yaw += turnStep;
}
