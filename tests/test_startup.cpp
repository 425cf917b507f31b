// Start-up, reshape and the first frame, driven through the headless toolkit.
#include "harness.h"

#include "app/app.h"
#include "platform/toolkit.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

TEST(Startup, FirstFrameClearsStencilToSix)
{
    startHeadless();
    EXPECT_EQ(frameCount(), 1);
    EXPECT_EQ(fovY, 60.0f);
    Frame frame = grabFrame();
    EXPECT_EQ(frame.stencilAt(250, 499), 6);
}
