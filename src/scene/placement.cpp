// Compile-time placement: 4 x 4 matrices built like OpenGL's, applied on the CPU to geometry baked into a list.
#include "scene/scene.h"

#include <cmath>

void placementIdentity(float m[16])
{
    for (int i = 0; i < 16; i++)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// m = m * b, both column-major, as glMultMatrixf does to the current matrix.
static void multiplyPlacement(float m[16], const float b[16])
{
    float product[16];
    for (int column = 0; column < 4; column++)
        for (int row = 0; row < 4; row++) {
            float sum = 0;
            for (int k = 0; k < 4; k++)
                sum += m[4 * k + row] * b[4 * column + k];
            product[4 * column + row] = sum;
        }
    for (int i = 0; i < 16; i++)
        m[i] = product[i];
}

void placementTranslate(float m[16], float x, float y, float z)
{
    float t[16];
    placementIdentity(t);
    t[12] = x;
    t[13] = y;
    t[14] = z;
    multiplyPlacement(m, t);
}

void placementScale(float m[16], float s)
{
    float t[16];
    placementIdentity(t);
    t[0] = t[5] = t[10] = s;
    multiplyPlacement(m, t);
}

void placementRotate(float m[16], float degrees, float x, float y, float z)
{
    float axis[3] = {x, y, z};
    normalize(axis);
    double radians = degrees * M_PI / 180;
    float c = (float)cos(radians), s = (float)sin(radians), k = 1 - c;
    float ax = axis[0], ay = axis[1], az = axis[2];
    // The rotation matrix glRotatef documents, column-major.
    const float r[16] = {
        ax * ax * k + c,      ay * ax * k + az * s, az * ax * k - ay * s, 0,
        ax * ay * k - az * s, ay * ay * k + c,      az * ay * k + ax * s, 0,
        ax * az * k + ay * s, ay * az * k - ax * s, az * az * k + c,      0,
        0,                    0,                    0,                    1,
    };
    multiplyPlacement(m, r);
}

void placePoint(const float m[16], const float in[3], float out[3])
{
    for (int row = 0; row < 3; row++)
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row];
}

void placeNormal(const float m[16], const float in[3], float out[3])
{
    // Rotations and uniform scales only: the linear part keeps the direction, normalising undoes the scale.
    for (int row = 0; row < 3; row++)
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2];
    normalize(out);
}
