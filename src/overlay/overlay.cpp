// On-screen overlay: whether it is on, the help switch and its pages, the texture problems until a key, the
// switches handed to it, and what each frame shows laid out for its pass.
#include "overlay/overlay_text.h"
#include "overlay/overlay.h"

#include "platform/toolkit.h"
#include "texture/texture.h"

int overlayOn = 0;
int helpOn = 0;
int helpPage = 0;
SwitchStates shownSwitches;

namespace {

int textureProblemsOn = 0;                   // 1 from start-up until the first key
std::vector<std::string> textureProblemText; // its lines, told once at start-up

// The last layout: most frames show what the one before showed, at the same size.
struct LaidOut {
    OverlayContent content;
    int width = -1, height = -1;
    OverlayQuads quads;
};
LaidOut laidOut;

} // namespace

void initOverlay()
{
    if (!overlayOn)
        return;
    if (!overlayFontLoaded() && !loadFontFromSearch()) {
        overlayOn = 0;
        return;
    }
    textureProblemsOn = textureLoadSummary.failed > 0;
    textureProblemText = textureProblemLines();
}

void drawOverlay()
{
    if (!overlayOn || !overlayFontLoaded())
        return;
    int pixelsWide, pixelsHigh;
    viewportPixels(pixelsWide, pixelsHigh);
    // The overlay is laid out in points of text, so it keeps its size to the eye on a dense screen.
    float scale = (float)windowContentScale();
    int width = (int)(pixelsWide / scale);
    int height = (int)(pixelsHigh / scale);
    passNoticeTime(loopSeconds());
    OverlayContent content;
    if (helpOn)
        content.help = helpGroups();
    content.helpPage = helpPage;
    content.hint = hintDrawn();
    if (textureProblemsOn)
        content.textureProblems = textureProblemText;
    content.notices = noticeTexts();
    if (!(content == laidOut.content) || width != laidOut.width || height != laidOut.height)
        laidOut = {content, width, height, layoutOverlay(content, width, height)};
    if (!laidOut.quads.runs.empty() && width > 0 && height > 0)
        submitOverlayQuads(laidOut.quads, pixelsWide / scale, pixelsHigh / scale);
    scheduleNextChange();
}

void toggleHelp()
{
    if (!overlayOn)
        return;
    helpOn = 1 - helpOn;
    helpPage = 0;
    // The hint pointed at F1: once F1 is found, it has done its work.
    endHint();
    requestRepaint();
}

int closeHelp()
{
    if (!overlayOn || !helpOn)
        return 0;
    helpOn = 0;
    requestRepaint();
    return 1;
}

void nextHelpPage()
{
    if (!overlayOn || !helpOn)
        return;
    // The pages of the size last drawn: the one the person is looking at.
    helpPage = (helpPage + 1) % helpPageCount(laidOut.width, laidOut.height);
    requestRepaint();
}

HelpPanel shownHelpPanel() { return layoutHelpPanel(helpGroups(), laidOut.width, laidOut.height, helpPage); }

OverlayRect helpPanelRect(int width, int height) { return layoutHelpPanel(helpGroups(), width, height, helpPage).rect; }

int helpPageCount(int width, int height) { return layoutHelpPanel(helpGroups(), width, height, 0).pages; }

void dismissTextureProblems()
{
    if (!textureProblemsOn)
        return;
    textureProblemsOn = 0;
    requestRepaint();
}

int textureProblemsShown() { return overlayOn && textureProblemsOn; }
