// Navigation: first-person camera, height grid with collision stepping, scripted tour and presets. It draws and
// shows nothing: what happens is reported to the caller's reporter, which tells the person and draws.
// Owns: the camera (camera.cpp), heightGrid and collisionOn (collision.cpp), the tour state (tour.cpp), the reporter
// (nav_report.cpp).
#pragma once

extern float eyeX, eyeY, eyeZ;     // world units; x, z within [-100, 100]
extern float yaw;                  // radians; 0 looks along +x, never wrapped
extern float lookX, lookY, lookZ;  // look-at target, 10 units ahead
extern float bobPhase;             // radians; -70..70
extern int collisionOn;            // 0 or 1; 1 at load
extern float heightGrid[200][200]; // floor heights, [x + 100][z + 100]
extern int walkthroughOn;          // 0 or 1
extern int walkStep;               // next script step, 0..90
extern int ambianceIndex;          // preset 0..ambianceCount - 1; ambianceCount at load (none chosen yet)
extern int walkOps[90];            // operation code per step
extern int walkParams[90];         // parameter per step
extern double tourStepsPerSecond;  // steps per second; 0: one step per idle turn, as scripted

// Tour operation codes, each with its step's parameter p; any other code reports navScriptEnd and moves nothing.
enum {
    tourPause = 0,
    tourForward = 1,           // forward p
    tourBack = 2,              // back p
    tourLeftTurningRight = 3,  // step left p, turn right pi/p
    tourRightTurningLeft = 4,  // step right p, turn left pi/p
    tourTurnLeft = 7,          // pi/p
    tourTurnRight = 8,         // pi/p
    tourStepLeft = 9,          // p
    tourStepRight = 10,        // p
};

const int ambianceCount = 4; // the presets a tour start or a finished pass steps through; their look is the reporter's

const double defaultTourSpeed = 8; // tour steps per second; a 90-step pass in about 11 s

// Mouse: horizontal drag travel that turns the heading by one degree, the same both ways.
const double dragPixelsPerDegree = 5;

// Where a frame looks from and at, head bob included.
struct ViewPoint {
    float eye[3];    // world units
    float target[3]; // world units
};

// What navigation reports, each as it happens, in the order it happens.
enum NavEvent {
    navMoveRefused,       // value: the floor height the refused move started from, truncated
    navCollisionSwitched, // value: collisionOn
    navTourSwitched,      // value: walkthroughOn; a start is followed by navPresetChosen
    navPresetChosen,      // value: ambianceIndex; the preset's look is the reporter's to apply
    navScriptEnd,         // a step with an end code; value 0
    navCameraReset,       // value 0: the start pose was taken (Return, a tour start, a new pass): a frame of it is due at once
    navBackAtStart,       // value 0: Return, after its navCameraReset
};
typedef void (*NavReporter)(NavEvent event, int value);
void setNavReporter(NavReporter reporter);  // null: reports go nowhere
void reportNav(NavEvent event, int value);  // hands the report to the reporter, if one is set

// Camera.
void moveCamera(int forward, int side); // through the grid when collisionOn; bounds and bob after
void updateLookTarget();                // lookX, lookZ from the eye and yaw
void placeAtStart();                    // the start pose: (-85, 5, 0) heading +x, look height with the eye; draws nothing
void resetCamera();                     // start pose, walkStep = 0; reports navCameraReset
void returnToStart();                   // Return: resetCamera, then reports navBackAtStart
void stepForward();                     // Up
void stepBack();                        // Down
void turnLeft();                        // Left
void turnRight();                       // Right
void stepLeft();                        // a
void stepRight();                       // z
void orbitLeft();                       // q
void orbitRight();                      // s
void turnByDrag(double pixels);         // left-button drag; positive (rightwards) turns right
void stepByWheel(int notches);          // wheel: Up per notch forwards (positive), Down per notch backwards

// View: the stored camera, or while the tour glides between two steps, a pose in between.
ViewPoint cameraView();                 // updates the look target; the pose the frame shows
void beginGlide();                      // before a tour step: the view glides from the pose as it is now to the stored one
void setGlideProgress(float fraction);  // 0 shows where the glide began, 1 the stored pose; ignored without a glide
void endGlide();                        // the view shows the stored pose again

// Height grid and collision.
void clearHeightGrid();                           // all cells 0
void setHeightCell(float x, float z, float height); // ignores cells outside the grid
void buildHeightGrid();                           // the temple, stairs and house footprints
int probeHeight(float x, float floor, float z, float *cellHeight); // 1 if the cell is more than 3 above floor; 0 outside the grid
int stepWithCollision(float *x, float floor, float *z, float *ground, int forward, int side, float dx, float dz); // 1 when refused; never ends in a refused cell but its start cell
void toggleCollision();                           // f

// Tour.
void toggleWalkthrough(); // space
int walkthroughStep();    // an idle turn: the steps due on the loop clock (one a turn at speed 0); 1 while the tour runs (a frame is due), 0 when it is off
int walkthroughRunning(); // 1 while the tour wants idle turns
void nextAmbiance();      // next preset reported, script restarted, camera reset
