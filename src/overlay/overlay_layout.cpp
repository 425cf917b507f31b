// Where the overlay's parts go: the hint at the top left, the notices at the bottom, the help panel and the texture
// problems in the middle, each on a translucent backing, all in window pixels.
#include "overlay/overlay_text.h"
#include "overlay/overlay.h"
#include "render/render.h"

#include <algorithm>
#include <cmath>

namespace {

// Dark enough behind white text on the bright fog, light enough to leave the scene in view.
const OverlayColor backing = {{0, 0, 0, 150}};
const OverlayColor plainText = {{255, 255, 255, 255}};
const OverlayColor headingText = {{255, 214, 120, 255}};
const OverlayColor keyText = {{150, 205, 255, 255}};
const OverlayColor onText = {{140, 230, 140, 255}};
const OverlayColor offText = {{200, 200, 200, 255}};
const OverlayColor warningText = {{255, 170, 90, 255}};

// Spacing grows with the text: every measure is a fraction of the line height.
struct Spacing {
    FontSize size;
    float line;    // baseline to baseline
    float pad;     // inside a backing, left and right
    float inset;   // inside a backing, above and below a line
    float margin;  // from the window's edges
    float gap;     // between columns
};

Spacing spacingOf(FontSize size)
{
    float line = lineHeight(size);
    return {size, line, std::round(line * 0.5f), std::round(line * 0.25f), std::round(line * 0.5f),
            std::round(line * 0.75f)};
}

Spacing spacingFor(int width, int height)
{
    return spacingOf(std::min(width, height) >= largeFontFromPixels ? fontLarge : fontSmall);
}

struct Columns {
    float keys = 0, action = 0, state = 0; // widest text of each
    float height = 0;                      // all lines of the groups, group gaps included
    float width(const Spacing &s) const { return keys + s.gap + action + (state > 0 ? s.gap + state : 0); }
};

Columns measureGroups(const std::vector<HelpGroup> &groups, size_t first, size_t end, const Spacing &s)
{
    Columns c;
    float widestTitle = 0;
    for (size_t g = first; g < end; g++) {
        c.height += (g > first ? s.inset * 2 : 0) + s.line * (1 + groups[g].rows.size());
        widestTitle = std::max(widestTitle, textWidth(groups[g].title, s.size));
        for (const HelpRow &row : groups[g].rows) {
            c.keys = std::max(c.keys, textWidth(row.keys, s.size));
            c.action = std::max(c.action, textWidth(row.action, s.size));
            c.state = std::max(c.state, textWidth(row.state, s.size));
        }
    }
    // A title wider than its rows widens the action column.
    c.action += std::max(0.0f, widestTitle - c.width(s));
    return c;
}

// The help panel's frame and its columns: two side by side when they fit the window, else one above the other.
struct HelpLayout {
    Spacing spacing;
    OverlayRect panel;
    Columns columns[2];
    size_t splitAt;  // groups before it in the first column
    int sideBySide;
};

HelpLayout layoutHelpIn(const std::vector<HelpGroup> &groups, int width, int height, const Spacing &s)
{
    HelpLayout h;
    h.spacing = s;
    h.columns[0] = measureGroups(groups, 0, leftHelpGroups, s);
    h.columns[1] = measureGroups(groups, leftHelpGroups, groups.size(), s);
    float titleWidth = textWidth(helpTitle(), s.size) + s.gap + textWidth(helpCloseText(), s.size);
    float inner = h.columns[0].width(s) + s.gap * 2 + h.columns[1].width(s);
    float innerHeight = std::max(h.columns[0].height, h.columns[1].height);
    h.sideBySide = std::max(inner, titleWidth) + 2 * s.pad <= width - 2 * s.margin;
    h.splitAt = leftHelpGroups;
    if (!h.sideBySide) {
        h.columns[0] = measureGroups(groups, 0, groups.size(), s);
        h.splitAt = groups.size();
        inner = h.columns[0].width(s);
        innerHeight = h.columns[0].height;
    }
    float panelWidth = std::max(inner, titleWidth) + 2 * s.pad;
    float panelHeight = s.inset + s.line + s.inset * 2 + innerHeight + s.inset * 2;
    int left = std::max(0, (int)std::floor((width - panelWidth) / 2));
    int top = std::max(0, (int)std::floor((height - panelHeight) / 2));
    h.panel = {left, top, left + (int)std::ceil(panelWidth), top + (int)std::ceil(panelHeight)};
    return h;
}

// The window's own size when the two columns fit side by side, else the next smaller size that lets them, else one
// column in the smallest.
HelpLayout layoutHelp(const std::vector<HelpGroup> &groups, int width, int height)
{
    Spacing s = spacingFor(width, height);
    HelpLayout h = layoutHelpIn(groups, width, height, s);
    for (FontSize smaller : {fontSmall, fontCompact}) {
        if (h.sideBySide || lineHeight(smaller) >= s.line)
            continue;
        HelpLayout trial = layoutHelpIn(groups, width, height, spacingOf(smaller));
        if (trial.sideBySide || smaller == fontCompact)
            h = trial;
    }
    return h;
}

void appendGroups(OverlayQuads &out, const std::vector<HelpGroup> &groups, size_t first, size_t end,
                  const Columns &c, float left, float top, const Spacing &s)
{
    float baseline = top + ascent(s.size);
    float actionX = left + c.keys + s.gap, stateRight = left + c.width(s);
    for (size_t g = first; g < end; g++) {
        if (g > first)
            baseline += s.inset * 2;
        appendText(out, groups[g].title, left, baseline, s.size, headingText);
        baseline += s.line;
        for (const HelpRow &row : groups[g].rows) {
            appendText(out, row.keys, left, baseline, s.size, keyText);
            appendText(out, row.action, actionX, baseline, s.size, plainText);
            float stateX = stateRight - textWidth(row.state, s.size);
            appendText(out, row.state, stateX, baseline, s.size, row.stateOn ? onText : offText);
            baseline += s.line;
        }
    }
}

void appendHelp(OverlayQuads &out, const std::vector<HelpGroup> &groups, int width, int height)
{
    HelpLayout h = layoutHelp(groups, width, height);
    const Spacing &s = h.spacing;
    appendBox(out, h.panel.left, h.panel.top, h.panel.right, h.panel.bottom, backing);
    float left = h.panel.left + s.pad, top = h.panel.top + s.inset;
    appendText(out, helpTitle(), left, top + ascent(s.size), s.size, headingText);
    std::string close = helpCloseText();
    appendText(out, close, h.panel.right - s.pad - textWidth(close, s.size), top + ascent(s.size), s.size, offText);
    top += s.line + s.inset * 2;
    appendGroups(out, groups, 0, h.splitAt, h.columns[0], left, top, s);
    if (h.sideBySide)
        appendGroups(out, groups, h.splitAt, groups.size(), h.columns[1], left + h.columns[0].width(s) + s.gap * 2,
                     top, s);
}

// One line on its own backing, its left edge at x (or centred when x is negative), its top at top.
float appendLabel(OverlayQuads &out, const std::string &text, float x, float top, int width,
                  const Spacing &s)
{
    std::string shown = elideToWidth(text, width - 2 * s.margin - 2 * s.pad, s.size);
    float boxWidth = textWidth(shown, s.size) + 2 * s.pad, boxHeight = s.line + 2 * s.inset;
    float left = x >= 0 ? x : std::floor((width - boxWidth) / 2);
    appendBox(out, left, top, left + std::ceil(boxWidth), top + boxHeight, backing);
    appendText(out, shown, left + s.pad, top + s.inset + ascent(s.size), s.size, plainText);
    return boxHeight;
}

void appendNotices(OverlayQuads &out, const std::vector<std::string> &notices, int width, int height,
                   const Spacing &s)
{
    float boxHeight = s.line + 2 * s.inset;
    float top = height - s.margin - boxHeight;
    for (size_t i = notices.size(); i-- > 0;) {
        appendLabel(out, notices[i], -1, top, width, s);
        top -= boxHeight + s.inset;
    }
}

void appendTextureProblems(OverlayQuads &out, std::vector<std::string> lines, int width, int height,
                           const Spacing &s)
{
    float widest = 0;
    for (std::string &line : lines) {
        line = elideToWidth(line, width - 2 * s.margin - 2 * s.pad, s.size);
        widest = std::max(widest, textWidth(line, s.size));
    }
    float boxWidth = std::ceil(widest + 2 * s.pad), boxHeight = std::ceil(lines.size() * s.line + 2 * s.inset);
    float left = std::floor((width - boxWidth) / 2), top = std::floor((height - boxHeight) / 2);
    appendBox(out, left, top, left + boxWidth, top + boxHeight, backing);
    float baseline = top + s.inset + ascent(s.size);
    for (size_t i = 0; i < lines.size(); i++) {
        OverlayColor color = i == 0 ? warningText : i + 1 == lines.size() ? offText : plainText;
        appendText(out, lines[i], left + s.pad, baseline, s.size, color);
        baseline += s.line;
    }
}

} // namespace

OverlayQuads layoutOverlay(const OverlayContent &content, int width, int height)
{
    OverlayQuads out;
    Spacing s = spacingFor(width, height);
    if (!content.textureProblems.empty())
        appendTextureProblems(out, content.textureProblems, width, height, s);
    if (!content.help.empty())
        appendHelp(out, content.help, width, height);
    if (content.hint)
        appendLabel(out, hintText(), s.margin, s.margin, width, s);
    appendNotices(out, content.notices, width, height, s);
    return out;
}

OverlayRect helpPanelRect(int width, int height) { return layoutHelp(helpGroups(), width, height).panel; }
