// Camera: the eye, heading and head bob, and the movement key handlers. (stub, to be written)
#include "nav/nav.h"
float eyeX = 0, eyeY = 0, eyeZ = 0;
float yaw = 0, lookX = 0, lookY = 0, lookZ = 0, bobPhase = 0;
void moveCamera(int, int) {}
void updateLookTarget() {}
void resetCamera() {}
void stepForward() {}
void stepBack() {}
void turnLeft() {}
void turnRight() {}
void stepLeft() {}
void stepRight() {}
void orbitLeft() {}
void orbitRight() {}
