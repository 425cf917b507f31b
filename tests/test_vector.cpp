// Vector helpers: normalising and triangle normals, including the degenerate cases.
#include "scene/scene.h"

#include <gtest/gtest.h>

struct VectorCase {
    float in[3];
    float out[3];
};

TEST(Normalize, ScalesToUnitLengthAndKeepsZero)
{
    // A zero vector has no direction, so it must come back as zeros rather than NaN from 0/0. (3,
    // 0, 4) has length 5, giving (0.6, 0, 0.8).
    const VectorCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, -2, 0}, {0, -1, 0}},
    };
    for (const VectorCase &c : cases) {
        // normalize overwrites its argument, so it gets a copy and the failure message can still
        // print the input.
        float v[3] = {c.in[0], c.in[1], c.in[2]};
        normalize(v);
        for (int i = 0; i < 3; i++)
            EXPECT_FLOAT_EQ(v[i], c.out[i]) << "component " << i << " of (" << c.in[0] << ", " << c.in[1] << ", " << c.in[2] << ")";
    }
}

struct TriangleCase {
    const char *name;
    float points[3][3];
    float normal[3];
};

TEST(TriangleNormal, UnitNormalOnTheCounterClockwiseSide)
{
    // The order of the points picks the side: edges (0, 0, 50) and (50, 0, 0) cross to (0, 2500,
    // 0), hence +y, and swapping the last two points gives -y.
    const TriangleCase cases[] = {
        {"ground plane", {{0, 0, 0}, {0, 0, 50}, {50, 0, 0}}, {0, 1, 0}},
        {"roof slope", {{0, 0, 1}, {2, 0, 1}, {1.5f, 1, 0}}, {0, 0.70710677f, 0.70710677f}},
        {"roof end", {{0, 0, 1}, {0.5f, 1, 0}, {0, 0, -1}}, {-0.8944272f, 0.4472136f, 0}},
        {"reversed ground plane", {{0, 0, 0}, {50, 0, 0}, {0, 0, 50}}, {0, -1, 0}},
        {"collinear", {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}}, {0, 0, 0}},
        {"coincident", {{2, 5, 7}, {2, 5, 7}, {2, 5, 7}}, {0, 0, 0}},
    };
    for (const TriangleCase &c : cases) {
        // Starts at values no case expects, so a degenerate triangle passes only if zeros are
        // really written.
        float normal[3] = {9, 9, 9};
        triangleNormal(c.points, normal);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(normal[i], c.normal[i], 1e-6f) << c.name << ", component " << i;
    }
}
