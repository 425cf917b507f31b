// The help panel as a menu: what a click or tap on it does (a row's key, the page sign's Tab, outside: close).
#include "overlay/overlay_text.h"
#include "overlay/overlay.h"

#include "messages/messages.h"
#include "platform/toolkit.h"

#include <cstring>

namespace {

struct RowKey {
    const char *label; // the row's keys as the panel prints them (translated when marked so)
    int translated;    // 1: label goes through tr
    int key;           // delivered through the key table
};

// Rows of one key; rows of two (arrows, a z, 7 1...) name no single action and stay a list.
const RowKey rowKeys[] = {
    {"g", 0, 'g'}, {"h", 0, 'h'}, {"f", 0, 'f'}, {"j", 0, 'j'}, {"k", 0, 'k'},
    {"space", 1, keySpace}, {"Return", 1, keyReturn}, {"Esc", 1, keyEscape},
};

bool sameColor(OverlayColor a, OverlayColor b) { return memcmp(a.rgba, b.rgba, sizeof a.rgba) == 0; }

// The keys text of the row on the line at y whose column holds x: the nearest key-coloured text at its left.
const PlacedText *keysAt(const HelpPanel &panel, float x, float y)
{
    const PlacedText *found = nullptr;
    for (const PlacedText &text : panel.texts) {
        if (!sameColor(text.color, keyColor) || y < text.top || y >= text.bottom || text.left > x)
            continue;
        if (found == nullptr || text.left > found->left)
            found = &text;
    }
    return found;
}

void pressRow(const std::string &keys, const HelpPanel &panel)
{
    if (panel.pages > 1 && keys == helpNextPageText(panel.page, panel.pages)) {
        nextHelpPage();
        return;
    }
    if (keys == "F1") {
        toggleHelp();
        return;
    }
    if (keys == "F12") {
        takeScreenshot();
        requestRepaint();
        return;
    }
    for (const RowKey &row : rowKeys) {
        if (keys == (row.translated ? tr(row.label) : row.label)) {
            notifyKeyPress();
            dispatchKey(row.key);
            return;
        }
    }
}

} // namespace

int pressHelpAt(double x, double y)
{
    if (!overlayOn || !helpOn)
        return 0;
    float scale = (float)windowContentScale();
    float px = (float)x / scale, py = (float)y / scale;
    HelpPanel panel = shownHelpPanel();
    const OverlayRect &r = panel.rect;
    if (px < r.left || px >= r.right || py < r.top || py >= r.bottom) {
        closeHelp();
        return 1;
    }
    const PlacedText *keys = keysAt(panel, px, py);
    if (keys != nullptr)
        pressRow(keys->text, panel);
    return 1;
}
