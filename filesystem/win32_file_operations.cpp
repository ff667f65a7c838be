// The world file's operations over Win32, for the editor and ktvtool.exe.
#include "world/file_operations.h"

// Win32's point structure would take the name of the target-square piece.
#define POINT WIN32_POINT
#include <windows.h>
#undef POINT

static HANDLE handleOf(FileHandle file) {
    return static_cast<HANDLE>(file);
}

NewFileResult createNewFile(const char* path, FileHandle* file) {
    HANDLE handle = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (handle != INVALID_HANDLE_VALUE) {
        *file = handle;
        return NEW_FILE_CREATED;
    }
    // A folder of that name answers "access denied" rather than "exists":
    // whatever stands there, the name is taken.
    DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
        GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
        return NEW_FILE_NAME_TAKEN;
    return NEW_FILE_FAILED;
}

bool writeWhole(FileHandle file, const void* bytes, size_t size) {
    DWORD written = 0;
    return WriteFile(handleOf(file), bytes, DWORD(size), &written, NULL) && written == size;
}

bool forceToDisk(FileHandle file) {
    return FlushFileBuffers(handleOf(file)) != 0;
}

bool closeFile(FileHandle file) {
    return CloseHandle(handleOf(file)) != 0;
}

bool replaceFile(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void removeFile(const char* path) {
    DeleteFileA(path);
}

bool isReadOnlyFile(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

bool readFileStart(const char* path, void* buffer, size_t size, size_t* count) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool plain = GetFileType(file) == FILE_TYPE_DISK &&
                 !(GetFileAttributesA(path) & FILE_ATTRIBUTE_DIRECTORY);
    *count = 0;
    char* next = static_cast<char*>(buffer);
    while (plain && *count < size) {
        DWORD got = 0;
        if (!ReadFile(file, next + *count, DWORD(size - *count), &got, NULL))
            plain = false;
        if (got == 0)
            break;
        *count += got;
    }
    CloseHandle(file);
    return plain;
}
