// Overlay internals: the font file, its search and its checks, the glyph atlas texture, UTF-8 text measured and laid
// out as quads, what the overlay says and where each part of it goes, the notices' clock and the GL pass.
// Owns: the glyph atlas (font.cpp).
#pragma once

#include "overlay/overlay.h"

#include <string>
#include <vector>

const char overlayFontFile[] = "DejaVuSans.ttf"; // in a fonts/ folder beside the program's textures
const int fontAtlasSide = 512;                   // texels; one square alpha texture holds every glyph of both sizes
const unsigned replacementCharacter = 0xFFFD;    // what a byte that is no UTF-8 decodes to, and the mark drawn for a character the atlas lacks
const size_t maxFontFileBytes = 64u << 20;        // far above any real font: a larger file is refused unread
const double maxFontAtlasWork = 2e7;               // pixel steps of stb's rasteriser for the whole atlas, counted as fontAtlasWork does: a font needing more is refused
const int maxNoticeLines = 3;                     // a notice wraps onto at most these; past them its paths lose middle folders

// Three sizes rasterised once: text is drawn texel for pixel, never scaled, so it stays sharp.
enum FontSize {
    fontSmall = 0,   // windows under largeFontFromPixels on their shorter side
    fontLarge = 1,   // larger windows
    fontCompact = 2, // the help panel when it would not fit the window in fontSmall: the legible minimum
};
const int fontSizeCount = 3;
const float fontPixelHeights[fontSizeCount] = {15, 28, 13}; // ascent to descent, pixels
const int largeFontFromPixels = 900;                        // shorter window side from which the large size is used

struct OverlayVertex {
    float s, t;             // atlas coordinates; unused by untextured runs
    unsigned char rgba[4];  // colour; alpha 0..255
    float x, y;             // window pixels, y down from the top edge
};

// Backings are drawn untextured and glyphs textured: sampling the atlas under a whole panel would cost the software
// rasteriser more than the rest of the overlay together.
struct OverlayRun {
    int textured; // 1: glyphs from the atlas; 0: solid backings
    int first;    // first vertex
    int count;    // vertices, four a quad
};

struct OverlayQuads {
    std::vector<OverlayVertex> vertices;
    std::vector<OverlayRun> runs; // in drawing order: later ones cover earlier ones
};

struct OverlayColor {
    unsigned char rgba[4];
};

std::vector<unsigned> decodeUtf8(const std::string &text); // code points; a malformed sequence gives one replacementCharacter per byte
std::vector<unsigned> atlasCodePoints(); // every code point the atlas holds: ASCII, Latin-1, the French extras, arrows, U+FFFD
std::string fontFileProblem(const std::vector<unsigned char> &font); // empty when the atlas can be made from font safely; else why not (English, for trNoop)
double fontAtlasWork(const std::vector<unsigned char> &font); // font whose outlines are checked: the rasteriser's worst-case work for the atlas, every pixel of every row each edge crosses; counted up to just past maxFontAtlasWork
int buildFontAtlas(const std::vector<unsigned char> &font, std::vector<unsigned char> &alpha); // checked font: 1 when both sizes fit, alpha (fontAtlasSide squared) filled and text measured by it; no GL
int loadOverlayFont(const std::string &path, std::string &problem); // needs a GL context; reads, checks, rasterises, uploads textureOverlayFont; texture binding kept
int overlayFontLoaded();         // 1 once loadOverlayFont succeeded
int loadFontFromSearch();        // needs a GL context: the first usable font of the program's folders, then the system's, loaded (1); each refused one told on stderr, and none found (0)
int hasGlyph(unsigned codePoint); // 1 when the atlas holds it; others are drawn as the replacementCharacter
float lineHeight(FontSize size); // pixels from one baseline to the next
float ascent(FontSize size);     // pixels from the top of a line to its baseline
float textWidth(const std::string &text, FontSize size); // pixels of advance
std::string elideToWidth(const std::string &text, float width, FontSize size); // text, or its middle replaced by "…" so it fits
std::vector<std::string> wrapToWidth(const std::string &text, float width, FontSize size,
                                     int maxLines); // lines broken after spaces and folder separators; past maxLines a path loses middle folders, the last line its middle
void appendText(OverlayQuads &out, const std::string &text, float x, float baseline, FontSize size,
                OverlayColor color); // one textured quad per visible glyph, left edge x
void appendBox(OverlayQuads &out, float left, float top, float right, float bottom,
               OverlayColor color); // one solid quad

// What the overlay says (overlay_content.cpp), in the user's language.
struct HelpRow {
    std::string keys;   // as printed on the keys: "g", "↑ ↓", "F1"
    std::string action; // what they do
    std::string state;  // the switch's state in words; empty for keys that switch nothing
    int stateOn;        // 1 when state says the switch is on (drawn in the "on" colour)
};

struct HelpGroup {
    std::string title;
    std::vector<HelpRow> rows;
};

bool operator==(const HelpRow &a, const HelpRow &b);
bool operator==(const HelpGroup &a, const HelpGroup &b);

std::vector<HelpGroup> helpGroups(); // every key and mouse action, grouped, with the current state of each switch
std::string helpTitle();             // the panel's heading
std::string helpCloseText();         // how to close it, shown at the heading's right
std::string hintText();              // "F1: keys and help"
std::vector<std::string> textureProblemLines(); // from textureLoadSummary: how many failed, the folder, the way out, "press a key"

std::string helpNextPageText(int page, int pages); // the page sign's words for the Tab key on page (0-based)

// Where everything goes (overlay_layout.cpp, help_layout.cpp). Spacing grows with the text: every measure is a
// fraction of the line height.
struct Spacing {
    FontSize size;
    float line;    // baseline to baseline
    float pad;     // inside a backing, left and right
    float inset;   // inside a backing, above and below a line
    float margin;  // from the window's edges
    float gap;     // between columns
};
Spacing spacingOf(FontSize size);          // needs the font
Spacing spacingFor(int width, int height); // the overlay's size in a drawing area of that size; needs the font

// Dark enough behind white text on the bright fog, light enough to leave the scene in view.
const OverlayColor backingColor = {{0, 0, 0, 150}};
const OverlayColor plainColor = {{255, 255, 255, 255}};
const OverlayColor headingColor = {{255, 214, 120, 255}};
const OverlayColor keyColor = {{150, 205, 255, 255}};
const OverlayColor onColor = {{140, 230, 140, 255}};
const OverlayColor offColor = {{200, 200, 200, 255}};
const OverlayColor warningColor = {{255, 170, 90, 255}};

// A text the help panel draws and the box it takes: pen start to advance end, line top to the next line's top.
struct PlacedText {
    std::string text; // as drawn, "…" where it had to be shortened
    float left, top, right, bottom; // window pixels, y down
    OverlayColor color;
};

struct HelpPanel {
    OverlayRect rect;              // the backing, the same on every page
    FontSize size;
    int columns = 1;               // side by side on a page
    int page = 0, pages = 1;       // the page shown (0-based), how many there are
    std::vector<PlacedText> texts; // what the page shows: the heading, the groups, the page sign
};

// The panel at the window's size when it fits, else in the smaller sizes down to fontCompact, else in more columns,
// else on pages with a sign that names the Tab key.
HelpPanel layoutHelpPanel(const std::vector<HelpGroup> &groups, int width, int height, int page); // needs the font; page taken modulo the pages
void appendHelpPanel(OverlayQuads &out, const HelpPanel &panel); // its backing and texts
HelpPanel shownHelpPanel(); // the panel on the page shown, in points of the size last drawn (overlay.cpp)

struct OverlayContent {
    std::vector<HelpGroup> help;              // the help panel's groups; empty: no panel
    int helpPage = 0;                         // the panel's page
    int hint = 0;                             // the F1 hint
    std::vector<std::string> textureProblems; // the texture problems panel's lines; empty: no panel
    std::vector<std::string> notices;         // oldest first
};

bool operator==(const OverlayContent &a, const OverlayContent &b);
OverlayQuads layoutOverlay(const OverlayContent &content, int width, int height); // quads for a drawing area of that size

// The notices and the hint on the loop clock (notices.cpp).
void passNoticeTime(double now);        // a pass at now: the first starts the hint; what has had its time ends
int hintDrawn();                        // 1 while the hint is part of what a pass draws
void endHint();                         // F1 was found: the hint has done its work
std::vector<std::string> noticeTexts(); // the notices kept, oldest first
void scheduleNextChange();              // the repaint that takes the next notice or the hint away; none when nothing waits

// The GL pass (overlay_pass.cpp).
void viewportPixels(int &width, int &height); // needs a GL context: the current viewport's size
void submitOverlayQuads(const OverlayQuads &quads, float width, float height); // needs a GL context: drawn over the frame in a width x height window of points; every GL state left as found
