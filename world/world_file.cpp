#include "world_file.h"

#include <cstdio>
#include <cstring>

#include "file_operations.h"

// The temporary file's name is short and its own, "~1" to "~999" in the
// target's folder, so that it fits wherever the target fits, even a target
// of 259 characters, and so that no name of the user's is derived from it.
const int TEMPORARY_NAME_TRIES = 999;

static size_t folderLength(const char* path) {
    size_t length = 0;
    for (size_t i = 0; path[i]; ++i)
        if (path[i] == '/' || path[i] == '\\' || path[i] == ':')
            length = i + 1;
    return length;
}

// Makes a new temporary file beside path and leaves its name in
// temporaryPath; a name that is taken, by a file or a folder, is passed over.
static bool createTemporaryFile(const char* path, char (&temporaryPath)[WORLD_PATH_SIZE], FileHandle* file) {
    size_t folder = folderLength(path);
    if (path[folder] == '\0' || folder >= sizeof temporaryPath)
        return false;
    size_t room = sizeof temporaryPath - 1 - folder;
    memcpy(temporaryPath, path, folder);
    for (int attempt = 1; attempt <= TEMPORARY_NAME_TRIES; ++attempt) {
        char name[8];
        int length = snprintf(name, sizeof name, "~%d", attempt);
        if (size_t(length) > room)
            return false;
        memcpy(temporaryPath + folder, name, size_t(length) + 1);
        switch (createNewFile(temporaryPath, file)) {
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

bool writeWorldFile(const WorldRecord& record, const char* path) {
    // Replacing a read-only file would go round its protection.
    if (isReadOnlyFile(path))
        return false;
    // In the target's folder, so that the final replacement is a rename
    // within one volume, never a copy.
    char temporaryPath[WORLD_PATH_SIZE];
    FileHandle file;
    if (!createTemporaryFile(path, temporaryPath, &file))
        return false;
    bool written = writeWhole(file, &record, WORLD_FILE_SIZE) && forceToDisk(file);
    bool closed = closeFile(file);
    if (written && closed && replaceFile(temporaryPath, path))
        return true;
    removeFile(temporaryPath);
    return false;
}

bool hasWorldMagic(const WorldRecord& record) {
    for (int i = 0; i < 3; ++i)
        if (record.magic[i] != WORLD_MAGIC[i])
            return false;
    return true;
}

WorldFileRead readWorldFile(const char* path, WorldRecord* scratch) {
    size_t count = 0;
    if (!readFileStart(path, scratch, WORLD_FILE_SIZE, &count))
        return WORLD_FILE_UNREADABLE;
    if (count < WORLD_FILE_SIZE)
        return WORLD_FILE_DAMAGED;
    return hasWorldMagic(*scratch) ? WORLD_FILE_ACCEPTED : WORLD_FILE_DAMAGED;
}
