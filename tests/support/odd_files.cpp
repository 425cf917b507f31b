// Files that are not regular files, and a child process with a deadline so a blocking open fails the test.
#include "odd_files.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

static bool makeFifo(const std::string &path) { return mkfifo(path.c_str(), 0644) == 0; }

static bool makeDirectory(const std::string &path) { return mkdir(path.c_str(), 0755) == 0; }

// The socket file stays after the socket is closed; opening it fails with ENXIO.
static bool makeSocket(const std::string &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    strcpy(address.sun_path, path.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    bool bound = fd >= 0 && bind(fd, (sockaddr *)&address, sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return bound;
}

static bool makeDeviceLink(const std::string &path) { return symlink("/dev/zero", path.c_str()) == 0; }

const SpecialFile specialFiles[4] = {
    {"FIFO", makeFifo},
    {"directory", makeDirectory},
    {"UNIX socket", makeSocket},
    {"symlink to a character device", makeDeviceLink},
};

int exitCodeWithin(int seconds, const std::function<int()> &action)
{
    pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0)
        _exit(action());
    int status = 0;
    timespec pause = {0, 20 * 1000 * 1000};
    for (long waited = 0; waited < seconds * 50L; waited++) {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        nanosleep(&pause, nullptr);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}
