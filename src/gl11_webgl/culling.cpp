// What a draw cannot show, found before WebGL is asked: boxes wholly out of view, and which way a triangle of a flat
// list winds in the window, for draws whose triangles cull differently.
#include "context.h"

#include <algorithm>
#include <cmath>
#include <cstring>

Bounds boundsOf(const std::vector<Vertex> &vertices, int first, int count)
{
    Bounds bounds = {{HUGE_VALF, HUGE_VALF, HUGE_VALF}, {-HUGE_VALF, -HUGE_VALF, -HUGE_VALF}};
    for (int i = first; i < first + count; i++)
        for (int axis = 0; axis < 3; axis++) {
            bounds.low[axis] = std::min(bounds.low[axis], vertices[i].position[axis]);
            bounds.high[axis] = std::max(bounds.high[axis], vertices[i].position[axis]);
        }
    return bounds;
}

void growBounds(Bounds &bounds, const Bounds &more)
{
    for (int axis = 0; axis < 3; axis++) {
        bounds.low[axis] = std::min(bounds.low[axis], more.low[axis]);
        bounds.high[axis] = std::max(bounds.high[axis], more.high[axis]);
    }
}

// Pixels of slack around the viewport and the scissor box, and the relative rounding allowed at each plane: the
// test only ever keeps a draw it could have skipped.
const float cullSlackPixels = 2;
const float cullRounding = 1e-4f;

// What the view shows under the current matrices, viewport and scissor box.
struct ViewVolume {
    Matrix clip;                 // object to clip coordinates
    float ndcLow[2], ndcHigh[2]; // the viewport, or the scissor box within it, a little widened
};

static ViewVolume currentViewVolume()
{
    takeWindowSize();
    ViewVolume volume;
    volume.clip = multiply(projectionMatrix(), modelviewMatrix());
    // The window range on each axis as normalised device coordinates: the viewport's, or the scissor box's within it.
    for (int axis = 0; axis < 2; axis++) {
        float origin = (float)state.viewport[axis], size = (float)std::max(state.viewport[axis + 2], 1);
        float low = origin, high = origin + size;
        if (state.scissorTest) {
            low = std::max(low, (float)state.scissor[axis]);
            high = std::min(high, (float)(state.scissor[axis] + state.scissor[axis + 2]));
        }
        volume.ndcLow[axis] = 2 * (low - cullSlackPixels - origin) / size - 1;
        volume.ndcHigh[axis] = 2 * (high + cullSlackPixels - origin) / size - 1;
    }
    return volume;
}

// A point of the box is a weighted mean of its corners, and so is its clip position: when every corner lies beyond
// the same plane of clip space (a plane through the origin, as the clip volume's and the scissor box's are), so
// does every point, and GL's clipping leaves nothing of any triangle inside it.
bool outsideView(const Bounds &bounds)
{
    if (!(bounds.low[0] <= bounds.high[0]))
        return true; // no vertices
    ViewVolume volume = currentViewVolume();
    float corner[8][4];
    for (int i = 0; i < 8; i++) {
        const float in[4] = {i & 1 ? bounds.high[0] : bounds.low[0], i & 2 ? bounds.high[1] : bounds.low[1],
                             i & 4 ? bounds.high[2] : bounds.low[2], 1};
        transformPoint(volume.clip, in, corner[i]);
    }
    // Each plane as a coordinate and a bound: outside where clip[coordinate] < bound * w (or > for an upper bound).
    struct Plane {
        int coordinate;
        float bound;
        bool upper;
    };
    const Plane planes[6] = {{0, volume.ndcLow[0], false}, {0, volume.ndcHigh[0], true},
                             {1, volume.ndcLow[1], false}, {1, volume.ndcHigh[1], true},
                             {2, -1, false},               {2, 1, true}};
    for (const Plane &plane : planes) {
        bool allOutside = true;
        for (int i = 0; i < 8 && allOutside; i++) {
            float c = corner[i][plane.coordinate], w = corner[i][3];
            float beyond = plane.upper ? c - plane.bound * w : plane.bound * w - c;
            allOutside = beyond > cullRounding * (std::fabs(c) + std::fabs(plane.bound * w));
        }
        if (allOutside)
            return true;
    }
    return false;
}

// The determinant of rows a, b, c of a 3 x 4 matrix, taking columns other than skip.
static double minorWithout(const double rows[3][4], int skip)
{
    int k[3], n = 0;
    for (int column = 0; column < 4; column++)
        if (column != skip)
            k[n++] = column;
    const double *a = rows[0], *b = rows[1], *c = rows[2];
    return a[k[0]] * (b[k[1]] * c[k[2]] - b[k[2]] * c[k[1]]) - a[k[1]] * (b[k[0]] * c[k[2]] - b[k[2]] * c[k[0]]) +
           a[k[2]] * (b[k[0]] * c[k[1]] - b[k[1]] * c[k[0]]);
}

// Where a triangle winds in the window: its points p0, p1, p2 (homogeneous) go to clip x, y and w by the rows X, Y
// and W of the matrix, and det[X; Y; W] [p0 p1 p2], whose sign is the winding where w > 0, is by Cauchy-Binet the
// dot product of the vectors of signed 3 x 3 minors of both: the plane through the points and the point X, Y and
// W all send to zero, the centre of projection.
static void signedMinors(const double rows[3][4], float out[4])
{
    double minors[4], largest = 0;
    for (int k = 0; k < 4; k++) {
        minors[k] = (k % 2 ? -1 : 1) * minorWithout(rows, k);
        largest = std::max(largest, std::fabs(minors[k]));
    }
    // Only the sign of the product counts: a positive scale keeps the floats in range.
    for (int k = 0; k < 4; k++)
        out[k] = (float)(largest > 0 ? minors[k] / largest : 0);
}

void centreOfProjection(const Matrix &clip, float eye[4])
{
    double rows[3][4];
    const int clipRows[3] = {0, 1, 3}; // x, y, w
    for (int r = 0; r < 3; r++)
        for (int column = 0; column < 4; column++)
            rows[r][column] = clip.m[column * 4 + clipRows[r]];
    signedMinors(rows, eye);
}

void setFacePlanes(Vertex *triangles, int count)
{
    for (int i = 0; i + 2 < count; i += 3) {
        double points[3][4];
        for (int corner = 0; corner < 3; corner++) {
            for (int axis = 0; axis < 3; axis++)
                points[corner][axis] = triangles[i + corner].position[axis];
            points[corner][3] = 1;
        }
        float plane[4];
        signedMinors(points, plane);
        for (int corner = 0; corner < 3; corner++)
            memcpy(triangles[i + corner].facePlane, plane, sizeof plane);
    }
}
