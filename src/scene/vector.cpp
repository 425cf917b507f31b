// Vector helpers. (stub, to be written)
#include "scene/scene.h"
void normalize(float[3]) {}
void triangleNormal(const float[3][3], float[3]) {}
