// Camera: the eye, heading and head bob, the one movement primitive, the movement key and mouse handlers, the view.
#include "nav/nav.h"

#include <cmath>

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
static const double degree = 0.017453292519943295; // radians

// What the view interpolates: the eye, the target height, the heading and the bob's height offset.
struct Pose {
    float x, y, z, lookY, yaw, bob;
};

static int glideOn = 0;         // 1 while the view glides towards the stored pose
static Pose glideFrom;          // the pose the glide began at
static float glideProgress = 0; // 0..1

static void moveThroughGrid(int forward, int side, float dx, float dz)
{
    float ground = 0;
    if (stepWithCollision(&eyeX, eyeY - eyeAboveFloor, &eyeZ, &ground, forward, side, dx, dz) == 0) {
        eyeY = ground + eyeAboveFloor;
        lookY = eyeY;
    } else {
        reportNav(navMoveRefused, (int)(eyeY - eyeAboveFloor));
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

static Pose storedPose() { return {eyeX, eyeY, eyeZ, lookY, yaw, cosf(bobPhase)}; }

static float blend(float from, float to, float t) { return from + (to - from) * t; }

static Pose glidePose()
{
    Pose to = storedPose();
    float t = glideProgress;
    return {blend(glideFrom.x, to.x, t),         blend(glideFrom.y, to.y, t),     blend(glideFrom.z, to.z, t),
            blend(glideFrom.lookY, to.lookY, t), blend(glideFrom.yaw, to.yaw, t), blend(glideFrom.bob, to.bob, t)};
}

ViewPoint cameraView()
{
    updateLookTarget();
    Pose p = glideOn ? glidePose() : storedPose();
    // The same operations as updateLookTarget, so a frame outside a glide looks exactly at lookX, lookZ.
    return {{p.x, p.y + p.bob, p.z},
            {p.x + lookDistance * cosf(p.yaw), p.lookY + p.bob, p.z - lookDistance * sinf(p.yaw)}};
}

void beginGlide()
{
    glideFrom = storedPose();
    glideOn = 1;
    glideProgress = 0;
}

void setGlideProgress(float fraction) { glideProgress = fraction < 0 ? 0 : fraction > 1 ? 1 : fraction; }
void endGlide() { glideOn = 0; }

void placeAtStart()
{
    yaw = startYaw;
    eyeX = startX;
    eyeY = eyeAboveFloor;
    lookY = eyeAboveFloor;
    eyeZ = startZ;
}

void resetCamera()
{
    endGlide();
    walkStep = 0;
    placeAtStart();
    reportNav(navCameraReset, 0);
}

void returnToStart()
{
    resetCamera();
    reportNav(navBackAtStart, 0);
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

void turnByDrag(double pixels) { yaw -= (float)(pixels / dragPixelsPerDegree * degree); }

void stepByWheel(int notches)
{
    for (; notches > 0; notches--)
        stepForward();
    for (; notches < 0; notches++)
        stepBack();
}
