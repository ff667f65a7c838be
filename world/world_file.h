// Reading and writing the .ktv world file: the 1676 bytes of the record,
// written and read in one piece. What the user is asked and told around it
// lives with the commands (editor/open_save.h).
#pragma once

#include "world_record.h"

const int WORLD_PATH_SIZE = 260;  // MAX_PATH: at most 259 characters and a zero

// Writes worldRecord to path without ever putting the file already there at
// risk: the bytes go to a temporary file beside it, which replaces the target
// only once it is complete. False when anything failed; the old file is then
// as it was and no temporary file is left behind.
bool writeWorldFile(const char* path);

enum WorldFileRead {
    WORLD_FILE_ACCEPTED,
    WORLD_FILE_UNREADABLE,  // no stream could be opened
    WORLD_FILE_DAMAGED,     // shorter than a record, or not "KTV"
};

// Reads path into *scratch, never into the live record, so a refused file
// cannot leave any of its bytes behind. Only the first 1676 bytes count.
WorldFileRead readWorldFile(const char* path, WorldRecord* scratch);

// Provided by the platform: puts the file `from` in the place of `to` in one
// step, replacing `to` if it exists. False when it could not.
bool replaceFile(const char* from, const char* to);
