#include "world_file.h"

#include <cstdio>
#include <cstring>

static const char MAGIC[3] = {'K', 'T', 'V'};

static bool fileExists(const char* path) {
    FILE* stream = fopen(path, "rb");
    if (stream)
        fclose(stream);
    return stream != nullptr;
}

// Beside the target, "<path>~", or "<path>~1" to "<path>~9" when the user
// already has a file of that name: a save must never write over one.
static bool chooseTemporaryPath(const char* path, char (&temporaryPath)[WORLD_PATH_SIZE + 2]) {
    size_t length = strlen(path);
    if (length == 0 || length + 2 >= sizeof temporaryPath)
        return false;
    memcpy(temporaryPath, path, length);
    for (int attempt = 0; attempt < 10; ++attempt) {
        temporaryPath[length] = '~';
        temporaryPath[length + 1] = attempt ? char('0' + attempt) : '\0';
        temporaryPath[length + 2] = '\0';
        if (!fileExists(temporaryPath))
            return true;
    }
    return false;
}

bool writeWorldFile(const char* path) {
    // The temporary file sits in the target's folder so that the final
    // replacement is a rename within one volume, never a copy.
    char temporaryPath[WORLD_PATH_SIZE + 2];
    if (!chooseTemporaryPath(path, temporaryPath))
        return false;

    FILE* stream = fopen(temporaryPath, "wb");
    if (!stream)
        return false;
    bool written = fwrite(&worldRecord, WORLD_FILE_SIZE, 1, stream) == 1;
    bool closed = fclose(stream) == 0;
    if (written && closed && replaceFile(temporaryPath, path))
        return true;
    remove(temporaryPath);
    return false;
}

WorldFileRead readWorldFile(const char* path, WorldRecord* scratch) {
    FILE* stream = fopen(path, "rb");
    if (!stream)
        return WORLD_FILE_UNREADABLE;
    size_t count = fread(scratch, 1, WORLD_FILE_SIZE, stream);
    fclose(stream);
    if (count < WORLD_FILE_SIZE)
        return WORLD_FILE_DAMAGED;
    for (int i = 0; i < 3; ++i)
        if (scratch->magic[i] != MAGIC[i])
            return WORLD_FILE_DAMAGED;
    return WORLD_FILE_ACCEPTED;
}
