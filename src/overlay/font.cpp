// The overlay's font: the file read and checked, both sizes rasterised into one alpha texture, and text measured
// and laid out as quads from it.
#include "overlay/overlay_text.h"

#include "messages/messages.h"
#include "platform/toolkit.h"
#include "texture/texture.h"

#include <GL/gl.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

const int atlasPadding = 1;             // texels between glyphs
const unsigned ellipsis = 0x2026;

// Latin-1 and what French writing adds to it (Œ œ Ÿ, dashes, quotes, ellipsis, narrow spaces), the arrows the help
// panel names keys with, and the replacement character's mark for everything else.
struct CodeRange {
    unsigned first, last;
};
const CodeRange atlasRanges[] = {
    {0x20, 0x7E},     {0xA0, 0xFF},     {0x152, 0x153},   {0x178, 0x178},   {0x2009, 0x2009},
    {0x2013, 0x2014}, {0x2018, 0x2019}, {0x201C, 0x201D}, {0x2022, 0x2022}, {0x2026, 0x2026},
    {0x202F, 0x202F}, {0x2190, 0x2193}, {0x2212, 0x2212}, {0xFFFD, 0xFFFD},
};

struct Atlas {
    std::vector<unsigned> codePoints;                        // ascending
    std::vector<stbtt_packedchar> glyphs[fontSizeCount];     // parallel to codePoints
    float ascent[fontSizeCount] = {};                        // pixels
    float lineHeight[fontSizeCount] = {};                    // pixels
    int loaded = 0;
};

Atlas atlas;

// The glyph drawn for a code point: its own, or the replacement character's when the atlas lacks it (a Japanese
// folder name shows one mark a character, never a question mark that reads as part of the name).
const stbtt_packedchar &glyphFor(unsigned codePoint, FontSize size)
{
    auto found = std::lower_bound(atlas.codePoints.begin(), atlas.codePoints.end(), codePoint);
    if (found == atlas.codePoints.end() || *found != codePoint)
        found = std::lower_bound(atlas.codePoints.begin(), atlas.codePoints.end(), replacementCharacter);
    return atlas.glyphs[size][found - atlas.codePoints.begin()];
}

void appendUtf8(std::string &out, unsigned c)
{
    if (c < 0x80) {
        out += (char)c;
    } else if (c < 0x800) {
        out += (char)(0xC0 | (c >> 6));
        out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += (char)(0xE0 | (c >> 12));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    } else {
        out += (char)(0xF0 | (c >> 18));
        out += (char)(0x80 | ((c >> 12) & 0x3F));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    }
}

std::string encodeUtf8(std::vector<unsigned>::const_iterator from, std::vector<unsigned>::const_iterator to)
{
    std::string out;
    for (; from != to; ++from)
        appendUtf8(out, *from);
    return out;
}

float codePointsWidth(const std::vector<unsigned> &codePoints, FontSize size)
{
    float width = 0;
    for (unsigned c : codePoints)
        width += glyphFor(c, size).xadvance;
    return width;
}

struct Corners {
    float left, top, right, bottom;
};

// One quad, continuing the last run when it is of the same kind.
void addQuad(OverlayQuads &out, int textured, Corners atlas, Corners window, OverlayColor color)
{
    if (out.runs.empty() || out.runs.back().textured != textured)
        out.runs.push_back({textured, (int)out.vertices.size(), 0});
    const unsigned char *c = color.rgba;
    out.vertices.push_back({atlas.left, atlas.top, {c[0], c[1], c[2], c[3]}, window.left, window.top});
    out.vertices.push_back({atlas.right, atlas.top, {c[0], c[1], c[2], c[3]}, window.right, window.top});
    out.vertices.push_back({atlas.right, atlas.bottom, {c[0], c[1], c[2], c[3]}, window.right, window.bottom});
    out.vertices.push_back({atlas.left, atlas.bottom, {c[0], c[1], c[2], c[3]}, window.left, window.bottom});
    out.runs.back().count += 4;
}

// The whole file, or empty with problem set. A fifo or a device is no font, nor a file larger than any font (a
// sparse one costs nothing to make): both are refused before any read, without waiting.
std::vector<unsigned char> readFontFile(const std::string &path, std::string &problem)
{
    std::vector<unsigned char> bytes;
    FileRefusal refusal;
    FILE *file = openRegularFile(path.c_str(), &refusal);
    if (file == nullptr) {
        problem = refusal.kind == fileNotRegular ? tr("not a regular file") : strerror(refusal.error);
        return bytes;
    }
    if (openFileBytes(file) > (long long)maxFontFileBytes) {
        problem = tr("the file is too large for a font");
        fclose(file);
        return bytes;
    }
    unsigned char block[65536];
    size_t got = 0;
    // One block past the limit is enough to tell the file is too large.
    while (bytes.size() <= maxFontFileBytes && (got = fread(block, 1, sizeof block, file)) > 0)
        bytes.insert(bytes.end(), block, block + got);
    if (ferror(file)) {
        problem = strerror(errno);
        bytes.clear();
    }
    fclose(file);
    return bytes;
}

void uploadAtlas(const std::vector<unsigned char> &alpha)
{
    glPushAttrib(GL_TEXTURE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glBindTexture(GL_TEXTURE_2D, textureOverlayFont);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    // Glyphs are drawn texel for pixel: the nearest texel is the exact one, and the cheapest to sample.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, fontAtlasSide, fontAtlasSide, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 alpha.data());
    glPopClientAttrib();
    glPopAttrib();
}

} // namespace

std::vector<unsigned> atlasCodePoints()
{
    std::vector<unsigned> codePoints;
    for (const CodeRange &range : atlasRanges) {
        for (unsigned c = range.first; c <= range.last; c++)
            codePoints.push_back(c);
    }
    return codePoints;
}

std::vector<unsigned> decodeUtf8(const std::string &text)
{
    std::vector<unsigned> out;
    const unsigned char *s = (const unsigned char *)text.data();
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned c = s[i];
        size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        unsigned value = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        bool ok = length > 0 && i + length <= n;
        for (size_t k = 1; ok && k < length; k++) {
            ok = (s[i + k] >> 6) == 2;
            value = (value << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not characters.
        static const unsigned smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && value >= smallest[length] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        out.push_back(ok ? value : replacementCharacter);
        i += ok ? length : 1;
    }
    return out;
}

int buildFontAtlas(const std::vector<unsigned char> &font, std::vector<unsigned char> &alpha)
{
    std::vector<unsigned> codePoints = atlasCodePoints();
    std::vector<int> asInts(codePoints.begin(), codePoints.end());
    alpha.assign(fontAtlasSide * fontAtlasSide, 0);
    std::vector<stbtt_packedchar> glyphs[fontSizeCount];
    stbtt_pack_range ranges[fontSizeCount];
    for (int size = 0; size < fontSizeCount; size++) {
        glyphs[size].resize(codePoints.size());
        ranges[size] = stbtt_pack_range{};
        ranges[size].font_size = fontPixelHeights[size];
        ranges[size].array_of_unicode_codepoints = asInts.data();
        ranges[size].num_chars = (int)asInts.size();
        ranges[size].chardata_for_range = glyphs[size].data();
    }
    stbtt_fontinfo info{};
    if (!stbtt_InitFont(&info, font.data(), 0))
        return 0;
    stbtt_pack_context context;
    if (!stbtt_PackBegin(&context, alpha.data(), fontAtlasSide, fontAtlasSide, 0, atlasPadding, nullptr))
        return 0;
    // Packed in three steps so that a glyph box no atlas could hold never reaches the packer.
    std::vector<stbrp_rect> rects(codePoints.size() * fontSizeCount);
    int count = stbtt_PackFontRangesGatherRects(&context, &info, ranges, fontSizeCount, rects.data());
    bool fits = count == (int)rects.size();
    for (int i = 0; fits && i < count; i++)
        fits = rects[i].w >= 0 && rects[i].h >= 0 && rects[i].w <= fontAtlasSide && rects[i].h <= fontAtlasSide;
    if (fits)
        stbtt_PackFontRangesPackRects(&context, rects.data(), count);
    for (int i = 0; fits && i < count; i++)
        fits = rects[i].was_packed;
    if (fits)
        stbtt_PackFontRangesRenderIntoRects(&context, &info, ranges, fontSizeCount, rects.data());
    stbtt_PackEnd(&context);
    if (!fits)
        return 0;
    int ascender = 0, descender = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascender, &descender, &lineGap);
    for (int size = 0; size < fontSizeCount; size++) {
        float scale = stbtt_ScaleForPixelHeight(&info, fontPixelHeights[size]);
        atlas.ascent[size] = std::round(ascender * scale);
        atlas.lineHeight[size] = std::round((ascender - descender + lineGap) * scale);
        atlas.glyphs[size] = glyphs[size];
    }
    atlas.codePoints = codePoints;
    return 1;
}

int loadOverlayFont(const std::string &path, std::string &problem)
{
    problem.clear();
    std::vector<unsigned char> font = readFontFile(path, problem);
    if (!problem.empty())
        return 0;
    problem = fontFileProblem(font);
    if (!problem.empty()) {
        problem = tr(problem.c_str());
        return 0;
    }
    std::vector<unsigned char> alpha;
    if (!buildFontAtlas(font, alpha)) {
        problem = tr("its letters do not fit the overlay's texture");
        return 0;
    }
    uploadAtlas(alpha);
    atlas.loaded = 1;
    return 1;
}

int overlayFontLoaded() { return atlas.loaded; }

int hasGlyph(unsigned codePoint)
{
    return std::binary_search(atlas.codePoints.begin(), atlas.codePoints.end(), codePoint);
}

float lineHeight(FontSize size) { return atlas.lineHeight[size]; }
float ascent(FontSize size) { return atlas.ascent[size]; }

float textWidth(const std::string &text, FontSize size) { return codePointsWidth(decodeUtf8(text), size); }

std::string elideToWidth(const std::string &text, float width, FontSize size)
{
    std::vector<unsigned> c = decodeUtf8(text);
    // widthBefore[i]: the advance of the first i characters.
    std::vector<float> widthBefore(c.size() + 1, 0);
    for (size_t i = 0; i < c.size(); i++)
        widthBefore[i + 1] = widthBefore[i] + glyphFor(c[i], size).xadvance;
    if (widthBefore.back() <= width || c.empty())
        return text;
    // As many characters as fit beside the ellipsis, half from each end: a path keeps its start and its file name.
    float room = width - glyphFor(ellipsis, size).xadvance;
    size_t kept = c.size(), head = 0, tail = 0;
    do {
        kept--;
        head = (kept + 1) / 2;
        tail = kept - head;
    } while (kept > 0 && widthBefore[head] + (widthBefore.back() - widthBefore[c.size() - tail]) > room);
    std::string out = encodeUtf8(c.begin(), c.begin() + head);
    appendUtf8(out, ellipsis);
    return out + encodeUtf8(c.end() - tail, c.end());
}

void appendText(OverlayQuads &out, const std::string &text, float x, float baseline, FontSize size, OverlayColor color)
{
    const float texel = 1.0f / fontAtlasSide;
    float pen = x;
    for (unsigned c : decodeUtf8(text)) {
        const stbtt_packedchar &g = glyphFor(c, size);
        if (g.x1 > g.x0) {
            float left = std::floor(pen + g.xoff + 0.5f), top = std::floor(baseline + g.yoff + 0.5f);
            addQuad(out, 1, {g.x0 * texel, g.y0 * texel, g.x1 * texel, g.y1 * texel},
                    {left, top, left + (g.x1 - g.x0), top + (g.y1 - g.y0)}, color);
        }
        pen += g.xadvance;
    }
}

void appendBox(OverlayQuads &out, float left, float top, float right, float bottom, OverlayColor color)
{
    addQuad(out, 0, {0, 0, 0, 0}, {left, top, right, bottom}, color);
}
