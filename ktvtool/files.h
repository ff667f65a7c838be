// The few file operations ktvtool needs beyond the world file's own, and
// the only place where it meets the platform.
#pragma once

#include <string>
#include <vector>

// The whole file, or standard input for "-", byte for byte.
bool readText(const std::string& path, std::string* text);

// Writes text to path as the editor saves a world (world/careful_write.h),
// or to standard output when path is empty; false when any byte could not
// be written, and then a file at path is as it was.
bool writeText(const std::string& path, const std::string& text);

// Says, once a folder in a run, which temporary files of a write that was
// stopped (a kill, a crash, a power cut) lie beside target, so that the user
// is not left to wonder what they are; the writes pass them over.
void tellLeftoverTemporaryFiles(const std::string& target);

// The length in bytes of the file at path; false when there is none.
bool fileLength(const std::string& path, long* length);

// True when path is a folder, making it first if nothing stands there.
bool makeFolder(const std::string& path);

// True when both names lead to one existing file, so that an output can
// never overwrite an input.
bool sameFile(const std::string& a, const std::string& b);

// Why path cannot take a command's output, told before any work is done:
// it is one of the inputs (by any spelling or link), or no file can be made
// in its folder. Empty when it can.
std::string outputProblem(const std::string& path, const std::vector<std::string>& inputs);
