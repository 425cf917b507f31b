// Feedback capture: what a piece of GL drawing emits, as primitives with object-space vertices.
#include "feedback.h"

#include <GL/gl.h>

#include <cfloat>

// A large viewport keeps the window coordinates, and so the mapped positions, precise.
static const int captureSize = 4096; // viewport pixels per side
static const int vertexFloats = 11;  // GL_3D_COLOR_TEXTURE in RGBA mode: x y z, r g b a, s t r q

// Inverts the mapping that setCaptureView installs, so both must use the same box and viewport
// size. With low x -10, high x 10 and window x 1024, the result is -10 + 1024 / 4096 * 20 = -5.
static FeedbackVertex readVertex(const FeedbackBox &box, const float *data)
{
    FeedbackVertex vertex;
    for (int axis = 0; axis < 2; axis++) {
        float span = box.high[axis] - box.low[axis];
        vertex.position[axis] = box.low[axis] + data[axis] / captureSize * span;
    }
    // The view looks down -z: window depth 0 is the box's high z, 1 its low z.
    vertex.position[2] = box.high[2] - data[2] * (box.high[2] - box.low[2]);
    for (int i = 0; i < 4; i++) {
        vertex.color[i] = data[3 + i];
        vertex.texCoord[i] = data[7 + i];
    }
    return vertex;
}

// Walks the flat float buffer by token: a polygon is followed by its vertex count, lines and
// points have fixed counts, and each vertex takes vertexFloats values. A triangle therefore uses 2
// + 3 * 11 = 35 floats. The cursor must advance by exactly that much, or a later coordinate would
// be read as a token.
static std::vector<FeedbackPrimitive> parseFeedback(const FeedbackBox &box, const std::vector<float> &buffer, int used)
{
    std::vector<FeedbackPrimitive> primitives;
    int at = 0;
    while (at < used) {
        int token = (int)buffer[at++];
        int count = 0;
        if (token == GL_POLYGON_TOKEN)
            count = (int)buffer[at++];
        else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
            count = 2;
        else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                 token == GL_COPY_PIXEL_TOKEN)
            count = 1;
        else if (token == GL_PASS_THROUGH_TOKEN) {
            // A pass-through marker carries one value and no vertices, so it is stepped over and
            // yields no primitive.
            at++;
            continue;
        }
        FeedbackPrimitive primitive{token, {}};
        for (int i = 0; i < count; i++, at += vertexFloats)
            primitive.vertices.push_back(readVertex(box, &buffer[at]));
        primitives.push_back(primitive);
    }
    return primitives;
}

static void setCaptureView(const FeedbackBox &box)
{
    glViewport(0, 0, captureSize, captureSize);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // glOrtho takes near and far as distances along -z, hence the negated, swapped z bounds. A box
    // from z -2 to 6 gives near -6 and far 2, which puts depth 0 at z = 6, as readVertex expects.
    // The box needs a nonzero extent on each axis, since glOrtho rejects equal bounds.
    glOrtho(box.low[0], box.high[0], box.low[1], box.high[1], -box.high[2], -box.low[2]);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

// Pops the matrices pushed by setCaptureView, so the drawing in between must leave both stacks as
// deep as it found them. The matrix mode is set back last because the pops change it.
static void restoreView(const GLint viewport[4], GLint matrixMode)
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(matrixMode);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

std::vector<FeedbackPrimitive> captureFeedback(const FeedbackBox &box, const std::function<void()> &draw)
{
    GLint viewport[4];
    GLint matrixMode;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    std::vector<float> buffer(1 << 14);
    for (;;) {
        setCaptureView(box);
        // The buffer has to be handed over before feedback mode starts, and again on each pass
        // because resize may have moved its storage.
        glFeedbackBuffer((GLsizei)buffer.size(), GL_3D_COLOR_TEXTURE, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        // Leaving feedback mode returns the number of floats written, or a negative value on
        // overflow. Then the buffer doubles, from 16384 to 32768 floats and so on, and the whole
        // drawing is repeated.
        GLint used = glRenderMode(GL_RENDER);
        restoreView(viewport, matrixMode);
        if (used >= 0)
            return parseFeedback(box, buffer, used);
        buffer.resize(buffer.size() * 2);
    }
}

std::vector<FeedbackVertex> allVertices(const std::vector<FeedbackPrimitive> &primitives)
{
    std::vector<FeedbackVertex> vertices;
    for (const FeedbackPrimitive &primitive : primitives)
        vertices.insert(vertices.end(), primitive.vertices.begin(), primitive.vertices.end());
    return vertices;
}

// Matches the token exactly, so a line segment reported as GL_LINE_RESET_TOKEN is not counted
// under GL_LINE_TOKEN.
int countPrimitives(const std::vector<FeedbackPrimitive> &primitives, int token)
{
    int count = 0;
    for (const FeedbackPrimitive &primitive : primitives)
        count += primitive.token == token;
    return count;
}

Bounds boundsOf(const std::vector<FeedbackVertex> &vertices)
{
    // Starting from inverted extremes lets the first vertex set both bounds on each axis.
    Bounds bounds{{FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX, -FLT_MAX}};
    for (const FeedbackVertex &vertex : vertices)
        for (int axis = 0; axis < 3; axis++) {
            bounds.low[axis] = vertex.position[axis] < bounds.low[axis] ? vertex.position[axis] : bounds.low[axis];
            bounds.high[axis] = vertex.position[axis] > bounds.high[axis] ? vertex.position[axis] : bounds.high[axis];
        }
    return bounds;
}

// Light i shines along axis i (times sign) in colour channel i only, so a vertex's lit colour is the
// positive part of its normal's components along the three axes.
static void setNormalProbe(float sign)
{
    const float none[4] = {0, 0, 0, 1};
    const float white[4] = {1, 1, 1, 1};
    glEnable(GL_LIGHTING);
    // With colour material on, a glColor call in the drawing would replace the white diffuse
    // material and skew the result.
    glDisable(GL_COLOR_MATERIAL);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    // One-sided lighting keeps back-facing polygons from being lit with a reversed normal.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
    for (int i = 0; i < 3; i++) {
        // The fourth component stays 0, which makes the light directional, so vertex position has
        // no effect on the colour.
        float direction[4] = {0, 0, 0, 0};
        float colour[4] = {0, 0, 0, 1};
        direction[i] = sign;
        colour[i] = 1;
        GLenum light = GL_LIGHT0 + i;
        glLightfv(light, GL_POSITION, direction); // modelview is the identity inside the capture
        glLightfv(light, GL_AMBIENT, none);
        glLightfv(light, GL_DIFFUSE, colour);
        glLightfv(light, GL_SPECULAR, none);
        glLightf(light, GL_SPOT_CUTOFF, 180);
        glLightf(light, GL_CONSTANT_ATTENUATION, 1);
        glLightf(light, GL_LINEAR_ATTENUATION, 0);
        glLightf(light, GL_QUADRATIC_ATTENUATION, 0);
        glEnable(light);
    }
}

// The probe is set inside the captured callback because glLightfv transforms the direction by the
// current modelview, which is the identity only there.
static std::vector<FeedbackVertex> captureLit(const FeedbackBox &box, const std::function<void()> &draw, float sign)
{
    return allVertices(captureFeedback(box, [&] {
        setNormalProbe(sign);
        draw();
    }));
}

// Lighting clamps negative contributions to 0, so one capture shows just the positive components
// and the opposite one supplies the rest. A normal (0.6, 0, -0.8) gives (0.6, 0, 0) and then (0,
// 0, 0.8), whose difference is the normal again. Vertices are paired by index, so both runs must
// emit them in the same order.
std::vector<Normal> captureNormals(const FeedbackBox &box, const std::function<void()> &draw)
{
    glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
    std::vector<FeedbackVertex> positive = captureLit(box, draw, 1);
    std::vector<FeedbackVertex> negative = captureLit(box, draw, -1);
    glPopAttrib();
    std::vector<Normal> normals(positive.size());
    for (size_t v = 0; v < positive.size() && v < negative.size(); v++)
        for (int i = 0; i < 3; i++)
            normals[v].n[i] = positive[v].color[i] - negative[v].color[i];
    return normals;
}
