// The one platform operation the world file asks for: putting a finished
// temporary file in the place of the target in one step.
#include "world/world_file.h"

#ifdef _WIN32
// Win32's point structure would take the name of the target-square piece.
#define POINT WIN32_POINT
#include <windows.h>
#undef POINT

bool replaceFile(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}

#else
#include <cstdio>

bool replaceFile(const char* from, const char* to) {
    return rename(from, to) == 0;
}

#endif
