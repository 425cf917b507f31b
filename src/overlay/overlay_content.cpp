// What the overlay says: the help panel's groups with the state of each switch, the hint, the texture problems.
#include "overlay/overlay_text.h"
#include "overlay/overlay.h"

#include "messages/messages.h"
#include "texture/texture.h"

#include <cstdio>

namespace {

// keys: a key's own name ("g", "F1", arrows) or one marked with trNoop ("Return").
HelpRow keyRow(const char *keys, const char *action) { return {tr(keys), tr(action), "", 0}; }

// Unlike keyRow, keys goes in untranslated, and pressRow compares the clicked text with the same
// plain letter. on is used twice: it picks the word, and as stateOn it picks the word's colour in
// placeColumn.
HelpRow switchRow(const char *keys, const char *action, int on)
{
    // TRANSLATORS: the state of a switch (shadows, fog, ...) in the help panel's right-hand column.
    return {keys, tr(action), on ? tr("on") : tr("off"), on};
}

// format comes from tr, so every translation must keep two %d in this order: snprintf takes the
// numbers by position.
std::string withNumbers(const char *format, int first, int second)
{
    char line[256];
    // A longer result is cut to 255 bytes plus the terminator, so it cannot overrun line.
    snprintf(line, sizeof line, format, first, second);
    return line;
}

std::string placesSearched()
{
    std::string places;
    for (const std::string &place : textureSearchPlaces(textureSearch))
        places += (places.empty() ? "" : ", ") + shownPath(place);
    return places;
}

} // namespace

// Built anew on each call from shownSwitches, so a flipped switch makes the content differ from
// the last frame's and drawOverlay lays it out again. A key label that pressRow acts on must
// change there too, or a click on its row finds no match. The preset's state is empty without a
// preset, and placeColumn then draws none.
std::vector<HelpGroup> helpGroups()
{
    const SwitchStates &on = shownSwitches;
    return {
        {tr("Walk"),
         {keyRow("↑ ↓", trNoop("step forward / back")), keyRow("a z", trNoop("step left / right")),
          keyRow("q s", trNoop("circle left / right")), keyRow(trNoop("wheel"), trNoop("step forward / back")),
          keyRow(trNoop("Return"), trNoop("back to the start"))}},
        {tr("Look"),
         {keyRow("← →", trNoop("turn left / right")), keyRow(trNoop("drag"), trNoop("turn left / right"))}},
        {tr("Light"),
         {keyRow("7 1", trNoop("brighter / darker")), keyRow("8 2", trNoop("light along +x / −x")),
          keyRow("6 4", trNoop("light along +z / −z")), keyRow("9 3", trNoop("light up / down"))}},
        {tr("Effects"),
         {switchRow("g", trNoop("shadows"), on.shadowsOn), switchRow("h", trNoop("uniform floor"), on.uniformFloorOn),
          switchRow("f", trNoop("collision"), on.collisionOn), switchRow("j", trNoop("mirror"), on.mirrorOn),
          switchRow("k", trNoop("fog (flips shadows)"), on.fogOn)}},
        {tr("Tour"),
         {{tr("space"), tr("start / stop"), on.tourOn ? tr("running") : tr("stopped"), on.tourOn},
          {"", tr("preset"), on.presetName != nullptr ? tr(on.presetName) : "", 0}}},
        {tr("Window"),
         {keyRow("F1", trNoop("this help")), keyRow("F11", trNoop("fullscreen")),
          keyRow("F12", trNoop("save a picture")), keyRow(trNoop("Esc"), trNoop("quit"))}},
    };
}

std::string helpTitle() { return tr("Keys and mouse"); }
std::string helpCloseText() { return tr("F1 closes"); }
std::string hintText() { return tr("F1: keys and help"); }

// page counts from 0 and the sign from 1: of two pages, page 0 reads "next page (1/2)" and page 1
// "first page (2/2)". pressRow recognises a click on the sign by building this same text again.
std::string helpNextPageText(int page, int pages)
{
    // TRANSLATORS: the help panel's sign at its foot when the keys take more than one page; Tab is the key's name.
    return withNumbers(page + 1 < pages ? tr("Tab: next page (%d/%d)") : tr("Tab: first page (%d/%d)"), page + 1,
                       pages);
}

// The order matters: appendTextureProblems gives the first line the warning colour and the last
// the dimmer closing one.
std::vector<std::string> textureProblemLines()
{
    const TextureLoadSummary &summary = textureLoadSummary;
    return {
        withNumbers(tr("Textures not loaded: %d of %d"), summary.failed, textureFileCount),
        summary.folderFound ? fillPlaceholder(tr("Folder read: %s"), summary.folder)
                            : fillPlaceholder(tr("No texture folder found; looked in: %s"), placesSearched()),
        tr("Start with --textures DIR to name the folder that holds them."),
        tr("Press a key to go on."),
    };
}

bool operator==(const HelpRow &a, const HelpRow &b)
{
    return a.keys == b.keys && a.action == b.action && a.state == b.state && a.stateOn == b.stateOn;
}

bool operator==(const HelpGroup &a, const HelpGroup &b) { return a.title == b.title && a.rows == b.rows; }

// drawOverlay keeps the last quads while this holds, so a field added to the content or its rows
// but not compared here would leave an outdated picture on screen. The window size is compared
// separately.
bool operator==(const OverlayContent &a, const OverlayContent &b)
{
    return a.help == b.help && a.helpPage == b.helpPage && a.hint == b.hint && a.textureProblems == b.textureProblems &&
           a.notices == b.notices;
}
