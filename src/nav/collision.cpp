// Height grid and collision stepping. (stub, to be written)
#include "nav/nav.h"
int collisionOn = 1;
float heightGrid[200][200];
void clearHeightGrid() {}
void setHeightCell(float, float, float) {}
void buildHeightGrid() {}
int probeHeight(float, float, float, float *) { return 0; }
int stepWithCollision(float *, float, float *, float *, int, int, float, float) { return 0; }
void toggleCollision() {}
