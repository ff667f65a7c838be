// What the world file asks of the system's files, in its own words, so that
// the reading and the careful save in world_file.cpp are written once for
// every platform. filesystem/ provides these over Win32 and over POSIX; the
// host tests provide them with faults on demand.
#pragma once

#include <cstddef>

typedef void* FileHandle;

enum NewFileResult {
    NEW_FILE_CREATED,
    NEW_FILE_NAME_TAKEN,  // something of that name is there already: try another
    NEW_FILE_FAILED,      // no file can be made there
};

// Creates path as a new, empty file, and never opens, empties or replaces
// anything that stands there already, whatever it is.
NewFileResult createNewFile(const char* path, FileHandle* file);

// True only when every byte was handed to the system.
bool writeWhole(FileHandle file, const void* bytes, size_t size);

// Returns once the file's bytes are on the disk itself, not in a cache.
bool forceToDisk(FileHandle file);

// Closes the file in every case; false when the close reported a failure.
bool closeFile(FileHandle file);

// Puts the file `from` in the place of `to` in one step, replacing `to` if
// it exists, and returns once the change is on the disk.
bool replaceFile(const char* from, const char* to);

void removeFile(const char* path);

// True when path names a file that exists and must not be written.
bool isReadOnlyFile(const char* path);

// Reads at most size bytes from the start of the regular file at path into
// buffer; *count is how many it held. False when path cannot be opened, or is
// a folder or anything else that is not a plain file.
bool readFileStart(const char* path, void* buffer, size_t size, size_t* count);
