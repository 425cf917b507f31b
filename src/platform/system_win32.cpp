// The operating system on Windows: UTF-8 names through the wide-character API, the console, the program's folder,
// folders and regular files.
#include "platform/toolkit.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>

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

// The errno value nearest a system error, so that the rest of the program speaks one language of failures.
static int errnoFromSystem(DWORD error)
{
    static const struct {
        DWORD system;
        int posix;
    } table[] = {
        {ERROR_FILE_NOT_FOUND, ENOENT},     {ERROR_PATH_NOT_FOUND, ENOENT},  {ERROR_INVALID_NAME, ENOENT},
        {ERROR_BAD_NETPATH, ENOENT},        {ERROR_INVALID_DRIVE, ENOENT},   {ERROR_ACCESS_DENIED, EACCES},
        {ERROR_SHARING_VIOLATION, EACCES},  {ERROR_LOCK_VIOLATION, EACCES},  {ERROR_WRITE_PROTECT, EROFS},
        {ERROR_FILE_EXISTS, EEXIST},        {ERROR_ALREADY_EXISTS, EEXIST},  {ERROR_DISK_FULL, ENOSPC},
        {ERROR_HANDLE_DISK_FULL, ENOSPC},   {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
        {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},  {ERROR_OUTOFMEMORY, ENOMEM},     {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
        {ERROR_DIRECTORY, ENOTDIR},         {ERROR_NOT_SAME_DEVICE, EXDEV},
    };
    for (const auto &entry : table)
        if (entry.system == error)
            return entry.posix;
    return EIO;
}

// A folder refuses the open as access denied: it is named for what it is.
static void noteRefusal(const std::wstring &path, DWORD error, FileRefusal *refusal)
{
    int posix = errnoFromSystem(error);
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (posix == ENOENT || posix == ENOTDIR)
        refusal->kind = fileNotFound;
    else if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        refusal->kind = fileNotRegular;
    else if (posix == EACCES)
        refusal->kind = fileNoPermission;
    else
        refusal->kind = fileOpenFailed;
    refusal->error = posix;
}

// Opening a device (CON, NUL, COM1), a pipe or a folder never waits for data; its type tells it apart before any
// read, and only a file on a disk is taken.
FILE *openRegularFile(const char *path, FileRefusal *refusal)
{
    FileRefusal ignored;
    refusal = refusal != nullptr ? refusal : &ignored;
    *refusal = FileRefusal();
    std::wstring name = widen(path);
    HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        noteRefusal(name, GetLastError(), refusal);
        return nullptr;
    }
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        refusal->kind = fileNotRegular;
        CloseHandle(handle);
        return nullptr;
    }
    int fd = _open_osfhandle((intptr_t)handle, _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        *refusal = FileRefusal{fileOpenFailed, EMFILE};
        CloseHandle(handle);
        return nullptr;
    }
    FILE *file = _fdopen(fd, "rb");
    if (file == nullptr) {
        *refusal = FileRefusal{fileOpenFailed, errno};
        _close(fd); // closes the handle too
    }
    return file;
}

long long openFileBytes(FILE *file)
{
    LARGE_INTEGER size;
    HANDLE handle = (HANDLE)_get_osfhandle(_fileno(file));
    return handle != INVALID_HANDLE_VALUE && GetFileSizeEx(handle, &size) ? (long long)size.QuadPart : 0;
}

// The Windows heap is left to its own policy: nothing measured here says it hands the rasteriser's buffers back.
void keepFreedMemory() {}

// No leak check runs on Windows that an unloaded driver could mislead.
void keepLibrariesLoaded() {}
