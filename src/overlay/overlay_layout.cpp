// Where the overlay's parts go: the hint at the top left, the notices at the bottom, the help panel and the texture
// problems in the middle, each on a translucent backing, all in window pixels.
#include "overlay/overlay_text.h"
#include "overlay/overlay.h"

#include <algorithm>
#include <cmath>

namespace {

struct Line {
    std::string text;
    OverlayColor color;
};

// Lines on one backing, left edge at x (or centred when x is negative), top at top; returns the backing's height.
float appendBlock(OverlayQuads &out, const std::vector<Line> &lines, float x, float top, int width, const Spacing &s)
{
    float widest = 0;
    for (const Line &line : lines)
        widest = std::max(widest, textWidth(line.text, s.size));
    float boxWidth = std::ceil(widest + 2 * s.pad), boxHeight = std::ceil(lines.size() * s.line + 2 * s.inset);
    float left = x >= 0 ? x : std::floor((width - boxWidth) / 2);
    appendBox(out, left, top, left + boxWidth, top + boxHeight, backingColor);
    float baseline = top + s.inset + ascent(s.size);
    for (const Line &line : lines) {
        appendText(out, line.text, left + s.pad, baseline, s.size, line.color);
        baseline += s.line;
    }
    return boxHeight;
}

float textRoom(int width, const Spacing &s) { return width - 2 * s.margin - 2 * s.pad; }

std::vector<Line> wrapped(const std::string &text, int maxLines, OverlayColor color, int width, const Spacing &s)
{
    std::vector<Line> lines;
    for (const std::string &line : wrapToWidth(text, textRoom(width, s), s.size, maxLines))
        lines.push_back({line, color});
    return lines;
}

float blockHeight(size_t lines, const Spacing &s) { return std::ceil(lines * s.line + 2 * s.inset); }

// Newest at the bottom, each on its own backing, older ones above.
void appendNotices(OverlayQuads &out, const std::vector<std::string> &notices, int width, int height,
                   const Spacing &s)
{
    float bottom = height - s.margin;
    for (size_t i = notices.size(); i-- > 0;) {
        std::vector<Line> lines = wrapped(notices[i], maxNoticeLines, plainColor, width, s);
        float top = bottom - blockHeight(lines.size(), s);
        appendBlock(out, lines, -1, top, width, s);
        bottom = top - s.inset;
    }
}

// Each line wrapped whole while the window is tall enough; else the one wrapped onto most lines gives one up, again
// and again, until the panel fits or every one is down to a line.
std::vector<int> lineBudgets(const std::vector<std::string> &texts, int width, int height, const Spacing &s)
{
    int room = std::max(1, (int)std::floor((height - 2 * s.margin - 2 * s.inset) / s.line));
    std::vector<int> budget;
    int total = 0;
    for (const std::string &text : texts) {
        budget.push_back(wrapToWidth(text, textRoom(width, s), s.size, room).size());
        total += budget.back();
    }
    while (total > room) {
        auto most = std::max_element(budget.begin(), budget.end());
        if (*most <= 1)
            break;
        (*most)--;
        total--;
    }
    return budget;
}

void appendTextureProblems(OverlayQuads &out, const std::vector<std::string> &texts, int width, int height,
                           const Spacing &s)
{
    std::vector<int> budget = lineBudgets(texts, width, height, s);
    std::vector<Line> lines;
    for (size_t i = 0; i < texts.size(); i++) {
        OverlayColor color = i == 0 ? warningColor : i + 1 == texts.size() ? offColor : plainColor;
        for (const Line &line : wrapped(texts[i], budget[i], color, width, s))
            lines.push_back(line);
    }
    float top = std::max(0.0f, std::floor((height - blockHeight(lines.size(), s)) / 2));
    appendBlock(out, lines, -1, top, width, s);
}

} // namespace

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

OverlayQuads layoutOverlay(const OverlayContent &content, int width, int height)
{
    OverlayQuads out;
    Spacing s = spacingFor(width, height);
    if (!content.textureProblems.empty())
        appendTextureProblems(out, content.textureProblems, width, height, s);
    if (!content.help.empty())
        appendHelpPanel(out, layoutHelpPanel(content.help, width, height, content.helpPage));
    if (content.hint)
        appendBlock(out, wrapped(hintText(), 1, plainColor, width, s), s.margin, s.margin, width, s);
    appendNotices(out, content.notices, width, height, s);
    return out;
}
