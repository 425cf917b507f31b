// The operating system on Linux: the program's folder, folders and regular files, the heap, the libraries kept mapped.
#include "platform/toolkit.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

static const int keptFreeBytes = 64 << 20;      // freed heap memory kept for reuse before any goes back
static const int mmapThresholdBytes = 32 << 20; // blocks below this come from the heap

// Standard output and error are the terminal's or the caller's as they are.
void prepareConsole() {}

std::string executableFolder()
{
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
}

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
