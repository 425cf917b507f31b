// Memory figures of this process from /proc/self/status, for the benchmark and the soak test.
#pragma once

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
