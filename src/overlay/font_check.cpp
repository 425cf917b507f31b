// Font file checks: stb_truetype trusts every offset in a font, so a damaged or foreign file is refused here first.
// Each table, the glyph locations, the character map stb will use and the outline of every glyph the atlas takes
// must lie inside the file, and composite glyphs must not nest deeper than stb can follow.
#include "overlay/overlay_text.h"

#include "messages/messages.h"

#include <stb_truetype.h>

#include <cstdint>
#include <cstring>

namespace {

const int maxCompositeDepth = 8;        // components of components ... that stb follows by recursion

struct Span {
    size_t offset = 0;
    size_t length = 0;
};

struct FontView {
    explicit FontView(const std::vector<unsigned char> &file) : bytes(file) {}
    const std::vector<unsigned char> &bytes;
    Span cmap, head, hhea, hmtx, loca, glyf, maxp;
    unsigned glyphCount = 0;
    int longLoca = 0;
    std::vector<int> nesting; // per glyph: glyphNesting's answer once known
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

bool findTables(FontView &font)
{
    const std::vector<unsigned char> &b = font.bytes;
    size_t tableCount = read16(b, 4);
    if (12 + 16 * tableCount > b.size())
        return false;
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

// A simple outline: contour ends, instructions, flags and coordinates, all inside the glyph's own bytes.
bool checkSimpleGlyph(const std::vector<unsigned char> &b, const Span &glyph, size_t contours)
{
    if (!inside(glyph, 10, 2 * contours + 2))
        return false;
    size_t last = 0;
    for (size_t i = 0; i < contours; i++) {
        size_t end = read16(b, glyph.offset + 10 + 2 * i);
        if (i > 0 && end <= last)
            return false;
        last = end;
    }
    size_t points = contours == 0 ? 0 : last + 1;
    size_t at = 10 + 2 * contours;
    at += 2 + read16(b, glyph.offset + at);
    size_t coordinateBytes = 0;
    for (size_t point = 0; point < points;) {
        if (!inside(glyph, at, 1))
            return false;
        unsigned flags = b[glyph.offset + at++];
        size_t repeat = 1;
        if (flags & 8) {
            if (!inside(glyph, at, 1))
                return false;
            repeat += b[glyph.offset + at++];
        }
        size_t perPoint = ((flags & 2) ? 1 : (flags & 16) ? 0 : 2) + ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
        // Repeated flags past the last point are read by stb too, but only their bytes, which are counted.
        size_t counted = repeat < points - point ? repeat : points - point;
        coordinateBytes += perPoint * counted;
        point += repeat;
    }
    return inside(glyph, at, coordinateBytes);
}

int glyphNesting(FontView &font, unsigned glyph);

// A composite: each component's record inside the glyph, placed by x/y offsets (stb follows no other kind), and
// naming a sound glyph. Returns how deep its components nest, or -1.
int compositeNesting(FontView &font, const Span &glyph)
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
        at += 4 + ((flags & 1) ? 4 : 2);
        at += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
        int nesting = glyphNesting(font, component);
        if (!(flags & 2) || !inside(glyph, 0, at) || nesting < 0)
            return -1;
        deepest = nesting > deepest ? nesting : deepest;
    } while (flags & 0x20);
    return deepest + 1;
}

int outlineNesting(FontView &font, unsigned glyph)
{
    size_t start = locaEntry(font, glyph), end = locaEntry(font, glyph + 1);
    if (start == end)
        return 0; // no outline: a space
    Span span{font.glyf.offset + start, end - start};
    if (span.length < 10)
        return -1;
    int contours = (int16_t)read16(font.bytes, span.offset);
    if (contours >= 0)
        return checkSimpleGlyph(font.bytes, span, contours) ? 0 : -1;
    return compositeNesting(font, span);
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
        int nesting = outlineNesting(font, glyph);
        known = nesting > maxCompositeDepth ? -1 : nesting;
    }
    return known;
}

} // namespace

std::string fontFileProblem(const std::vector<unsigned char> &bytes)
{
    if (bytes.size() > maxFontFileBytes)
        return trNoop("the file is too large for a font");
    uint32_t version = bytes.size() >= 12 ? read32(bytes, 0) : 0;
    if (version != 0x00010000 && version != 0x74727565) // 1.0, or "true" (Apple)
        return trNoop("not a TrueType font");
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
    return "";
}
