// Hostile font files: crafted fonts built in memory from the program's own DejaVu Sans by small byte edits, and files
// that are no fonts at all, each refused with its reason before stb_truetype reads it; the search then takes the
// next place, and a working folder without the textures in use is never looked in.
#include "harness.h"
#include "odd_files.h"

#include "overlay/overlay_text.h"
#include "overlay/overlay.h"
#include "texture/texture.h"

#include <gtest/gtest.h>
#include <stb/stb_truetype.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

typedef std::vector<unsigned char> Bytes;

static std::string currentFolder()
{
    char path[4096];
    return getcwd(path, sizeof path) ? path : "";
}

static const std::string buildFolder = currentFolder();
static const std::string goodFontPath = buildFolder + "/fonts/" + overlayFontFile;

static Bytes fileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

static void writeBytes(const std::string &path, const Bytes &bytes)
{
    std::ofstream(path, std::ios::binary).write((const char *)bytes.data(), bytes.size());
}

// Folders made by the tests, removed when the tests end (a 10 GB sparse file among them).
static std::vector<std::string> madeFolders;

class RemoveMadeFolders : public testing::Environment {
    void TearDown() override
    {
        for (const std::string &folder : madeFolders)
            std::filesystem::remove_all(folder);
    }
};
static testing::Environment *const removeMadeFolders = testing::AddGlobalTestEnvironment(new RemoveMadeFolders);

static std::string tempFolder()
{
    char pattern[] = "/tmp/vorlane_font_files_XXXXXX";
    madeFolders.push_back(mkdtemp(pattern));
    return madeFolders.back();
}

static unsigned get16(const Bytes &b, size_t at) { return b[at] << 8 | b[at + 1]; }
static uint32_t get32(const Bytes &b, size_t at) { return (uint32_t)get16(b, at) << 16 | get16(b, at + 2); }

static void put16(Bytes &b, size_t at, unsigned value)
{
    b[at] = value >> 8 & 0xFF;
    b[at + 1] = value & 0xFF;
}

static void put32(Bytes &b, size_t at, uint32_t value)
{
    put16(b, at, value >> 16);
    put16(b, at + 2, value & 0xFFFF);
}

// Where a glyph's outline starts in the file, and its length.
static std::pair<size_t, size_t> glyphBytes(const Bytes &b, unsigned glyph)
{
    std::map<std::string, uint32_t> offset;
    for (size_t i = 0; i < get16(b, 4); i++)
        offset[std::string((const char *)&b[12 + 16 * i], 4)] = get32(b, 12 + 16 * i + 8);
    bool longLoca = get16(b, offset["head"] + 50) == 1;
    auto loca = [&](unsigned g) {
        return longLoca ? (size_t)get32(b, offset["loca"] + 4 * g) : 2 * (size_t)get16(b, offset["loca"] + 2 * g);
    };
    return {offset["glyf"] + loca(glyph), loca(glyph + 1) - loca(glyph)};
}

static unsigned glyphOf(const Bytes &font, unsigned codePoint)
{
    stbtt_fontinfo info;
    stbtt_InitFont(&info, font.data(), 0);
    return stbtt_FindGlyphIndex(&info, codePoint);
}

// The first directory entry renamed to tag and pointed at the file's last four bytes: stb reads that entry, the
// second one of the tag is the sound table.
static void tableTwice(Bytes &b, const char *tag)
{
    size_t size = b.size();
    memcpy(&b[12], tag, 4);
    put32(b, 20, size - 4);
    put32(b, 24, 4);
    put32(b, size - 4, 0x0000FFFF);
}

// The outline of a character ('A' unless told) replaced by a composite of 'B', moved and scaled as given (2.14 fixed
// point scale).
static void compositeOfB(Bytes &b, int dx, int dy, unsigned scale, unsigned replaced = 'A')
{
    auto a = glyphBytes(b, glyphOf(b, replaced));
    ASSERT_GE(a.second, 20u);
    put16(b, a.first, 0xFFFF);
    put16(b, a.first + 10, 1 | 2 | 8); // words, x/y offsets, one scale
    put16(b, a.first + 12, glyphOf(b, 'B'));
    put16(b, a.first + 14, dx & 0xFFFF);
    put16(b, a.first + 16, dy & 0xFFFF);
    put16(b, a.first + 18, scale);
}

struct CraftedFont {
    const char *what;
    std::function<void(Bytes &)> change;
    const char *problem; // "" for a font that must be taken
};

static const char *twice = "the font names one of its tables twice", *damaged = "the font file is damaged",
                  *outside = "the font's outlines lie outside the boxes it declares for them";

static const std::vector<CraftedFont> craftedFonts = {
    {"a character map listed twice, stb's entry past the file's checks", [](Bytes &b) { tableTwice(b, "cmap"); },
     twice},
    {"outlines listed twice in a file padded to 1 MiB",
     [](Bytes &b) {
         b.resize(1 << 20);
         memcpy(&b[12 + 16], "glyf", 4);
         put32(b, 12 + 16 + 8, b.size() - 4);
         put32(b, 12 + 16 + 12, 4);
     },
     twice},
    {"a glyph whose only point is off the curve",
     [](Bytes &b) {
         auto a = glyphBytes(b, glyphOf(b, 'A'));
         const unsigned char onePoint[] = {0, 1, 0, 0, 0, 0, 0, 10, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
         memcpy(&b[a.first], onePoint, sizeof onePoint);
     },
     damaged},
    {"a composite placed beyond a short", [](Bytes &b) { compositeOfB(b, 30000, 0, 0x7FFF); }, damaged},
    {"a composite scaled beyond a short", [](Bytes &b) { compositeOfB(b, 0, -32000, 0x7FFF); }, damaged},
    {"a composite moved and scaled within a short, its box declared where stb puts it",
     [](Bytes &b) {
         auto B = glyphBytes(b, glyphOf(b, 'B'));
         int16_t box[4];
         for (int i = 0; i < 4; i++)
             box[i] = (int16_t)get16(b, B.first + 2 + 2 * i);
         compositeOfB(b, 10000, -10000, 0x6000, '#'); // no other glyph is made of '#'
         // stb scales a component's placed points once more by the scale's length.
         double scale = 0x6000 / 16384.0;
         auto a = glyphBytes(b, glyphOf(b, '#'));
         for (int i = 0; i < 4; i++)
             put16(b, a.first + 2 + 2 * i, (int)std::lround(scale * (scale * box[i] + (i % 2 ? -10000 : 10000))) & 0xFFFF);
     },
     ""},
    {"a damaged file, cut after its directory", [](Bytes &b) { b.resize(5000); }, damaged},
    {"a glyph whose declared box is far smaller than its outline",
     [](Bytes &b) {
         auto a = glyphBytes(b, glyphOf(b, 'A'));
         put16(b, a.first + 8, get16(b, a.first + 4) + 10); // the top just above the bottom
     },
     outside},
};

TEST(CraftedFont, EachIsRefusedWithItsReasonBeforeStbReadsIt)
{
    const Bytes good = fileBytes(goodFontPath);
    ASSERT_EQ(fontFileProblem(good), "");
    for (const CraftedFont &crafted : craftedFonts) {
        SCOPED_TRACE(crafted.what);
        Bytes bytes = good;
        crafted.change(bytes);
        ASSERT_NE(bytes, good);
        EXPECT_EQ(fontFileProblem(bytes), crafted.problem);
        // What is taken must rasterise cleanly (the sanitizer build sees any stray read or overflow).
        Bytes alpha;
        if (fontFileProblem(bytes).empty()) {
            EXPECT_EQ(buildFontAtlas(bytes, alpha), 1);
        }
    }
}

// The fuzzer's seeds: the fonts that would keep stb's rasteriser busy for seconds are refused, each with its reason;
// what is taken needs a small share of the work allowed, DejaVu Sans far less than the budget.
TEST(CraftedFont, SlowFontsAreRefusedBeforeAnyRasterising)
{
    const char *source = getenv("VORLANE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::string seeds = tempFolder();
    std::string command = std::string("python3 ") + source + "/fuzz/make_font_seeds.py " + seeds + " " + goodFontPath;
    ASSERT_EQ(system(command.c_str()), 0);
    const struct {
        const char *file, *problem;
        double shareOfBudget; // at most, for a font that is taken
    } seedCases[] = {
        {"slow_outside_box.ttf", outside, 0},
        {"slow_inside_box.ttf", "the font's letters would take too long to draw", 0},
        {"tiny.ttf", "", 0.01},
        {"dejavu.ttf", "", 0.05},
    };
    for (const auto &seed : seedCases) {
        SCOPED_TRACE(seed.file);
        Bytes bytes = fileBytes(seeds + "/" + seed.file);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(fontFileProblem(bytes), seed.problem);
        if (*seed.problem == 0) {
            EXPECT_LE(fontAtlasWork(bytes), seed.shareOfBudget * maxFontAtlasWork);
        }
    }
}

// Bytes this process has read so far, as the kernel counts them.
static long long bytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = -1;
    while (io >> name >> value && name != "rchar:")
        value = -1;
    return value;
}

// The size is known before a byte is read: a sparse file far larger than any font costs nothing to refuse.
TEST(FontFile, AFileLargerThanAnyFontIsRefusedUnread)
{
    std::string path = tempFolder() + "/huge.ttf";
    fclose(fopen(path.c_str(), "w"));
    ASSERT_EQ(truncate(path.c_str(), 10LL << 30), 0);
    long long before = bytesRead();
    ASSERT_GE(before, 0);
    std::string problem;
    EXPECT_EQ(loadOverlayFont(path, problem), 0);
    EXPECT_EQ(problem, "the file is too large for a font");
    EXPECT_LT(bytesRead() - before, 4096);
}

// A place to search, holding fonts/DejaVuSans.ttf made by make (nothing when make is null).
static std::string placeWithFont(const std::function<void(const std::string &)> &make)
{
    std::string place = tempFolder();
    EXPECT_EQ(mkdir((place + "/fonts").c_str(), 0755), 0);
    if (make)
        make(place + "/fonts/" + overlayFontFile);
    return place;
}

struct SearchOutcome {
    int overlay = -1;    // overlayOn after start-up; -1 when the start-up crashed or hung
    std::string errors;  // standard error
};

// The real start-up in a child, in workingFolder, with the program's places and the system's folder as given.
static SearchOutcome startWithFonts(const std::string &workingFolder, const TextureSearch &search,
                                    const std::string &systemFolder)
{
    std::string errors = tempFolder() + "/stderr";
    SearchOutcome outcome;
    outcome.overlay = exitCodeWithin(30, [&] {
        if (chdir(workingFolder.c_str()) != 0 || !freopen(errors.c_str(), "w", stderr))
            return 99;
        overlayOn = 1;
        textureSearch = search;
        systemFontPlace = systemFolder;
        captureStdout([] { startHeadless(); });
        fflush(stderr);
        return overlayOn;
    });
    std::ifstream in(errors);
    outcome.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return outcome;
}

static std::string refusedLine(const std::string &place, const std::string &why)
{
    return "vorlane: cannot use the overlay's font " + place + "/fonts/" + overlayFontFile + " (" + why + ")\n";
}

// Each bad file beside the program: one line naming it and why, then the installed font is used.
TEST(FontSearch, ABadFontIsReportedAndTheNextPlaceUsed)
{
    const Bytes good = fileBytes(goodFontPath);
    std::string installed = placeWithFont([&](const std::string &path) { writeBytes(path, good); });
    struct BadFile {
        std::string what;
        std::function<void(const std::string &)> make;
        std::string problem;
    };
    std::vector<BadFile> files;
    for (const CraftedFont &crafted : craftedFonts) {
        if (*crafted.problem == 0)
            continue;
        files.push_back({crafted.what, [&](const std::string &path) {
                             Bytes bytes = good;
                             crafted.change(bytes);
                             writeBytes(path, bytes);
                         }, crafted.problem});
    }
    files.push_back({"a FIFO", [](const std::string &path) { mkfifo(path.c_str(), 0644); }, "not a regular file"});
    files.push_back({"a folder", [](const std::string &path) { mkdir(path.c_str(), 0755); }, "not a regular file"});
    files.push_back({"a symbolic link to itself", [](const std::string &path) { EXPECT_EQ(symlink(path.c_str(), path.c_str()), 0); },
                     strerror(ELOOP)});
    // Sparse: the size is told before a byte is read, so refusing it costs no memory.
    files.push_back({"a 10 GB file",
                     [](const std::string &path) {
                         fclose(fopen(path.c_str(), "w"));
                         EXPECT_EQ(truncate(path.c_str(), 10LL << 30), 0);
                     },
                     "the file is too large for a font"});
    for (const BadFile &file : files) {
        SCOPED_TRACE(file.what);
        std::string beside = placeWithFont(file.make);
        TextureSearch search{buildFolder + "/textures", beside, "", installed + "/textures"};
        SearchOutcome outcome = startWithFonts(tempFolder(), search, "");
        EXPECT_EQ(outcome.overlay, 1);
        EXPECT_EQ(outcome.errors, refusedLine(beside, file.problem));
    }
}

// The working folder's fonts/ is the program's own only where its textures are the ones in use; the system's font
// comes after the program's places and serves a program copied anywhere.
TEST(FontSearch, WorkingFolderOnlyWithItsTexturesAndTheSystemFontLast)
{
    const Bytes good = fileBytes(goodFontPath);
    Bytes crafted = good;
    tableTwice(crafted, "cmap");
    auto bad = [&](const std::string &path) { writeBytes(path, crafted); };
    std::string withoutTextures = placeWithFont(bad);
    std::string withTextures = placeWithFont(bad);
    ASSERT_EQ(symlink((buildFolder + "/textures").c_str(), (withTextures + "/textures").c_str()), 0);
    std::string empty = tempFolder();
    const TextureSearch given{buildFolder + "/textures", "", "", ""}, copied{buildFolder + "/textures", empty, "", ""};
    std::string system = placeWithFont([&](const std::string &path) { writeBytes(path, good); }) + "/fonts";
    std::string systemBad = placeWithFont(bad) + "/fonts";
    const std::string missing = std::string("vorlane: the overlay's font ") + overlayFontFile + " was not found";
    struct Case {
        const char *what;
        std::string workingFolder;
        TextureSearch search;
        std::string systemFolder;
        int overlay;
        std::string errors; // the start of standard error
    };
    const Case cases[] = {
        {"a crafted font in a working folder without textures is never read", withoutTextures, given, system, 1, ""},
        {"a working folder whose textures are used is searched first", withTextures, {}, system, 1,
         refusedLine(".", twice)},
        {"a copied program without fonts beside it uses the system's", empty, copied, system, 1, ""},
        {"no font anywhere", empty, copied, "", 0, missing},
        {"every font found refused", withTextures, {}, systemBad, 0,
         refusedLine(".", twice) + "vorlane: cannot use the overlay's font " + systemBad + "/" +
             overlayFontFile + " (" + twice + ")\nvorlane: no usable font for the overlay"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SearchOutcome outcome = startWithFonts(c.workingFolder, c.search, c.systemFolder);
        EXPECT_EQ(outcome.overlay, c.overlay);
        EXPECT_EQ(outcome.errors.substr(0, c.errors.size()), c.errors);
        if (c.errors.empty()) {
            EXPECT_EQ(outcome.errors, "");
        }
    }
}
