// Writing a file so that the one already at its path is never at risk: the
// bytes go to a new temporary file in the same folder, are checked and
// forced to the disk, and only then take the target's place in one step.
// The editor's save and every file ktvtool writes go through here.
#pragma once

#include <cstddef>

#include "file_operations.h"

// Room for the temporary file's path: the longest path POSIX systems take,
// so a target that fits anywhere leaves room for the short temporary name.
const int CAREFUL_PATH_SIZE = 4096;

struct CarefulWrite {
    FileHandle file;
    const char* target;  // the caller's, kept until the write is finished
    char temporaryPath[CAREFUL_PATH_SIZE];
    bool failed;
};

// Makes the temporary file beside path. False, with nothing made, when
// path is read-only or no temporary file can be made in its folder.
bool startCarefulWrite(CarefulWrite* write, const char* path);

// Adds bytes to the temporary file; a failure is kept for the finish.
void writeCarefully(CarefulWrite* write, const void* bytes, size_t size);

// Forces the bytes to the disk and puts them in the target's place. False
// when anything failed on the way; the target is then as it was and the
// temporary file is gone.
bool finishCarefulWrite(CarefulWrite* write);

// Gives the write up: the temporary file is removed, the target untouched.
void abandonCarefulWrite(CarefulWrite* write);

// The name of the n-th temporary file tried in a folder ("~1" for n 1), so
// that a leftover of a write that was stopped can be recognised. False when
// n is out of the range tried.
bool temporaryName(int n, char (&name)[8]);
