// The help panel in small windows and both languages: every key drawn inside the window, no row touching another,
// Tab reaching every page; notices and the texture panel wrapped whole; a missing character drawn as one mark.
#include "harness.h"

#include "app/app.h"
#include "app/command_line.h"
#include "messages/messages.h"
#include "nav/nav.h"
#include "overlay/overlay_text.h"
#include "overlay/overlay.h"
#include "platform/toolkit.h"
#include "render/render.h"
#include "texture/texture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

static std::string currentFolder()
{
    char path[4096];
    return getcwd(path, sizeof path) ? path : "";
}

// The build folder, which holds textures/, fonts/ and locale/.
static const std::string buildFolder = currentFolder();

// "fr" for French (the fr_FR.UTF-8 locale, which scripts/setup.sh test makes), "" for English.
static void useLanguage(const std::string &language)
{
    setenv("LC_ALL", language.empty() ? "C" : "fr_FR.UTF-8", 1);
    setenv("LANGUAGE", language.c_str(), 1);
    initMessages(buildFolder + "/locale", "");
}

static void startAt(int width, int height)
{
    overlayOn = 1;
    windowWidth = width;
    windowHeight = height;
    textureSearch.executableFolder = buildFolder;
    startHeadless();
    ASSERT_EQ(overlayOn, 1) << "the font beside the program was not loaded";
    setLoopSeconds(1000); // the hint has gone
    pumpEvents();
}

static Frame frameWithoutOverlay()
{
    overlayOn = 0;
    display();
    Frame frame = grabFrame();
    overlayOn = 1;
    display();
    return frame;
}

static bool near(const unsigned char *pixel, OverlayColor color)
{
    for (int c = 0; c < 3; c++)
        if (std::abs(pixel[c] - color.rgba[c]) > 40)
            return false;
    return true;
}

// Pixels of the text's own colour inside its box: the backing dims the scene far below any of them.
static int inkInBox(const Frame &frame, const PlacedText &text)
{
    int ink = 0;
    for (int fromTop = (int)text.top; fromTop < (int)text.bottom; fromTop++)
        for (int x = (int)text.left; x < (int)text.right; x++)
            if (x >= 0 && x < frame.width && fromTop >= 0 && fromTop < frame.height)
                ink += near(frame.at(x, frame.height - 1 - fromTop), text.color);
    return ink;
}

static int visibleCharacters(const std::string &text)
{
    std::vector<unsigned> c = decodeUtf8(text);
    return std::count_if(c.begin(), c.end(), [](unsigned u) { return u != ' ' && u != 0xA0 && u != 0x202F; });
}

// Every pair of texts on one line keeps a clear gap; texts on different lines never share a pixel row.
static void expectNoTextTouches(const HelpPanel &panel)
{
    const float minGap = 4; // pixels: less reads as one word
    for (size_t i = 0; i < panel.texts.size(); i++)
        for (size_t j = i + 1; j < panel.texts.size(); j++) {
            const PlacedText &a = panel.texts[i], &b = panel.texts[j];
            if (a.text.empty() || b.text.empty() || a.bottom <= b.top || b.bottom <= a.top)
                continue;
            float gap = std::max(a.left, b.left) - std::min(a.right, b.right);
            EXPECT_GE(gap, minGap) << "\"" << a.text << "\" and \"" << b.text << "\"";
        }
}

static void expectInside(const HelpPanel &panel, int width, int height)
{
    EXPECT_GE(panel.rect.left, 0);
    EXPECT_GE(panel.rect.top, 0);
    EXPECT_LE(panel.rect.right, width);
    EXPECT_LE(panel.rect.bottom, height);
    for (const PlacedText &t : panel.texts) {
        EXPECT_TRUE(t.left >= panel.rect.left && t.right <= panel.rect.right && t.top >= panel.rect.top &&
                    t.bottom <= panel.rect.bottom)
            << "\"" << t.text << "\" outside the panel";
    }
}

// Every title, key and action of the content, whole, on some page; an action may go on over the next lines.
static void expectEveryRowShown(const std::vector<HelpPanel> &pages)
{
    auto sameColor = [](OverlayColor a, OverlayColor b) { return std::equal(a.rgba, a.rgba + 4, b.rgba); };
    std::vector<std::string> texts;
    std::string plainTexts;
    for (const HelpPanel &page : pages)
        for (const PlacedText &t : page.texts) {
            texts.push_back(t.text);
            if (sameColor(t.color, plainColor))
                plainTexts += "|" + t.text + "|";
        }
    auto shown = [&](const std::string &text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    for (const HelpGroup &group : helpGroups()) {
        EXPECT_TRUE(shown(group.title)) << group.title;
        for (const HelpRow &row : group.rows) {
            if (!row.keys.empty()) {
                EXPECT_TRUE(shown(row.keys)) << "key " << row.keys;
            }
            std::string wrapped = "|" + row.action + "|", action = row.action;
            for (size_t at = 0; (at = action.find(' ', at)) != std::string::npos; at++) {
                if (plainTexts.find("|" + action.substr(0, at) + "||" + action.substr(at + 1) + "|") !=
                    std::string::npos)
                    wrapped = "|" + action.substr(0, at) + "||" + action.substr(at + 1) + "|";
            }
            EXPECT_NE(plainTexts.find(wrapped), std::string::npos) << "action " << row.action;
        }
    }
}

struct PanelCase {
    const char *language;
    int width, height;
};

class PanelFits : public testing::TestWithParam<PanelCase> {};

TEST_P(PanelFits, EveryKeyIsDrawnInsideTheWindowAndTabReachesEveryPage)
{
    const PanelCase &c = GetParam();
    useLanguage(c.language);
    startAt(c.width, c.height);
    ASSERT_EQ(helpGroups()[0].title, c.language[0] ? "Marcher" : "Walk") << "the language was not taken";
    int pages = helpPageCount(c.width, c.height);
    Frame plain = frameWithoutOverlay();
    pressF1();
    std::vector<HelpPanel> shown;
    std::vector<Frame> frames;
    for (int page = 0; page < pages; page++) {
        SCOPED_TRACE("page " + std::to_string(page + 1) + " of " + std::to_string(pages));
        ASSERT_EQ(helpPage, page);
        HelpPanel panel = layoutHelpPanel(helpGroups(), c.width, c.height, page);
        Frame frame = grabFrame();
        expectInside(panel, c.width, c.height);
        expectNoTextTouches(panel);
        for (const PlacedText &t : panel.texts)
            EXPECT_GE(inkInBox(frame, t), visibleCharacters(t.text)) << "\"" << t.text << "\" is not drawn there";
        bool signed_ = std::any_of(panel.texts.begin(), panel.texts.end(), [](const PlacedText &t) {
            return t.text.find("Tab") != std::string::npos;
        });
        EXPECT_EQ(signed_, pages > 1) << "a page sign naming Tab exactly when there are more pages";
        if (getenv("VORLANE_PANEL_PICTURES"))
            writePng(std::string(getenv("VORLANE_PANEL_PICTURES")) + "/panel_" + (c.language[0] ? "fr_" : "en_") +
                         std::to_string(c.width) + "x" + std::to_string(c.height) + "_" + std::to_string(page + 1) +
                         ".png",
                     frame.width, frame.height, frame.rgb);
        shown.push_back(panel);
        frames.push_back(frame);
        pressKey(keyTab);
    }
    expectEveryRowShown(shown);
    EXPECT_EQ(helpPage, 0) << "Tab after the last page comes back to the first";
    EXPECT_TRUE(grabFrame().rgb == frames[0].rgb);
    for (int page = 1; page < pages; page++)
        EXPECT_FALSE(frames[page].rgb == frames[page - 1].rgb) << "Tab changed nothing on page " << page;
    pressF1();
    EXPECT_TRUE(grabFrame().rgb == plain.rgb);
    useLanguage("");
}

static std::string caseName(const testing::TestParamInfo<PanelCase> &info)
{
    return std::string(info.param.language[0] ? "French" : "English") + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PanelFits,
                         testing::Values(PanelCase{"", 320, 240}, PanelCase{"", 400, 400}, PanelCase{"", 480, 360},
                                         PanelCase{"", 500, 500}, PanelCase{"fr", 320, 240},
                                         PanelCase{"fr", 400, 400}, PanelCase{"fr", 480, 360},
                                         PanelCase{"fr", 500, 500}),
                         caseName);

// The layout alone over the sizes --size accepts: inside the window, never touching, every key somewhere; pages only
// where nothing else fits; the usual look (two columns, the window's type) kept where it fits.
TEST(PanelLayout, EverySizeFromTheSmallestToFullHd)
{
    startAt(500, 500);
    const int any = -1;
    struct Case {
        const char *language;
        int width, height;
        int columns, pages, size; // any: not checked
    };
    const Case cases[] = {
        {"", 500, 500, 2, 1, fontSmall},        {"", 1920, 1080, 2, 1, fontLarge},
        {"", 900, 900, 2, 1, fontLarge},        {"", 899, 600, 2, 1, fontSmall},
        {"fr", 1920, 1080, 2, 1, fontLarge},    {"fr", 500, 500, 2, 1, fontCompact},
        {"fr", 1920, 300, any, 1, any},         {"fr", 320, 240, 1, any, fontCompact},
        {"fr", 240, 320, 1, any, fontCompact},  {"fr", 640, 200, any, any, fontCompact},
        {"fr", 256, 700, 1, any, fontCompact},  {"", 1280, 200, 3, any, fontCompact},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        useLanguage(c.language);
        std::vector<HelpPanel> pages;
        int count = helpPageCount(c.width, c.height);
        for (int page = 0; page < count; page++)
            pages.push_back(layoutHelpPanel(helpGroups(), c.width, c.height, page));
        for (const HelpPanel &panel : pages) {
            expectInside(panel, c.width, c.height);
            expectNoTextTouches(panel);
            EXPECT_TRUE(panel.rect.left == pages[0].rect.left && panel.rect.bottom == pages[0].rect.bottom)
                << "the panel keeps its place from page to page";
        }
        EXPECT_TRUE(c.size == any || pages[0].size == c.size) << "size " << pages[0].size;
        EXPECT_TRUE(c.columns == any || pages[0].columns == c.columns) << "columns " << pages[0].columns;
        EXPECT_TRUE(c.pages == any || count == c.pages) << "pages " << count;
        expectEveryRowShown(pages);
    }
    // The smallest window: nothing fits whole, yet every key has a page and a cut text says so with "…".
    int side = minWindowSide;
    int count = helpPageCount(side, side);
    std::vector<std::string> keys;
    for (int page = 0; page < count; page++)
        for (const PlacedText &t : layoutHelpPanel(helpGroups(), side, side, page).texts)
            if (t.color.rgba[0] == keyColor.rgba[0] && t.color.rgba[2] == keyColor.rgba[2])
                keys.push_back(t.text);
    size_t rows = 0;
    for (const HelpGroup &group : helpGroups())
        rows += group.rows.size();
    EXPECT_GE(keys.size(), rows - 1) << "one key text a row (the preset has none), each on its page";
    for (const std::string &key : keys)
        EXPECT_TRUE(key.empty() || visibleCharacters(key) > 0);
    useLanguage("");
}

// Tab when the panel is hidden or has one page changes nothing; F1 opens it on the first page again.
TEST(PanelLayout, TabOnlyTurnsPagesThatExist)
{
    startAt(320, 240);
    ASSERT_GT(helpPageCount(320, 240), 1);
    Frame before = grabFrame();
    pressKey(keyTab);
    EXPECT_EQ(helpPage, 0);
    EXPECT_TRUE(grabFrame().rgb == before.rgb);
    pressF1();
    pressKey(keyTab);
    EXPECT_EQ(helpPage, 1);
    pressF1();
    pressF1();
    EXPECT_EQ(helpPage, 0) << "F1 opens the panel on its first page";
    EXPECT_EQ(helpPageCount(500, 500), 1);
}

// Wrapping: at word and folder boundaries; past the line limit a path's middle folders go, never its file name,
// an option's name or the words around them.
TEST(TextWrap, LongPathsAndOptionsStayWholeWhereTheyMatter)
{
    useLanguage("");
    startAt(320, 240);
    // The room a line of a notice or of the texture panel has in a 320 x 240 window.
    Spacing s = spacingFor(320, 240);
    const float room = 320 - 2 * s.margin - 2 * s.pad;
    const std::string file = "vorlane-2026-12-17-22-04-28.png";
    const std::string saved =
        "Screenshot saved: /home/someone/Pictures/a/rather/long/folder/of/pictures/Vorlane/" + file;
    const std::string option = "Start with --textures DIR to name the folder that holds them.";
    const std::string windows = "Screenshot saved: C:\\users\\NAME\\Pictures\\Vorlane\\" + file;
    const std::string looked = "No texture folder found; looked in: ./textures, /home/someone/vorlane/textures, "
                               "/usr/share/vorlane/textures";
    std::string deep = "Screenshot saved: /";
    for (int i = 0; i < 1000; i++)
        deep += "folder/";
    deep += file;
    struct Case {
        std::string text;
        float width;
        int maxLines;
        std::vector<std::string> whole; // each on one line, unshortened
        bool complete;                  // every character kept
    };
    const Case cases[] = {
        {saved, room, 3, {"Screenshot saved:", file}, true},
        {saved, room, 2, {"Screenshot saved:", file}, false},
        {deep, room, 3, {"Screenshot saved:", file}, false},
        {saved, 200, 1, {}, false},
        {windows, 240, 3, {file, "C:\\"}, true},
        {option, 120, 4, {"--textures"}, true},
        {option, room, 3, {"--textures DIR"}, true},
        {looked, room, 4, {"./textures,", "/usr/share/vorlane/textures"}, true},
        {"Shadows off", room, 1, {"Shadows off"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string((int)c.width) + " px, " + std::to_string(c.maxLines) + " lines");
        std::vector<std::string> lines = wrapToWidth(c.text, c.width, s.size, c.maxLines);
        EXPECT_LE((int)lines.size(), c.maxLines);
        std::string joined;
        for (const std::string &line : lines) {
            EXPECT_LE(textWidth(line, s.size), c.width) << line;
            EXPECT_TRUE(line.empty() || (line.front() != ' ' && line.back() != ' ')) << "\"" << line << "\"";
            joined += line;
        }
        for (const std::string &part : c.whole) {
            bool found = std::any_of(lines.begin(), lines.end(),
                                     [&](const std::string &l) { return l.find(part) != std::string::npos; });
            EXPECT_TRUE(found) << part;
        }
        std::string squeezed = c.text;
        squeezed.erase(std::remove(squeezed.begin(), squeezed.end(), ' '), squeezed.end());
        joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
        if (c.complete)
            EXPECT_EQ(joined, squeezed) << "nothing dropped";
        else
            EXPECT_NE(joined.find("…"), std::string::npos) << "a cut shows its mark";
    }
    // Two lines: the middle folders go first, the path keeps its start and its file name.
    std::vector<std::string> two = wrapToWidth(saved, room, s.size, 2);
    ASSERT_EQ(two.size(), 2u);
    std::string both = two[0] + two[1];
    EXPECT_EQ(both.find("Screenshot saved: /home/"), 0u);
    EXPECT_NE(both.find("/…/"), std::string::npos);
    EXPECT_EQ(both.substr(both.size() - file.size() - 9), "/Vorlane/" + file);
}

// Where the overlay changed the picture: the box around every changed pixel, y down from the top.
static OverlayRect changedArea(const Frame &shown, const Frame &plain)
{
    OverlayRect area = {shown.width, shown.height, -1, -1};
    for (int y = 0; y < shown.height; y++)
        for (int x = 0; x < shown.width; x++)
            if (!std::equal(shown.at(x, y), shown.at(x, y) + 3, plain.at(x, y))) {
                int fromTop = shown.height - 1 - y;
                area = {std::min(area.left, x), std::min(area.top, fromTop), std::max(area.right, x + 1),
                        std::max(area.bottom, fromTop + 1)};
            }
    return area;
}

// A long notice at the smallest size the issue names: wrapped onto lines of its own backing, all of it in the window.
TEST(TextWrap, LongNoticeWrapsInsideTheWindow)
{
    useLanguage("");
    startAt(320, 240);
    Frame plain = frameWithoutOverlay();
    showNotice("Screenshot saved: /home/someone/Pictures/Vorlane/vorlane-2026-12-17-22-04-28.png");
    pumpEvents();
    OverlayRect area = changedArea(grabFrame(), plain);
    Spacing s = spacingFor(320, 240);
    EXPECT_GE(area.bottom - area.top, 2 * s.line) << "more than one line";
    EXPECT_GE(area.left, s.margin);
    EXPECT_LE(area.right, 320 - s.margin);
    EXPECT_LE(area.bottom, 240 - s.margin);
}

// The texture problems in French at 320 x 240, with a folder that does not exist: every line wraps whole inside
// the window (the way out alone is wider than the window).
TEST(TextWrap, TextureProblemsWrapInsideASmallWindow)
{
    useLanguage("fr");
    textureSearch.option = "/no/such/vorlane/textures/in/a/rather/deep/folder/that/goes/on";
    testing::internal::CaptureStderr();
    captureStdout([] { startAt(320, 240); });
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(textureProblemsShown(), 1);
    Frame shown = grabFrame();
    OverlayRect area = changedArea(shown, frameWithoutOverlay());
    Spacing s = spacingFor(320, 240);
    EXPECT_GE(area.left, s.margin);
    EXPECT_LE(area.right, 320 - s.margin);
    EXPECT_GE(area.top, 0);
    EXPECT_LE(area.bottom, 240);
    std::vector<std::string> lines = textureProblemLines();
    float room = 320 - 2 * s.margin - 2 * s.pad;
    size_t wrappedLines = 0;
    for (const std::string &line : lines)
        wrappedLines += wrapToWidth(line, room, s.size, 10).size();
    EXPECT_GE(area.bottom - area.top, wrappedLines * s.line) << "every line whole, on as many lines as it needs";
    EXPECT_GT(textWidth(lines[2], s.size), room) << "the way out alone takes more than a line";
    if (getenv("VORLANE_PANEL_PICTURES"))
        writePng(std::string(getenv("VORLANE_PANEL_PICTURES")) + "/textures_fr_320x240.png", shown.width,
                 shown.height, shown.rgb);
    useLanguage("");
}

// A Japanese folder name: one replacement mark a character, the same as U+FFFD's, never a question mark.
TEST(TextWrap, MissingCharactersAreDrawnAsOneMarkEach)
{
    useLanguage("");
    startAt(500, 500);
    const std::string japanese = "写真", replacement = "\xEF\xBF\xBD\xEF\xBF\xBD";
    ASSERT_FALSE(hasGlyph(decodeUtf8(japanese)[0]));
    ASSERT_TRUE(hasGlyph(replacementCharacter));
    EXPECT_EQ(textWidth(japanese, fontSmall), textWidth(replacement, fontSmall));
    OverlayQuads marks, expected, questions;
    appendText(marks, japanese, 10, 20, fontSmall, plainColor);
    appendText(expected, replacement, 10, 20, fontSmall, plainColor);
    appendText(questions, "??", 10, 20, fontSmall, plainColor);
    ASSERT_EQ(marks.vertices.size(), 8u) << "one quad a character";
    for (size_t i = 0; i < marks.vertices.size(); i++) {
        EXPECT_EQ(marks.vertices[i].s, expected.vertices[i].s);
        EXPECT_EQ(marks.vertices[i].t, expected.vertices[i].t);
        EXPECT_EQ(marks.vertices[i].x, expected.vertices[i].x);
    }
    EXPECT_NE(marks.vertices[0].s, questions.vertices[0].s);
    // And on screen: the notice with the folder name looks exactly as one with the marks.
    showNotice("Pictures/" + japanese);
    pumpEvents();
    Frame withJapanese = grabFrame();
    setLoopSeconds(loopSeconds() + noticeSeconds);
    pumpEvents();
    showNotice("Pictures/" + replacement);
    pumpEvents();
    EXPECT_TRUE(grabFrame().rgb == withJapanese.rgb);
}

// Escape with the panel open closes it, prints nothing and the program goes on to the frame without the panel; with
// nothing open, Escape ends the program as it always did.
TEST(HelpPanel, EscapeClosesThePanelFirstAndEndsTheProgramOnlyAfter)
{
    useLanguage("");
    startAt(500, 500);
    Frame without = grabFrame();
    injectHelpKey();
    pumpEvents();
    ASSERT_EQ(helpOn, 1);
    ASSERT_FALSE(grabFrame().rgb == without.rgb);
    std::string out = captureStdout([] { injectKey(keyEscape); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(helpOn, 0);
    EXPECT_EQ(pumpEvents(), 1);
    EXPECT_TRUE(grabFrame().rgb == without.rgb);
    EXPECT_EXIT(injectKey(keyEscape), testing::ExitedWithCode(0), "");
}

// The box around every pixel the overlay changed, in window pixels with y down.
static OverlayRect changedBox(const Frame &with, const Frame &without)
{
    OverlayRect box = {with.width, with.height, 0, 0};
    for (int y = 0; y < with.height; y++)
        for (int x = 0; x < with.width; x++) {
            const unsigned char *a = with.at(x, y), *b = without.at(x, y);
            if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2])
                continue;
            int fromTop = with.height - 1 - y;
            box = {std::min(box.left, x), std::min(box.top, fromTop), std::max(box.right, x + 1),
                   std::max(box.bottom, fromTop + 1)};
        }
    return box;
}

// On a dense screen (pixel ratio or content scale 2) the panel is laid out for a window of half the pixels and drawn
// twice as large; at 1 it is where it always was, and a ratio below 1 counts as 1.
TEST(HelpPanel, ContentScaleLaysThePanelOutInPoints)
{
    useLanguage("");
    startAt(800, 800);
    for (double scale : {1.0, 2.0, 0.5}) {
        SCOPED_TRACE(scale);
        notifyContentScale(scale);
        double drawn = std::max(scale, 1.0);
        EXPECT_EQ(windowContentScale(), drawn);
        Frame without = frameWithoutOverlay();
        injectHelpKey();
        pumpEvents();
        OverlayRect box = changedBox(grabFrame(), without);
        int points = (int)(800 / drawn);
        OverlayRect laidOut = helpPanelRect(points, points);
        EXPECT_NEAR(box.left, laidOut.left * drawn, 1);
        EXPECT_NEAR(box.top, laidOut.top * drawn, 1);
        EXPECT_NEAR(box.right, laidOut.right * drawn, 1);
        EXPECT_NEAR(box.bottom, laidOut.bottom * drawn, 1);
        injectHelpKey();
        pumpEvents();
    }
}

// The centre of the first place the panel shown draws text, in window pixels.
static bool centreOf(const std::string &text, double &x, double &y)
{
    double scale = windowContentScale();
    for (const PlacedText &placed : shownHelpPanel().texts)
        if (placed.text == text) {
            x = (placed.left + placed.right) / 2 * scale;
            y = (placed.top + placed.bottom) / 2 * scale;
            return true;
        }
    return false;
}

// The state words drawn on the line of the text at y.
static std::string stateOnLineOf(double y)
{
    for (const PlacedText &placed : shownHelpPanel().texts) {
        bool state = placed.text == "on" || placed.text == "off";
        if (state && placed.top <= y && y < placed.bottom)
            return placed.text;
    }
    return "";
}

// The panel is a menu: a click on a switch's row flips it as its key does (its line printed, its state in words at
// once), on the tour's row starts the tour; a row of two keys does nothing; the panel stays open throughout.
TEST(HelpPanel, ClickOnARowActsAsItsKey)
{
    useLanguage("");
    startAt(500, 500);
    injectHelpKey();
    pumpEvents();
    double x = 0, y = 0;
    ASSERT_TRUE(centreOf("g", x, y));
    EXPECT_EQ(stateOnLineOf(y), "on");
    std::string out = captureStdout([&] { EXPECT_EQ(notifyClick(x, y), 1); });
    EXPECT_EQ(out, "Ombre active ? : 0\n");
    EXPECT_EQ(shadowsOn, 0);
    EXPECT_EQ(pumpEvents(), 1);
    EXPECT_EQ(stateOnLineOf(y), "off");
    ASSERT_TRUE(centreOf("space", x, y));
    captureStdout([&] { notifyClick(x, y); });
    EXPECT_EQ(walkthroughOn, 1);
    captureStdout([&] { notifyClick(x, y); });
    EXPECT_EQ(walkthroughOn, 0);
    ASSERT_TRUE(centreOf("a z", x, y));
    float eyeBefore = eyeX;
    out = captureStdout([&] { EXPECT_EQ(notifyClick(x, y), 1); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(eyeX, eyeBefore);
    EXPECT_EQ(helpOn, 1);
}

// On a dense screen the clicks land in points too: the page sign turns the page, a click outside closes the panel,
// and with the panel closed a click is not the overlay's.
TEST(HelpPanel, ClickOnThePageSignTurnsAndOutsideCloses)
{
    useLanguage("");
    startAt(640, 480);
    notifyContentScale(2);
    injectHelpKey();
    pumpEvents();
    HelpPanel panel = shownHelpPanel();
    ASSERT_GT(panel.pages, 1);
    double x = 0, y = 0;
    ASSERT_TRUE(centreOf(helpNextPageText(0, panel.pages), x, y));
    EXPECT_EQ(notifyClick(x, y), 1);
    EXPECT_EQ(helpPage, 1);
    EXPECT_EQ(notifyClick(panel.rect.left * 2 - 4, y), 1);
    EXPECT_EQ(helpOn, 0);
    EXPECT_EQ(notifyClick(x, y), 0);
    EXPECT_EQ(helpOn, 0);
}
