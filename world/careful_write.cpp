#include "careful_write.h"

#include <cstdio>
#include <cstring>

// The temporary file's name is short and its own, "~1" to "~999" in the
// target's folder, so that it fits wherever the target fits and no name of
// the user's is derived from it.
const int TEMPORARY_NAME_TRIES = 999;

bool temporaryName(int n, char (&name)[8]) {
    return n >= 1 && n <= TEMPORARY_NAME_TRIES && snprintf(name, sizeof name, "~%d", n) > 0;
}

static size_t folderLength(const char* path) {
    size_t length = 0;
    for (size_t i = 0; path[i]; ++i)
        if (path[i] == '/' || path[i] == '\\' || path[i] == ':')
            length = i + 1;
    return length;
}

// A name that is taken, by a file or a folder, is passed over: it may be
// the user's, or what a stopped write left, and is never opened.
static bool createTemporaryFile(CarefulWrite* write) {
    const char* path = write->target;
    size_t folder = folderLength(path);
    char* temporaryPath = write->temporaryPath;
    if (path[folder] == '\0' || folder >= sizeof write->temporaryPath)
        return false;
    size_t room = sizeof write->temporaryPath - 1 - folder;
    memcpy(temporaryPath, path, folder);
    char name[8];
    for (int attempt = 1; temporaryName(attempt, name); ++attempt) {
        size_t length = strlen(name);
        if (length > room)
            return false;
        memcpy(temporaryPath + folder, name, length + 1);
        switch (createNewFile(temporaryPath, &write->file)) {
        case NEW_FILE_CREATED:
            return true;
        case NEW_FILE_NAME_TAKEN:
            continue;
        case NEW_FILE_FAILED:
            return false;
        }
    }
    return false;
}

bool startCarefulWrite(CarefulWrite* write, const char* path) {
    write->target = path;
    write->failed = true;
    write->temporaryPath[0] = '\0';
    // Replacing a read-only file would go round its protection.
    if (isReadOnlyFile(path) || !createTemporaryFile(write))
        return false;
    write->failed = false;
    return true;
}

void writeCarefully(CarefulWrite* write, const void* bytes, size_t size) {
    if (!write->failed && size > 0 && !writeWhole(write->file, bytes, size))
        write->failed = true;
}

bool finishCarefulWrite(CarefulWrite* write) {
    if (write->temporaryPath[0] == '\0')
        return false;
    bool written = !write->failed && forceToDisk(write->file);
    bool closed = closeFile(write->file);
    // In the target's folder, so that this is a rename within one volume,
    // never a copy.
    if (written && closed && replaceFile(write->temporaryPath, write->target)) {
        write->temporaryPath[0] = '\0';
        return true;
    }
    removeFile(write->temporaryPath);
    write->temporaryPath[0] = '\0';
    return false;
}

void abandonCarefulWrite(CarefulWrite* write) {
    if (write->temporaryPath[0] == '\0')
        return;
    closeFile(write->file);
    removeFile(write->temporaryPath);
    write->temporaryPath[0] = '\0';
}
