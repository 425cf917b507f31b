// Font file checks: stb_truetype trusts every offset in a font, so a damaged or foreign file is refused here first.
// Each table (named once), the glyph locations, the character map stb will use and the outline of every glyph the
// atlas takes must lie inside the file; composite glyphs must not nest deeper than stb can follow, nor place a point
// where stb's 16-bit vertices cannot hold it.
#include "overlay/overlay_text.h"

#include "messages/messages.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

namespace {

const int maxCompositeDepth = 8;         // components of components ... that stb follows by recursion
const double maxGlyphVertices = 1 << 14; // stb's vertices for one glyph, components included: far above any letter
const double vertexLimit = 32767 - 1;    // font units: stb keeps composed points in shorts; one unit for rounding
const double boxMargin = 2;              // font units a point may lie outside its glyph's declared box
const double curveFlatness = 0.35;       // pixels: how far stb lets a flattened curve stray from the true one

struct Span {
    size_t offset = 0;
    size_t length = 0;
};

// Bounds of a set of points.
struct Bounds {
    bool empty = true; // no point at all
    double left = 0, bottom = 0, right = 0, top = 0;
    void add(double x, double y)
    {
        left = empty || x < left ? x : left;
        right = empty || x > right ? x : right;
        bottom = empty || y < bottom ? y : bottom;
        top = empty || y > top ? y : top;
        empty = false;
    }
};

// What stb makes of a glyph: how many vertices, where their coordinates lie (control points, 0 on lines, included)
// and where the outline's own points lie.
struct Box {
    double vertices = 0; // at most this many vertices, as stb counts them
    Bounds shorts;       // every coordinate stb stores in its 16-bit vertices
    Bounds points;       // the outline's points, components placed
};

struct FontView {
    explicit FontView(const std::vector<unsigned char> &file) : bytes(file) {}
    const std::vector<unsigned char> &bytes;
    Span cmap, head, hhea, hmtx, loca, glyf, maxp;
    unsigned glyphCount = 0;
    int longLoca = 0;
    std::vector<int> nesting; // per glyph: glyphNesting's answer once known
    std::vector<Box> boxes;   // per glyph, once its nesting is known: where stb's vertices for it lie
};

const int nestingUnknown = -2;
const int nestingBeingChecked = -3;

unsigned read16(const std::vector<unsigned char> &b, size_t at) { return (b[at] << 8) | b[at + 1]; }

uint32_t read32(const std::vector<unsigned char> &b, size_t at)
{
    return ((uint32_t)b[at] << 24) | ((uint32_t)b[at + 1] << 16) | ((uint32_t)b[at + 2] << 8) | b[at + 3];
}

// Whether [offset, offset + length) lies inside span; also guards against overflow.
bool inside(const Span &span, size_t offset, size_t length)
{
    return offset <= span.length && length <= span.length - offset;
}

// The tables stb reads, each inside the file; the directory itself is known to fit.
bool findTables(FontView &font)
{
    const std::vector<unsigned char> &b = font.bytes;
    size_t tableCount = read16(b, 4);
    struct Wanted {
        const char *tag;
        Span *span;
    } wanted[] = {{"cmap", &font.cmap}, {"head", &font.head}, {"hhea", &font.hhea}, {"hmtx", &font.hmtx},
                  {"loca", &font.loca}, {"glyf", &font.glyf}, {"maxp", &font.maxp}};
    for (size_t i = 0; i < tableCount; i++) {
        size_t record = 12 + 16 * i;
        Span span{read32(b, record + 8), read32(b, record + 12)};
        if (!inside(Span{0, b.size()}, span.offset, span.length))
            return false;
        for (Wanted &w : wanted) {
            if (memcmp(&b[record], w.tag, 4) == 0)
                *w.span = span;
        }
    }
    for (Wanted &w : wanted) {
        if (w.span->length == 0)
            return false;
    }
    return true;
}

// stb takes the first directory entry of a tag; a second one would leave the checks bounding another table than
// the one stb reads.
bool namesATableTwice(const std::vector<unsigned char> &b)
{
    size_t tableCount = read16(b, 4);
    for (size_t i = 0; i < tableCount; i++) {
        for (size_t j = 0; j < i; j++) {
            if (memcmp(&b[12 + 16 * i], &b[12 + 16 * j], 4) == 0)
                return true;
        }
    }
    return false;
}

size_t locaEntry(const FontView &font, unsigned glyph)
{
    return font.longLoca ? read32(font.bytes, font.loca.offset + 4 * glyph)
                         : 2 * (size_t)read16(font.bytes, font.loca.offset + 2 * glyph);
}

// Sizes stb reads without looking: the headers, the metrics of every glyph and the glyph locations.
bool checkMetrics(FontView &font)
{
    const std::vector<unsigned char> &b = font.bytes;
    if (font.head.length < 54 || font.maxp.length < 6 || font.hhea.length < 36)
        return false;
    unsigned locaFormat = read16(b, font.head.offset + 50);
    font.longLoca = locaFormat == 1;
    font.glyphCount = read16(b, font.maxp.offset + 4);
    int ascender = (int16_t)read16(b, font.hhea.offset + 4);
    int descender = (int16_t)read16(b, font.hhea.offset + 6);
    size_t longMetrics = read16(b, font.hhea.offset + 34);
    if (locaFormat > 1 || font.glyphCount == 0 || ascender <= descender || longMetrics == 0 ||
        longMetrics > font.glyphCount)
        return false;
    if (font.hmtx.length < 4 * longMetrics + 2 * (font.glyphCount - longMetrics))
        return false;
    if (font.loca.length < (font.glyphCount + 1) * (font.longLoca ? 4u : 2u))
        return false;
    font.nesting.assign(font.glyphCount, nestingUnknown);
    font.boxes.assign(font.glyphCount, Box());
    for (unsigned glyph = 0; glyph < font.glyphCount; glyph++) {
        size_t start = locaEntry(font, glyph), end = locaEntry(font, glyph + 1);
        if (start > end || end > font.glyf.length)
            return false;
    }
    return true;
}

// The encoding records stb scans before it picks a character map.
bool checkCmapRecords(const FontView &font)
{
    return font.cmap.length >= 4 && inside(font.cmap, 4, 8 * (size_t)read16(font.bytes, font.cmap.offset + 2));
}

bool checkFormat4(const std::vector<unsigned char> &b, const Span &map)
{
    size_t segments = read16(b, map.offset + 6) / 2;
    size_t searchRange = read16(b, map.offset + 8) / 2, selector = read16(b, map.offset + 10);
    size_t rangeShift = read16(b, map.offset + 12) / 2;
    // The binary search steps by these: they must be the ones the segment count implies.
    size_t power = 1, log = 0;
    while (power * 2 <= segments) {
        power *= 2;
        log++;
    }
    if (segments == 0 || searchRange != power || selector != log || rangeShift != segments - power)
        return false;
    size_t rangeOffsets = 14 + 6 * segments + 2;
    if (!inside(map, 0, rangeOffsets + 2 * segments))
        return false;
    for (size_t i = 0; i < segments; i++) {
        size_t end = read16(b, map.offset + 14 + 2 * i), start = read16(b, map.offset + 16 + 2 * segments + 2 * i);
        size_t rangeOffset = read16(b, map.offset + rangeOffsets + 2 * i);
        if (start > end)
            return false;
        if (rangeOffset != 0 && !inside(map, rangeOffsets + 2 * i + rangeOffset, 2 * (end - start + 1)))
            return false;
    }
    return true;
}

// The character map stb chose: its own length must hold every array the lookup reads.
bool checkCharacterMap(const FontView &font, const stbtt_fontinfo &info)
{
    const std::vector<unsigned char> &b = font.bytes;
    const Span &cmap = font.cmap;
    size_t mapOffset = (size_t)(unsigned)info.index_map; // stb keeps it in an int
    size_t at = mapOffset - cmap.offset;
    if (!inside(cmap, at, 4))
        return false;
    unsigned format = read16(b, mapOffset);
    if (format == 4 || format == 0 || format == 6) {
        Span map{mapOffset, read16(b, mapOffset + 2)};
        if (!inside(cmap, at, map.length) || map.length < 14)
            return false;
        if (format == 4)
            return checkFormat4(b, map);
        if (format == 0)
            return map.length >= 262;
        return inside(map, 10, 2 * (size_t)read16(b, map.offset + 8));
    }
    if (format == 12 || format == 13) {
        if (!inside(cmap, at, 16))
            return false;
        Span map{mapOffset, read32(b, mapOffset + 4)};
        return inside(cmap, at, map.length) && inside(map, 16, 12 * (size_t)read32(b, map.offset + 12));
    }
    return false; // stb reads no other format safely
}

const unsigned onCurve = 1, xShort = 2, yShort = 4, repeatFlag = 8, xSame = 16, ySame = 32; // simple glyph flags

// One coordinate axis of a simple outline, read point by point as stb reads it; false when it runs past the glyph.
bool readAxis(const std::vector<unsigned char> &b, const Span &glyph, size_t &at, const std::vector<unsigned> &flags,
              unsigned shortBit, unsigned sameBit, std::vector<int> &values)
{
    long sum = 0;
    for (size_t i = 0; i < flags.size(); i++) {
        if (flags[i] & shortBit) {
            if (!inside(glyph, at, 1))
                return false;
            int delta = b[glyph.offset + at++];
            sum += (flags[i] & sameBit) ? delta : -delta;
        } else if (!(flags[i] & sameBit)) {
            if (!inside(glyph, at, 2))
                return false;
            sum += (int16_t)read16(b, glyph.offset + at);
            at += 2;
        }
        values[i] = (int16_t)sum; // stb keeps a short
    }
    return true;
}

// A simple outline: contour ends, instructions, flags and coordinates, all inside the glyph's own bytes. A contour
// of one point off the curve is refused: stb takes the point after it as the contour's start, past its array for
// the last contour.
bool checkSimpleGlyph(const std::vector<unsigned char> &b, const Span &glyph, size_t contours, Box &box)
{
    if (!inside(glyph, 10, 2 * contours + 2))
        return false;
    std::vector<size_t> ends(contours);
    for (size_t i = 0; i < contours; i++) {
        ends[i] = read16(b, glyph.offset + 10 + 2 * i);
        if (i > 0 && ends[i] <= ends[i - 1])
            return false;
    }
    size_t points = contours == 0 ? 0 : ends.back() + 1;
    size_t at = 10 + 2 * contours;
    at += 2 + read16(b, glyph.offset + at);
    std::vector<unsigned> flags(points);
    unsigned repeat = 0, flag = 0;
    for (size_t point = 0; point < points; point++) {
        if (repeat > 0) {
            repeat--;
        } else {
            if (!inside(glyph, at, 1))
                return false;
            flag = b[glyph.offset + at++];
            if (flag & repeatFlag) {
                if (!inside(glyph, at, 1))
                    return false;
                repeat = b[glyph.offset + at++];
            }
        }
        flags[point] = flag;
    }
    std::vector<int> x(points), y(points);
    if (!readAxis(b, glyph, at, flags, xShort, xSame, x) || !readAxis(b, glyph, at, flags, yShort, ySame, y))
        return false;
    for (size_t i = 0; i < contours; i++) {
        size_t first = i == 0 ? 0 : ends[i - 1] + 1;
        if (first == ends[i] && !(flags[first] & onCurve))
            return false;
    }
    if (points > 0)
        box.shorts.add(0, 0);
    box.vertices = points + 2 * contours; // what stb allocates
    for (size_t point = 0; point < points; point++) {
        box.shorts.add(x[point], y[point]);
        box.points.add(x[point], y[point]);
    }
    return true;
}

int glyphNesting(FontView &font, unsigned glyph);

// Where stb puts a component's bounds: scaled, placed, then multiplied by the scale's lengths as stb does, in floats
// as stb computes them. False when a corner lands beyond what a short holds.
bool placeBounds(const Bounds &component, const float matrix[6], Bounds &bounds)
{
    if (component.empty)
        return true;
    float m = std::sqrt(matrix[0] * matrix[0] + matrix[1] * matrix[1]);
    float n = std::sqrt(matrix[2] * matrix[2] + matrix[3] * matrix[3]);
    for (double x : {component.left, component.right}) {
        for (double y : {component.bottom, component.top}) {
            double placedX = m * (matrix[0] * x + matrix[2] * y + matrix[4]);
            double placedY = n * (matrix[1] * x + matrix[3] * y + matrix[5]);
            if (std::fabs(placedX) > vertexLimit || std::fabs(placedY) > vertexLimit)
                return false;
            bounds.add(placedX, placedY);
        }
    }
    return true;
}

bool placeComponent(const Box &component, const float matrix[6], Box &box)
{
    return placeBounds(component.shorts, matrix, box.shorts) && placeBounds(component.points, matrix, box.points);
}

// A component's offsets and scale, read as stb reads them; at moves past them.
void readPlacement(const std::vector<unsigned char> &b, size_t at, unsigned flags, float matrix[6])
{
    auto f2dot14 = [&](size_t where) { return (int16_t)read16(b, where) / 16384.0f; };
    const float identity[6] = {1, 0, 0, 1, 0, 0};
    std::copy(identity, identity + 6, matrix);
    if (flags & 1) {
        matrix[4] = (int16_t)read16(b, at);
        matrix[5] = (int16_t)read16(b, at + 2);
        at += 4;
    } else {
        matrix[4] = (signed char)b[at];
        matrix[5] = (signed char)b[at + 1];
        at += 2;
    }
    if (flags & 8) {
        matrix[0] = matrix[3] = f2dot14(at);
    } else if (flags & 0x40) {
        matrix[0] = f2dot14(at);
        matrix[3] = f2dot14(at + 2);
    } else if (flags & 0x80) {
        for (int i = 0; i < 4; i++)
            matrix[i] = f2dot14(at + 2 * i);
    }
}

// A composite: each component's record inside the glyph, placed by x/y offsets (stb follows no other kind), naming
// a sound glyph and landing where a short holds it. Returns how deep its components nest, or -1.
int compositeNesting(FontView &font, const Span &glyph, Box &box)
{
    const std::vector<unsigned char> &b = font.bytes;
    size_t at = 10;
    unsigned flags = 0;
    int deepest = 0;
    do {
        if (!inside(glyph, at, 4))
            return -1;
        flags = read16(b, glyph.offset + at);
        unsigned component = read16(b, glyph.offset + at + 2);
        size_t record = at + 4;
        at = record + ((flags & 1) ? 4 : 2);
        at += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
        int nesting = glyphNesting(font, component);
        if (!(flags & 2) || !inside(glyph, 0, at) || nesting < 0)
            return -1;
        float matrix[6];
        readPlacement(b, glyph.offset + record, flags, matrix);
        box.vertices += font.boxes[component].vertices;
        // Components repeated at every level multiply: stb would build them all, past what an int counts.
        if (!placeComponent(font.boxes[component], matrix, box) || box.vertices > maxGlyphVertices)
            return -1;
        deepest = nesting > deepest ? nesting : deepest;
    } while (flags & 0x20);
    return deepest + 1;
}

int outlineNesting(FontView &font, unsigned glyph, Box &box)
{
    size_t start = locaEntry(font, glyph), end = locaEntry(font, glyph + 1);
    if (start == end)
        return 0; // no outline: a space
    Span span{font.glyf.offset + start, end - start};
    if (span.length < 10)
        return -1;
    int contours = (int16_t)read16(font.bytes, span.offset);
    if (contours >= 0)
        return checkSimpleGlyph(font.bytes, span, contours, box) ? 0 : -1;
    return compositeNesting(font, span, box);
}

// How deep the glyph's components nest (0 for a plain outline), or -1 when it is unsound, part of a cycle or nested
// deeper than stb should recurse. Each glyph is looked at once.
int glyphNesting(FontView &font, unsigned glyph)
{
    if (glyph >= font.glyphCount)
        return -1;
    int &known = font.nesting[glyph];
    if (known == nestingBeingChecked)
        return -1;
    if (known == nestingUnknown) {
        known = nestingBeingChecked;
        Box box;
        int nesting = outlineNesting(font, glyph, box);
        font.boxes[glyph] = box;
        known = nesting > maxCompositeDepth ? -1 : nesting;
    }
    return known;
}

// stb sizes a glyph's bitmap by the box its header declares and clips every edge to it, pixel by pixel where the
// edge leaves it: an outline far outside its box costs a whole row of work for every edge on every row. Points may
// lie a little outside, where a composite's placement was rounded.
bool staysInItsBox(const FontView &font, unsigned glyph)
{
    const Bounds &points = font.boxes[glyph].points;
    if (points.empty)
        return true;
    size_t at = font.glyf.offset + locaEntry(font, glyph);
    auto edge = [&](size_t field) { return (double)(int16_t)read16(font.bytes, at + field); };
    return points.left >= edge(2) - boxMargin && points.bottom >= edge(4) - boxMargin &&
           points.right <= edge(6) + boxMargin && points.top <= edge(8) + boxMargin;
}

// The lines stb flattens a quadratic curve into: it halves the curve while its middle strays from the chord by more
// than its flatness, and each halving quarters that distance.
double curveLines(double deviation)
{
    double lines = 1;
    for (int depth = 0; deviation > curveFlatness && depth <= 16; depth++) {
        deviation /= 4;
        lines *= 2;
    }
    return lines;
}

// Rows of the bitmap crossed by one edge from (x, y) to v at a scale: a line's rows, and for a curve the rows of its
// control polygon and one more per line it is flattened into.
double edgeRows(const stbtt_vertex &v, double x, double y, float scale)
{
    if (v.type == STBTT_vline)
        return std::fabs(v.y - y) * scale + 1;
    if (v.type != STBTT_vcurve)
        return 0;
    double deviation = std::hypot(x - 2.0 * v.cx + v.x, y - 2.0 * v.cy + v.y) / 4 * scale;
    return (std::fabs(v.cy - y) + std::fabs(v.y - v.cy)) * scale + curveLines(deviation);
}

// Edge-pixel work of one glyph in every size, counted as stb's worst case: every pixel of every row each edge
// crosses. Its outline is composed once for all sizes.
double glyphWork(const stbtt_fontinfo &info, unsigned glyph)
{
    float scales[fontSizeCount];
    double rowPixels[fontSizeCount]; // bitmap width + 1, the pixels a row's clipping may visit
    for (int size = 0; size < fontSizeCount; size++) {
        scales[size] = stbtt_ScaleForPixelHeight(&info, fontPixelHeights[size]);
        int left = 0, top = 0, right = 0, bottom = 0;
        stbtt_GetGlyphBitmapBox(&info, glyph, scales[size], scales[size], &left, &top, &right, &bottom);
        rowPixels[size] = std::max(right - left, 0) + 1;
    }
    stbtt_vertex *vertices = nullptr;
    int count = stbtt_GetGlyphShape(&info, glyph, &vertices);
    double work = 0, x = 0, y = 0;
    for (int i = 0; i < count; i++) {
        for (int size = 0; size < fontSizeCount; size++)
            work += edgeRows(vertices[i], x, y, scales[size]) * rowPixels[size];
        x = vertices[i].x;
        y = vertices[i].y;
    }
    stbtt_FreeShape(&info, vertices);
    return work;
}

// The atlas's work: each code point is rasterised on its own, though several may share a glyph. Counting stops once
// past the budget.
double atlasWork(const stbtt_fontinfo &info)
{
    std::map<unsigned, double> known;
    double work = 0;
    for (unsigned codePoint : atlasCodePoints()) {
        unsigned glyph = stbtt_FindGlyphIndex(&info, codePoint);
        auto found = known.find(glyph);
        if (found == known.end())
            found = known.emplace(glyph, glyphWork(info, glyph)).first;
        work += found->second;
        if (work > maxFontAtlasWork)
            break;
    }
    return work;
}

} // namespace

std::string fontFileProblem(const std::vector<unsigned char> &bytes)
{
    if (bytes.size() > maxFontFileBytes)
        return trNoop("the file is too large for a font");
    uint32_t version = bytes.size() >= 12 ? read32(bytes, 0) : 0;
    if (version != 0x00010000 && version != 0x74727565) // 1.0, or "true" (Apple)
        return trNoop("not a TrueType font");
    if (12 + 16 * (size_t)read16(bytes, 4) > bytes.size())
        return trNoop("the font file is damaged");
    if (namesATableTwice(bytes))
        return trNoop("the font names one of its tables twice");
    FontView font(bytes);
    if (!findTables(font) || !checkMetrics(font) || !checkCmapRecords(font))
        return trNoop("the font file is damaged");
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, bytes.data(), 0) || !checkCharacterMap(font, info))
        return trNoop("the font has no usable character map");
    // Glyph 0 stands in for any character the font lacks.
    if (glyphNesting(font, 0) < 0)
        return trNoop("the font file is damaged");
    for (unsigned codePoint : atlasCodePoints()) {
        if (glyphNesting(font, stbtt_FindGlyphIndex(&info, codePoint)) < 0)
            return trNoop("the font file is damaged");
    }
    for (unsigned codePoint : atlasCodePoints()) {
        if (!staysInItsBox(font, stbtt_FindGlyphIndex(&info, codePoint)))
            return trNoop("the font's outlines lie outside the boxes it declares for them");
    }
    if (atlasWork(info) > maxFontAtlasWork)
        return trNoop("the font's letters would take too long to draw");
    return "";
}

double fontAtlasWork(const std::vector<unsigned char> &font)
{
    stbtt_fontinfo info;
    return stbtt_InitFont(&info, font.data(), 0) ? atlasWork(info) : 0;
}
