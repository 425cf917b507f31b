// GL's primitives as triangles: GL's vertex order (so winding and culling match) and, for flat shading, each
// triangle in the colour and normal of its primitive's provoking vertex.
#include "gl11.h"

bool primitiveKnown(GLenum mode)
{
    switch (mode) {
    case GL_TRIANGLES: case GL_TRIANGLE_STRIP: case GL_TRIANGLE_FAN: case GL_QUADS: case GL_QUAD_STRIP:
    case GL_POLYGON: case GL_POINTS: case GL_LINES: case GL_LINE_STRIP: case GL_LINE_LOOP:
        return true;
    default:
        return false;
    }
}

static void emit(std::vector<Vertex> &out, const std::vector<Vertex> &in, int a, int b, int c, int provoking, bool flat)
{
    for (int index : {a, b, c}) {
        Vertex v = in[index];
        if (flat) {
            for (int i = 0; i < 4; i++)
                v.color[i] = in[provoking].color[i];
            for (int i = 0; i < 3; i++)
                v.normal[i] = in[provoking].normal[i];
        }
        out.push_back(v);
    }
}

// A quad a b c d as Mesa splits it: a b d, then b c d, both ending on the provoking vertex d.
static void emitQuadTriangles(std::vector<Vertex> &out, const std::vector<Vertex> &in, int a, int b, int c, int d,
                     int provoking, bool flat)
{
    emit(out, in, a, b, d, provoking, flat);
    emit(out, in, b, c, d, provoking, flat);
}

void toTriangles(GLenum mode, const std::vector<Vertex> &in, bool flat, std::vector<Vertex> &out)
{
    int n = (int)in.size();
    switch (mode) {
    case GL_TRIANGLES:
        for (int i = 0; i + 2 < n; i += 3)
            emit(out, in, i, i + 1, i + 2, i + 2, flat);
        break;
    case GL_TRIANGLE_STRIP:
        for (int i = 0; i + 2 < n; i++) {
            if (i % 2 == 0)
                emit(out, in, i, i + 1, i + 2, i + 2, flat);
            else
                emit(out, in, i + 1, i, i + 2, i + 2, flat);
        }
        break;
    case GL_TRIANGLE_FAN:
        for (int i = 1; i + 1 < n; i++)
            emit(out, in, 0, i, i + 1, i + 1, flat);
        break;
    case GL_QUADS:
        for (int i = 0; i + 3 < n; i += 4)
            emitQuadTriangles(out, in, i, i + 1, i + 2, i + 3, i + 3, flat);
        break;
    case GL_QUAD_STRIP:
        // Quad j is 2j, 2j+1, 2j+3, 2j+2 in GL's order, its provoking vertex 2j+3: Mesa cuts it along 2j to 2j+3,
        // both triangles ending on the provoking vertex.
        for (int i = 0; i + 3 < n; i += 2) {
            emit(out, in, i + 2, i, i + 3, i + 3, flat);
            emit(out, in, i, i + 1, i + 3, i + 3, flat);
        }
        break;
    case GL_POLYGON:
        // A polygon is flat-shaded in its first vertex's colour: Mesa's triangles end on it.
        for (int i = 1; i + 1 < n; i++)
            emit(out, in, i, i + 1, 0, 0, flat);
        break;
    default:
        unsupportedCall("points and lines");
        break;
    }
}
