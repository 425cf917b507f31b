// Benchmark of the overlay's atlas building: the font in use, and the heaviest font the checks take, made here (one
// glyph of vertical spikes for every character, as many spikes as the work budget allows).
#pragma once

#include "overlay/overlay_text.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

typedef std::vector<unsigned char> FontBytes;

// Up to 8 bytes: the table directory's header writes 6 at once.
inline void appendBig(FontBytes &out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; i--)
        out.push_back((unsigned char)(value >> (8 * i)));
}

// A whole font file from its tables, given in tag order.
inline FontBytes fontFile(const std::vector<std::pair<std::string, FontBytes>> &tables)
{
    FontBytes out;
    appendBig(out, 0x00010000, 4);
    appendBig(out, (uint32_t)tables.size(), 2);
    appendBig(out, 0, 6);
    uint32_t offset = 12 + 16 * (uint32_t)tables.size();
    FontBytes data;
    for (const auto &table : tables) {
        out.insert(out.end(), table.first.begin(), table.first.end());
        appendBig(out, 0, 4);
        appendBig(out, offset + (uint32_t)data.size(), 4);
        appendBig(out, (uint32_t)table.second.size(), 4);
        data.insert(data.end(), table.second.begin(), table.second.end());
        data.resize((data.size() + 3) / 4 * 4, 0);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Glyph 1: one contour of points alternating between the bottom and the top of a 1000-unit em, 10 units apart, its
// box declared honestly; every character from U+0020 to U+FFFD is mapped to it.
inline FontBytes spikeFont(int points)
{
    FontBytes glyph;
    int right = 10 * (points - 1);
    for (int value : {1, 0, -500, right, 500, points - 1, 0})
        appendBig(glyph, (uint16_t)value, 2);
    glyph.insert(glyph.end(), points, 1); // every point on the curve, both coordinates in two bytes
    for (int i = 0; i < points; i++)
        appendBig(glyph, i == 0 ? 0 : 10, 2);
    for (int i = 0; i < points; i++)
        appendBig(glyph, (uint16_t)(i == 0 ? -500 : i % 2 ? 1000 : -1000), 2);
    FontBytes cmap, head(54, 0), hhea(36, 0), hmtx, loca, maxp;
    for (uint32_t value : {0u, 1u, 3u, 10u, 12u})
        appendBig(cmap, value, value == 12u ? 4 : 2);
    for (uint32_t value : {13u << 16, 28u, 0u, 1u, 0x20u, 0xFFFDu, 1u})
        appendBig(cmap, value, 4);
    head[1] = 1;                          // version 1.0
    head[18] = 1000 >> 8, head[19] = 1000 & 0xFF; // units per em
    head[51] = 1;                         // long glyph locations
    FontBytes hheaStart;
    for (int value : {1, 0, 800, -200})
        appendBig(hheaStart, (uint16_t)value, 2);
    std::copy(hheaStart.begin(), hheaStart.end(), hhea.begin());
    hhea[35] = 2; // two long metrics
    for (int i = 0; i < 2; i++)
        appendBig(hmtx, 1000 << 16, 4);
    for (uint32_t at : {0u, 0u, (uint32_t)glyph.size()})
        appendBig(loca, at, 4);
    appendBig(maxp, 0x00005000, 4);
    appendBig(maxp, 2, 2);
    return fontFile({{"cmap", cmap}, {"glyf", glyph}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx},
                     {"loca", loca}, {"maxp", maxp}});
}

struct AtlasTiming {
    std::string font;
    double work = 0; // fontAtlasWork
    double ms = -1;  // fastest of the runs; -1 when the font was not there or refused
};

inline AtlasTiming timeAtlas(const std::string &label, const FontBytes &font, int runs)
{
    AtlasTiming timing{label};
    if (font.empty() || !fontFileProblem(font).empty())
        return timing;
    timing.work = fontAtlasWork(font);
    std::vector<unsigned char> alpha;
    for (int run = 0; run < runs; run++) {
        auto start = std::chrono::steady_clock::now();
        buildFontAtlas(font, alpha);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        timing.ms = timing.ms < 0 || ms < timing.ms ? ms : timing.ms;
    }
    return timing;
}

// The font in use (the build's fonts/ folder) and the heaviest spike font the checks take.
inline std::vector<AtlasTiming> timeAtlases()
{
    std::ifstream in(std::string("fonts/") + overlayFontFile, std::ios::binary);
    FontBytes inUse((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int points = 4;
    while (fontFileProblem(spikeFont(points + 2)).empty() && points < 16000)
        points += 2;
    return {timeAtlas(std::string("the font in use, fonts/") + overlayFontFile, inUse, 5),
            timeAtlas("the heaviest taken: " + std::to_string(points) + " spikes for every character",
                      spikeFont(points), 5)};
}
