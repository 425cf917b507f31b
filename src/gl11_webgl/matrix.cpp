// The modelview, projection and texture matrix stacks and the calls that change their tops.
#include "dispatch.h"

#include <cmath>
#include <cstring>

// Keeps three stacks of column-major matrices, and state.matrixMode picks the one the matrix calls
// act on. Each call prepares its values, then hands dispatch a function that may run at once or be
// kept in an open display list, so the mode, the depth and the errors are judged when it runs.
// Calls that multiply, push or pop also pass a note from which a list can build its flat copy. The
// drawing code reads the tops through modelviewMatrix, projectionMatrix and textureMatrix.
static MatrixStack *stackFor(GLenum mode)
{
    switch (mode) {
    case GL_MODELVIEW: return &context.gl.modelview;
    case GL_PROJECTION: return &context.gl.projection;
    case GL_TEXTURE: return &context.gl.texture;
    default: return nullptr;
    }
}

// Needs no null or depth check: glMatrixMode stores only modes that stackFor knows, and a depth
// never falls below 1.
static Matrix &top() { return stackFor(state.matrixMode)->entries[stackFor(state.matrixMode)->depth - 1]; }

static const Matrix &topOf(const MatrixStack &stack) { return stack.entries[stack.depth - 1]; }
const Matrix &modelviewMatrix() { return topOf(context.gl.modelview); }
const Matrix &projectionMatrix() { return topOf(context.gl.projection); }
const Matrix &textureMatrix() { return topOf(context.gl.texture); }
// The mode must be one of the three that stackFor knows, as its result is dereferenced directly.
int matrixStackDepth(GLenum mode) { return stackFor(mode)->depth; }

void resetMatrixStacks()
{
    for (MatrixStack *stack : {&context.gl.modelview, &context.gl.projection, &context.gl.texture}) {
        // Entries above the bottom keep old values, which is harmless because a push overwrites an
        // entry before it becomes the top.
        stack->depth = 1;
        stack->entries[0] = identityMatrix;
    }
}

// Returns a times b, so a point meets b first. With a translation by 5 in x as a and a scale by 2
// as b, x = 1 becomes 2, then 7.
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

// in and out must not overlap: out[0] is written before the later rows read in[0].
void transformPoint(const Matrix &m, const float in[4], float out[4])
{
    for (int row = 0; row < 4; row++)
        out[row] = m.m[row] * in[0] + m.m[4 + row] * in[1] + m.m[8 + row] * in[2] + m.m[12 + row] * in[3];
}

static void multiplyTop(const Matrix &m) { top() = multiply(top(), m); }

// A matrix call the flat copy of a list can take into its vertices: a product, a push or a pop of the modelview.
static ListNote matrixNote(MatrixCall kind, const Matrix *factor)
{
    ListNote note;
    note.matrix = kind;
    // Only the address is kept, often that of a caller's local, so the factor must be read before
    // dispatch returns.
    note.factor = factor;
    return note;
}

void glMatrixMode(GLenum mode)
{
    dispatch(callMatrixMode, [=] {
        // A refused mode leaves the old one in force.
        if (stackFor(mode) == nullptr)
            return recordError(GL_INVALID_ENUM);
        state.matrixMode = mode;
    });
}

void glLoadIdentity(void)
{
    dispatch(callLoadIdentity, [] { top() = identityMatrix; });
}

void glLoadMatrixf(const GLfloat *m)
{
    // Copied now, since the caller may change its array before a recorded call runs.
    Matrix loaded;
    memcpy(loaded.m, m, sizeof loaded.m);
    dispatch(callLoadMatrixf, [=] { top() = loaded; });
}

void glMultMatrixf(const GLfloat *m)
{
    Matrix factor;
    memcpy(factor.m, m, sizeof factor.m);
    dispatch(callMultMatrixf, [=] { multiplyTop(factor); }, matrixNote(matrixMultiply, &factor));
}

void glPushMatrix(void)
{
    dispatch(callPushMatrix, [] {
        MatrixStack *stack = stackFor(state.matrixMode);
        // depth counts the entries in use, so it is also the index of the first free one; at
        // maxDepth there is none.
        if (stack->depth >= stack->maxDepth)
            return recordError(GL_STACK_OVERFLOW);
        stack->entries[stack->depth] = stack->entries[stack->depth - 1];
        stack->depth++;
    }, matrixNote(matrixPush, nullptr));
}

void glPopMatrix(void)
{
    dispatch(callPopMatrix, [] {
        MatrixStack *stack = stackFor(state.matrixMode);
        if (stack->depth <= 1)
            return recordError(GL_STACK_UNDERFLOW);
        stack->depth--;
    }, matrixNote(matrixPop, nullptr));
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    Matrix m = identityMatrix;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    dispatch(callTranslatef, [=] { multiplyTop(m); }, matrixNote(matrixMultiply, &m));
}

void glScalef(GLfloat x, GLfloat y, GLfloat z)
{
    Matrix m = identityMatrix;
    m.m[0] = x;
    m.m[5] = y;
    m.m[10] = z;
    dispatch(callScalef, [=] { multiplyTop(m); }, matrixNote(matrixMultiply, &m));
}

// As GL defines it: a rotation by angle degrees about the axis (x, y, z), normalised; a zero axis leaves the matrix.
static Matrix rotation(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    float length = sqrtf(x * x + y * y + z * z);
    // Avoids dividing by zero below.
    if (length == 0)
        return identityMatrix;
    x /= length;
    y /= length;
    z /= length;
    float radians = angle * (float)M_PI / 180.0f;
    // For 90 degrees about (0, 0, 2), z becomes 1, c about 0 and s 1, so m[1] = 1 and m[4] = -1:
    // (1, 0, 0) turns to (0, 1, 0).
    float c = cosf(radians), s = sinf(radians), t = 1 - c;
    Matrix m = identityMatrix;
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
    dispatch(callRotatef, [=] { multiplyTop(m); }, matrixNote(matrixMultiply, &m));
}

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar)
{
    dispatch(callOrtho, [=] {
        if (left == right || bottom == top || zNear == zFar)
            return recordError(GL_INVALID_VALUE);
        Matrix m = identityMatrix;
        // With left 0 and right 800 the scale is 0.0025 and the offset m[12] is -1, so x = 0 lands
        // on -1 and x = 800 on 1.
        m.m[0] = (float)(2 / (right - left));
        m.m[5] = (float)(2 / (top - bottom));
        m.m[10] = (float)(-2 / (zFar - zNear));
        m.m[12] = (float)(-(right + left) / (right - left));
        m.m[13] = (float)(-(top + bottom) / (top - bottom));
        m.m[14] = (float)(-(zFar + zNear) / (zFar - zNear));
        // The parameter named top hides the function top() here; multiplyTop still reaches it.
        multiplyTop(m);
    });
}

void glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar)
{
    dispatch(callFrustum, [=] {
        if (zNear <= 0 || zFar <= 0 || left == right || bottom == top || zNear == zFar)
            return recordError(GL_INVALID_VALUE);
        // Starts from zeros, not the identity, because m[15] must be 0 for w to be exactly -z.
        Matrix m = {{0}};
        m.m[0] = (float)(2 * zNear / (right - left));
        m.m[5] = (float)(2 * zNear / (top - bottom));
        m.m[8] = (float)((right + left) / (right - left));
        m.m[9] = (float)((top + bottom) / (top - bottom));
        m.m[10] = (float)(-(zFar + zNear) / (zFar - zNear));
        m.m[11] = -1;
        // With zNear 1 and zFar 3, m[10] is -2 and m[14] is -3: z = -1 gives -1 / 1 = -1, and z =
        // -3 gives 3 / 3 = 1.
        m.m[14] = (float)(-2 * zFar * zNear / (zFar - zNear));
        multiplyTop(m);
    });
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    dispatch(callViewport, [=] { setBox(state.viewport, x, y, width, height); });
}
