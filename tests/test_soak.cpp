// Soak: twenty full tour passes headless, every frame free of GL errors and stack leaks, memory flat once warm.
#include "harness.h"

#include "platform/toolkit.h"

#include "proc_status.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>

static const int passes = 20;
static const int turnsPerPass = 90; // one script step and one frame per idle turn
static const int presetCount = 4;

// Memory is compared between the ends of passes 8 and 20, the same point of the four-preset cycle, after
// two whole cycles. Over the first cycle resident memory grows by a few MB that are kept on purpose: the
// first frames under fog and under each new state make llvmpipe compile and cache new shader variants.
// Freed heap blocks also stay resident until malloc hands them back, and how many it keeps depends on how
// the heap happens to be fragmented, a swing of up to 3 MB here; malloc_trim before each reading returns
// them, so the figure follows the memory actually held. What remains between equal points of the cycle
// moves by some 100 kB; the 2 MB slack covers that, and a leak of 2 kB per frame over the 1080 frames
// measured would exceed it.
static const int warmPasses = 2 * presetCount;
static const long rssSlackKb = 2048;
#ifdef __SANITIZE_ADDRESS__
// AddressSanitizer holds freed blocks in quarantine, so resident memory grows by design; LeakSanitizer
// checks for leaks in that build instead.
static const bool memoryMeasured = false;
#else
static const bool memoryMeasured = true;
#endif

// Resident memory once malloc has handed its free blocks back.
static long heldKb()
{
    malloc_trim(0);
    return statusKilobytes("VmRSS");
}

// Empty when the frame left no GL error and both matrix stacks at depth 1. GL errors stay set until read,
// so a turn that draws two frames (the pass change) still reports an error from its first frame.
static std::string frameFault()
{
    std::string fault;
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        fault += " GL error 0x" + std::to_string(error);
    GLint modelview = 0, projection = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelview);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projection);
    if (modelview != 1)
        fault += " modelview stack depth " + std::to_string(modelview);
    if (projection != 1)
        fault += " projection stack depth " + std::to_string(projection);
    return fault;
}

struct SoakRun {
    std::string firstFault; // empty if every frame was clean
    long framesDrawn = 0;   // during the idle turns
    long warmRssKb = 0;
    long finalRssKb = 0;
};

static void runTourPasses(SoakRun &run)
{
    long framesBefore = frameCount();
    for (int pass = 0; pass < passes && run.firstFault.empty(); pass++) {
        for (int turn = 0; turn < turnsPerPass && run.firstFault.empty(); turn++) {
            idleTurn();
            std::string fault = frameFault();
            if (!fault.empty())
                run.firstFault = "pass " + std::to_string(pass) + ", turn " + std::to_string(turn) + ":" + fault;
        }
        if (pass + 1 == warmPasses)
            run.warmRssKb = heldKb();
    }
    run.framesDrawn = frameCount() - framesBefore;
    run.finalRssKb = heldKb();
}

static std::string presetLines()
{
    std::string lines;
    for (int change = 0; change < passes; change++)
        lines += "\tChangement d'animation : " + std::to_string(change % presetCount) + "\n";
    return lines;
}

TEST(Soak, TwentyTourPassesStayCleanAndFlat)
{
    startHeadless();
    ASSERT_EQ(frameFault(), "");
    SoakRun run;
    std::string console = captureStdout([&] {
        injectKey(keySpace);
        pumpEvents();
        run.firstFault = frameFault();
        runTourPasses(run);
    });

    EXPECT_EQ(run.firstFault, "");
    // Each turn draws its step; the turn that starts passes 2 to 20 also draws the camera reset.
    EXPECT_EQ(run.framesDrawn, passes * turnsPerPass + passes - 1);
    // The script is never refused by collision and never reaches an end code: only the preset changes print.
    EXPECT_EQ(console, presetLines());
    if (!memoryMeasured)
        return;
    ASSERT_GT(run.warmRssKb, 0);
    EXPECT_LE(run.finalRssKb - run.warmRssKb, rssSlackKb)
        << "resident memory " << run.warmRssKb << " kB after pass " << warmPasses << ", " << run.finalRssKb
        << " kB after pass " << passes;
}
