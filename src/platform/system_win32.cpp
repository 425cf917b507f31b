// The operating system on Windows: UTF-8 names through the wide-character API, the console, the program's folder,
// folders and regular files.
#include "platform/toolkit.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

std::wstring widen(const std::string &utf8)
{
    if (utf8.empty())
        return L"";
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), nullptr, 0);
    std::wstring utf16(length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), &utf16[0], length);
    return utf16;
}

std::string narrow(const std::wstring &utf16)
{
    if (utf16.empty())
        return "";
    int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), (int)utf16.size(), nullptr, 0, nullptr, nullptr);
    std::string utf8(length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), (int)utf16.size(), &utf8[0], length, nullptr, nullptr);
    return utf8;
}

static int standardHandleMissing(DWORD which)
{
    HANDLE handle = GetStdHandle(which);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE || GetFileType(handle) == FILE_TYPE_UNKNOWN;
}

static void writeBytesAsGiven(FILE *stream)
{
    if (_fileno(stream) >= 0)
        _setmode(_fileno(stream), _O_BINARY);
}

// A window program started from a console has no standard output of its own: it writes to that console, as the
// Linux program writes to its terminal. Started from Explorer there is none and nothing shows; handles it was given
// (a pipe, a file) stay as they are. Lines end in \n alone, as on Linux: the console transcript is the same byte
// for byte.
void prepareConsole()
{
    int outputMissing = standardHandleMissing(STD_OUTPUT_HANDLE);
    int errorMissing = standardHandleMissing(STD_ERROR_HANDLE);
    if ((outputMissing || errorMissing) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (outputMissing)
            freopen("CONOUT$", "w", stdout);
        if (errorMissing)
            freopen("CONOUT$", "w", stderr);
    }
    writeBytesAsGiven(stdout);
    writeBytesAsGiven(stderr);
}

std::string executableFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, &path[0], (DWORD)path.size());
        if (length == 0)
            return "";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(2 * path.size()); // cut short: the buffer was too small
    }
    size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos)
        return "";
    return narrow(path.substr(0, separator));
}

int folderExists(const std::string &path)
{
    DWORD attributes = GetFileAttributesW(widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Opening a device (CON, NUL, COM1), a pipe or a folder never waits for data; its type tells it apart before any
// read, and only a file on a disk is taken.
FILE *openRegularFile(const char *path)
{
    HANDLE handle = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return nullptr;
    }
    int fd = _open_osfhandle((intptr_t)handle, _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    FILE *file = _fdopen(fd, "rb");
    if (file == nullptr)
        _close(fd); // closes the handle too
    return file;
}

// The Windows heap is left to its own policy: nothing measured here says it hands the rasteriser's buffers back.
void keepFreedMemory() {}

// No leak check runs on Windows that an unloaded driver could mislead.
void keepLibrariesLoaded() {}
