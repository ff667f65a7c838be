// World files as bytes on disk: the fixtures the scenarios open are composed
// here byte by byte, and the files the editor saves are read back and taken
// apart field by field. The layout is written out again here, not borrowed
// from the editor, so that a wrong offset in the program shows.
#include "driver.h"

#include <cstdio>
#include <cstring>

static const int LAST_COLUMN_OFFSET = 4;
static const int LAST_ROW_OFFSET = 8;
static const int NAME_OFFSET = 12;
static const int NAME_SIZE = 64;
static const int CELLS_OFFSET = 76;

void putInt32(unsigned char* bytes, int offset, int value) {
    unsigned bits = unsigned(value);
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<unsigned char>(bits >> (8 * i));
}

int getInt32(const unsigned char* bytes, int offset) {
    unsigned bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= unsigned(bytes[offset + i]) << (8 * i);
    return int(bits);
}

int cellOffset(int column, int row) {
    return CELLS_OFFSET + 80 * row + 4 * column;
}

void composeWorld(unsigned char* bytes, int lastColumn, int lastRow, const char* name) {
    memset(bytes, 0, WORLD_FILE_SIZE);
    memcpy(bytes, "KTV", 3);
    putInt32(bytes, LAST_COLUMN_OFFSET, lastColumn);
    putInt32(bytes, LAST_ROW_OFFSET, lastRow);
    strncpy(reinterpret_cast<char*>(bytes + NAME_OFFSET), name, NAME_SIZE);
}

void workPath(char* path, const char* name) {
    snprintf(path, MAX_PATH, "%s\\%s", workFolder, name);
}

bool writeFileBytes(const char* path, const unsigned char* bytes, size_t length) {
    FILE* stream = fopen(path, "wb");
    if (!stream)
        return failed("cannot write the fixture %s", path);
    bool written = fwrite(bytes, 1, length, stream) == length;
    if (fclose(stream) != 0 || !written)
        return failed("cannot write the fixture %s", path);
    return true;
}

// The driver reads a target while the editor may be putting its new file in
// that place: shared for deletion too, so that the editor's replace never
// fails because the driver happened to be looking.
bool readFileBytes(const char* path, unsigned char* bytes, size_t size, size_t* length) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    *length = 0;
    DWORD got = 0;
    while (*length < size && ReadFile(file, bytes + *length, DWORD(size - *length), &got, NULL) && got > 0)
        *length += got;
    CloseHandle(file);
    return true;
}

bool readSavedWorld(const char* path, unsigned char* bytes) {
    static unsigned char file[WORLD_FILE_SIZE + 1];
    size_t length = 0;
    if (!readFileBytes(path, file, sizeof file, &length))
        return failed("no file was saved at %s", path);
    if (length != size_t(WORLD_FILE_SIZE))
        return failed("%s holds %s%zu bytes, not %d", path,
                      length > size_t(WORLD_FILE_SIZE) ? "more than " : "",
                      length > size_t(WORLD_FILE_SIZE) ? size_t(WORLD_FILE_SIZE) : length,
                      WORLD_FILE_SIZE);
    memcpy(bytes, file, WORLD_FILE_SIZE);
    return true;
}

bool expectWorldBytes(const unsigned char* saved, const unsigned char* expected) {
    for (int at = 0; at < WORLD_FILE_SIZE; ++at) {
        if (saved[at] == expected[at])
            continue;
        if (at < 3)
            return failed("the magic is \"%.3s\", expected \"%.3s\"", saved, expected);
        if (at == 3)
            return failed("the reserved byte is %d, expected %d", saved[3], expected[3]);
        if (at < NAME_OFFSET)
            return failed("the bounds are %d/%d, expected %d/%d", getInt32(saved, LAST_COLUMN_OFFSET),
                          getInt32(saved, LAST_ROW_OFFSET), getInt32(expected, LAST_COLUMN_OFFSET),
                          getInt32(expected, LAST_ROW_OFFSET));
        if (at < CELLS_OFFSET)
            return failed("name byte %d is %d, expected %d (the name is \"%.64s\")",
                          at - NAME_OFFSET, saved[at], expected[at], saved + NAME_OFFSET);
        int cell = (at - CELLS_OFFSET) / 4;
        int offset = CELLS_OFFSET + 4 * cell;
        return failed("cell %d,%d holds %d, expected %d", cell % 20, cell / 20,
                      getInt32(saved, offset), getInt32(expected, offset));
    }
    return true;
}
