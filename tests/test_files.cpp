#include "test_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>

std::string makeTemporaryFolder() {
    char pattern[] = "/tmp/editcratovan-test-XXXXXX";
    const char* folder = mkdtemp(pattern);
    return folder ? folder : "";
}

void removeFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

Bytes readFile(const std::string& path) {
    Bytes bytes;
    FILE* stream = fopen(path.c_str(), "rb");
    if (!stream)
        return bytes;
    int c;
    while ((c = fgetc(stream)) != EOF)
        bytes.push_back(uint8_t(c));
    fclose(stream);
    return bytes;
}

bool fileExists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void writeFile(const std::string& path, const Bytes& bytes) {
    FILE* stream = fopen(path.c_str(), "wb");
    if (!bytes.empty())
        fwrite(bytes.data(), 1, bytes.size(), stream);
    fclose(stream);
}

static void putInt32(Bytes& file, size_t offset, int32_t value) {
    uint32_t bits = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        file[offset + i] = uint8_t(bits >> (8 * i));
}

int32_t int32At(const Bytes& file, size_t offset) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= uint32_t(file[offset + i]) << (8 * i);
    return int32_t(bits);
}

Bytes worldFileBytes(int32_t lastColumn, int32_t lastRow, const char* name) {
    Bytes file(1676, 0);
    file[0] = 'K';
    file[1] = 'T';
    file[2] = 'V';
    putInt32(file, 4, lastColumn);
    putInt32(file, 8, lastRow);
    memcpy(&file[12], name, strlen(name));
    return file;
}

void putCell(Bytes& file, int column, int row, int32_t value) {
    putInt32(file, 76 + 80 * row + 4 * column, value);
}

int32_t cellOf(const Bytes& file, int column, int row) {
    return int32At(file, 76 + 80 * row + 4 * column);
}

ToolRun runTool(const std::string& command, const std::string& errPath) {
    ToolRun run;
    FILE* pipe = popen((command + " 2>" + errPath).c_str(), "r");
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, count);
    run.status = WEXITSTATUS(pclose(pipe));
    Bytes err = readFile(errPath);
    run.err.assign(err.begin(), err.end());
    // A sanitized build's tool reports on standard error and may still end
    // with a status the test expects: the report itself fails the test.
    if (run.err.find("Sanitizer") != std::string::npos || run.err.find(": runtime error: ") != std::string::npos)
        ADD_FAILURE() << command << " reported:\n" << run.err;
    return run;
}
