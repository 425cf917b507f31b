// Planar projected shadows. (stub, to be written)
#include "render/render.h"
float shadowPlanePoints[3][3] = {{0, 0, 0}, {0, 0, 50}, {50, 0, 0}};
float shadowMat[16];
void shadowMatrix(const float[3][3], const float[4], float[16]) {}
void drawPlanarShadow(int, const float[3][3], const float[4]) {}
void drawObjectShadows(int) {}
