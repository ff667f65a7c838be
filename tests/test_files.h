// Real files for the tests: a fresh folder per test, and whole-file reads
// and writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<uint8_t> Bytes;

std::string makeTemporaryFolder();
void removeFolder(const std::string& folder);  // and everything in it
Bytes readFile(const std::string& path);
bool fileExists(const std::string& path);
// The names in folder, sorted.
std::vector<std::string> filesIn(const std::string& folder);
void writeFile(const std::string& path, const Bytes& bytes);

// A program run as a user runs it from a shell: its exit status, and what it
// wrote on standard output and standard error.
struct ToolRun {
    int status;
    std::string out, err;
};
// Runs `command` through the shell, standard error kept in errPath.
ToolRun runTool(const std::string& command, const std::string& errPath);

// A world file image: 1676 bytes with the magic, the bounds and the name
// given and every other byte zero.
Bytes worldFileBytes(int32_t lastColumn, int32_t lastRow, const char* name = "");
void putCell(Bytes& file, int column, int row, int32_t value);
int32_t cellOf(const Bytes& file, int column, int row);
int32_t int32At(const Bytes& file, size_t offset);
