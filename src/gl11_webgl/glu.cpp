// GLU's projection helpers and its sphere, on the subset's matrix and immediate-mode calls.
#include <GL/glu.h>

#include "gl11.h"

#include <cmath>

struct GLUquadric {
    GLenum drawStyle = GLU_FILL;
    GLenum normals = GLU_SMOOTH;
};

static void multiplyDouble(const double m[16])
{
    float f[16];
    for (int i = 0; i < 16; i++)
        f[i] = (float)m[i];
    glMultMatrixf(f);
}

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    double radians = fovy / 2 * M_PI / 180;
    double depth = zFar - zNear;
    double sine = sin(radians);
    if (depth == 0 || sine == 0 || aspect == 0)
        return;
    double cotangent = cos(radians) / sine;
    double m[16] = {cotangent / aspect, 0, 0, 0, 0, cotangent, 0, 0, 0, 0, -(zFar + zNear) / depth, -1,
                    0, 0, -2 * zNear * zFar / depth, 0};
    multiplyDouble(m);
}

static void normalizeVector(double v[3])
{
    double length = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0)
        return;
    for (int i = 0; i < 3; i++)
        v[i] /= length;
}

static void cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ,
               GLdouble upX, GLdouble upY, GLdouble upZ)
{
    double forward[3] = {centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
    double up[3] = {upX, upY, upZ};
    normalizeVector(forward);
    double side[3];
    cross(forward, up, side);
    normalizeVector(side);
    cross(side, forward, up);
    double m[16] = {side[0], up[0], -forward[0], 0, side[1], up[1], -forward[1], 0,
                    side[2], up[2], -forward[2], 0, 0, 0, 0, 1};
    multiplyDouble(m);
    glTranslatef((float)-eyeX, (float)-eyeY, (float)-eyeZ);
}

void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top)
{
    glOrtho(left, right, bottom, top, -1, 1);
}

GLUquadric *gluNewQuadric(void) { return new GLUquadric; }
void gluDeleteQuadric(GLUquadric *quadric) { delete quadric; }

void gluQuadricDrawStyle(GLUquadric *quadric, GLenum style)
{
    if (style != GLU_FILL)
        unsupportedCall("quadric draw styles other than GLU_FILL");
    quadric->drawStyle = style;
}

void gluQuadricNormals(GLUquadric *quadric, GLenum normals) { quadric->normals = normals; }

// A point of the sphere at stack angle rho from +z and slice angle theta, with its outward normal.
static void sphereVertex(double radius, double rho, double theta, bool normals)
{
    float x = (float)(-sin(theta) * sin(rho)), y = (float)(cos(theta) * sin(rho)), z = (float)cos(rho);
    if (normals)
        glNormal3f(x, y, z);
    glVertex3f(x * (float)radius, y * (float)radius, z * (float)radius);
}

static double sliceAngle(int j, int slices) { return j == slices ? 0 : j * 2 * M_PI / slices; }

// The same triangles, in the same order, as Mesa's GLU draws (seen through GL's feedback mode): a fan around the
// +z pole, a fan around the -z pole, then the bands between them from the top down as quad strips, each pair of
// a strip the lower point first, slice angles falling.
void gluSphere(GLUquadric *quadric, GLdouble radius, GLint slices, GLint stacks)
{
    if (slices < 2 || stacks < 1 || radius < 0)
        return;
    bool normals = quadric->normals != GLU_NONE;
    double deltaRho = M_PI / stacks;
    glBegin(GL_TRIANGLE_FAN);
    sphereVertex(radius, 0, 0, normals);
    for (int j = 0; j <= slices; j++)
        sphereVertex(radius, deltaRho, sliceAngle(j, slices), normals);
    glEnd();
    glBegin(GL_TRIANGLE_FAN);
    sphereVertex(radius, M_PI, 0, normals);
    for (int j = slices; j >= 0; j--)
        sphereVertex(radius, M_PI - deltaRho, sliceAngle(j, slices), normals);
    glEnd();
    for (int i = 1; i + 1 < stacks; i++) {
        double rho = i * deltaRho;
        glBegin(GL_QUAD_STRIP);
        for (int j = slices; j >= 0; j--) {
            sphereVertex(radius, rho + deltaRho, sliceAngle(j, slices), normals);
            sphereVertex(radius, rho, sliceAngle(j, slices), normals);
        }
        glEnd();
    }
}
