// Compiled message catalogues (.mo files) read without gettext, and the catalogue names a language setting asks for.
#include "messages/messages.h"
#include "platform/toolkit.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

static const uint32_t moMagic = 0x950412de;              // as written by a little-endian msgfmt; byte-swapped otherwise
static const long long maxCatalogueBytes = 16LL << 20;   // far past any catalogue of this program
static const size_t moHeaderWords = 5;                   // magic, revision, count, originals table, translations table

// The file's bytes, or nothing when it cannot be read whole or is too large to be a catalogue.
static std::string fileBytes(const std::string &path)
{
    FILE *file = openRegularFile(path.c_str(), nullptr);
    if (file == nullptr)
        return "";
    long long size = openFileBytes(file);
    std::string bytes;
    if (size > 0 && size <= maxCatalogueBytes) {
        bytes.resize((size_t)size);
        if (fread(&bytes[0], 1, bytes.size(), file) != bytes.size())
            bytes.clear();
    }
    fclose(file);
    return bytes;
}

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

// 1 and entry n of the table at offset table: a string that lies wholly in the file with its terminating NUL. Only
// its first part is kept: a plural entry holds its forms one after another, NUL-separated, and the first is the
// singular.
static int readTableString(const MoFile &mo, uint32_t table, uint32_t n, std::string &text)
{
    uint32_t length = 0;
    uint32_t offset = 0;
    uint64_t entry = (uint64_t)table + 8 * (uint64_t)n;
    if (!readWord(mo, entry, length) || !readWord(mo, entry + 4, offset))
        return 0;
    if ((uint64_t)offset + length >= mo.bytes.size() || mo.bytes[(size_t)offset + length] != '\0')
        return 0;
    text = mo.bytes.c_str() + offset;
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

int readMessageCatalogue(const std::string &path, MessageCatalogue &catalogue)
{
    catalogue.clear();
    std::string bytes = fileBytes(path);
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
    if (revisionMajor > 1)
        return 0;
    MessageCatalogue read;
    for (uint32_t n = 0; n < header[2]; n++) {
        std::string english;
        std::string translation;
        if (!readTableString(mo, header[3], n, english) || !readTableString(mo, header[4], n, translation))
            return 0;
        if (english.empty() && !headerIsUtf8(translation))
            return 0;
        // An empty translation is none: the English text stays.
        if (!english.empty() && !translation.empty())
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

std::vector<std::string> catalogueNames(const std::string &languageList, const std::string &locale)
{
    std::vector<std::string> names;
    // The C locale means untranslated, whatever LANGUAGE says: gettext's rule too.
    std::string localeLanguage = splitLocaleName(locale).language;
    if (locale.empty() || localeLanguage == "C" || localeLanguage == "POSIX")
        return names;
    std::string list = languageList.empty() ? locale : languageList;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        addNameVariants(list.substr(start, end - start), names);
        start = end + 1;
    }
    return names;
}
