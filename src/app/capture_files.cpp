// Screenshot files on POSIX: the folder made when missing, the PNG written under a temporary name, flushed, then
// given a free final name without ever overwriting a file. Every operating-system call of the capture path is here.
#include "app/screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

static const int maxTemporaryTries = 100; // names .stem-PID-N.part tried before giving up

void ignoreFileSizeSignal() { signal(SIGXFSZ, SIG_IGN); }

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

// 0 when path is a folder, ENOENT when nothing is there, ENOTDIR when something else is, or why it cannot be told.
static int folderState(const std::string &path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

int makeFolders(const std::string &folder, std::string &failed)
{
    // Only the missing folders are made, parents first; the existing ones are used as they are.
    for (size_t end = 1; end <= folder.size(); end++) {
        if (end < folder.size() && folder[end] != '/')
            continue;
        failed = folder.substr(0, end);
        int state = folderState(failed);
        if (state == ENOENT && mkdir(failed.c_str(), 0755) != 0 && errno != EEXIST)
            return errno;
        if (state != 0 && state != ENOENT)
            return state;
    }
    failed.clear();
    return 0;
}

static int createTemporary(const std::string &base, const std::string &stem, std::string &temporary)
{
    for (int n = 0; n < maxTemporaryTries; n++) {
        temporary = base + "." + stem + "-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".part";
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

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

int placeByRename(const std::string &temporary, const std::string &name)
{
    return renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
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
static int placeWithoutOverwrite(const std::string &temporary, const std::string &name)
{
    int error = placeByRename(temporary, name);
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        return error;
    error = placeByLink(temporary, name);
    if (error != EPERM && error != ENOSYS && error != EOPNOTSUPP && error != EMLINK)
        return error;
    return placeByReservation(temporary, name);
}

static CaptureOutcome placeUnderFreeName(const std::string &temporary, const std::string &stemPath)
{
    CaptureOutcome outcome;
    for (int suffix = 0; suffix <= maxCaptureSuffix; suffix++) {
        outcome.path = stemPath + (suffix == 0 ? "" : "-" + std::to_string(suffix)) + ".png";
        outcome.error = placeWithoutOverwrite(temporary, outcome.path);
        if (outcome.error != EEXIST)
            break;
    }
    outcome.step = outcome.error == 0 ? captureStored : captureNameFailed;
    return outcome;
}

CaptureOutcome storeCapture(const std::string &folder, const std::string &stem, const std::vector<unsigned char> &bytes)
{
    std::string failed;
    int error = makeFolders(folder, failed);
    if (error != 0)
        return {captureFolderFailed, error, failed};
    std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::string temporary;
    int fd = createTemporary(base, stem, temporary);
    if (fd < 0)
        return {captureWriteFailed, errno, folder};
    error = writeAndClose(fd, bytes);
    CaptureOutcome outcome = error != 0 ? CaptureOutcome{captureWriteFailed, error, folder}
                                        : placeUnderFreeName(temporary, base + stem);
    if (outcome.step != captureStored)
        unlink(temporary.c_str());
    return outcome;
}
