// The program's messages set up: where the catalogues are, the system's language, and the catalogue files read for
// the message room, which reads no file itself.
#include "app/app.h"
#include "messages/messages.h"

#include <filesystem>

// locale/ beside the program (a build, the Windows zip), else the installed one.
static std::string localeFolder(const std::string &programFolder)
{
    if (!programFolder.empty()) {
        std::string beside = programFolder + "/locale";
        if (folderExists(beside))
            return beside;
        // A program unpacked anywhere (on Windows) has no installed folder to reach.
        std::string installed = programFolder + "/" VORLANE_LOCALE_FROM_BIN;
        if (sizeof VORLANE_LOCALE_FROM_BIN > 1 && folderExists(installed))
            return std::filesystem::u8path(installed).lexically_normal().u8string();
    }
    return VORLANE_INSTALLED_LOCALE;
}

// A catalogue file's bytes: none unless a regular file of at most maxCatalogueBytes, read whole; a pipe is never
// waited on.
static std::string catalogueBytes(const std::string &path)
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

void startMessages()
{
    for (const std::string &path : initMessages(localeFolder(executableFolder()), userLanguage())) {
        if (useMessageCatalogue(catalogueBytes(path)))
            return;
    }
}
