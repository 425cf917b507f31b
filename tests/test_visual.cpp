// Visual regression: a few views rendered headless and compared with the reference images in tests/visual/.
// VORLANE_REFRESH_VISUALS=1 writes the references instead (tests/visual/refresh.sh runs that for every view).
#include "harness.h"

#include "key_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

struct View {
    const char *name;   // reference file tests/visual/<name>.png
    const char *script; // steps after the start-up, as render_frames takes them
};

// Eye positions follow the key moves from the start pose (-85, 5, 0) looking along +x.
static const View views[] = {
    {"start", ""},
    {"fog", "k"},
    // Light moved to (10, 20, 5), beyond the temple: its shadow and the house's fall toward the viewer.
    {"shadows_moved_light", "8*30 3*5 Down*2 Right*2"},
    // Turn to face +z, walk up beside the house, then sideways onto the path at (0, 70), mirror 31 ahead.
    {"mirror", "j Right*15 Up*14 a*17"},
    // The tour walks in through the door and backs up to x = -51: the far wall with its window pane.
    {"house_window", "space idle*83"},
    // The tour on the temple platform, looking down the colonnade along -z.
    {"tour_temple", "space idle*48"},
    // Close-ups, one for each object a moved vertex could hide in. From (0, 55) facing -z: the four step fronts.
    {"stairs", "Right*15 Up*13 Left*15 Up*17 Left*15 Up*2"},
    // From (0, 90) facing -z: the pebble path from its near end to the stairs.
    {"path", "Right*15 Up*19 Left*15 Up*17 Left*15 Up*1"},
    // From (-75, 15) facing +x: the house's door wall, the open door leaf, the floor inside and the roof's eaves.
    {"house_door", "z*3 Up*2"},
    // From (35, 20) turned 12 degrees right: the well's outer wall, rim and water.
    {"well", "z*10 Up*23 a*6 Up*1 Right*2"},
    // From (-75, 5) turned 6 degrees left: the temple roof's hip end above the top slab.
    {"temple_roof", "z Up*2 Left"},
    // From (-15, 85) turned 24 degrees left of +z: the glass's lower edge and a seam of its outline, the world beyond.
    {"mirror_frame", "j Right*15 Up*14 a*17 Up*3 z*3 Left*4"},
};

void PrintTo(const View &view, std::ostream *out) { *out << view.name; } // readable test names in ctest

// Rendering is deterministic here: a view redrawn matches its reference exactly but for a handful of pixels. The
// tolerance stays tight enough that a shadow 10% darker or lighter (2 to 3 levels on lit grass) fails.
static const int channelTolerance = 2;      // per colour channel, 0..255
static const double offPixelShare = 0.001;  // at most 0.1% of the pixels beyond it

static bool refreshing()
{
    const char *value = getenv("VORLANE_REFRESH_VISUALS");
    return value != nullptr && strcmp(value, "1") == 0;
}

static std::string referencePath(const char *name)
{
    const char *source = getenv("VORLANE_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/visual/" + name + ".png";
}

static bool pixelDiffers(const unsigned char *a, const unsigned char *b)
{
    for (int c = 0; c < 3; c++)
        if (abs(a[c] - b[c]) > channelTolerance)
            return true;
    return false;
}

// Off pixels in red over a dimmed grey copy of the reference.
static std::vector<unsigned char> diffImage(const std::vector<unsigned char> &actual,
                                            const std::vector<unsigned char> &expected, long *offPixels)
{
    std::vector<unsigned char> diff(actual.size());
    *offPixels = 0;
    for (size_t i = 0; i < actual.size(); i += 3) {
        if (pixelDiffers(&actual[i], &expected[i])) {
            (*offPixels)++;
            diff[i] = 255;
            diff[i + 1] = diff[i + 2] = 0;
        } else {
            unsigned char grey = (unsigned char)((expected[i] + expected[i + 1] + expected[i + 2]) / 9);
            diff[i] = diff[i + 1] = diff[i + 2] = grey;
        }
    }
    return diff;
}

static void saveFailure(const char *name, const Frame &frame, const std::vector<unsigned char> &diff)
{
    mkdir("visual-diff", 0755);
    std::string base = std::string("visual-diff/") + name;
    EXPECT_TRUE(writePng(base + "-actual.png", frame.width, frame.height, frame.rgb));
    EXPECT_TRUE(writePng(base + "-diff.png", frame.width, frame.height, diff));
    ADD_FAILURE() << "actual and difference images saved as " << base << "-actual.png and -diff.png";
}

class Visual : public testing::TestWithParam<View> {};

TEST_P(Visual, MatchesReference)
{
    const View &view = GetParam();
    std::vector<ScriptStep> steps;
    ASSERT_TRUE(parseScript(view.script, steps)) << view.script;
    startHeadless();
    for (const ScriptStep &step : steps)
        playStep(step);
    Frame frame = grabFrame();
    std::string reference = referencePath(view.name);

    if (refreshing()) {
        ASSERT_TRUE(writePng(reference, frame.width, frame.height, frame.rgb)) << "cannot write " << reference;
        return;
    }
    int width = 0, height = 0;
    std::vector<unsigned char> expected;
    ASSERT_TRUE(readPng(reference, width, height, expected))
        << "no reference image " << reference << ": run tests/visual/refresh.sh";
    ASSERT_EQ(width, frame.width);
    ASSERT_EQ(height, frame.height);

    long offPixels = 0;
    std::vector<unsigned char> diff = diffImage(frame.rgb, expected, &offPixels);
    long allowed = (long)(offPixelShare * width * height);
    EXPECT_LE(offPixels, allowed) << view.name << ": " << offPixels << " pixels differ by more than "
                                  << channelTolerance << " in a channel";
    if (offPixels > allowed)
        saveFailure(view.name, frame, diff);
}

static std::string viewName(const testing::TestParamInfo<View> &info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Views, Visual, testing::ValuesIn(views), viewName);
