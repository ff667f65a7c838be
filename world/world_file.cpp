#include "world_file.h"

#include <cstdio>
#include <cstring>

static const char MAGIC[3] = {'K', 'T', 'V'};

bool writeWorldFile(const char* path) {
    // The temporary file sits in the target's folder so that the final
    // replacement is a rename within one volume, never a copy.
    char temporaryPath[WORLD_PATH_SIZE + 1];
    size_t length = strlen(path);
    if (length == 0 || length + 1 >= sizeof temporaryPath)
        return false;
    memcpy(temporaryPath, path, length);
    temporaryPath[length] = '~';
    temporaryPath[length + 1] = '\0';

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
