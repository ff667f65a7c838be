// Reading and writing the .ktv world file: the 1676 bytes of a record,
// written and read in one piece. What the user is asked and told around it
// lives with the commands (editor/open_save.h); the files themselves are
// reached through file_operations.h.
#pragma once

#include "world_record.h"

const int WORLD_PATH_SIZE = 260;  // MAX_PATH: at most 259 characters and a zero

const char WORLD_MAGIC[3] = {'K', 'T', 'V'};  // the first three bytes of every world file

// Writes record to path without ever putting the file already there at risk:
// the bytes go to a new temporary file in the same folder, are forced to the
// disk, and only then take the target's place. False when anything failed or
// the target is read-only; the old file is then as it was and no temporary
// file is left behind.
bool writeWorldFile(const WorldRecord& record, const char* path);

enum WorldFileRead {
    WORLD_FILE_ACCEPTED,
    WORLD_FILE_UNREADABLE,  // cannot be opened, or is no plain file
    WORLD_FILE_DAMAGED,     // shorter than a record, or not "KTV"
};

// True when the record begins with the magic, the one test a read makes.
bool hasWorldMagic(const WorldRecord& record);

// Reads path into *scratch, never into the live record, so a refused file
// cannot leave any of its bytes behind. Only the first 1676 bytes count.
WorldFileRead readWorldFile(const char* path, WorldRecord* scratch);
