// Navigation: first-person camera, height grid with collision stepping, scripted tour and presets.
// Owns: the camera (camera.cpp), heightGrid and collisionOn (collision.cpp), the tour state (tour.cpp).
#pragma once

extern float eyeX, eyeY, eyeZ;     // world units; x, z within [-100, 100]
extern float yaw;                  // radians; 0 looks along +x, never wrapped
extern float lookX, lookY, lookZ;  // look-at target, 10 units ahead
extern float bobPhase;             // radians; -70..70
extern int collisionOn;            // 0 or 1; 1 at load
extern float heightGrid[200][200]; // floor heights, [x + 100][z + 100]
extern int walkthroughOn;          // 0 or 1
extern int walkStep;               // next script step, 0..90
extern int ambianceIndex;          // preset 0..3; 4 at load
extern int walkOps[90];            // operation code per step
extern int walkParams[90];         // parameter per step

// Camera.
void moveCamera(int forward, int side); // through the grid when collisionOn; bounds and bob after
void updateLookTarget();                // lookX, lookZ from the eye and yaw
void resetCamera();                     // start pose, walkStep = 0, draws one frame
void stepForward();                     // Up
void stepBack();                        // Down
void turnLeft();                        // Left
void turnRight();                       // Right
void stepLeft();                        // a
void stepRight();                       // z
void orbitLeft();                       // q
void orbitRight();                      // s

// Height grid and collision.
void clearHeightGrid();                           // all cells 0
void setHeightCell(float x, float z, float height); // ignores cells outside the grid
void buildHeightGrid();                           // the temple, stairs and house footprints
int probeHeight(float x, float floor, float z, float *cellHeight); // 1 if the cell is more than 3 above floor; 0 outside the grid
int stepWithCollision(float *x, float floor, float *z, float *ground, int forward, int side, float dx, float dz); // 1 when refused; never ends in a refused cell but its start cell
void toggleCollision();                           // f

// Tour.
void toggleWalkthrough(); // space
void walkthroughStep();   // idle handler: one script step and one frame while the tour runs
void nextAmbiance();      // next preset, script restarted, camera reset
