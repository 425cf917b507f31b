// Vector helpers: normalising a 3-vector and the unit normal of a triangle.
#include "scene/scene.h"

#include <cmath>

void normalize(float v[3])
{
    float squared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    float length = (float)sqrt((double)squared);
    // A zero vector (degenerate triangle) stays zero instead of dividing by zero.
    if (length == 0.0f)
        length = 1.0f;
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

void triangleNormal(const float points[3][3], float normal[3])
{
    float u[3], v[3];
    for (int i = 0; i < 3; i++) {
        u[i] = points[0][i] - points[1][i];
        v[i] = points[1][i] - points[2][i];
    }
    normal[0] = u[1] * v[2] - u[2] * v[1];
    normal[1] = u[2] * v[0] - u[0] * v[2];
    normal[2] = u[0] * v[1] - u[1] * v[0];
    normalize(normal);
}
