#include "files.h"

#include <cstdio>

#include <sys/stat.h>

#ifdef _WIN32
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

bool readText(const std::string& path, std::string* text) {
    bool standardInput = path == "-";
#ifdef _WIN32
    if (standardInput)
        _setmode(_fileno(stdin), _O_BINARY);
#endif
    FILE* stream = standardInput ? stdin : fopen(path.c_str(), "rb");
    if (!stream)
        return false;
    text->clear();
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, stream)) > 0)
        text->append(buffer, count);
    bool failed = ferror(stream);
    if (!standardInput)
        fclose(stream);
    return !failed;
}

bool writeText(const std::string& path, const std::string& text) {
    FILE* stream = path.empty() ? stdout : fopen(path.c_str(), "wb");
    if (!stream)
        return false;
    bool written = fwrite(text.data(), 1, text.size(), stream) == text.size();
    // The last bytes leave only at the flush, and a full disk shows there.
    written = fflush(stream) == 0 && !ferror(stream) && written;
    if (!path.empty())
        written = fclose(stream) == 0 && written;
    return written;
}

bool fileLength(const std::string& path, long* length) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return false;
    *length = long(status.st_size);
    return true;
}

bool makeFolder(const std::string& given) {
    // The C runtime of Windows finds no folder under a name that ends in a
    // separator.
    std::string path = given;
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
#ifdef _WIN32
        _mkdir(path.c_str());
#else
        mkdir(path.c_str(), 0777);
#endif
    }
    return stat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == S_IFDIR;
}

#ifdef _WIN32

static bool identify(const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool known = GetFileInformationByHandle(file, info) != 0;
    CloseHandle(file);
    return known;
}

bool sameFile(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION first, second;
    return identify(a, &first) && identify(b, &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

#else

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

#endif
