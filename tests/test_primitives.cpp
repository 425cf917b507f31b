// Geometric primitives, captured through GL feedback in a bare context: counts, placement, state.
#include "feedback.h"

#include "scene/scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

static const FeedbackBox unitBox = {{-10, -10, -10}, {10, 10, 10}};

TEST(Feedback, MapsWindowCoordinatesBackToObjectSpace)
{
    openBareContext();
    auto primitives = captureFeedback(unitBox, [] {
        glColor3f(1, 0.5f, 0);
        glTexCoord2f(0.25f, 0.75f);
        glBegin(GL_TRIANGLES);
        glVertex3f(-3, 2, 7);
        glVertex3f(4, 2, -9);
        glVertex3f(1, 8, 0);
        glEnd();
    });
    ASSERT_EQ(primitives.size(), 1u);
    ASSERT_EQ(primitives[0].vertices.size(), 3u);
    const float expected[3][3] = {{-3, 2, 7}, {4, 2, -9}, {1, 8, 0}};
    for (int v = 0; v < 3; v++) {
        // Order within the triangle may rotate; find the matching vertex.
        bool found = false;
        for (const FeedbackVertex &vertex : primitives[0].vertices) {
            if (std::abs(vertex.position[0] - expected[v][0]) < 1e-3f &&
                std::abs(vertex.position[1] - expected[v][1]) < 1e-3f &&
                std::abs(vertex.position[2] - expected[v][2]) < 1e-3f)
                found = true;
        }
        EXPECT_TRUE(found) << "vertex " << v;
    }
    EXPECT_FLOAT_EQ(primitives[0].vertices[0].color[1], 0.5f);
    EXPECT_FLOAT_EQ(primitives[0].vertices[0].texCoord[0], 0.25f);
    EXPECT_FLOAT_EQ(primitives[0].vertices[0].texCoord[1], 0.75f);
}
