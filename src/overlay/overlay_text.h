// Overlay internals: the font file and its checks, the glyph atlas texture, UTF-8 text measured and laid out as
// quads, what the overlay says and where each part of it goes.
// Owns: the glyph atlas (font.cpp).
#pragma once

#include <string>
#include <vector>

const char overlayFontFile[] = "DejaVuSans.ttf"; // in a fonts/ folder beside the program's textures
const int fontAtlasSide = 512;                   // texels; one square alpha texture holds every glyph of both sizes
const unsigned replacementCharacter = 0xFFFD;    // what a byte that is no UTF-8 decodes to
const size_t maxFontFileBytes = 64u << 20;        // far above any real font: a larger file is refused unread

// Three sizes rasterised once: text is drawn texel for pixel, never scaled, so it stays sharp.
enum FontSize {
    fontSmall = 0,   // windows under largeFontFromPixels on their shorter side
    fontLarge = 1,   // larger windows
    fontCompact = 2, // the help panel when its two columns would not fit the window in fontSmall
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
std::vector<unsigned> atlasCodePoints(); // every code point the atlas holds: ASCII, Latin-1, the French extras, arrows
std::string fontFileProblem(const std::vector<unsigned char> &font); // empty when the atlas can be made from font safely; else why not (English, for trNoop)
int buildFontAtlas(const std::vector<unsigned char> &font, std::vector<unsigned char> &alpha); // checked font: 1 when both sizes fit, alpha (fontAtlasSide squared) filled and text measured by it; no GL
int loadOverlayFont(const std::string &path, std::string &problem); // needs a GL context; reads, checks, rasterises, uploads textureOverlayFont; texture binding kept
int overlayFontLoaded();         // 1 once loadOverlayFont succeeded
int hasGlyph(unsigned codePoint); // 1 when the atlas holds it; others are drawn as '?'
float lineHeight(FontSize size); // pixels from one baseline to the next
float ascent(FontSize size);     // pixels from the top of a line to its baseline
float textWidth(const std::string &text, FontSize size); // pixels of advance
std::string elideToWidth(const std::string &text, float width, FontSize size); // text, or its middle replaced by "…" so it fits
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

const int leftHelpGroups = 3; // walk, look, light on the left; effects, tour, window on the right
std::vector<HelpGroup> helpGroups(); // every key and mouse action, grouped, with the current state of each switch
std::string helpTitle();             // the panel's heading
std::string helpCloseText();         // how to close it, shown at the heading's right
std::string hintText();              // "F1: keys and help"
std::vector<std::string> textureProblemLines(); // from textureLoadSummary: how many failed, the folder, the way out, "press a key"

// Where everything goes (overlay_layout.cpp).
struct OverlayContent {
    std::vector<HelpGroup> help;              // the help panel's groups; empty: no panel
    int hint = 0;                             // the F1 hint
    std::vector<std::string> textureProblems; // the texture problems panel's lines; empty: no panel
    std::vector<std::string> notices;         // oldest first
};

bool operator==(const OverlayContent &a, const OverlayContent &b);
OverlayQuads layoutOverlay(const OverlayContent &content, int width, int height); // quads for a drawing area of that size
