// This process as /proc sees it: memory figures for the benchmark and the soak test, open descriptors for the TGA
// reader's test and fuzz target.
#pragma once

#include <dirent.h>

#include <cstdio>
#include <cstring>

inline long statusKilobytes(const char *field) // "VmRSS", "VmHWM", ...: value in kB, -1 if unreadable
{
    FILE *status = fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long kilobytes = -1;
    size_t length = strlen(field);
    while (fgets(line, sizeof line, status)) {
        if (strncmp(line, field, length) == 0 && line[length] == ':') {
            sscanf(line + length + 1, "%ld", &kilobytes);
            break;
        }
    }
    fclose(status);
    return kilobytes;
}

inline int openDescriptors() // entries of /proc/self/fd (the listing's own descriptor and . and .. included)
{
    int count = 0;
    DIR *dir = opendir("/proc/self/fd");
    while (readdir(dir) != nullptr)
        ++count;
    closedir(dir);
    return count;
}
