// Feedback capture: what a piece of GL drawing emits, as primitives with object-space vertices.
#include "feedback.h"

#include "platform/toolkit.h"

#include <GL/gl.h>

#include <cfloat>

// A large viewport keeps the window coordinates, and so the mapped positions, precise.
static const int captureSize = 4096; // viewport pixels per side
static const int vertexFloats = 11;  // GL_3D_COLOR_TEXTURE in RGBA mode: x y z, r g b a, s t r q

void openBareContext()
{
    setDisplayMode(modeDouble | modeRgb | modeDepth16 | modeStencil);
    setWindowRect(100, 100, 500, 500);
    openWindow("Vorlane");
}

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
    glOrtho(box.low[0], box.high[0], box.low[1], box.high[1], -box.high[2], -box.low[2]);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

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
    std::vector<float> buffer(1 << 20);
    for (;;) {
        setCaptureView(box);
        glFeedbackBuffer((GLsizei)buffer.size(), GL_3D_COLOR_TEXTURE, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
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

int countPrimitives(const std::vector<FeedbackPrimitive> &primitives, int token)
{
    int count = 0;
    for (const FeedbackPrimitive &primitive : primitives)
        count += primitive.token == token;
    return count;
}

Bounds boundsOf(const std::vector<FeedbackVertex> &vertices)
{
    Bounds bounds{{FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX, -FLT_MAX}};
    for (const FeedbackVertex &vertex : vertices)
        for (int axis = 0; axis < 3; axis++) {
            bounds.low[axis] = vertex.position[axis] < bounds.low[axis] ? vertex.position[axis] : bounds.low[axis];
            bounds.high[axis] = vertex.position[axis] > bounds.high[axis] ? vertex.position[axis] : bounds.high[axis];
        }
    return bounds;
}
