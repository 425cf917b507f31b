// Where the help panel's texts go: the largest type and fewest columns that show every group at once, else pages
// of the legible minimum with a sign naming the key that turns them.
#include "overlay/overlay_text.h"
#include "overlay/overlay.h"

#include <algorithm>
#include <cmath>

namespace {

// One group's title and its rows [first, end) in one column: a group cut by a page goes on with its title again.
struct Segment {
    size_t group, first, end;
};
typedef std::vector<Segment> Column;

struct Widths {
    float keys = 0, action = 0, state = 0; // widest text of each
    float total(const Spacing &s) const { return keys + s.gap + action + (state > 0 ? s.gap + state : 0); }
};

// The columns of every page, and the widths of each column's place on a page.
struct Plan {
    Spacing spacing;
    std::vector<std::vector<Column>> pages;
    std::vector<Widths> widths;
};

const float unlimited = 1e9f; // pixels: an action column as wide as its widest action
const int maxActionLines = 3; // an action wraps onto at most these in a narrow window

Column wholeGroups(const std::vector<HelpGroup> &groups, size_t first, size_t end)
{
    Column column;
    for (size_t g = first; g < end; g++)
        column.push_back({g, 0, groups[g].rows.size()});
    return column;
}

Widths measure(const std::vector<HelpGroup> &groups, const Column &column, const Spacing &s)
{
    Widths w;
    float widestTitle = 0;
    for (const Segment &segment : column) {
        widestTitle = std::max(widestTitle, textWidth(groups[segment.group].title, s.size));
        for (size_t r = segment.first; r < segment.end; r++) {
            const HelpRow &row = groups[segment.group].rows[r];
            w.keys = std::max(w.keys, textWidth(row.keys, s.size));
            w.action = std::max(w.action, textWidth(row.action, s.size));
            w.state = std::max(w.state, textWidth(row.state, s.size));
        }
    }
    // A title wider than its rows widens the action column.
    w.action += std::max(0.0f, widestTitle - w.total(s));
    return w;
}

// Lines of one row: its action wraps when the column is narrower than it.
size_t rowLines(const HelpRow &row, float actionWidth, const Spacing &s)
{
    if (textWidth(row.action, s.size) <= actionWidth)
        return 1;
    return wrapToWidth(row.action, actionWidth, s.size, maxActionLines).size();
}

float segmentHeight(const std::vector<HelpGroup> &groups, const Segment &segment, bool follows, float actionWidth,
                    const Spacing &s)
{
    float height = (follows ? s.inset * 2 : 0) + s.line;
    for (size_t r = segment.first; r < segment.end; r++)
        height += s.line * rowLines(groups[segment.group].rows[r], actionWidth, s);
    return height;
}

float columnHeight(const std::vector<HelpGroup> &groups, const Column &column, float actionWidth, const Spacing &s)
{
    float height = 0;
    for (size_t i = 0; i < column.size(); i++)
        height += segmentHeight(groups, column[i], i > 0, actionWidth, s);
    return height;
}

float headingWidth(const Spacing &s)
{
    return textWidth(helpTitle(), s.size) + s.gap + textWidth(helpCloseText(), s.size);
}

float pageSignWidth(int pages, const Spacing &s)
{
    float widest = 0;
    for (int page = 0; page < pages; page++)
        widest = std::max(widest, textWidth(helpNextPageText(page, pages), s.size));
    return widest;
}

float columnsWidth(const Plan &plan)
{
    const Spacing &s = plan.spacing;
    float width = 0;
    for (size_t k = 0; k < plan.widths.size(); k++)
        width += (k > 0 ? s.gap * 2 : 0) + plan.widths[k].total(s);
    return width;
}

float innerWidth(const Plan &plan)
{
    const Spacing &s = plan.spacing;
    float pageSign = plan.pages.size() > 1 ? pageSignWidth(plan.pages.size(), s) : 0;
    return std::max({columnsWidth(plan), headingWidth(s), pageSign});
}

// The heading and its gap above the groups, the page sign when there are pages, the insets.
float chromeHeight(int paged, const Spacing &s)
{
    return s.inset + s.line + s.inset * 2 + s.inset * 2 + (paged ? s.line : 0);
}

float panelHeight(const std::vector<HelpGroup> &groups, const Plan &plan)
{
    float tallest = 0;
    for (const std::vector<Column> &page : plan.pages)
        for (size_t k = 0; k < page.size(); k++)
            tallest = std::max(tallest, columnHeight(groups, page[k], plan.widths[k].action, plan.spacing));
    return chromeHeight(plan.pages.size() > 1, plan.spacing) + tallest;
}

int fits(const std::vector<HelpGroup> &groups, const Plan &plan, int width, int height)
{
    const Spacing &s = plan.spacing;
    return innerWidth(plan) + 2 * s.pad <= width - 2 * s.margin &&
           panelHeight(groups, plan) <= height - 2 * s.margin;
}

// The groups in order in count columns, the tallest as short as it can be.
std::vector<Column> balancedColumns(const std::vector<HelpGroup> &groups, size_t first, int count, const Spacing &s)
{
    if (count == 1)
        return {wholeGroups(groups, first, groups.size())};
    std::vector<Column> best;
    float bestHeight = 0;
    for (size_t end = first + 1; end + count - 1 <= groups.size(); end++) {
        std::vector<Column> trial = balancedColumns(groups, end, count - 1, s);
        trial.insert(trial.begin(), wholeGroups(groups, first, end));
        float tallest = 0;
        for (const Column &column : trial)
            tallest = std::max(tallest, columnHeight(groups, column, unlimited, s));
        if (best.empty() || tallest < bestHeight) {
            best = trial;
            bestHeight = tallest;
        }
    }
    return best;
}

Plan wholePlan(const std::vector<HelpGroup> &groups, int count, const Spacing &s)
{
    Plan plan{s, {balancedColumns(groups, 0, count, s)}, {}};
    for (const Column &column : plan.pages[0])
        plan.widths.push_back(measure(groups, column, s));
    return plan;
}

// Every group's rows poured into columns of at most room pixels, a group moved whole to the next column when it
// fits there, cut where it cannot; at least one row a column, however small the window.
std::vector<Column> pouredColumns(const std::vector<HelpGroup> &groups, float room, float actionWidth,
                                  const Spacing &s)
{
    std::vector<Column> columns(1);
    float used = 0;
    for (size_t g = 0; g < groups.size(); g++) {
        size_t first = 0, count = groups[g].rows.size();
        while (first < count) {
            bool follows = !columns.back().empty();
            float bottom = used + (follows ? s.inset * 2 : 0) + s.line;
            size_t end = first;
            for (; end < count; end++) {
                float row = s.line * rowLines(groups[g].rows[end], actionWidth, s);
                if (bottom + row > room && (end > first || follows))
                    break;
                bottom += row;
            }
            bool movesWhole = follows && segmentHeight(groups, {g, first, count}, false, actionWidth, s) <= room;
            if (follows && (end == first || (end < count && movesWhole))) {
                columns.push_back({});
                used = 0;
                continue;
            }
            columns.back().push_back({g, first, end});
            used = bottom;
            first = end;
        }
    }
    return columns;
}

// The legible minimum in as many columns of one width as the window takes, on as many pages as the rows need.
Plan pagedPlan(const std::vector<HelpGroup> &groups, int width, int height)
{
    Spacing s = spacingOf(fontCompact);
    Widths all = measure(groups, wholeGroups(groups, 0, groups.size()), s);
    float room = width - 2 * s.margin - 2 * s.pad;
    // Too narrow for one column: the actions give up what is missing and wrap.
    all.action = std::max(textWidth("…", s.size), all.action - std::max(0.0f, all.total(s) - room));
    int perPage = std::max(1, (int)std::floor((room + 2 * s.gap) / (all.total(s) + 2 * s.gap)));
    std::vector<Column> columns = pouredColumns(groups, height - 2 * s.margin - chromeHeight(1, s), all.action, s);
    perPage = std::min<int>(perPage, columns.size());
    Plan plan{s, {}, std::vector<Widths>(perPage, all)};
    for (size_t k = 0; k < columns.size(); k += perPage)
        plan.pages.emplace_back(columns.begin() + k, columns.begin() + std::min(columns.size(), k + perPage));
    return plan;
}

// Largest type first, two columns before one (the panel's usual look), then more columns, then pages.
Plan choosePlan(const std::vector<HelpGroup> &groups, int width, int height)
{
    Spacing window = spacingFor(width, height);
    for (FontSize size : {fontLarge, fontSmall, fontCompact}) {
        if (lineHeight(size) > window.line)
            continue;
        for (int count : {2, 1}) {
            Plan plan = wholePlan(groups, count, spacingOf(size));
            if (fits(groups, plan, width, height))
                return plan;
        }
    }
    for (int count = 3; count <= (int)groups.size(); count++) {
        Plan plan = wholePlan(groups, count, spacingOf(fontCompact));
        if (fits(groups, plan, width, height))
            return plan;
    }
    return pagedPlan(groups, width, height);
}

void place(HelpPanel &panel, const std::string &text, float left, float top, float room, OverlayColor color)
{
    Spacing s = spacingOf(panel.size);
    std::string shown = elideToWidth(text, room, s.size);
    panel.texts.push_back({shown, left, top, left + textWidth(shown, s.size), top + s.line, color});
}

void placeRight(HelpPanel &panel, const std::string &text, float right, float top, float room, OverlayColor color)
{
    std::string shown = elideToWidth(text, room, panel.size);
    place(panel, shown, right - textWidth(shown, panel.size), top, room, color);
}

void placeColumn(HelpPanel &panel, const std::vector<HelpGroup> &groups, const Column &column, const Widths &w,
                 float left, float top, const Spacing &s)
{
    float actionX = left + w.keys + s.gap, right = left + w.total(s);
    for (size_t i = 0; i < column.size(); i++) {
        if (i > 0)
            top += s.inset * 2;
        const HelpGroup &group = groups[column[i].group];
        place(panel, group.title, left, top, w.total(s), headingColor);
        top += s.line;
        for (size_t r = column[i].first; r < column[i].end; r++) {
            const HelpRow &row = group.rows[r];
            place(panel, row.keys, left, top, w.keys, keyColor);
            if (!row.state.empty())
                placeRight(panel, row.state, right, top, w.state, row.stateOn ? onColor : offColor);
            for (const std::string &line : wrapToWidth(row.action, w.action, s.size, maxActionLines)) {
                place(panel, line, actionX, top, w.action, plainColor);
                top += s.line;
            }
        }
    }
}

// The title at the left, how to close at the right; the title gives way when both cannot fit.
void placeHeading(HelpPanel &panel, float left, float right, float top, const Spacing &s)
{
    std::string close = helpCloseText();
    float closeWidth = std::min(textWidth(close, s.size), (right - left) / 2);
    place(panel, helpTitle(), left, top, right - left - closeWidth - s.gap, headingColor);
    placeRight(panel, close, right, top, closeWidth, offColor);
}

} // namespace

HelpPanel layoutHelpPanel(const std::vector<HelpGroup> &groups, int width, int height, int page)
{
    Plan plan = choosePlan(groups, width, height);
    const Spacing &s = plan.spacing;
    HelpPanel panel;
    panel.size = s.size;
    panel.columns = plan.widths.size();
    panel.pages = plan.pages.size();
    panel.page = ((page % panel.pages) + panel.pages) % panel.pages;
    float panelWidth = std::min(innerWidth(plan), width - 2 * s.margin - 2 * s.pad) + 2 * s.pad;
    int left = std::max(0, (int)std::floor((width - panelWidth) / 2));
    float tall = panelHeight(groups, plan);
    int top = std::max(0, (int)std::floor((height - tall) / 2));
    panel.rect = {left, top, left + (int)std::ceil(panelWidth), top + (int)std::ceil(tall)};
    float inner = left + s.pad, innerRight = panel.rect.right - s.pad;
    placeHeading(panel, inner, innerRight, top + s.inset, s);
    float groupsTop = top + s.inset + s.line + s.inset * 2;
    float x = inner;
    const std::vector<Column> &columns = plan.pages[panel.page];
    for (size_t k = 0; k < columns.size(); k++) {
        placeColumn(panel, groups, columns[k], plan.widths[k], x, groupsTop, s);
        x += plan.widths[k].total(s) + s.gap * 2;
    }
    if (panel.pages > 1)
        placeRight(panel, helpNextPageText(panel.page, panel.pages), innerRight,
                   panel.rect.bottom - s.inset - s.line, innerRight - inner, keyColor);
    return panel;
}

void appendHelpPanel(OverlayQuads &out, const HelpPanel &panel)
{
    appendBox(out, panel.rect.left, panel.rect.top, panel.rect.right, panel.rect.bottom, backingColor);
    float baseline = ascent(panel.size);
    for (const PlacedText &text : panel.texts)
        appendText(out, text.text, text.left, text.top + baseline, panel.size, text.color);
}
