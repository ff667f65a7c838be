// The world file's operations over POSIX, for ktvtool on Linux.
#include "world/file_operations.h"

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int descriptor(FileHandle file) {
    return int(intptr_t(file));
}

NewFileResult createNewFile(const char* path, FileHandle* file) {
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? NEW_FILE_NAME_TAKEN : NEW_FILE_FAILED;
    *file = FileHandle(intptr_t(fd));
    return NEW_FILE_CREATED;
}

bool writeWhole(FileHandle file, const void* bytes, size_t size) {
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        ssize_t count = write(descriptor(file), next, size);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        next += count;
        size -= size_t(count);
    }
    return true;
}

bool forceToDisk(FileHandle file) {
    return fsync(descriptor(file)) == 0;
}

bool closeFile(FileHandle file) {
    return close(descriptor(file)) == 0;
}

// A rename is on the disk only once the folder that holds the name is.
static bool syncFolderOf(const char* path) {
    char folder[4096];
    const char* slash = strrchr(path, '/');
    if (!slash)
        snprintf(folder, sizeof folder, ".");
    else if (slash == path)
        snprintf(folder, sizeof folder, "/");
    else if (size_t(slash - path) < sizeof folder)
        snprintf(folder, sizeof folder, "%.*s", int(slash - path), path);
    else
        return false;
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

bool replaceFile(const char* from, const char* to) {
    // Once renamed, the new world is in place even if the folder's sync
    // fails; the save still reports it, since the change may not be lasting.
    return rename(from, to) == 0 && syncFolderOf(to);
}

void removeFile(const char* path) {
    unlink(path);
}

// By its permission bits rather than by access(), which lets root write
// anything and would make a read-only world writable for some users only.
bool isReadOnlyFile(const char* path) {
    struct stat status;
    return stat(path, &status) == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool readFileStart(const char* path, void* buffer, size_t size, size_t* count) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    bool plain = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    *count = 0;
    char* next = static_cast<char*>(buffer);
    while (plain && *count < size) {
        ssize_t got = read(fd, next + *count, size - *count);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            plain = false;
        if (got <= 0)
            break;
        *count += size_t(got);
    }
    close(fd);
    return plain;
}
