// On-screen overlay: help panel, start-up hint, short notices and the texture problems, drawn over the finished
// scene in window pixels. The switches it shows are handed to it in shownSwitches: it reads neither navigation's
// nor rendering's state.
// Owns: overlayOn, helpOn, helpPage and shownSwitches (overlay.cpp), systemFontPlace (font_search.cpp), the notices
// and the hint (notices.cpp).
#pragma once

#include <string>
#include <vector>

extern int overlayOn; // 0 or 1; 0 at load (tools, tests), 1 in the window unless --no-overlay; 0 without a font
extern int helpOn;    // 0 or 1; F1's help panel is shown
extern int helpPage;  // 0 up to the panel's pages less one: the page shown; 0 whenever F1 opens the panel
extern std::string systemFontPlace; // folder of the system's DejaVu Sans, searched after the program's own; "" for none

const double noticeSeconds = 2;  // loop-clock seconds a notice stays
const double hintSeconds = 3;    // loop-clock seconds the F1 hint stays after the first frame
const int maxNotices = 3;        // shown at once, newest at the bottom; an older one makes room

// The switches as the help panel's state column shows them; each flag 0 or 1.
struct SwitchStates {
    int shadowsOn = 0;
    int uniformFloorOn = 0;
    int collisionOn = 0;
    int mirrorOn = 0;
    int fogOn = 0;
    int tourOn = 0;
    const char *presetName = nullptr; // the tour's preset in English words marked for translation; null: none
};
extern SwitchStates shownSwitches; // filled by the program before each overlay pass; all off at load

struct OverlayRect {
    int left, top, right, bottom; // window pixels, y down from the top edge; right and bottom excluded
};

void showNotice(const std::string &text); // shows text (UTF-8) for noticeSeconds and asks a repaint; nothing while overlayOn is 0
std::string fillPlaceholder(const std::string &format, const std::string &text); // the first "%s" of format replaced by text
void initOverlay();       // after initWorld, needs a GL context: when overlayOn, the font, the hint and any texture problems; without a usable font one stderr line and overlayOn = 0
void drawOverlay();       // needs a GL context; over the finished frame when overlayOn; every GL state left as found; schedules the repaint that ends the next notice
void toggleHelp();        // F1: help panel shown or hidden on its first page, the hint ended; a repaint asked
int pressHelpAt(double x, double y); // click handler, window pixels with y down: while the panel is shown, a row acts as its key, the page sign turns the page, outside closes it; returns 1 then
int closeHelp();          // Escape handler: 1 when the help panel was shown and is now hidden, 0 (nothing done) otherwise
void nextHelpPage();      // Tab: the help panel's next page, after the last the first; nothing while the panel is hidden
void dismissTextureProblems(); // key-press handler: the texture problems go at the first key; a repaint asked if they were shown
void noteFullscreen(int on); // fullscreen handler: its notice
int textureProblemsShown(); // 1 while the texture problems are on screen
int hintShown();            // 1 until the hint's time is over or F1 is pressed
std::vector<std::string> noticesShown(); // the notices on screen, oldest first
OverlayRect helpPanelRect(int width, int height); // where the help panel goes in a drawing area of that size; needs the font
int helpPageCount(int width, int height);         // the help panel's pages in a drawing area of that size; needs the font
