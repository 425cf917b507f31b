// Compiled message catalogues read without gettext: well-formed files in either byte order, every malformed one
// refused whole, the build's own French catalogue, and the catalogue names a language setting asks for. No GL.
#include "messages/messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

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

class Catalogues : public testing::Test {
protected:
    std::string folder = (fs::temp_directory_path() / ("vorlane_mo_" + std::to_string(std::random_device{}()))).u8string();

    void SetUp() override { fs::create_directories(fs::u8path(folder)); }
    void TearDown() override { fs::remove_all(fs::u8path(folder)); }

    std::string writeFile(const std::string &name, const std::string &bytes)
    {
        std::string path = folder + "/" + name;
        std::ofstream(fs::u8path(path), std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(Catalogues, AWellFormedFileGivesItsTranslationsInEitherByteOrder)
{
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        MessageCatalogue catalogue;
        ASSERT_EQ(readMessageCatalogue(writeFile("fr.mo", moBytes(frenchEntries, bigEndian)), catalogue), 1);
        const MessageCatalogue expected = {
            {"cannot create the OpenGL window", "impossible de cr\u00e9er la fen\u00eatre OpenGL"},
            {"one file", "un fichier"},
        };
        EXPECT_EQ(catalogue, expected) << "the header, empty translations and plural originals give no entry";
    }
}

// A file cut anywhere, a wrong magic or revision, tables or strings past the end, a string without its NUL, another
// character set: nothing is taken from it, whatever was read before.
TEST_F(Catalogues, AnyMalformedFileIsRefusedWhole)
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
        EXPECT_EQ(readMessageCatalogue(writeFile("bad.mo", c.second), catalogue), 0);
        EXPECT_TRUE(catalogue.empty());
    }
    MessageCatalogue catalogue;
    EXPECT_EQ(readMessageCatalogue(folder + "/absent.mo", catalogue), 0);
    EXPECT_EQ(readMessageCatalogue(folder, catalogue), 0);
}

// What msgfmt made of po/fr.po at build time reads as the same French texts.
TEST(BuildCatalogue, TheFrenchCatalogueReads)
{
    MessageCatalogue catalogue;
    ASSERT_EQ(readMessageCatalogue("locale/fr/LC_MESSAGES/vorlane.mo", catalogue), 1)
        << "run from the build folder, after the catalogues are compiled";
    EXPECT_GT(catalogue.size(), 50u);
    EXPECT_EQ(catalogue["cannot create the OpenGL window"], "impossible de cr\u00e9er la fen\u00eatre OpenGL");
    EXPECT_EQ(catalogue["screenshot saved: %s"], "capture enregistr\u00e9e : %s");
}

// As gettext reads LANGUAGE and the locale: a list that is set wins over the locale, each name is tried from the most
// specific form down, and the C locale means English whatever the list says.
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
        {"fr", "C.UTF-8", {}},
        {"fr", "POSIX", {}},
        {"", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "LANGUAGE=" << c.language << " locale=" << c.locale);
        EXPECT_EQ(catalogueNames(c.language, c.locale), c.names);
    }
}
