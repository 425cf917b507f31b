// Files that are not regular files, named like textures: the reader must refuse them at once.
#pragma once

#include <functional>
#include <string>

struct SpecialFile {
    const char *what;                      // FIFO, directory, UNIX socket, symlink to a character device
    bool (*make)(const std::string &path); // creates it at path; false on failure
};

extern const SpecialFile specialFiles[4]; // one of each kind

int exitCodeWithin(int seconds, const std::function<int()> &action); // action's result in a child; -1 if killed or late
