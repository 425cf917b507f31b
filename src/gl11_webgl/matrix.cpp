// The modelview, projection and texture matrix stacks and the calls that change their tops.
#include "gl11.h"

#include <cmath>
#include <cstring>

static const Matrix identity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

struct MatrixStack {
    Matrix entries[modelviewStackDepth];
    int depth;     // entries in use, 1 or more
    int maxDepth;
};

static MatrixStack modelview = {{identity}, 1, modelviewStackDepth};
static MatrixStack projection = {{identity}, 1, projectionStackDepth};
static MatrixStack texture = {{identity}, 1, textureStackDepth};

static MatrixStack *stackFor(GLenum mode)
{
    switch (mode) {
    case GL_MODELVIEW: return &modelview;
    case GL_PROJECTION: return &projection;
    case GL_TEXTURE: return &texture;
    default: return nullptr;
    }
}

static Matrix &top() { return stackFor(state.matrixMode)->entries[stackFor(state.matrixMode)->depth - 1]; }

const Matrix &modelviewMatrix() { return modelview.entries[modelview.depth - 1]; }
const Matrix &projectionMatrix() { return projection.entries[projection.depth - 1]; }
const Matrix &textureMatrix() { return texture.entries[texture.depth - 1]; }
int matrixStackDepth(GLenum mode) { return stackFor(mode)->depth; }

void resetMatrixStacks()
{
    for (MatrixStack *stack : {&modelview, &projection, &texture}) {
        stack->depth = 1;
        stack->entries[0] = identity;
    }
}

Matrix multiply(const Matrix &a, const Matrix &b)
{
    Matrix product;
    for (int column = 0; column < 4; column++)
        for (int row = 0; row < 4; row++) {
            float sum = 0;
            for (int k = 0; k < 4; k++)
                sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            product.m[column * 4 + row] = sum;
        }
    return product;
}

void transformPoint(const Matrix &m, const float in[4], float out[4])
{
    for (int row = 0; row < 4; row++)
        out[row] = m.m[row] * in[0] + m.m[4 + row] * in[1] + m.m[8 + row] * in[2] + m.m[12 + row] * in[3];
}

// Every matrix call is recorded into an open list and refused between glBegin and glEnd.
static bool deferred(const std::function<void()> &call) { return refusedInsideBeginEnd() || recordCall(call); }

static void multiplyTop(const Matrix &m) { top() = multiply(top(), m); }

void glMatrixMode(GLenum mode)
{
    listNeedsModelview();
    if (deferred([=] { glMatrixMode(mode); }))
        return;
    if (stackFor(mode) == nullptr) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    state.matrixMode = mode;
}

void glLoadIdentity(void)
{
    listNeedsModelview();
    if (deferred([] { glLoadIdentity(); }))
        return;
    top() = identity;
}

void glLoadMatrixf(const GLfloat *m)
{
    Matrix loaded;
    memcpy(loaded.m, m, sizeof loaded.m);
    listNeedsModelview();
    if (deferred([=] { glLoadMatrixf(loaded.m); }))
        return;
    top() = loaded;
}

void glMultMatrixf(const GLfloat *m)
{
    Matrix factor;
    memcpy(factor.m, m, sizeof factor.m);
    if (refusedInsideBeginEnd() || recordMatrixCall(matrixMultiply, factor, [=] { glMultMatrixf(factor.m); }))
        return;
    multiplyTop(factor);
}

void glPushMatrix(void)
{
    if (refusedInsideBeginEnd() || recordMatrixCall(matrixPush, identity, [] { glPushMatrix(); }))
        return;
    MatrixStack *stack = stackFor(state.matrixMode);
    if (stack->depth >= stack->maxDepth) {
        recordError(GL_STACK_OVERFLOW);
        return;
    }
    stack->entries[stack->depth] = stack->entries[stack->depth - 1];
    stack->depth++;
}

void glPopMatrix(void)
{
    if (refusedInsideBeginEnd() || recordMatrixCall(matrixPop, identity, [] { glPopMatrix(); }))
        return;
    MatrixStack *stack = stackFor(state.matrixMode);
    if (stack->depth <= 1) {
        recordError(GL_STACK_UNDERFLOW);
        return;
    }
    stack->depth--;
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    Matrix m = identity;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    if (refusedInsideBeginEnd() || recordMatrixCall(matrixMultiply, m, [=] { glTranslatef(x, y, z); }))
        return;
    multiplyTop(m);
}

void glScalef(GLfloat x, GLfloat y, GLfloat z)
{
    Matrix m = identity;
    m.m[0] = x;
    m.m[5] = y;
    m.m[10] = z;
    if (refusedInsideBeginEnd() || recordMatrixCall(matrixMultiply, m, [=] { glScalef(x, y, z); }))
        return;
    multiplyTop(m);
}

// As GL defines it: a rotation by angle degrees about the axis (x, y, z), normalised; a zero axis leaves the matrix.
static Matrix rotation(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    float length = sqrtf(x * x + y * y + z * z);
    if (length == 0)
        return identity;
    x /= length;
    y /= length;
    z /= length;
    float radians = angle * (float)M_PI / 180.0f;
    float c = cosf(radians), s = sinf(radians), t = 1 - c;
    Matrix m = identity;
    m.m[0] = x * x * t + c;
    m.m[1] = y * x * t + z * s;
    m.m[2] = x * z * t - y * s;
    m.m[4] = x * y * t - z * s;
    m.m[5] = y * y * t + c;
    m.m[6] = y * z * t + x * s;
    m.m[8] = x * z * t + y * s;
    m.m[9] = y * z * t - x * s;
    m.m[10] = z * z * t + c;
    return m;
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    Matrix m = rotation(angle, x, y, z);
    if (refusedInsideBeginEnd() || recordMatrixCall(matrixMultiply, m, [=] { glRotatef(angle, x, y, z); }))
        return;
    multiplyTop(m);
}

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar)
{
    listNeedsModelview();
    if (deferred([=] { glOrtho(left, right, bottom, top, zNear, zFar); }))
        return;
    if (left == right || bottom == top || zNear == zFar) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    Matrix m = identity;
    m.m[0] = (float)(2 / (right - left));
    m.m[5] = (float)(2 / (top - bottom));
    m.m[10] = (float)(-2 / (zFar - zNear));
    m.m[12] = (float)(-(right + left) / (right - left));
    m.m[13] = (float)(-(top + bottom) / (top - bottom));
    m.m[14] = (float)(-(zFar + zNear) / (zFar - zNear));
    multiplyTop(m);
}

void glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar)
{
    listNeedsModelview();
    if (deferred([=] { glFrustum(left, right, bottom, top, zNear, zFar); }))
        return;
    if (zNear <= 0 || zFar <= 0 || left == right || bottom == top || zNear == zFar) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    Matrix m = {{0}};
    m.m[0] = (float)(2 * zNear / (right - left));
    m.m[5] = (float)(2 * zNear / (top - bottom));
    m.m[8] = (float)((right + left) / (right - left));
    m.m[9] = (float)((top + bottom) / (top - bottom));
    m.m[10] = (float)(-(zFar + zNear) / (zFar - zNear));
    m.m[11] = -1;
    m.m[14] = (float)(-2 * zFar * zNear / (zFar - zNear));
    multiplyTop(m);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (deferred([=] { glViewport(x, y, width, height); }))
        return;
    if (width < 0 || height < 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    state.viewport[0] = x;
    state.viewport[1] = y;
    state.viewport[2] = width;
    state.viewport[3] = height;
    rasterDirty = true;
}
