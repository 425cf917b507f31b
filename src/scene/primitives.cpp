// Geometric primitives. (stub, to be written)
#include "scene/scene.h"
void drawBox(float, float, float, float, float, float) {}
void drawTube(float, float, int, int) {}
void drawColumnSlabs() {}
void drawGround(int) {}
void drawTree(int, int, int) {}
void drawDiscSector(float, float, int) {}
