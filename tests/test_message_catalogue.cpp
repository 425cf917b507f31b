// Compiled message catalogues read without gettext: well-formed files in either byte order, every malformed one
// refused whole, translations that would print other arguments left out, the build's own French catalogue, and the
// catalogue names a language setting asks for. No GL.
#include "messages/messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::pair<std::string, std::string>> Entries; // original, translation; sorted as msgfmt sorts

// A .mo file as msgfmt lays it out: header, originals table, translations table, then the strings.
static std::string moBytes(const Entries &entries, bool bigEndian = false)
{
    std::string bytes;
    auto word = [&](uint32_t w) {
        for (int i = 0; i < 4; i++)
            bytes += (char)(bigEndian ? w >> (24 - 8 * i) : w >> (8 * i));
    };
    uint32_t count = (uint32_t)entries.size();
    uint32_t originals = 28;
    uint32_t translations = originals + 8 * count;
    uint32_t strings = translations + 8 * count;
    for (uint32_t w : {0x950412deu, 0u, count, originals, translations, 0u, 0u})
        word(w);
    std::string pool;
    std::vector<uint32_t> tables[2];
    for (const auto &entry : entries) {
        for (int side = 0; side < 2; side++) {
            const std::string &text = side == 0 ? entry.first : entry.second;
            tables[side].push_back((uint32_t)text.size());
            tables[side].push_back(strings + (uint32_t)pool.size());
            pool += text + '\0';
        }
    }
    for (const auto &table : tables)
        for (uint32_t w : table)
            word(w);
    return bytes + pool;
}

static const std::string utf8Header = "Content-Type: text/plain; charset=UTF-8\n";

static const Entries frenchEntries = {
    {"", utf8Header},
    {"cannot create the OpenGL window", "impossible de cr\u00e9er la fen\u00eatre OpenGL"},
    {"one file", std::string("un fichier\0des fichiers", 23)}, // a plural entry: its first form is the singular
    {std::string("one file\0%d files", 17), std::string("un fichier\0%d fichiers", 22)},
    {"untranslated", ""},
};

TEST(Catalogues, AWellFormedFileGivesItsTranslationsInEitherByteOrder)
{
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        MessageCatalogue catalogue;
        ASSERT_EQ(parseMessageCatalogue(moBytes(frenchEntries, bigEndian), catalogue), 1);
        const MessageCatalogue expected = {
            {"cannot create the OpenGL window", "impossible de cr\u00e9er la fen\u00eatre OpenGL"},
            {"one file", "un fichier"},
        };
        EXPECT_EQ(catalogue, expected) << "the header, empty translations and plural originals give no entry";
    }
}

// A file cut anywhere, a wrong magic or revision, tables or strings past the end, a string without its NUL, another
// character set: nothing is taken from it, whatever was read before.
TEST(Catalogues, AnyMalformedFileIsRefusedWhole)
{
    std::string good = moBytes(frenchEntries);
    std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"wrong magic", "\x12\x34\x56\x78" + good.substr(4)},
        {"revision 2.0", good.substr(0, 4) + std::string("\0\0\2\0", 4) + good.substr(8)},
        {"count past the tables", good.substr(0, 8) + std::string("\xff\0\0\0", 4) + good.substr(12)},
        {"last string without its NUL", good.substr(0, good.size() - 1) + "x"},
        {"Latin-1 catalogue", moBytes({{"", "Content-Type: text/plain; charset=ISO-8859-1\n"}, {"a", "\xe0"}})},
    };
    for (size_t length = 1; length < good.size(); length++)
        cases.push_back({"cut at " + std::to_string(length), good.substr(0, length)});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        MessageCatalogue catalogue = {{"left", "over"}};
        EXPECT_EQ(parseMessageCatalogue(c.second, catalogue), 0);
        EXPECT_TRUE(catalogue.empty());
    }
}

// Entry n's string in table side (0 originals, 1 translations) of a file laid out by moBytes, pointed elsewhere.
static void pointEntry(std::string &bytes, int side, uint32_t n, uint32_t length, uint32_t offset, uint32_t count)
{
    size_t at = 28 + 8 * ((size_t)side * count + n);
    for (int i = 0; i < 4; i++) {
        bytes[at + i] = (char)(length >> (8 * i));
        bytes[at + 4 + i] = (char)(offset >> (8 * i));
    }
}

// count entries in one table that serves as both originals and translations, each naming the same string of
// textLength bytes, the file padded to size bytes: the fuzzer's crafted seed (fuzz/make_catalogue_seeds.py) made here,
// so the test needs neither python nor a temporary folder on any system.
static std::string sharedStringBytes(uint32_t count, uint32_t textLength, size_t size)
{
    std::string bytes;
    auto word = [&](uint32_t w) {
        for (int i = 0; i < 4; i++)
            bytes += (char)(w >> (8 * i));
    };
    const uint32_t table = 28, text = table + 8 * count;
    for (uint32_t w : {0x950412deu, 0u, count, table, table, 0u, 0u})
        word(w);
    for (uint32_t n = 0; n < count; n++) {
        word(textLength);
        word(text);
    }
    bytes += std::string(textLength, 'x') + '\0';
    if (bytes.size() < size)
        bytes.resize(size, '\0');
    return bytes;
}

// Strings that share bytes would let a small file name the same text over and over: refused before any is read, so
// the work is never more than the file. The crafted catalogue is the fuzzer's seed of 1,000 entries naming one 4 KB
// string in 1 MB (without the refusal it takes seconds; the seed of 16 MB would take hours).
TEST(Catalogues, ReadingCostsNoMoreThanTheFile)
{
    const std::string good = moBytes(frenchEntries);
    const uint32_t count = (uint32_t)frenchEntries.size();
    auto word = [&](size_t at) {
        uint32_t value = 0;
        for (int i = 3; i >= 0; i--)
            value = value << 8 | (unsigned char)good[at + i];
        return value;
    };
    size_t second = 28 + 8 * (count + 1); // the second translation's entry
    uint32_t length = word(second), offset = word(second + 4);
    std::string sharedTranslation = good, inside = good;
    pointEntry(sharedTranslation, 1, 2, length, offset, count);   // two translations, one string
    pointEntry(inside, 0, 2, 4, offset + length - 4, count);      // an original made of another string's end
    const struct {
        const char *what;
        std::string bytes;
        int read;
    } cases[] = {
        {"laid out by msgfmt", good, 1},
        {"two translations sharing one string", sharedTranslation, 0},
        {"an original inside another string", inside, 0},
        {"1,000 entries naming one 4 KB string in 1 MB", sharedStringBytes(1000, 4096, 1000000), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.bytes.size(), 28u);
        MessageCatalogue catalogue;
        EXPECT_EQ(parseMessageCatalogue(c.bytes, catalogue), c.read);
        EXPECT_LE(catalogueStringBytes, (long long)c.bytes.size());
        if (c.read == 0) {
            EXPECT_EQ(catalogueStringBytes, 0);
        }
    }
}

// A translation that would read other arguments than the English (more, fewer, another kind, another order) is
// left out and the English text stays; one that only moves words or changes flags and widths is kept.
TEST(Catalogues, ATranslationThatChangesTheFormatIsLeftOut)
{
    const Entries entries = {
        {"", utf8Header},
        {"%s: %d bits", "%s : %d bits"},
        {"%s: not found in %s", "introuvable dans %2$s : %1$s"},
        {"%s: size %dx%d", "%s : taille %5dx%-3d"},
        {"cannot write %s", "%s %s %s %s %p"},
        {"done", "%s"},
        {"screenshot saved: %s", "capture : %d"},
        {"%s: %lld bytes", "%s : %d octets"},
        {"%s then %d", "%d puis %s"},
        {"%.2f seconds", "%.*f secondes"},
        {"100%% sure", "s\u00fbr \u00e0 100 %%"},
    };
    MessageCatalogue catalogue;
    ASSERT_EQ(parseMessageCatalogue(moBytes(entries), catalogue), 1);
    const MessageCatalogue kept = {
        {"%s: %d bits", "%s : %d bits"},
        {"%s: size %dx%d", "%s : taille %5dx%-3d"},
        {"100%% sure", "s\u00fbr \u00e0 100 %%"},
    };
    EXPECT_EQ(catalogue, kept);
}

TEST(Conversions, SameOnlyWhenTheArgumentsReadAreTheSame)
{
    const struct {
        const char *english;
        const char *translation;
        int same;
    } cases[] = {
        {"no conversion", "aucune", 1},
        {"%s and %d", "%s et %d", 1},
        {"%d", "%i", 1},
        {"%x", "%u", 1},
        {"%.2f", "%8.3f", 1},
        {"%g", "%e", 1},
        {"%lld bytes", "%lld octets", 1},
        {"50%% of %s", "%s : 50 %%", 1},
        {"%s", "", 0},
        {"", "%s", 0},
        {"%s", "%s%s", 0},
        {"%s", "%n", 0},
        {"%s", "%p", 0},
        {"%d", "%ld", 0},
        {"%lld", "%d", 0},
        {"%d", "%f", 0},
        {"%s %d", "%d %s", 0},
        {"%d", "%*d", 0},
        {"%s", "%1$s", 0},
        {"%s", "%s %", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.english << "\" -> \"" << c.translation << '"');
        EXPECT_EQ(sameConversions(c.english, c.translation), c.same);
    }
}

// The entries of a little-endian .mo file as msgfmt writes it here, read apart from the program's reader so that a
// translation the reader would leave out is still seen.
static Entries moEntries(const std::string &bytes)
{
    auto word = [&](size_t at) {
        uint32_t w = 0;
        for (int i = 3; i >= 0; i--)
            w = w << 8 | (unsigned char)bytes.at(at + i);
        return w;
    };
    Entries entries;
    for (uint32_t n = 0; n < word(8); n++) {
        auto text = [&](uint32_t table) {
            return std::string(bytes.c_str() + word(table + 8 * n + 4), word(table + 8 * n));
        };
        entries.push_back({text(word(12)), text(word(16))});
    }
    return entries;
}

// What msgfmt made of po/fr.po at build time reads as the same French texts, and none of them prints other
// arguments than its English: every one is used.
TEST(BuildCatalogue, TheFrenchCatalogueReadsWhole)
{
    std::ifstream file("locale/fr/LC_MESSAGES/vorlane.mo", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    MessageCatalogue catalogue;
    ASSERT_EQ(parseMessageCatalogue(bytes, catalogue), 1) << "run from the build folder, after the catalogues are compiled";
    EXPECT_GT(catalogue.size(), 50u);
    EXPECT_EQ(catalogue["cannot create the OpenGL window"], "impossible de cr\u00e9er la fen\u00eatre OpenGL");
    EXPECT_EQ(catalogue["screenshot saved: %s"], "capture enregistr\u00e9e : %s");
    for (const auto &entry : moEntries(bytes)) {
        if (entry.first.empty())
            continue;
        EXPECT_TRUE(sameConversions(entry.first.c_str(), entry.second.c_str()))
            << "\"" << entry.first << "\" -> \"" << entry.second << "\"";
        EXPECT_EQ(catalogue.count(entry.first.c_str()), 1u) << entry.first;
    }
}

// As gettext reads LANGUAGE and the locale: a list that is set wins over the locale, each name is tried from the most
// specific form down, and the C locale means English whatever the list says (C.UTF-8 does not). An entry or a locale
// that holds a path separator names no catalogue: it would reach a file outside the locale folder.
TEST(CatalogueNames, FollowTheLanguageListThenTheLocale)
{
    typedef std::vector<std::string> Names;
    const struct {
        const char *language;
        const char *locale;
        Names names;
    } cases[] = {
        {"", "fr_FR.UTF-8", {"fr_FR", "fr"}},
        {"", "fr", {"fr"}},
        {"", "sr_RS.UTF-8@latin", {"sr_RS@latin", "sr_RS", "sr@latin", "sr"}},
        {"de:fr", "de_DE.UTF-8", {"de", "fr"}},
        {"de_AT:de", "fr_FR", {"de_AT", "de"}},
        {"en", "fr_FR.UTF-8", {"en"}},
        {"::fr", "de_DE", {"fr"}},
        {"fr", "C", {}},
        {"fr", "POSIX", {}},
        {"fr", "C.UTF-8", {"fr"}},
        {"", "C.UTF-8", {}},
        {"", "", {}},
        {"../../../tmp/x", "fr_FR.UTF-8", {"fr_FR", "fr"}},
        {"../../../tmp/x:de", "fr_FR.UTF-8", {"de"}},
        {"/tmp/x", "C.UTF-8", {}},
        {"..\\..\\x:de", "C.UTF-8", {"de"}},
        {"fr/..", "C.UTF-8", {}},
        {"", "../../tmp/x", {}},
        {"de", "..\\x", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "LANGUAGE=" << c.language << " locale=" << c.locale);
        EXPECT_EQ(catalogueNames(c.language, c.locale), c.names);
    }
}

// What the Linux program leaves of LANGUAGE before gettext reads it.
TEST(CatalogueNames, TheLanguageListLosesItsPathsOnly)
{
    const std::pair<const char *, const char *> cases[] = {
        {"fr", "fr"},
        {"de_AT:de:fr", "de_AT:de:fr"},
        {"../../x", ""},
        {"../../x:fr:/tmp/y:de", "fr:de"},
        {"a\\b:fr", "fr"},
        {"::fr::", "fr"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(usableLanguageList(c.first), c.second) << c.first;
}

// Paths in messages: a Windows user reads backslashes only, whatever separators the program joined them with.
TEST(ShownPaths, UseTheSystemsOwnSeparator)
{
#ifdef _WIN32
    const std::pair<const char *, const char *> cases[] = {
        {"./textures/ciel.tga", ".\\textures\\ciel.tga"},
        {"C:\\Users\\\u00e9/Pictures/Vorlane", "C:\\Users\\\u00e9\\Pictures\\Vorlane"},
    };
#else
    const std::pair<const char *, const char *> cases[] = {
        {"./textures/ciel.tga", "./textures/ciel.tga"},
        {"/home/a\\b/\u00e9", "/home/a\\b/\u00e9"},
    };
#endif
    for (const auto &c : cases)
        EXPECT_EQ(shownPath(c.first), c.second);
}
