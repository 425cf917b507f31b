// What navigation reports, in order and without a GL context, and the switches the help panel is handed.
#include "app/app.h"
#include "nav/nav.h"
#include "overlay/overlay.h"
#include "overlay/overlay_text.h"
#include "render/render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct Report {
    NavEvent event;
    int value;
    bool operator==(const Report &other) const { return event == other.event && value == other.value; }
};

static std::vector<Report> reports;
static void record(NavEvent event, int value) { reports.push_back({event, value}); }

static std::ostream &operator<<(std::ostream &out, const Report &r) { return out << r.event << ":" << r.value; }

// Navigation alone: no window, no context, no reporter of the program's; the tour steps one a turn.
class NavReports : public testing::Test {
  protected:
    void SetUp() override
    {
        reports.clear();
        setNavReporter(record);
        tourStepsPerSecond = 0;
        buildHeightGrid();
        placeAtStart();
    }
};

TEST_F(NavReports, RefusedMovesAndCollisionSwitches)
{
    // In front of the platform's edge: the first move of 5 ends before it, the next would end on it and is refused.
    eyeX = -30;
    moveCamera(5, 0);
    EXPECT_TRUE(reports.empty()) << "a free move reports nothing";
    moveCamera(5, 0);
    EXPECT_EQ(reports, (std::vector<Report>{{navMoveRefused, 0}}));

    // On the platform, into a column: the floor the move started from, truncated.
    reports.clear();
    eyeX = 0;
    eyeY = 9.7f;
    eyeZ = 0;
    for (int i = 0; i < 3; i++)
        moveCamera(5, 0);
    EXPECT_EQ(reports, (std::vector<Report>{{navMoveRefused, 4}}));

    reports.clear();
    toggleCollision();
    moveCamera(50, 0);
    toggleCollision();
    EXPECT_EQ(reports, (std::vector<Report>{{navCollisionSwitched, 0}, {navCollisionSwitched, 1}}))
        << "with collision off nothing is refused";
}

TEST_F(NavReports, TourStartStopAndPresetsInTheirOrder)
{
    eyeX = 10;
    toggleWalkthrough();
    EXPECT_EQ(reports, (std::vector<Report>{{navTourSwitched, 1}, {navPresetChosen, 0}, {navCameraReset, 0}}));
    EXPECT_EQ(eyeX, -85) << "the start pose is taken before the reset is reported";

    reports.clear();
    EXPECT_EQ(walkthroughStep(), 1) << "a turn of the running tour wants its frame";
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(eyeX, -75);

    // The turn after the last step starts the next pass: the next preset, the reset, then its first step.
    walkStep = 90;
    EXPECT_EQ(walkthroughStep(), 1);
    EXPECT_EQ(reports, (std::vector<Report>{{navPresetChosen, 1}, {navCameraReset, 0}}));
    EXPECT_EQ(walkStep, 1);

    reports.clear();
    toggleWalkthrough();
    EXPECT_EQ(walkthroughStep(), 0) << "a stopped tour wants no frame";
    EXPECT_EQ(reports, (std::vector<Report>{{navTourSwitched, 0}}));

    reports.clear();
    toggleWalkthrough();
    EXPECT_EQ(reports, (std::vector<Report>{{navTourSwitched, 1}, {navPresetChosen, 2}, {navCameraReset, 0}}));
}

TEST_F(NavReports, ReturnAndTheScriptsEndCode)
{
    returnToStart();
    EXPECT_EQ(reports, (std::vector<Report>{{navCameraReset, 0}, {navBackAtStart, 0}}));

    reports.clear();
    int savedOp = walkOps[0];
    walkOps[0] = 6;
    walkthroughOn = 1;
    walkStep = 0;
    walkthroughStep();
    walkOps[0] = savedOp;
    EXPECT_EQ(reports, (std::vector<Report>{{navScriptEnd, 0}}));
    EXPECT_EQ(walkStep, 1);
}

TEST(NavWithoutReporter, NavigationStillMovesAndSwitches)
{
    setNavReporter(nullptr);
    buildHeightGrid();
    placeAtStart();
    eyeX = -30;
    moveCamera(5, 0);
    moveCamera(5, 0);
    EXPECT_EQ(eyeX, -23);
    toggleWalkthrough();
    EXPECT_EQ(walkthroughOn, 1);
    EXPECT_EQ(ambianceIndex, 0);
}

static std::string stateOf(const std::string &action)
{
    for (const HelpGroup &g : helpGroups())
        for (const HelpRow &row : g.rows)
            if (row.action == action)
                return row.state;
    return "(no row)";
}

// The help panel shows what it was last handed, never the rooms' flags themselves, and the handing takes them all.
TEST(ShownSwitches, ThePanelShowsWhatTheProgramHandsIt)
{
    EXPECT_EQ(stateOf("shadows"), "off") << "nothing handed yet: all off";
    EXPECT_EQ(stateOf("preset"), "");

    shadowsOn = 0;
    uniformFloorOn = 1;
    collisionOn = 0;
    mirrorOn = 1;
    fogOn = 1;
    walkthroughOn = 1;
    ambianceIndex = 2;
    handSwitchesToOverlay();
    const struct {
        const char *action, *state;
    } shown[] = {
        {"shadows", "off"}, {"uniform floor", "on"}, {"collision", "off"}, {"mirror", "on"},
        {"fog (flips shadows)", "on"}, {"start / stop", "running"}, {"preset", "night fog"},
    };
    for (const auto &s : shown)
        EXPECT_EQ(stateOf(s.action), s.state) << s.action;

    shadowsOn = 1;
    walkthroughOn = 0;
    ambianceIndex = ambianceCount;
    EXPECT_EQ(stateOf("shadows"), "off") << "the panel read the flag itself";
    handSwitchesToOverlay();
    EXPECT_EQ(stateOf("shadows"), "on");
    EXPECT_EQ(stateOf("start / stop"), "stopped");
    EXPECT_EQ(stateOf("preset"), "none yet");
}
