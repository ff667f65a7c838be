#include "files.h"

#include <cstdio>
#include <set>
#include <vector>

#include <sys/stat.h>

#include "world/careful_write.h"

#ifdef _WIN32
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

bool readText(const std::string& path, std::string* text) {
    bool standardInput = path == "-";
    // Standard input can be read once; a command that looks at it twice (a
    // world's bytes, then its record) is given the same bytes again.
    static std::string input;
    static bool inputRead = false, inputFailed = false;
    if (standardInput && inputRead) {
        *text = input;
        return !inputFailed;
    }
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
    else {
        input = *text;
        inputRead = true;
        inputFailed = failed;
    }
    return !failed;
}

bool writeText(const std::string& path, const std::string& text) {
    if (path.empty()) {
        bool written = fwrite(text.data(), 1, text.size(), stdout) == text.size();
        // The last bytes leave only at the flush, and a full disk shows there.
        return fflush(stdout) == 0 && !ferror(stdout) && written;
    }
    tellLeftoverTemporaryFiles(path);
    CarefulWrite write;
    if (!startCarefulWrite(&write, path.c_str()))
        return false;
    writeCarefully(&write, text.data(), text.size());
    return finishCarefulWrite(&write);
}

void tellLeftoverTemporaryFiles(const std::string& target) {
    static std::set<std::string> told;
    size_t slash = target.find_last_of("/\\:");
    std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    if (!told.insert(folder).second)
        return;
    // The names are tried in order, so what a stopped write left starts at
    // the first.
    std::vector<std::string> left;
    char name[8];
    struct stat status;
    for (int n = 1; temporaryName(n, name) && stat((folder + name).c_str(), &status) == 0; ++n)
        if ((status.st_mode & S_IFMT) == S_IFREG)
            left.push_back("'" + folder + name + "'");
    if (left.empty())
        return;
    std::string names = left[0];
    for (size_t i = 1; i < left.size(); ++i)
        names += ", " + left[i];
    fprintf(stderr, "ktvtool: note: %s %s left over from a write that was stopped; ktvtool passes %s over and "
                    "leaves %s as %s\n",
            names.c_str(), left.size() == 1 ? "looks" : "look", left.size() == 1 ? "it" : "them",
            left.size() == 1 ? "it" : "them", left.size() == 1 ? "it is" : "they are");
}

std::string outputProblem(const std::string& path, const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs)
        if (sameFile(input, path))
            return path + " is an input: it will not be overwritten";
    struct stat status;
    if (stat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == S_IFDIR)
        return path + ": is a folder";
    if (isReadOnlyFile(path.c_str()))
        return path + ": is read-only: it will not be overwritten";
    // The write itself makes its temporary file first: making one now and
    // removing it finds a missing or closed folder before hours of solving.
    CarefulWrite probe;
    if (!startCarefulWrite(&probe, path.c_str()))
        return path + ": cannot be written";
    abandonCarefulWrite(&probe);
    return "";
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
