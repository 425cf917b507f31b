// Compiled message catalogues (.mo files) read without gettext, and the catalogue names a language setting asks for.
#include "messages/messages.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

static const uint32_t moMagic = 0x950412de;              // as written by a little-endian msgfmt; byte-swapped otherwise
static const size_t moHeaderWords = 5;                   // magic, revision, count, originals table, translations table

struct MoFile {
    const std::string &bytes;
    int swapped; // 1 when the file was written on a machine of the other byte order
};

// 1 and the 32-bit word at offset at, in the file's byte order; 0 past the end.
static int readWord(const MoFile &mo, uint64_t at, uint32_t &word)
{
    if (at + 4 > mo.bytes.size())
        return 0;
    const auto *p = (const unsigned char *)mo.bytes.data() + at;
    word = mo.swapped ? (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]
                      : (uint32_t)p[3] << 24 | (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
    return 1;
}

long long catalogueStringBytes = 0;

// Where entry n of the table at offset table says its string lies: 1 when the string lies wholly in the file with
// its terminating NUL.
static int tableString(const MoFile &mo, uint32_t table, uint32_t n, uint64_t &offset, uint64_t &length)
{
    uint32_t lengthWord = 0;
    uint32_t offsetWord = 0;
    uint64_t entry = (uint64_t)table + 8 * (uint64_t)n;
    if (!readWord(mo, entry, lengthWord) || !readWord(mo, entry + 4, offsetWord))
        return 0;
    offset = offsetWord;
    length = lengthWord;
    return offset + length < mo.bytes.size() && mo.bytes[(size_t)(offset + length)] == '\0';
}

// 1 and entry n of the table at offset table, when sound. Only its first part is kept: a plural entry holds its forms
// one after another, NUL-separated, and the first is the singular.
static int readTableString(const MoFile &mo, uint32_t table, uint32_t n, std::string &text)
{
    uint64_t offset = 0, length = 0;
    if (!tableString(mo, table, n, offset, length))
        return 0;
    text = mo.bytes.c_str() + offset;
    catalogueStringBytes += (long long)length + 1;
    return 1;
}

// 1 when every string of both tables lies in the file, NUL included, and no two share a byte. msgfmt writes each
// string once; strings that overlap would let a small file name the same megabytes a million times, so they are
// refused and reading the file costs no more than its size.
static int stringsApart(const MoFile &mo, uint32_t count, const uint32_t tables[2])
{
    std::vector<std::pair<uint32_t, uint32_t>> spans; // first byte, last byte (the NUL): within the file's size limit
    for (int side = 0; side < 2; side++) {
        for (uint32_t n = 0; n < count; n++) {
            uint64_t offset = 0, length = 0;
            if (!tableString(mo, tables[side], n, offset, length))
                return 0;
            spans.emplace_back((uint32_t)offset, (uint32_t)(offset + length));
        }
    }
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); i++) {
        if (spans[i].first <= spans[i - 1].second)
            return 0;
    }
    return 1;
}

static std::string lowerCase(std::string text)
{
    for (char &c : text)
        c = (char)tolower((unsigned char)c);
    return text;
}

// The header entry names the catalogue's character set; the program works in UTF-8 only. No charset: taken as UTF-8.
static int headerIsUtf8(const std::string &header)
{
    std::string text = lowerCase(header);
    size_t at = text.find("charset=");
    if (at == std::string::npos)
        return 1;
    std::string charset = text.substr(at + 8, text.find_first_of(" ;\n", at + 8) - at - 8);
    return charset == "utf-8" || charset == "utf8";
}

int parseMessageCatalogue(const std::string &bytes, MessageCatalogue &catalogue)
{
    catalogue.clear();
    catalogueStringBytes = 0;
    if ((long long)bytes.size() > maxCatalogueBytes)
        return 0;
    MoFile mo = {bytes, 0};
    uint32_t header[moHeaderWords] = {};
    for (size_t i = 0; i < moHeaderWords; i++) {
        if (!readWord(mo, 4 * i, header[i]))
            return 0;
        if (i == 0 && header[0] != moMagic) {
            mo.swapped = 1;
            readWord(mo, 0, header[0]);
            if (header[0] != moMagic)
                return 0;
        }
    }
    uint32_t revisionMajor = header[1] >> 16;
    if (revisionMajor > 1 || !stringsApart(mo, header[2], header + 3))
        return 0;
    MessageCatalogue read;
    for (uint32_t n = 0; n < header[2]; n++) {
        std::string english;
        std::string translation;
        if (!readTableString(mo, header[3], n, english) || !readTableString(mo, header[4], n, translation))
            return 0;
        if (english.empty() && !headerIsUtf8(translation))
            return 0;
        // An empty translation is none, and one that would print other arguments is not used: the English text
        // stays.
        if (!english.empty() && !translation.empty() && sameConversions(english.c_str(), translation.c_str()))
            read[english] = translation;
    }
    catalogue.swap(read);
    return 1;
}

// ll_CC.codeset@modifier into its parts; any part may be missing.
struct LocaleName {
    std::string language;  // ll
    std::string territory; // _CC, with its underscore
    std::string modifier;  // @modifier, with its at sign
};

static LocaleName splitLocaleName(const std::string &name)
{
    LocaleName parts;
    size_t at = name.find('@');
    std::string head = name.substr(0, at);
    parts.modifier = at == std::string::npos ? "" : name.substr(at);
    head = head.substr(0, head.find('.'));
    size_t underscore = head.find('_');
    parts.language = head.substr(0, underscore);
    parts.territory = underscore == std::string::npos ? "" : head.substr(underscore);
    return parts;
}

// The names gettext tries for one language, most specific first: ll_CC@mod, ll_CC, ll@mod, ll.
static void addNameVariants(const std::string &name, std::vector<std::string> &names)
{
    LocaleName parts = splitLocaleName(name);
    if (parts.language.empty())
        return;
    const std::string variants[] = {
        parts.language + parts.territory + parts.modifier,
        parts.language + parts.territory,
        parts.language + parts.modifier,
        parts.language,
    };
    for (const std::string &variant : variants) {
        bool known = false;
        for (const std::string &earlier : names)
            known = known || earlier == variant;
        if (!known)
            names.push_back(variant);
    }
}

// The entries of a colon-separated list, in order, empty ones left out.
static std::vector<std::string> listEntries(const std::string &list)
{
    std::vector<std::string> entries;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            entries.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

static int namesPath(const std::string &name) { return name.find_first_of("/\\") != std::string::npos; }

std::string usableLanguageList(const std::string &languageList)
{
    std::string usable;
    for (const std::string &entry : listEntries(languageList)) {
        if (!namesPath(entry))
            usable += (usable.empty() ? "" : ":") + entry;
    }
    return usable;
}

std::vector<std::string> catalogueNames(const std::string &languageList, const std::string &locale)
{
    std::vector<std::string> names;
    // The C locale means untranslated whatever LANGUAGE says, as gettext has it; C.UTF-8 is not C there, and
    // LANGUAGE is honoured, though that locale names no catalogue of its own.
    if (locale.empty() || locale == "C" || locale == "POSIX" || namesPath(locale))
        return names;
    std::string list = usableLanguageList(languageList);
    if (list.empty()) {
        std::string language = splitLocaleName(locale).language;
        if (language == "C" || language == "POSIX")
            return names;
        list = locale;
    }
    for (const std::string &entry : listEntries(list))
        addNameVariants(entry, names);
    return names;
}
