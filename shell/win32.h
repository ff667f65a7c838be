// The Windows headers, as shell/ reads them. Win32 calls its point structure
// POINT, which is also the name of the target-square piece; the headers are
// read with theirs renamed, so that the piece keeps its name here as in the
// rest of the editor. Nothing in shell/ uses the Win32 structure by name.
#pragma once

#define POINT WIN32_POINT
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>
#undef POINT
