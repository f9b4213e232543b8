#pragma once

// What a preloaded fixture tells its test: a line appended to the file the variable names. Plain C
// calls only, so that a fixture needs no C++ runtime.
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

inline void fixtureNote(const char* variable, const char* what) {
    const char* path = getenv(variable);
    if (!path)
        return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const ssize_t written = write(fd, what, strlen(what));
    (void)written;
    close(fd);
}
