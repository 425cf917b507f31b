// The operating system on Linux: the program's folder, folders and regular files, the screenshot files, the heap,
// the libraries kept mapped.
#include "platform/toolkit.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

static const int keptFreeBytes = 64 << 20;      // freed heap memory kept for reuse before any goes back
static const int mmapThresholdBytes = 32 << 20; // blocks below this come from the heap

// Standard output and error are the terminal's or the caller's as they are.
void prepareConsole() {}

char **utf8Arguments(int *, char **argv) { return argv; }

std::string executableFolder()
{
#ifdef __EMSCRIPTEN__
    // The page's build packs the program's folder (its textures, fonts and catalogues) here: web_program.cmake.
    return "/vorlane";
#else
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "";
    path[length] = '\0';
    char *slash = strrchr(path, '/');
    if (slash == nullptr)
        return "";
    *slash = '\0';
    return path;
#endif
}

std::string systemFontFolder() { return "/usr/share/fonts/truetype/dejavu"; }

int folderExists(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A socket refuses the open with ENXIO, not as a missing file: it is named for what it is.
static void noteRefusal(const char *path, int error, FileRefusal *refusal)
{
    struct stat info;
    if (error == ENOENT || error == ENOTDIR)
        refusal->kind = fileNotFound;
    else if (error == EACCES || error == EPERM)
        refusal->kind = fileNoPermission;
    else if (stat(path, &info) == 0 && !S_ISREG(info.st_mode))
        refusal->kind = fileNotRegular;
    else
        refusal->kind = fileOpenFailed;
    refusal->error = error;
}

// The open never waits (a FIFO named like an image would freeze start-up for good) and only a regular file is
// taken. Reads of a regular file never block, so the non-blocking flag can stay.
FILE *openRegularFile(const char *path, FileRefusal *refusal)
{
    FileRefusal ignored;
    refusal = refusal != nullptr ? refusal : &ignored;
    *refusal = FileRefusal();
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        noteRefusal(path, errno, refusal);
        return nullptr;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        refusal->kind = fileNotRegular;
        close(fd);
        return nullptr;
    }
    FILE *file = fdopen(fd, "rb");
    if (file == nullptr) {
        noteRefusal(path, errno, refusal);
        close(fd);
    }
    return file;
}

long long openFileBytes(FILE *file)
{
    struct stat info;
    return fstat(fileno(file), &info) == 0 ? (long long)info.st_size : 0;
}

std::string absolutePath(const std::string &path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char *here = getcwd(nullptr, 0);
    if (here == nullptr)
        return path;
    std::string absolute = here;
    free(here);
    if (path.empty() || path == ".")
        return absolute;
    return (absolute == "/" ? "" : absolute) + "/" + path;
}

std::string resolvedPath(const std::string &path)
{
    std::string head = path, tail;
    while (!head.empty()) {
        char *real = realpath(head.c_str(), nullptr);
        if (real != nullptr) {
            std::string resolved = real;
            free(real);
            return tail.empty() ? resolved : (resolved == "/" ? "" : resolved) + tail;
        }
        size_t slash = head.find_last_of('/');
        if (slash == std::string::npos)
            break;
        tail = head.substr(slash) + tail;
        head = head.substr(0, slash);
    }
    return path;
}

int folderState(const std::string &path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

int makeFolder(const std::string &path) { return mkdir(path.c_str(), 0755) == 0 ? 0 : errno; }

// 0 once every byte is on the disk and the file is closed, else the errno of the call that failed; fd is closed.
static int writeAndClose(int fd, const std::vector<unsigned char> &bytes)
{
    size_t done = 0;
    int error = 0;
    while (done < bytes.size() && error == 0) {
        ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote > 0)
            done += (size_t)wrote;
        else if (wrote == 0)
            error = EIO;
        else if (errno != EINTR)
            error = errno;
    }
    // A file system that cannot sync (EINVAL) still has the whole file once close succeeds.
    if (error == 0 && fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

int writeNewFile(const std::string &path, const std::vector<unsigned char> &bytes)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    int error = writeAndClose(fd, bytes);
    if (error != 0)
        unlink(path.c_str());
    return error;
}

int placeByRename(const std::string &temporary, const std::string &name)
{
#ifdef RENAME_NOREPLACE
    return renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
#else
    // The browser's C library has no renameat2: the next way is tried.
    (void)temporary;
    (void)name;
    return ENOSYS;
#endif
}

int placeByLink(const std::string &temporary, const std::string &name)
{
    if (link(temporary.c_str(), name.c_str()) != 0)
        return errno;
    unlink(temporary.c_str());
    return 0;
}

int placeByReservation(const std::string &temporary, const std::string &name)
{
    // O_EXCL claims the name; the rename then replaces only the empty file just made for it.
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    close(fd);
    if (rename(temporary.c_str(), name.c_str()) == 0)
        return 0;
    int error = errno;
    unlink(name.c_str());
    return error;
}

// Each way in turn, as far as the file system refuses the one before as unsupported.
int renameWithoutReplacing(const std::string &from, const std::string &to)
{
    int error = placeByRename(from, to);
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        return error;
    error = placeByLink(from, to);
    if (error != EPERM && error != ENOSYS && error != EOPNOTSUPP && error != EMLINK)
        return error;
    return placeByReservation(from, to);
}

void removeFile(const std::string &path) { unlink(path.c_str()); }

void removeFolder(const std::string &path) { rmdir(path.c_str()); }

size_t longestPath() { return PATH_MAX - 1; } // the terminating zero aside

size_t longestName() { return NAME_MAX; }

int processNumber() { return (int)getpid(); }

void ignoreFileSizeSignal() { signal(SIGXFSZ, SIG_IGN); }

struct tm localTime(time_t when)
{
    struct tm local = {};
    localtime_r(&when, &local);
    return local;
}

#ifdef __EMSCRIPTEN__
// The browser saves the file as a download under its own name; the copy in the page's memory goes. Downloads begun
// closer together than the browser takes them are dropped without a word, so each waits its turn in the page.
int offerFile(const std::string &path)
{
    int taken = EM_ASM_INT(
        {
            var waiting = Module['vorlaneDownloads'] = Module['vorlaneDownloads'] || [];
            if (waiting.length >= $1)
                return 0;
            var path = UTF8ToString($0);
            var blob = new Blob([FS.readFile(path)], {type : 'application/octet-stream'});
            waiting.push({name : path.substring(path.lastIndexOf('/') + 1), url : URL.createObjectURL(blob)});
            function next() {
                var link = document.createElement('a');
                link.href = waiting[0].url;
                link.download = waiting[0].name;
                document.body.appendChild(link);
                link.click();
                link.remove();
                setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
                setTimeout(function() {
                    waiting.shift();
                    if (waiting.length)
                        next();
                }, $2);
            }
            if (waiting.length == 1)
                next();
            return 1;
        },
        path.c_str(), maxWaitingDownloads, downloadGapMs);
    unlink(path.c_str());
    return taken;
}
#else
// The file stays where it was written.
int offerFile(const std::string &) { return 1; }
#endif

// The desktop's own files name it (XDG user-dirs, read by the caller).
std::string picturesFolder() { return ""; }

// The locale variables say it; in a browser Emscripten's LANG is its first language, and the page gives LANGUAGE all.
std::string userLanguage() { return ""; }

// The software rasteriser frees and allocates its per-frame buffers again every frame. With glibc's sliding
// defaults that memory went back to the kernel and came back as fresh zeroed pages, some 300 page faults a
// frame; kept in the heap it is simply reused.
void keepFreedMemory()
{
    mallopt(M_TRIM_THRESHOLD, keptFreeBytes);
    mallopt(M_MMAP_THRESHOLD, mmapThresholdBytes);
}

static int keepLibraryLoaded(struct dl_phdr_info *library, size_t, void *)
{
    if (library->dlpi_name != nullptr && library->dlpi_name[0] != '\0')
        dlopen(library->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

// Ending the context unloads Mesa's driver, yet the driver keeps allocations until the process ends, reachable
// only from its own globals. Unmapped, those globals no longer count as roots, so the leak check at exit reports
// the blocks, from code it can no longer name (the addresses may even fall in whatever is mapped there next),
// and no suppression can match. Kept mapped, the blocks stay reachable and any report names the library.
void keepLibrariesLoaded() { dl_iterate_phdr(keepLibraryLoaded, nullptr); }
