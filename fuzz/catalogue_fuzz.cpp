// libFuzzer target for the message catalogue reader used on Windows and in the browser: each input is read as a .mo
// file. A crash, a sanitizer report, a catalogue taken with an entry its file does not hold, or more string bytes
// read than the file has fails the run; the 2 s limit an input catches work that grows faster than the file.
#include "messages/messages.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string bytes((const char *)data, size);
    MessageCatalogue catalogue;
    int read = parseMessageCatalogue(bytes, catalogue);
    if (catalogueStringBytes > (long long)size || (!read && !catalogue.empty()))
        abort();
    for (const auto &entry : catalogue) {
        if (bytes.find(entry.first) == std::string::npos || bytes.find(entry.second) == std::string::npos)
            abort();
    }
    return 0;
}
