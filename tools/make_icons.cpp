// Icon generator: draws the program's icon (the temple on the grass under a sky disc, transparent around) at every
// size, writes the PNG files, the Windows icon file holding them all, and a C++ source holding the window's icons.
#include "icon_sizes.h"

#include <png.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct Colour {
    float r, g, b; // 0..1
};

static Colour mix(Colour a, Colour b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// ---- Shapes ----------------------------------------------------------------------------------------------------

// Drawing space: the unit square, x right, y up. A part is a convex polygon held as half-planes nx*x + ny*y <= c,
// so an outline is the same part with every c pushed out by the outline's width.
struct HalfPlane {
    float nx, ny, c;
};

struct Part {
    std::vector<HalfPlane> sides;
};

static bool inside(const Part &part, float x, float y, float grow)
{
    for (const HalfPlane &side : part.sides)
        if (side.nx * x + side.ny * y > side.c + grow)
            return false;
    return true;
}

static Part rectangle(float left, float bottom, float right, float top)
{
    return {{{-1, 0, -left}, {1, 0, right}, {0, -1, -bottom}, {0, 1, top}}};
}

// The half-plane left of the edge from (x0, y0) to (x1, y1): the polygon's corners go anticlockwise.
static HalfPlane leftOf(float x0, float y0, float x1, float y1)
{
    float nx = y1 - y0;
    float ny = x0 - x1;
    float length = sqrtf(nx * nx + ny * ny);
    nx /= length;
    ny /= length;
    return {nx, ny, nx * x0 + ny * y0};
}

static Part polygon(const std::vector<float> &corners) // x0, y0, x1, y1, ... anticlockwise
{
    Part part;
    size_t count = corners.size() / 2;
    for (size_t i = 0; i < count; ++i) {
        size_t j = (i + 1) % count;
        part.sides.push_back(leftOf(corners[2 * i], corners[2 * i + 1], corners[2 * j], corners[2 * j + 1]));
    }
    return part;
}

// ---- The drawing -------------------------------------------------------------------------------------------------

const float discRadius = 0.48f;
const float horizon = 0.44f;
const Colour ringColour = {0.12f, 0.19f, 0.29f};
const Colour skyTop = {0.16f, 0.40f, 0.80f};
const Colour skyLow = {0.62f, 0.80f, 0.96f};
const Colour grassHigh = {0.44f, 0.70f, 0.26f};
const Colour grassLow = {0.20f, 0.46f, 0.14f};
const Colour outlineColour = {0.19f, 0.16f, 0.15f};
const Colour marble = {0.97f, 0.95f, 0.89f};
const Colour cellaShadow = {0.40f, 0.35f, 0.33f};
const Colour stairRed = {0.78f, 0.16f, 0.12f};
const Colour stairEdge = {0.48f, 0.08f, 0.06f};

// The temple's parts at one size. Up to 32 pixels every straight edge lies on a pixel boundary, so columns and
// steps stay crisp instead of blurring into grey; the outline is never thinner than a pixel.
struct Temple {
    float outline = 0;           // drawing units
    Part cella;                  // the shadowed wall seen between the columns
    std::vector<Part> columns;   // marble
    std::vector<Part> marbleParts; // base, entablature, pediment
    Part stairs;
    std::vector<Part> stairLines; // the step edges, from 48 pixels up
};

static float snapTo(float v, int size, bool snapOn) { return snapOn ? roundf(v * size) / size : v; }

static Part snappedRectangle(float left, float bottom, float right, float top, int size)
{
    bool snapOn = size <= 32;
    return rectangle(snapTo(left, size, snapOn), snapTo(bottom, size, snapOn), snapTo(right, size, snapOn),
                     snapTo(top, size, snapOn));
}

// Up to 32 pixels the columns are laid out in whole pixels: gaps all alike, any pixel to spare given to the
// outer columns, so the colonnade stays symmetric.
static std::vector<Part> columnParts(int size)
{
    // Three columns read better than four when each is a pixel or two wide; a gap is 0.7 of a column.
    int count = size < 32 ? 3 : 4;
    float width = 0.5f / (count + 0.7f * (count - 1));
    float gap = 0.7f * width;
    float outerWidth = width;
    if (size <= 32) {
        float wall = roundf(0.75f * size) - roundf(0.25f * size); // pixels
        gap = fmaxf(1, roundf(gap * size));
        width = floorf((wall - (count - 1) * gap) / count);
        outerWidth = width + floorf((wall - count * width - (count - 1) * gap) / 2);
        gap /= size;
        width /= size;
        outerWidth /= size;
    }
    std::vector<Part> columns;
    float left = 0.5f - (2 * outerWidth + (count - 2) * width + (count - 1) * gap) / 2;
    for (int i = 0; i < count; ++i) {
        float columnWidth = i == 0 || i == count - 1 ? outerWidth : width;
        columns.push_back(rectangle(left, snapTo(0.38f, size, size <= 32), left + columnWidth, snapTo(0.60f, size, size <= 32)));
        left += columnWidth + gap;
    }
    return columns;
}

static Temple templeAt(int size)
{
    Temple temple;
    temple.outline = fmaxf(1.0f / size, 0.018f);
    temple.cella = snappedRectangle(0.25f, 0.38f, 0.75f, 0.60f, size);
    temple.columns = columnParts(size);
    temple.marbleParts = {snappedRectangle(0.17f, 0.31f, 0.83f, 0.38f, size),
                          snappedRectangle(0.19f, 0.60f, 0.81f, 0.67f, size),
                          polygon({0.15f, snapTo(0.67f, size, size <= 32), 0.85f, snapTo(0.67f, size, size <= 32), 0.5f, 0.83f})};
    float top = snapTo(0.31f, size, size <= 32);
    float bottom = snapTo(0.13f, size, size <= 32);
    temple.stairs = polygon({0.35f, bottom, 0.65f, bottom, 0.60f, top, 0.40f, top});
    if (size >= 48)
        for (int step = 1; step < 4; ++step) {
            float y = bottom + (top - bottom) * step / 4;
            temple.stairLines.push_back(rectangle(0.3f, y - 0.5f / size, 0.7f, y + 0.5f / size));
        }
    return temple;
}

static bool inTemple(const Temple &temple, float x, float y, float grow)
{
    if (inside(temple.cella, x, y, grow))
        return true;
    for (const Part &part : temple.marbleParts)
        if (inside(part, x, y, grow))
            return true;
    return false;
}

static bool inAny(const std::vector<Part> &parts, float x, float y)
{
    for (const Part &part : parts)
        if (inside(part, x, y, 0))
            return true;
    return false;
}

// The colour at one point, front to back; false where the point is outside the icon (transparent).
static bool colourAt(const Temple &temple, float x, float y, Colour &colour)
{
    float fromCentre = hypotf(x - 0.5f, y - 0.5f);
    if (fromCentre > discRadius)
        return false;
    if (inside(temple.stairs, x, y, 0)) {
        colour = inAny(temple.stairLines, x, y) ? stairEdge : stairRed;
        return true;
    }
    if (inAny(temple.columns, x, y) || inAny(temple.marbleParts, x, y))
        colour = marble;
    else if (inside(temple.cella, x, y, 0))
        colour = cellaShadow;
    else if (inTemple(temple, x, y, temple.outline) || inside(temple.stairs, x, y, temple.outline))
        colour = outlineColour;
    else if (fromCentre > discRadius - temple.outline)
        colour = ringColour;
    else if (y > horizon)
        colour = mix(skyLow, skyTop, (y - horizon) / (0.5f + discRadius - horizon));
    else
        colour = mix(grassLow, grassHigh, (y - (0.5f - discRadius)) / (horizon - (0.5f - discRadius)));
    return true;
}

// ---- Images ------------------------------------------------------------------------------------------------------

struct Icon {
    int size = 0;
    std::vector<unsigned char> rgba; // top row first, straight (not premultiplied) alpha
};

static unsigned char toByte(float channel) { return (unsigned char)lroundf(fminf(fmaxf(channel, 0), 1) * 255); }

// Each pixel averages 8 x 8 samples: the edges are anti-aliased and the outside stays fully transparent.
static Icon drawIcon(int size)
{
    const int samples = 8;
    Temple temple = templeAt(size);
    Icon icon;
    icon.size = size;
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) {
            float r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    float x = (column + (sx + 0.5f) / samples) / size;
                    float y = 1 - (row + (sy + 0.5f) / samples) / size;
                    Colour colour;
                    if (!colourAt(temple, x, y, colour))
                        continue;
                    r += colour.r;
                    g += colour.g;
                    b += colour.b;
                    covered += 1;
                }
            float alpha = covered / (samples * samples);
            float scale = covered > 0 ? 1 / covered : 0;
            icon.rgba.insert(icon.rgba.end(), {toByte(r * scale), toByte(g * scale), toByte(b * scale), toByte(alpha)});
        }
    return icon;
}

// ---- Files -------------------------------------------------------------------------------------------------------

static bool writePng(const std::string &path, const Icon &icon)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, icon.size, icon.size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int row = 0; row < icon.size; ++row)
            png_write_row(png, &icon.rgba[(size_t)row * icon.size * 4]);
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return fclose(file) == 0 && written;
}

// The window's icons as arrays the program links, so it needs no file at run time.
static std::string iconSource(const std::vector<Icon> &icons)
{
    std::string text = "// Generated by make_icons: the window's icons, RGBA, top row first.\n#include \"app/app.h\"\n\n";
    std::string table = "const IconImage programIcons[] = {\n";
    for (const Icon &icon : icons) {
        std::string name = "icon" + std::to_string(icon.size);
        text += "static const unsigned char " + name + "[] = {";
        for (size_t i = 0; i < icon.rgba.size(); ++i)
            text += (i % 24 == 0 ? "\n    " : "") + std::to_string(icon.rgba[i]) + ",";
        text += "\n};\n\n";
        table += "    {" + std::to_string(icon.size) + ", " + std::to_string(icon.size) + ", " + name + "},\n";
    }
    return text + table + "};\nconst int programIconCount = " + std::to_string(icons.size()) + ";\n";
}

static bool writeText(const std::string &path, const std::string &text)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    return fclose(file) == 0 && written;
}

static bool readFile(const std::string &path, std::string &bytes)
{
    FILE *file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    bool read = !ferror(file);
    fclose(file);
    return read;
}

static void appendLittleEndian(std::string &bytes, unsigned value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += (char)(value >> (8 * i) & 255);
}

// A Windows icon file holding the PNG files as they are (an .ico may hold PNG images since Windows Vista): a header,
// one directory entry per size, then the images. A side of 256 is written 0.
static bool writeIco(const std::string &path, const std::vector<std::string> &pngFiles, const std::vector<int> &sizes)
{
    std::string header;
    std::string images;
    appendLittleEndian(header, 0, 2); // reserved
    appendLittleEndian(header, 1, 2); // an icon, not a cursor
    appendLittleEndian(header, (unsigned)pngFiles.size(), 2);
    size_t offset = 6 + 16 * pngFiles.size();
    for (size_t i = 0; i < pngFiles.size(); ++i) {
        std::string png;
        if (!readFile(pngFiles[i], png))
            return false;
        header += (char)(sizes[i] & 255); // width
        header += (char)(sizes[i] & 255); // height
        appendLittleEndian(header, 0, 2);  // no palette, reserved
        appendLittleEndian(header, 1, 2);  // colour planes
        appendLittleEndian(header, 32, 2); // bits per pixel
        appendLittleEndian(header, (unsigned)png.size(), 4);
        appendLittleEndian(header, (unsigned)(offset + images.size()), 4);
        images += png;
    }
    return writeText(path, header + images);
}

// make_icons <folder> <source.cpp>: folder/icon-N.png for every size, folder/vorlane.ico, and the window's icons
// as C++.
int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: make_icons FOLDER SOURCE.cpp\n");
        return 2;
    }
    std::vector<Icon> windowIcons;
    std::vector<std::string> pngFiles;
    std::vector<int> sizes;
    for (int size : iconSizes) {
        Icon icon = drawIcon(size);
        std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        if (!writePng(path, icon)) {
            fprintf(stderr, "make_icons: cannot write %s (%s)\n", path.c_str(), strerror(errno));
            return 1;
        }
        pngFiles.push_back(path);
        sizes.push_back(size);
        if (size <= windowIconLargest)
            windowIcons.push_back(icon);
    }
    for (int size : pageIconSizes) {
        std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        if (!writePng(path, drawIcon(size))) {
            fprintf(stderr, "make_icons: cannot write %s (%s)\n", path.c_str(), strerror(errno));
            return 1;
        }
    }
    std::string ico = std::string(argv[1]) + "/" + windowsIconFile;
    if (!writeIco(ico, pngFiles, sizes)) {
        fprintf(stderr, "make_icons: cannot write %s (%s)\n", ico.c_str(), strerror(errno));
        return 1;
    }
    if (!writeText(argv[2], iconSource(windowIcons))) {
        fprintf(stderr, "make_icons: cannot write %s (%s)\n", argv[2], strerror(errno));
        return 1;
    }
    return 0;
}
