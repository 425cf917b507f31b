// The operating system on Windows: UTF-8 names through the wide-character API, the console and the command line,
// the program's folder, folders and regular files, the screenshot files and the user's language.
#include "platform/toolkit.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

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

static UINT consoleCodePage = 0; // the console's own output code page, given back at exit

static void restoreConsoleCodePage() { SetConsoleOutputCP(consoleCodePage); }

// The messages are UTF-8: a console shows them right only in that code page. Pipes and files take the bytes as they
// are.
static void consoleSpeaksUtf8()
{
    consoleCodePage = GetConsoleOutputCP();
    if (consoleCodePage != 0 && consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        atexit(restoreConsoleCodePage);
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
        consoleSpeaksUtf8();
    }
    writeBytesAsGiven(stdout);
    writeBytesAsGiven(stderr);
}

// The runtime's argv is in the ANSI code page, which cannot hold every name; the wide command line can.
char **utf8Arguments(int *argc, char **argv)
{
    static std::vector<std::string> arguments;
    static std::vector<char *> pointers;
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return argv;
    arguments.clear();
    for (int i = 0; i < count; i++)
        arguments.push_back(narrow(wide[i]));
    LocalFree(wide);
    pointers.clear();
    for (std::string &argument : arguments)
        pointers.push_back(&argument[0]);
    pointers.push_back(nullptr);
    *argc = count;
    return pointers.data();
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

// Windows ships no DejaVu Sans: the zip carries its own copy.
std::string systemFontFolder() { return ""; }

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

std::string absolutePath(const std::string &path)
{
    // The full name also has its separators made backslashes and its "." and ".." steps taken.
    std::wstring name = widen(path.empty() ? "." : path);
    DWORD length = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(name.c_str(), (DWORD)full.size(), &full[0], nullptr);
    if (length == 0 || length >= full.size())
        return path;
    full.resize(length);
    return narrow(full);
}

// absolutePath has already taken the "." and ".." steps; the links stay as the person named them.
std::string resolvedPath(const std::string &path) { return path; }

int folderState(const std::string &path)
{
    DWORD attributes = GetFileAttributesW(widen(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return errnoFromSystem(GetLastError());
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : ENOTDIR;
}

int makeFolder(const std::string &path)
{
    return CreateDirectoryW(widen(path).c_str(), nullptr) ? 0 : errnoFromSystem(GetLastError());
}

// 0 once every byte is written and flushed to the disk, else the mapped error of the call that failed.
static int writeAndFlush(HANDLE file, const std::vector<unsigned char> &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD wrote = 0;
        DWORD chunk = (DWORD)std::min<size_t>(bytes.size() - done, 1 << 30);
        if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr))
            return errnoFromSystem(GetLastError());
        if (wrote == 0)
            return EIO;
        done += wrote;
    }
    return FlushFileBuffers(file) ? 0 : errnoFromSystem(GetLastError());
}

int writeNewFile(const std::string &path, const std::vector<unsigned char> &bytes)
{
    std::wstring name = widen(path);
    // CREATE_NEW makes the file only where no file is: the name is claimed or refused in one step.
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return errnoFromSystem(GetLastError());
    int error = writeAndFlush(file, bytes);
    if (!CloseHandle(file) && error == 0)
        error = errnoFromSystem(GetLastError());
    if (error != 0)
        DeleteFileW(name.c_str());
    return error;
}

int renameWithoutReplacing(const std::string &from, const std::string &to)
{
    // Without MOVEFILE_REPLACE_EXISTING a name that is taken refuses the move.
    return MoveFileExW(widen(from).c_str(), widen(to).c_str(), MOVEFILE_WRITE_THROUGH) ? 0
                                                                                        : errnoFromSystem(GetLastError());
}

void removeFile(const std::string &path) { DeleteFileW(widen(path).c_str()); }

void removeFolder(const std::string &path) { RemoveDirectoryW(widen(path).c_str()); }

// Without the long-path prefix the wide calls stop at MAX_PATH characters; UTF-8 bytes are never fewer.
size_t longestPath() { return MAX_PATH - 1; }

size_t longestName() { return 255; }

// The file stays where it was written.
int offerFile(const std::string &) { return 1; }

int processNumber() { return (int)GetCurrentProcessId(); }

// Windows has no file-size limit signal: a write past a quota simply fails.
void ignoreFileSizeSignal() {}

struct tm localTime(time_t when)
{
    struct tm local = {};
    localtime_s(&local, &when);
    return local;
}

std::string picturesFolder()
{
    wchar_t *path = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_DEFAULT, nullptr, &path) == S_OK)
        folder = narrow(path);
    CoTaskMemFree(path);
    return folder;
}

std::string userLanguage()
{
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = L"";
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0)
        return "";
    // "fr-FR" names what a locale calls fr_FR.
    std::string locale = narrow(name);
    for (char &c : locale)
        c = c == '-' ? '_' : c;
    return locale;
}

// The Windows heap is left to its own policy: nothing measured here says it hands the rasteriser's buffers back.
void keepFreedMemory() {}

// No leak check runs on Windows that an unloaded driver could mislead.
void keepLibrariesLoaded() {}
