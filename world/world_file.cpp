/*
 * Moves a world record between memory and disk as one raw block, with no conversion of fields; a
 * read is judged by access, then length, then magic.
 */
#include "world_file.h"

#include "careful_write.h"
#include "file_operations.h"

bool writeWorldFile(const WorldRecord& record, const char* path) {
    CarefulWrite write;
    if (!startCarefulWrite(&write, path))
        return false;
    writeCarefully(&write, &record, WORLD_FILE_SIZE);
    return finishCarefulWrite(&write);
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
    // Comes before the magic test, because past count the scratch record holds nothing from the
    // file.
    if (count < WORLD_FILE_SIZE)
        return WORLD_FILE_DAMAGED;
    return hasWorldMagic(*scratch) ? WORLD_FILE_ACCEPTED : WORLD_FILE_DAMAGED;
}
