// On-screen overlay: whether it is on, the help switch, the hint and the notices on the loop clock, the texture
// problems until a key, and the pass that draws them over the finished frame.
#include "overlay/overlay_text.h"
#include "overlay/overlay.h"
#include "render/render.h"

#include "messages/messages.h"
#include "platform/toolkit.h"
#include "texture/texture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

int overlayOn = 0;
int helpOn = 0;
int helpPage = 0;
std::string systemFontPlace = systemFontFolder();

namespace {

struct Notice {
    std::string text;
    double endTime; // loop seconds
};

enum HintState { hintWaiting, hintRunning, hintOver };

std::vector<Notice> notices;    // oldest first, at most maxNotices
int hintState = hintWaiting;    // the hint starts with the first frame the overlay draws
double hintEnd = 0;             // loop seconds, once running
int textureProblemsOn = 0;      // 1 from start-up until the first key
std::vector<std::string> textureProblemText; // its lines, told once at start-up

// The last layout: most frames show what the one before showed, at the same size.
struct LaidOut {
    OverlayContent content;
    int width = -1, height = -1;
    OverlayQuads quads;
};
LaidOut laidOut;

std::string joined(const std::vector<std::string> &places)
{
    std::string text;
    for (const std::string &place : places)
        text += (text.empty() ? "" : ", ") + place;
    return text;
}

// The folders that may hold the overlay's font, in order: the program's own (beside its textures, the installed
// data), then the system's. The working folder's fonts/ only where its textures are the ones in use: any folder a
// person starts the program from may hold anything.
std::vector<std::string> fontPlaces()
{
    std::vector<std::string> places;
    std::vector<std::string> usual = fontSearchPlaces(textureSearch);
    std::string workingFolderFonts = usual.front();
    std::string workingFolderTextures = textureSearchPlaces(TextureSearch{}).front();
    for (const std::string &place : usual) {
        if (place != workingFolderFonts ||
            (textureLoadSummary.folderFound && textureLoadSummary.folder == workingFolderTextures))
            places.push_back(place);
    }
    if (!systemFontPlace.empty() && std::find(places.begin(), places.end(), systemFontPlace) == places.end())
        places.push_back(systemFontPlace);
    return places;
}

// The first usable font, loaded. Each one found but refused gets its line on stderr and the next is tried; when
// none is usable, a last line and 0.
int loadFontFromSearch()
{
    std::vector<std::string> places = fontPlaces();
    int refused = 0;
    for (const std::string &place : places) {
        std::string path = place + "/" + overlayFontFile;
        if (folderState(path) == ENOENT)
            continue;
        std::string problem;
        if (loadOverlayFont(path, problem))
            return 1;
        printMessage(formatMessage(tr("cannot use the overlay's font %s (%s)"), path.c_str(), problem.c_str()));
        refused++;
    }
    fflush(stdout);
    if (refused > 0)
        printMessage(formatMessage(tr("no usable font for the overlay (looked in %s); running without on-screen "
                                      "help."),
                                   joined(places).c_str()));
    else
        fprintf(stderr,
                tr("vorlane: the overlay's font %s was not found (looked in %s); running without on-screen help.\n"),
                overlayFontFile, joined(places).c_str());
    return 0;
}

// Ends what has had its time.
void expireAt(double now)
{
    notices.erase(std::remove_if(notices.begin(), notices.end(), [now](const Notice &n) { return n.endTime <= now; }),
                  notices.end());
    if (hintState == hintRunning && hintEnd <= now)
        hintState = hintOver;
}

// The wake-up that takes the next timed part away: the window sleeps until then, never polls.
void scheduleNextChange()
{
    double next = noScheduledRepaint;
    for (const Notice &n : notices)
        next = next == noScheduledRepaint ? n.endTime : std::min(next, n.endTime);
    if (hintState == hintRunning)
        next = next == noScheduledRepaint ? hintEnd : std::min(next, hintEnd);
    if (next == noScheduledRepaint)
        cancelScheduledRepaint();
    else
        scheduleRepaint(next);
}

// Every state the overlay touches is saved and given back: the scene's next frame starts from what it left.
void submitQuads(const OverlayQuads &quads, float width, float height)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    for (GLenum capability : {GL_LIGHTING, GL_FOG, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_ALPHA_TEST,
                              GL_COLOR_MATERIAL, GL_SCISSOR_TEST, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,
                              GL_COLOR_LOGIC_OP, GL_POLYGON_STIPPLE, GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2,
                              GL_CLIP_PLANE3, GL_CLIP_PLANE4, GL_CLIP_PLANE5})
        glDisable(capability);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Each quad has one colour: nothing to interpolate.
    glShadeModel(GL_FLAT);
    glBindTexture(GL_TEXTURE_2D, textureOverlayFont);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    const OverlayVertex *v = quads.vertices.data();
    glTexCoordPointer(2, GL_FLOAT, sizeof(OverlayVertex), &v->s);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(OverlayVertex), v->rgba);
    glVertexPointer(2, GL_FLOAT, sizeof(OverlayVertex), &v->x);
    for (const OverlayRun &run : quads.runs) {
        if (run.textured)
            glEnable(GL_TEXTURE_2D);
        else
            glDisable(GL_TEXTURE_2D);
        glDrawArrays(GL_QUADS, run.first, run.count);
    }

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

} // namespace

std::string fillPlaceholder(const std::string &format, const std::string &text)
{
    std::string filled = format;
    size_t at = filled.find("%s");
    return at == std::string::npos ? filled : filled.replace(at, 2, text);
}

void showNotice(const std::string &text)
{
    if (!overlayOn)
        return;
    double end = loopSeconds() + noticeSeconds;
    // The same notice again (a held key against a wall) stays one line and lasts longer.
    if (!notices.empty() && notices.back().text == text)
        notices.pop_back();
    notices.push_back({text, end});
    if ((int)notices.size() > maxNotices)
        notices.erase(notices.begin());
    requestRepaint();
}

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
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The overlay is laid out in points of text, so it keeps its size to the eye on a dense screen.
    float scale = (float)windowContentScale();
    int width = (int)(viewport[2] / scale);
    int height = (int)(viewport[3] / scale);
    double now = loopSeconds();
    if (hintState == hintWaiting) {
        hintState = hintRunning;
        hintEnd = now + hintSeconds;
    }
    expireAt(now);
    OverlayContent content;
    if (helpOn)
        content.help = helpGroups();
    content.helpPage = helpPage;
    content.hint = hintState == hintRunning;
    if (textureProblemsOn)
        content.textureProblems = textureProblemText;
    for (const Notice &n : notices)
        content.notices.push_back(n.text);
    if (!(content == laidOut.content) || width != laidOut.width || height != laidOut.height)
        laidOut = {content, width, height, layoutOverlay(content, width, height)};
    if (!laidOut.quads.runs.empty() && width > 0 && height > 0)
        submitQuads(laidOut.quads, viewport[2] / scale, viewport[3] / scale);
    scheduleNextChange();
}

void toggleHelp()
{
    if (!overlayOn)
        return;
    helpOn = 1 - helpOn;
    helpPage = 0;
    // The hint pointed at F1: once F1 is found, it has done its work.
    hintState = hintOver;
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

void noteFullscreen(int on) { showNotice(on ? tr("Fullscreen") : tr("Back to the window")); }

int textureProblemsShown() { return overlayOn && textureProblemsOn; }

int hintShown() { return overlayOn && hintState != hintOver && !(hintState == hintRunning && hintEnd <= loopSeconds()); }

std::vector<std::string> noticesShown()
{
    std::vector<std::string> shown;
    for (const Notice &n : notices) {
        if (overlayOn && n.endTime > loopSeconds())
            shown.push_back(n.text);
    }
    return shown;
}
