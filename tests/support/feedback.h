// Feedback capture: what a piece of GL drawing emits, as primitives with object-space vertices.
#pragma once

#include <functional>
#include <vector>

struct FeedbackVertex {
    float position[3]; // object space of the capture (modelview identity on entry)
    float color[4];    // RGBA as GL computed it (the current colour when lighting is off)
    float texCoord[4]; // s, t, r, q: the current texture coordinate when the vertex was sent
};

struct FeedbackPrimitive {
    int token; // GL_POINT_TOKEN, GL_LINE_TOKEN, GL_LINE_RESET_TOKEN or GL_POLYGON_TOKEN
    std::vector<FeedbackVertex> vertices;
};

struct FeedbackBox {
    float low[3];  // object-space corner; geometry outside the box is clipped away
    float high[3];
};

struct Bounds {
    float low[3];
    float high[3];
};

struct Normal {
    float n[3];
};

// The capture looks down -z at box orthographically with identity modelview, then maps window
// coordinates back. Mesa splits every polygon into triangles and keeps their winding. Culling,
// lighting and other state stay as the caller set them: disable culling to see back faces, lighting
// to read raw colours. draw may run again if the buffer overflows, so it must be repeatable.
std::vector<FeedbackPrimitive> captureFeedback(const FeedbackBox &box, const std::function<void()> &draw); // restores matrices, matrix mode, viewport

// Two captures under three coloured directional lights (along +x, +y, +z, then -x, -y, -z) give
// the normal each vertex was lit with, as the positive and negative parts of its components.
std::vector<Normal> captureNormals(const FeedbackBox &box, const std::function<void()> &draw); // one per vertex of allVertices(captureFeedback(box, draw)); lighting and enables restored

std::vector<FeedbackVertex> allVertices(const std::vector<FeedbackPrimitive> &primitives); // in emission order
int countPrimitives(const std::vector<FeedbackPrimitive> &primitives, int token);          // of one kind
Bounds boundsOf(const std::vector<FeedbackVertex> &vertices); // empty input gives low > high
