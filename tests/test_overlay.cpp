// The on-screen overlay as a person sees it: F1's panel, the hint, notices that end by themselves with one timed
// repaint, the texture problems until a key, F12 without the overlay, every GL state given back, no font survived.
#include "harness.h"

#include "app/app.h"
#include "nav/nav.h"
#include "platform/toolkit.h"
#include "overlay/overlay_text.h"
#include "overlay/overlay.h"
#include "render/render.h"
#include "texture/texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

static std::string currentFolder()
{
    char path[4096];
    return getcwd(path, sizeof path) ? path : "";
}

// Taken before any test changes folder: the build folder, which holds textures/ and fonts/.
static const std::string buildFolder = currentFolder();

static std::string makeTempFolder()
{
    char pattern[] = "/tmp/vorlane_overlay_XXXXXX";
    return mkdtemp(pattern);
}

// The program as the window starts it: the overlay on, its font found beside the program.
static void startWithOverlay()
{
    overlayOn = 1;
    textureSearch.executableFolder = buildFolder;
    startHeadless();
    ASSERT_EQ(overlayOn, 1) << "the font beside the program was not loaded";
}

// Moves the loop clock and lets the loop run as it would at that time; returns the frames it drew.
static int runAt(double seconds)
{
    setLoopSeconds(seconds);
    int frames = 0;
    while (pumpEvents() > 0)
        frames++;
    return frames;
}

// The same picture as the last frame, drawn with no overlay at all.
static Frame frameWithoutOverlay()
{
    overlayOn = 0;
    display();
    Frame frame = grabFrame();
    overlayOn = 1;
    return frame;
}

struct PixelChanges {
    int inside = 0;  // pixels that differ inside the rectangle
    int outside = 0; // pixels that differ outside it
};

// rect in window pixels, y down from the top; frames are bottom row first.
static PixelChanges changesAround(const Frame &a, const Frame &b, OverlayRect rect)
{
    PixelChanges changes;
    for (int y = 0; y < a.height; y++) {
        int fromTop = a.height - 1 - y;
        for (int x = 0; x < a.width; x++) {
            bool differs = a.at(x, y)[0] != b.at(x, y)[0] || a.at(x, y)[1] != b.at(x, y)[1] ||
                           a.at(x, y)[2] != b.at(x, y)[2];
            bool in = x >= rect.left && x < rect.right && fromTop >= rect.top && fromTop < rect.bottom;
            if (differs)
                (in ? changes.inside : changes.outside)++;
        }
    }
    return changes;
}

static int differingPixels(const Frame &a, const Frame &b)
{
    PixelChanges c = changesAround(a, b, {0, 0, 0, 0});
    return c.outside;
}

TEST(Overlay, HintShowsForItsTimeAfterTheFirstFrameThenOneRepaintTakesItAway)
{
    startWithOverlay();
    EXPECT_EQ(hintShown(), 1);
    EXPECT_EQ(scheduledRepaint(), hintSeconds) << "one wake-up, when the hint's time is over";
    Frame withHint = grabFrame();
    Frame plain = frameWithoutOverlay();
    // The hint sits in the top-left corner; nothing else is drawn.
    PixelChanges hint = changesAround(withHint, plain, {0, 0, 250, 60});
    EXPECT_GT(hint.inside, 200);
    EXPECT_EQ(hint.outside, 0);

    EXPECT_EQ(runAt(hintSeconds - 0.01), 0) << "nothing to draw before the time";
    EXPECT_EQ(runAt(hintSeconds), 1) << "exactly one repaint at the time";
    EXPECT_EQ(hintShown(), 0);
    EXPECT_EQ(scheduledRepaint(), noScheduledRepaint) << "nothing left to wake up for";
    EXPECT_EQ(differingPixels(grabFrame(), frameWithoutOverlay()), 0);
    EXPECT_EQ(runAt(1000), 0) << "asleep from then on";
}

TEST(Overlay, F1ChangesOnlyThePanelAndASecondF1GivesTheFrameBackExactly)
{
    startWithOverlay();
    runAt(hintSeconds);
    Frame before = grabFrame();
    ASSERT_EQ(differingPixels(before, frameWithoutOverlay()), 0);

    pressF1();
    EXPECT_EQ(helpOn, 1);
    Frame help = grabFrame();
    OverlayRect panel = helpPanelRect(500, 500);
    PixelChanges changes = changesAround(before, help, panel);
    EXPECT_EQ(changes.outside, 0) << "F1 drew outside its panel";
    int area = (panel.right - panel.left) * (panel.bottom - panel.top);
    EXPECT_GT(changes.inside, area * 9 / 10) << "the translucent backing darkens the whole panel";
    EXPECT_GE(panel.left, 0);
    EXPECT_LE(panel.right, 500);
    EXPECT_GE(panel.top, 0);
    EXPECT_LE(panel.bottom, 500);

    pressF1();
    EXPECT_EQ(helpOn, 0);
    EXPECT_EQ(differingPixels(before, grabFrame()), 0);
}

// The backing keeps the text readable where the scene is brightest (fog) and darkest (the night sky).
TEST(Overlay, PanelTextStandsOutOnSkyGrassAndFog)
{
    startWithOverlay();
    runAt(hintSeconds);
    for (const char *keys : {"", "k"}) {
        SCOPED_TRACE(std::string("after '") + keys + "'");
        pressKeys(keys);
        runAt(100 + hintSeconds + noticeSeconds * (keys[0] != 0));
        pressF1();
        Frame help = grabFrame();
        pressF1();
        OverlayRect panel = helpPanelRect(500, 500);
        int darkest = 255 * 3, brightest = 0;
        for (int fromTop = panel.top; fromTop < panel.bottom; fromTop++)
            for (int x = panel.left; x < panel.right; x++) {
                const unsigned char *p = help.at(x, help.height - 1 - fromTop);
                int sum = p[0] + p[1] + p[2];
                darkest = std::min(darkest, sum);
                brightest = std::max(brightest, sum);
            }
        EXPECT_GT(brightest, 3 * 230) << "white letters";
        EXPECT_LT(darkest, 3 * 110) << "a backing dark enough behind them";
    }
}

TEST(Overlay, ToggleNoticeAppearsThenGoesWithOneTimedRepaintAndNoKey)
{
    startWithOverlay();
    runAt(10);
    Frame before = frameWithoutOverlay();
    pressKeys("f"); // collision: nothing else in the picture changes
    EXPECT_EQ(noticesShown(), std::vector<std::string>{"Collision off"});
    Frame notice = grabFrame();
    // Notices sit at the bottom, centred.
    PixelChanges changes = changesAround(before, notice, {100, 420, 400, 500});
    EXPECT_GT(changes.inside, 300);
    EXPECT_EQ(changes.outside, 0);
    EXPECT_EQ(scheduledRepaint(), 10 + noticeSeconds);

    EXPECT_EQ(runAt(10 + noticeSeconds - 0.01), 0);
    EXPECT_EQ(noticesShown().size(), 1u);
    EXPECT_EQ(runAt(10 + noticeSeconds), 1);
    EXPECT_TRUE(noticesShown().empty());
    EXPECT_EQ(differingPixels(before, grabFrame()), 0);
    EXPECT_EQ(scheduledRepaint(), noScheduledRepaint);
}

// What each key's notice says, in the window's language (English here): its new state in words.
TEST(Overlay, EachSwitchAndMoveTellsWhatHappened)
{
    struct Case {
        const char *keys;
        std::vector<std::string> notices;
    };
    const Case cases[] = {
        {"g", {"Shadows off"}},
        {"gg", {"Shadows off", "Shadows on"}},
        {"h", {"Uniform floor on"}},
        {"j", {"Mirror on"}},
        {"k", {"Fog on", "Shadows off"}},
        {"f", {"Collision off"}},
        {"\r", {"Back at the start"}},
        {" ", {"Tour started", "Tour preset: daylight"}},
        // Walking into the temple's platform, key held: one line, kept up to date, not a column of copies.
        {"UUUUUUUUUUUUUUUUUUUU", {"Blocked"}},
    };
    startWithOverlay();
    double clock = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        shadowsOn = collisionOn = 1;
        uniformFloorOn = mirrorOn = fogOn = 0;
        disableFog();
        placeAtStart();
        runAt(clock += 100);
        for (const char *key = c.keys; *key; key++)
            pressKey(*key == 'U' ? (int)keyUp : *key);
        EXPECT_EQ(noticesShown(), c.notices);
        if (c.keys[0] == ' ')
            pressKey(keySpace);
    }
}

// F11 is the window's own: it reports the switch, and the overlay says which way it went.
TEST(Overlay, FullscreenSwitchIsNoticed)
{
    startWithOverlay();
    notifyFullscreen(1);
    EXPECT_EQ(noticesShown(), std::vector<std::string>{"Fullscreen"});
    notifyFullscreen(0);
    EXPECT_EQ(noticesShown(), (std::vector<std::string>{"Fullscreen", "Back to the window"}));
    EXPECT_EQ(repaintPending(), 1);
}

TEST(Overlay, TourStopAndPresetsAreNoticed)
{
    startWithOverlay();
    pressKey(keySpace);
    runAt(100);
    pressKey(keySpace);
    EXPECT_EQ(noticesShown(), std::vector<std::string>{"Tour stopped"});
    pressKey(keySpace);
    EXPECT_EQ(noticesShown(), (std::vector<std::string>{"Tour stopped", "Tour started", "Tour preset: dusk"}));
}

TEST(Overlay, AtMostThreeNoticesTheNewestAtTheBottom)
{
    startWithOverlay();
    pressKeys("ghj");
    pressKeys("k");
    EXPECT_EQ(noticesShown(), (std::vector<std::string>{"Mirror on", "Fog on", "Shadows on"}));
    // Each ends on its own time: the earliest first.
    runAt(1);
    pressKeys("f");
    EXPECT_EQ(scheduledRepaint(), noticeSeconds);
    runAt(noticeSeconds);
    EXPECT_EQ(noticesShown(), (std::vector<std::string>{"Collision off"}));
    EXPECT_EQ(scheduledRepaint(), 1 + noticeSeconds);
}

// A missing texture folder: the panel says so until a key is pressed, however long nobody presses one.
TEST(Overlay, TextureProblemsStayUntilAKeyIsPressed)
{
    textureSearch.option = "/no/such/vorlane/textures";
    testing::internal::CaptureStderr();
    captureStdout([] { startWithOverlay(); });
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(textureLoadSummary.failed, 13);
    EXPECT_EQ(textureProblemsShown(), 1);
    runAt(100000);
    EXPECT_EQ(textureProblemsShown(), 1);
    Frame shown = grabFrame();
    Frame plain = frameWithoutOverlay();
    PixelChanges centre = changesAround(shown, plain, {0, 150, 500, 350});
    EXPECT_GT(centre.inside, 10000);
    EXPECT_EQ(centre.outside, 0) << "the hint is long gone: only the panel shows";

    long frames = frameCount();
    injectKey('b'); // bound to nothing, yet a key
    EXPECT_EQ(textureProblemsShown(), 0);
    EXPECT_EQ(pumpEvents(), 1);
    EXPECT_EQ(frameCount(), frames + 1);
    EXPECT_EQ(differingPixels(plain, grabFrame()), 0);
}

TEST(Overlay, TextureProblemLinesSayHowManyWhereAndTheWayOut)
{
    textureSearch.option = "/no/such/vorlane/textures";
    testing::internal::CaptureStderr();
    captureStdout([] { startWithOverlay(); });
    testing::internal::GetCapturedStderr();
    std::vector<std::string> lines = textureProblemLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Textures not loaded: 13 of 13");
    EXPECT_EQ(lines[1], "No texture folder found; looked in: /no/such/vorlane/textures");
    EXPECT_NE(lines[2].find("--textures"), std::string::npos);
}

// F12 saves the scene: the overlay is drawn over the frame only after the picture was taken.
TEST(Overlay, ScreenshotHoldsTheFrameWithoutTheOverlay)
{
    startWithOverlay();
    std::string folder = makeTempFolder();
    ASSERT_EQ(chdir(folder.c_str()), 0);
    screenshotFolderOption = folder;
    pressF1();
    pressKeys("g");
    requestScreenshot();
    std::string out = captureStdout([] { pumpEvents(); });
    Frame shown = grabFrame();
    Frame plain = frameWithoutOverlay();
    ASSERT_GT(differingPixels(shown, plain), 10000) << "the help and the notice were on screen";
    std::string name = out.substr(out.rfind(' ') + 1);
    name.erase(name.find_last_not_of('\n') + 1);
    if (name[0] != '/')
        name = folder + "/" + name;
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    ASSERT_TRUE(readPng(name, width, height, rgb)) << out;
    EXPECT_TRUE(rgb == plain.rgb) << "the saved picture is not the scene alone";
}

// Each GL state the scene relies on, read back.
struct StateValue {
    std::string name;
    std::vector<double> values;
};

static std::vector<StateValue> readGlState()
{
    std::vector<StateValue> state;
    for (GLenum cap : {GL_ALPHA_TEST, GL_BLEND, GL_COLOR_MATERIAL, GL_CULL_FACE, GL_DEPTH_TEST, GL_DITHER, GL_FOG,
                       GL_LIGHTING, GL_LIGHT0, GL_NORMALIZE, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_TEXTURE_1D,
                       GL_TEXTURE_2D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_CLIP_PLANE0, GL_COLOR_LOGIC_OP,
                       GL_POLYGON_OFFSET_FILL, GL_LINE_STIPPLE, GL_POLYGON_STIPPLE, GL_VERTEX_ARRAY,
                       GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_INDEX_ARRAY,
                       GL_EDGE_FLAG_ARRAY})
        state.push_back({"enable " + std::to_string(cap), {(double)glIsEnabled(cap)}});
    struct Query {
        GLenum name;
        int count;
    };
    const Query queries[] = {
        {GL_MATRIX_MODE, 1},          {GL_MODELVIEW_MATRIX, 16},      {GL_PROJECTION_MATRIX, 16},
        {GL_TEXTURE_MATRIX, 16},      {GL_MODELVIEW_STACK_DEPTH, 1},  {GL_PROJECTION_STACK_DEPTH, 1},
        {GL_TEXTURE_STACK_DEPTH, 1},  {GL_ATTRIB_STACK_DEPTH, 1},     {GL_CLIENT_ATTRIB_STACK_DEPTH, 1},
        {GL_VIEWPORT, 4},             {GL_SCISSOR_BOX, 4},            {GL_DEPTH_RANGE, 2},
        {GL_BLEND_SRC, 1},            {GL_BLEND_DST, 1},              {GL_COLOR_WRITEMASK, 4},
        {GL_DEPTH_WRITEMASK, 1},      {GL_DEPTH_FUNC, 1},             {GL_STENCIL_FUNC, 1},
        {GL_STENCIL_REF, 1},          {GL_STENCIL_VALUE_MASK, 1},     {GL_STENCIL_WRITEMASK, 1},
        {GL_STENCIL_FAIL, 1},         {GL_STENCIL_PASS_DEPTH_FAIL, 1}, {GL_STENCIL_PASS_DEPTH_PASS, 1},
        {GL_TEXTURE_BINDING_2D, 1},   {GL_CURRENT_COLOR, 4},          {GL_CURRENT_TEXTURE_COORDS, 4},
        {GL_CURRENT_NORMAL, 3},       {GL_SHADE_MODEL, 1},            {GL_POLYGON_MODE, 2},
        {GL_CULL_FACE_MODE, 1},       {GL_FRONT_FACE, 1},             {GL_COLOR_CLEAR_VALUE, 4},
        {GL_FOG_COLOR, 4},            {GL_FOG_MODE, 1},               {GL_FOG_START, 1},
        {GL_FOG_END, 1},              {GL_LIGHT_MODEL_AMBIENT, 4},    {GL_COLOR_MATERIAL_FACE, 1},
        {GL_COLOR_MATERIAL_PARAMETER, 1}, {GL_ALPHA_TEST_FUNC, 1},    {GL_ALPHA_TEST_REF, 1},
        {GL_UNPACK_ALIGNMENT, 1},     {GL_PACK_ALIGNMENT, 1},         {GL_UNPACK_ROW_LENGTH, 1},
        {GL_DRAW_BUFFER, 1},          {GL_READ_BUFFER, 1},            {GL_LINE_WIDTH, 1},
        {GL_POINT_SIZE, 1},           {GL_LIST_BASE, 1},              {GL_VERTEX_ARRAY_SIZE, 1},
        {GL_VERTEX_ARRAY_STRIDE, 1},  {GL_COLOR_ARRAY_SIZE, 1},       {GL_TEXTURE_COORD_ARRAY_STRIDE, 1},
    };
    for (const Query &q : queries) {
        std::vector<double> values(q.count);
        std::vector<GLdouble> read(16);
        glGetDoublev(q.name, read.data());
        values.assign(read.begin(), read.begin() + q.count);
        state.push_back({"glGet " + std::to_string(q.name), values});
    }
    GLint envMode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    state.push_back({"texture env mode", {(double)envMode}});
    for (GLenum what : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_SHININESS}) {
        GLfloat material[4] = {};
        glGetMaterialfv(GL_FRONT, what, material);
        state.push_back({"material " + std::to_string(what), {material[0], material[1], material[2], material[3]}});
    }
    for (GLenum what : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION}) {
        GLfloat light[4] = {};
        glGetLightfv(GL_LIGHT0, what, light);
        state.push_back({"light0 " + std::to_string(what), {light[0], light[1], light[2], light[3]}});
    }
    GLvoid *pointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    state.push_back({"vertex array pointer", {(double)(size_t)pointer}});
    state.push_back({"error", {(double)glGetError()}});
    return state;
}

static void expectSameState(const std::vector<StateValue> &before, const std::vector<StateValue> &after)
{
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); i++)
        EXPECT_EQ(before[i].values, after[i].values) << before[i].name;
}

// Unusual state a caller might leave: the overlay must put back what it found, not what it thinks is usual.
static GLfloat texCoordsOdd[8];
static void leaveOddState()
{
    glMatrixMode(GL_TEXTURE);
    glScalef(2, 3, 4);
    glBindTexture(GL_TEXTURE_2D, texturePlanks);
    glColor4f(0.25f, 0.5f, 0.75f, 0.5f);
    glTexCoord4f(0.1f, 0.2f, 0.3f, 0.4f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(10, 20, 100, 200);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 7, 0x0F);
    glStencilOp(GL_KEEP, GL_INCR, GL_REPLACE);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glShadeModel(GL_FLAT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoordsOdd);
    glEnable(GL_CLIP_PLANE0);
    glDisable(GL_DEPTH_TEST);
}

TEST(Overlay, EveryGlStateIsGivenBackAsItWasFound)
{
    textureSearch.option = "/no/such/vorlane/textures"; // the texture problems too
    testing::internal::CaptureStderr();
    captureStdout([] { startWithOverlay(); });
    testing::internal::GetCapturedStderr();
    pressF1();
    pressKeys("kg");
    showNotice("Une notice accentuée, « entre guillemets » — et même très longue, pour être coupée au milieu de "
               "la fenêtre sans rien casser");
    ASSERT_EQ(hintShown(), 0);
    // As the frame leaves it (modelview with the camera pushed), then as an unusual caller might leave it.
    for (int odd = 0; odd < 2; odd++) {
        SCOPED_TRACE(odd ? "unusual state" : "the frame's state");
        glPushMatrix();
        placeCamera(cameraView());
        if (odd)
            leaveOddState();
        std::vector<StateValue> before = readGlState();
        drawOverlay();
        std::vector<StateValue> after = readGlState();
        expectSameState(before, after);
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
}

// What the overlay leaves behind shows in the next frame's pixels too: after frames with the overlay, a frame
// without it is the one a run that never had an overlay draws.
TEST(Overlay, FramesAfterTheOverlayAreUntouchedByIt)
{
    startWithOverlay();
    Frame plain = frameWithoutOverlay();
    pressF1();
    pressKeys("j");
    pressKeys("j");
    Frame after = frameWithoutOverlay();
    EXPECT_EQ(differingPixels(plain, after), 0);
}

// The help panel follows the switches: its state column changes with them.
TEST(Overlay, HelpShowsTheStateOfEachSwitch)
{
    startWithOverlay();
    std::vector<HelpGroup> groups = helpGroups();
    auto stateOf = [](const std::string &action) {
        for (const HelpGroup &g : helpGroups())
            for (const HelpRow &row : g.rows)
                if (row.action == action)
                    return row.state;
        return std::string("(no row)");
    };
    struct Case {
        const char *keys;
        const char *action;
        const char *state;
    };
    const Case cases[] = {
        {"", "shadows", "on"},          {"g", "shadows", "off"},        {"", "uniform floor", "off"},
        {"h", "uniform floor", "on"},   {"", "collision", "on"},        {"f", "collision", "off"},
        {"", "mirror", "off"},          {"j", "mirror", "on"},          {"", "fog (flips shadows)", "off"},
        {"k", "fog (flips shadows)", "on"}, {"", "start / stop", "stopped"}, {"", "preset", "none yet"},
        {" ", "start / stop", "running"}, {"", "preset", "daylight"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " " + c.action);
        pressKeys(c.keys);
        EXPECT_EQ(stateOf(c.action), c.state);
    }
    ASSERT_EQ(groups.size(), 6u);
    size_t rows = 0;
    for (const HelpGroup &g : groups)
        rows += g.rows.size();
    EXPECT_EQ(rows, 22u) << "every key and mouse action has its row";
}

TEST(Overlay, NoFontFoundTheProgramRunsWithoutOverlayAndSaysSoOnce)
{
    std::string empty = makeTempFolder();
    overlayOn = 1;
    textureSearch = TextureSearch{"", empty, "", empty + "/share/vorlane/textures"};
    ASSERT_EQ(chdir(empty.c_str()), 0);
    textureSearch.option = buildFolder + "/textures";
    systemFontPlace = "";
    testing::internal::CaptureStderr();
    captureStdout([] { startHeadless(); });
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(overlayOn, 0);
    EXPECT_EQ(err, "vorlane: the overlay's font DejaVuSans.ttf was not found (looked in " + empty + "/fonts, " + empty +
                       "/share/vorlane/fonts); running without on-screen help.\n");
    // The program goes on: keys act and draw, F1 and notices draw nothing.
    long frames = frameCount();
    EXPECT_EQ(printedByKeys("g"), "Ombre active ? : 0\n");
    EXPECT_EQ(frameCount(), frames + 1);
    injectHelpKey();
    EXPECT_EQ(pumpEvents(), 0);
    EXPECT_TRUE(noticesShown().empty());
    EXPECT_EQ(scheduledRepaint(), noScheduledRepaint);
}
