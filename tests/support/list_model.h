// Display-list models: what a list should draw, written as primitives with every vertex's position, normal, texture
// coordinate, colour and the face state it is drawn under, placed with matrices of the test's own.
#pragma once

#include <GL/gl.h>

#include <vector>

struct ModelVertex {
    double position[3];
    double normal[3];  // as sent, before GL's transform; GL normalises it only under GL_NORMALIZE
    bool texCoordSent; // false: the vertex takes the texture coordinate already current
    double s, t;
};

struct ModelPrimitive {
    GLenum mode; // GL_QUADS, GL_TRIANGLES, GL_QUAD_STRIP or GL_TRIANGLE_FAN
    std::vector<ModelVertex> vertices;
    bool colourSet = false; // colour is made current before the primitive; otherwise the current one stays
    float colour[4] = {0, 0, 0, 0};
    GLenum frontFace = GL_CCW;
    bool culling = true; // GL_CULL_FACE as the list leaves it while this primitive is drawn
    GLenum cullFace = GL_BACK;
    bool normalize = false; // GL_NORMALIZE while this primitive is drawn
};

typedef std::vector<ModelPrimitive> Model;

// A column-major 4 x 4 matrix built like the modelview matrix: each call multiplies on the right.
struct ModelMatrix {
    double m[16];
    ModelMatrix();                                                     // identity
    ModelMatrix &translate(double x, double y, double z);              // as glTranslate
    ModelMatrix &rotate(double degrees, double x, double y, double z); // as glRotate, about a unit axis
    ModelMatrix &scale(double x, double y, double z);                  // as glScale
    void apply(const double in[3], double out[3]) const;         // out = m * (in, 1); in and out may be one array
    void applyToNormal(const double in[3], double out[3]) const; // out = inverse transpose of the linear part * in; likewise
};

Model placed(const Model &part, const ModelMatrix &matrix); // positions and normals carried through matrix
Model painted(const Model &part, float r, float g, float b, float a = 1); // the colour set before the first primitive
Model textured(const Model &part);                        // a seen list's textured part: white first, as useTexture sets
Model normalized(const Model &part);                      // drawn under GL_NORMALIZE
Model withFrontFace(const Model &part, GLenum frontFace); // every primitive under this front face
Model withCullFace(const Model &part, GLenum cullFace);   // every primitive under this culled face
void append(Model &model, const Model &part);             // part drawn after model

void drawModel(const Model &model); // emits it with immediate-mode calls, setting each primitive's state; leaves the
                                    // state of the last primitive behind
