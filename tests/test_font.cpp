// The overlay's font and text: UTF-8 read safely, every letter the French messages use in the atlas, long lines
// shortened in the middle, damaged and foreign font files refused before stb_truetype reads them.
#include "harness.h"
#include "odd_files.h"

#include "overlay/overlay_text.h"
#include "overlay/overlay.h"
#include "render/render.h"
#include "texture/texture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

// Checks the overlay's text helpers and font loading against the font in fonts/ under the folder
// the tests start in. The text tests share one glyph atlas, built by the fixture before they run,
// and look up and measure characters in it. The damage tests copy the good file's bytes, overwrite
// some at offsets taken from its table directory, and hand them to fontFileProblem, where an empty
// string means accepted. The remaining tests put real files on disk and go through loadOverlayFont
// or a headless start-up. The final test changes the working folder and several globals without
// restoring them, so a path needed after it must be absolute.
static std::string currentFolder()
{
    char path[4096];
    return getcwd(path, sizeof path) ? path : "";
}

// Set during static initialisation, before any test can call chdir, so it keeps naming the
// starting folder.
static const std::string fontPath = currentFolder() + "/fonts/" + overlayFontFile;

static std::vector<unsigned char> fileBytes(const std::string &path)
{
    // A file that cannot be opened gives an empty vector and no error, so callers check the size
    // or the font itself.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

static std::string tempFolder()
{
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/vorlane_font_XXXXXX";
    return mkdtemp(pattern);
}

// The atlas made from the font beside the program, without a GL context: text can then be measured.
class FontText : public testing::Test {
protected:
    // The pixels in alpha are dropped on return. What the tests use is the glyph data
    // buildFontAtlas keeps elsewhere, which hasGlyph and textWidth consult without being given a
    // font.
    static void SetUpTestSuite()
    {
        std::vector<unsigned char> font = fileBytes(fontPath);
        ASSERT_EQ(fontFileProblem(font), "") << fontPath;
        std::vector<unsigned char> alpha;
        ASSERT_EQ(buildFontAtlas(font, alpha), 1);
    }
};

TEST(Utf8, DecodesCharactersAndReplacesEveryMalformedByte)
{
    const unsigned r = replacementCharacter;
    struct Case {
        const char *what;
        std::string text;
        std::vector<unsigned> expected;
    };
    // Plain bit arithmetic would accept several of these: C0 AF gives 0x2F, a slash; ED A0 80
    // gives 0xD800, a surrogate; F4 90 80 80 gives 0x110000, one past the last code point
    // 0x10FFFF. Each of their bytes must yield its own replacement, hence two, three and four of
    // them. After a broken lead byte the next ASCII character must survive, as the '(' after E2
    // does.
    const Case cases[] = {
        {"ASCII", "F1 a", {'F', '1', ' ', 'a'}},
        {"French letters", "é à œ", {0xE9, ' ', 0xE0, ' ', 0x153}},
        {"arrow and ellipsis", "\xE2\x86\x91\xE2\x80\xA6", {0x2191, 0x2026}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"cut short at the end", "a\xC3", {'a', r}},
        {"stray continuation byte", "\x80z", {r, 'z'}},
        {"overlong slash", "\xC0\xAF", {r, r}},
        {"surrogate", "\xED\xA0\x80", {r, r, r}},
        {"past Unicode", "\xF4\x90\x80\x80", {r, r, r, r}},
        {"lead byte followed by ASCII", "\xE2(a", {r, '(', 'a'}},
        {"bytes no UTF-8 starts with", "\xFF\xFE", {r, r}},
        {"empty", "", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeUtf8(c.text), c.expected) << c.what;
}

// Every msgstr of the French catalogue, as one UTF-8 string.
static std::string frenchTranslations()
{
    // Without the variable the catalogue is sought one folder above the working one. A wrong path
    // gives an empty result, not a failure.
    const char *source = getenv("VORLANE_SOURCE_DIR");
    std::ifstream po(std::string(source ? source : "..") + "/po/fr.po");
    std::string line, all;
    bool inMsgstr = false;
    while (std::getline(po, line)) {
        // A long translation continues on lines that begin with a quote, so the flag stays set
        // until a msgid, a comment or a blank line. The prefix match also takes plural forms such
        // as msgstr[0].
        if (line.rfind("msgstr", 0) == 0)
            inMsgstr = true;
        else if (line.rfind("msgid", 0) == 0 || line.empty() || line[0] == '#')
            inMsgstr = false;
        // Keeps the text from the first quote on, quotes and backslash escapes included; these add
        // only ASCII characters to the set being checked.
        if (inMsgstr && line.find('"') != std::string::npos)
            all += line.substr(line.find('"'));
    }
    return all;
}

TEST_F(FontText, AtlasHoldsEveryLetterTheOverlaySpeaksWith)
{
    std::string french = frenchTranslations();
    // An empty catalogue would satisfy the glyph loop below without testing a single French
    // letter.
    ASSERT_NE(french.find("é"), std::string::npos) << "the French catalogue was not read";
    std::string english;
    for (const HelpGroup &group : helpGroups()) {
        english += group.title;
        for (const HelpRow &row : group.rows)
            english += row.keys + row.action + row.state;
    }
    english += hintText() + helpTitle() + helpCloseText();
    const std::string frenchLetters = "àâäçéèêëîïôöùûüÿœæÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸŒÆ«»’“”…–— ";
    for (const std::string &text : {french, english, frenchLetters}) {
        for (unsigned c : decodeUtf8(text))
            EXPECT_TRUE(hasGlyph(c)) << "U+" << std::hex << c;
    }
}

TEST_F(FontText, LongLinesLoseTheirMiddleAndFitTheirWidth)
{
    const std::string path = "/home/someone/a/rather/long/folder/name/that/goes/on/and/on/textures";
    struct Case {
        std::string text;
        float width;
    };
    // Widths 1 and -5 leave no room even for the ellipsis: the result must still contain one, but
    // is not required to fit.
    const Case cases[] = {
        {path, 200}, {path, 60}, {"Déjà vu « très » loin…", 50}, {path, 1}, {path, -5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.width));
        std::string shown = elideToWidth(c.text, c.width, fontSmall);
        EXPECT_NE(shown.find("…"), std::string::npos);
        if (c.width >= textWidth("…", fontSmall)) {
            EXPECT_LE(textWidth(shown, fontSmall), c.width);
        }
        std::vector<unsigned> in = decodeUtf8(c.text), out = decodeUtf8(shown);
        // The inputs are valid UTF-8, so a replacement character can only come from a cut inside a
        // sequence, for example between the two bytes of é.
        EXPECT_EQ(std::count(out.begin(), out.end(), replacementCharacter), 0) << "a character was cut in two";
        // A result of three characters or fewer may have had no room for both ends, so they are
        // compared only above that.
        if (out.size() > 3) {
            EXPECT_EQ(out.front(), in.front()) << "the start is kept";
            EXPECT_EQ(out.back(), in.back()) << "the end is kept";
        }
    }
    // Each text gets exactly its own measured width, the boundary case: a line that just fits must
    // come back unchanged.
    for (const std::string &fits : {std::string("Shadows off"), std::string(""), path})
        EXPECT_EQ(elideToWidth(fits, textWidth(fits, fontLarge), fontLarge), fits);
}

// Offsets of the sfnt tables, read from the directory.
static std::map<std::string, std::pair<uint32_t, uint32_t>> tables(const std::vector<unsigned char> &b)
{
    // Font files store numbers with the high byte first. The cast keeps a top byte of 0x80 or more
    // from being shifted into the sign bit of an int.
    auto read32 = [&](size_t at) { return (uint32_t)b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]; };
    std::map<std::string, std::pair<uint32_t, uint32_t>> found;
    // The table count is at byte 4 and 16-byte records start at byte 12, with the offset 8 bytes
    // and the length 12 bytes into each. For i = 2 the record is at 44, its offset at 52 and its
    // length at 56. Nothing is bounds-checked, so b must hold a whole directory.
    for (size_t i = 0, n = b[4] << 8 | b[5]; i < n; i++)
        found[std::string((const char *)&b[12 + 16 * i], 4)] = {read32(12 + 16 * i + 8), read32(12 + 16 * i + 12)};
    return found;
}

static void put16(std::vector<unsigned char> &b, size_t at, unsigned value)
{
    b[at] = value >> 8;
    b[at + 1] = value & 0xFF;
}

static void put32(std::vector<unsigned char> &b, size_t at, uint32_t value)
{
    put16(b, at, value >> 16);
    put16(b, at + 2, value & 0xFFFF);
}

// The first composite glyph of the font: its offset in the file.
static size_t firstCompositeGlyph(const std::vector<unsigned char> &b, unsigned &glyph)
{
    auto t = tables(b);
    // A 1 here means four-byte entries in loca; otherwise they are two bytes wide and hold half
    // the real offset, so a stored 291 means byte 582 of glyf.
    bool longLoca = (b[t["head"].first + 50] << 8 | b[t["head"].first + 51]) == 1;
    unsigned count = b[t["maxp"].first + 4] << 8 | b[t["maxp"].first + 5];
    for (glyph = 0; glyph < count; glyph++) {
        size_t at = t["loca"].first + (longLoca ? 4 : 2) * glyph;
        size_t start = longLoca ? (size_t)(b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3])
                                : 2 * (size_t)(b[at] << 8 | b[at + 1]);
        size_t offset = t["glyf"].first + start;
        // An outline begins with its signed contour count, and a negative count marks a composite.
        if ((int16_t)(b[offset] << 8 | b[offset + 1]) < 0)
            return offset;
    }
    // Zero can stand for "none" because the file's header lies at offset 0, so no outline starts
    // there.
    return 0;
}

TEST(FontFile, DamagedOrForeignFontsAreRefusedWithTheReason)
{
    const std::vector<unsigned char> good = fileBytes(fontPath);
    ASSERT_GT(good.size(), 100000u);
    ASSERT_EQ(fontFileProblem(good), "");
    // Read from the intact file and shared by the changes below; it stays right for the copies
    // because those changes overwrite bytes in place and move no table.
    auto t = tables(good);
    struct Case {
        const char *what;
        std::vector<unsigned char> bytes;
        const char *problem;
    };
    std::vector<Case> cases;
    // Every case starts from a fresh copy of the good font, so damage never adds up and the reason
    // belongs to one change.
    auto damaged = [&](const char *what, const char *problem, auto change) {
        std::vector<unsigned char> bytes = good;
        change(bytes);
        cases.push_back({what, bytes, problem});
    };
    const char *notFont = "not a TrueType font", *broken = "the font file is damaged",
               *noMap = "the font has no usable character map";
    damaged("empty", notFont, [](auto &b) { b.clear(); });
    // One byte less than the 12-byte header. The PNG case below has exactly 12, so it gets as far
    // as having its signature looked at.
    damaged("shorter than a header", notFont, [](auto &b) { b.resize(11); });
    damaged("a PNG image", notFont, [](auto &b) { b.assign({0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13}); });
    damaged("an OpenType CFF font", notFont, [](auto &b) { b[0] = 'O', b[1] = 'T', b[2] = 'T', b[3] = 'O'; });
    damaged("cut after its directory", broken, [](auto &b) { b.resize(400); });
    damaged("cut in half", broken, [](auto &b) { b.resize(b.size() / 2); });
    damaged("one byte short", broken, [](auto &b) { b.pop_back(); });
    // 65535 records would need 12 + 16 * 65535 = 1048572 bytes.
    damaged("a directory longer than the file", broken, [](auto &b) { put16(b, 4, 0xFFFF); });
    // Renaming the record leaves the directory's size and the other tables alone, so only the
    // lookup of glyf can fail.
    damaged("no glyph outlines", broken, [](auto &b) {
        for (size_t record = 12; record + 16 <= 12 + 16 * (size_t)(b[4] << 8 | b[5]); record += 16)
            if (memcmp(&b[record], "glyf", 4) == 0)
                memcpy(&b[record], "xxxx", 4);
    });
    damaged("no glyphs", broken, [&](auto &b) { put16(b, t["maxp"].first + 4, 0); });
    damaged("no horizontal metrics", broken, [&](auto &b) { put16(b, t["hhea"].first + 34, 0); });
    damaged("an unknown glyph location format", broken, [&](auto &b) { put16(b, t["head"].first + 50, 2); });
    // With four-byte entries, byte 40 is the start of glyph 10, now 16777215 bytes into the
    // outlines.
    damaged("glyph locations past the outlines", broken, [&](auto &b) { put32(b, t["loca"].first + 40, 0xFFFFFF); });
    // stb reads the last Unicode map it finds: each change below is made to every map of a kind.
    auto everyMap = [&](std::vector<unsigned char> &b, auto change) {
        // Map records are 8 bytes each, from 4 bytes into cmap, and hold their map's offset
        // relative to cmap. The change receives the record's position and the map's, both counted
        // from the start of the file.
        for (size_t i = 0, n = b[t["cmap"].first + 2] << 8 | b[t["cmap"].first + 3]; i < n; i++) {
            size_t record = t["cmap"].first + 4 + 8 * i;
            change(b, record, t["cmap"].first + (b[record + 4] << 24 | b[record + 5] << 16 | b[record + 6] << 8 |
                                                 b[record + 7]));
        }
    };
    damaged("character maps past their table", noMap, [&](auto &b) {
        everyMap(b, [](auto &bytes, size_t record, size_t) { put32(bytes, record + 4, 0xFFFFFF); });
    });
    damaged("character maps with more groups than they hold", noMap, [&](auto &b) {
        everyMap(b, [](auto &bytes, size_t, size_t map) {
            // Only format 12 keeps a 32-bit group count at byte 12, so maps of other formats are
            // left as they are.
            if ((bytes[map] << 8 | bytes[map + 1]) == 12)
                put32(bytes, map + 12, 0xFFFFFF);
        });
    });
    damaged("a segment map whose search overruns", noMap, [&](auto &b) {
        everyMap(b, [](auto &bytes, size_t record, size_t map) {
            // In format 4, byte 8 holds the search range from which stb derives its steps through
            // the segments; 0xFFFE carries it far past them.
            if ((bytes[map] << 8 | bytes[map + 1]) == 4)
                put16(bytes, map + 8, 0xFFFE);
            else
                put16(bytes, record, 7); // no platform stb knows: the segment map is the one it takes
        });
    });
    damaged("a composite glyph made of itself", broken, [&](auto &b) {
        unsigned glyph = 0;
        size_t offset = firstCompositeGlyph(b, glyph);
        ASSERT_NE(offset, 0u);
        // The first component's glyph number follows the 10-byte outline header and 2 bytes of
        // flags. Naming the glyph itself there would make a reader that follows components recurse
        // without end.
        put16(b, offset + 12, glyph);
    });
    for (const Case &c : cases)
        EXPECT_EQ(fontFileProblem(c.bytes), c.problem) << c.what;
}

// Random damage in the parts stb reads: whatever the checks let through must rasterise without a fault (the
// sanitizer build reports any read outside the file).
TEST(FontFile, RandomDamageNeverCrashesTheRasteriser)
{
    const std::vector<unsigned char> good = fileBytes(fontPath);
    auto t = tables(good);
    // The first target is the header with the directory, so table tags, offsets and lengths get
    // damaged as well as table contents.
    std::vector<std::pair<uint32_t, uint32_t>> targets = {{0, 12 + 16 * (uint32_t)t.size()}};
    for (const char *tag : {"cmap", "head", "hhea", "hmtx", "maxp", "loca"})
        targets.push_back(t[tag]);
    targets.push_back({t["glyf"].first, 20000}); // the first outlines: .notdef, space, punctuation, digits
    // A fixed seed repeats the same 1000 fonts on every run, so a failure can be reproduced.
    std::mt19937 random(20261217);
    int accepted = 0;
    for (int round = 0; round < 1000; round++) {
        std::vector<unsigned char> bytes = good;
        for (int flips = 1 + random() % 4; flips > 0; flips--) {
            auto target = targets[random() % targets.size()];
            // The minimum of 1 avoids a remainder by zero when a table is empty or absent.
            size_t at = target.first + random() % std::max<uint32_t>(1, target.second);
            bytes[at] = random() & 0xFF;
        }
        if (fontFileProblem(bytes).empty()) {
            std::vector<unsigned char> alpha;
            // The result is ignored, since a damaged font may well fail to build; what matters is
            // that the call returns without a fault.
            buildFontAtlas(bytes, alpha);
            accepted++;
        }
    }
    // If every font were refused, the loop would pass without the rasteriser having run once.
    EXPECT_GT(accepted, 0) << "the damage should leave some fonts usable";
}

TEST(FontFile, FilesThatAreNoFontsAreRefusedAtOnce)
{
    std::string folder = tempFolder();
    for (const SpecialFile &special : specialFiles) {
        SCOPED_TRACE(special.what);
        // The entry's distance from the start of the array is its index, which gives each special
        // file its own name.
        std::string path = folder + "/special_" + std::to_string(&special - specialFiles) + ".ttf";
        ASSERT_TRUE(special.make(path));
        // Opening something like a FIFO can block for ever, so the load runs under a time limit.
        // Exit code 0 means the file was refused and a reason was given.
        int code = exitCodeWithin(10, [&] {
            std::string problem;
            return loadOverlayFont(path, problem) == 0 && !problem.empty() ? 0 : 1;
        });
        EXPECT_EQ(code, 0);
    }
    std::string problem;
    EXPECT_EQ(loadOverlayFont(folder + "/missing.ttf", problem), 0);
    EXPECT_EQ(problem, "No such file or directory");
    // Opening for writing and closing at once leaves a file of zero bytes, which must get the same
    // reason as the empty buffer in the damage test.
    FILE *empty = fopen((folder + "/empty.ttf").c_str(), "w");
    fclose(empty);
    EXPECT_EQ(loadOverlayFont(folder + "/empty.ttf", problem), 0);
    EXPECT_EQ(problem, "not a TrueType font");
}

// A font in a fonts/ folder that is damaged, and no other: the program says which file and why, then that no font
// is usable, and runs without overlay.
TEST(FontFile, DamagedFontFoundAloneGivesTwoWarningsAndNoOverlay)
{
    std::string folder = tempFolder();
    // The first 5000 bytes keep the TrueType signature, so the reason is damage and not a foreign
    // format.
    ASSERT_EQ(system(("mkdir -p " + folder + "/fonts && head -c 5000 " + fontPath + " > " + folder + "/fonts/" +
                      overlayFontFile).c_str()),
              0);
    // Must be taken before the chdir below, after which currentFolder gives the new, empty folder.
    std::string textures = currentFolder() + "/textures";
    std::string working = tempFolder();
    ASSERT_EQ(chdir(working.c_str()), 0);
    overlayOn = 1;
    // With no system folder to fall back on, an installed font cannot rescue the start-up and hide
    // the second warning.
    systemFontPlace = "";
    textureSearch = TextureSearch{textures, folder, "", ""};
    testing::internal::CaptureStderr();
    captureStdout([] { startHeadless(); });
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(overlayOn, 0);
    // The whole of standard error is compared, so an extra warning fails the test too. The empty
    // search places must not show up in the list of folders looked in.
    EXPECT_EQ(err, "vorlane: cannot use the overlay's font " + folder + "/fonts/DejaVuSans.ttf (the font file is "
                   "damaged)\nvorlane: no usable font for the overlay (looked in " + folder + "/fonts); running "
                   "without on-screen help.\n");
}
