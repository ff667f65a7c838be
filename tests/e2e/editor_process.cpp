// The editor as a process seen from outside: started in the driver's own
// virtual desktop (which is why CreateProcessA, not a shell), found by its
// window class, watched until it ends, and ended by force only when a
// scenario has already failed. Also the few ways of looking at its windows
// that work across processes under Wine.
#include "driver.h"

#include <cstdio>

char editorPath[MAX_PATH];
char workFolder[MAX_PATH];
HWND mainWindow;

static PROCESS_INFORMATION editor;

DWORD now() {
    return GetTickCount();
}

bool waitFor(bool (*condition)(), DWORD timeoutMs) {
    DWORD start = now();
    for (;;) {
        if (condition())
            return true;
        if (now() - start > timeoutMs)
            return false;
        Sleep(20);
    }
}

bool editorRunning() {
    return editor.hProcess && WaitForSingleObject(editor.hProcess, 0) == WAIT_TIMEOUT;
}

HWND findEditorWindow(const char* className, const char* text, HWND after) {
    for (HWND window = FindWindowExA(NULL, after, className, text); window;
         window = FindWindowExA(NULL, window, className, text)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == editor.dwProcessId && IsWindowVisible(window))
            return window;
    }
    return NULL;
}

int windowText(HWND window, char* text, int size) {
    // GetWindowText does not reach into another process's controls; the
    // message does, in UTF-16.
    static wchar_t wide[4096];
    DWORD_PTR length = 0;
    text[0] = '\0';
    if (!SendMessageTimeoutW(window, WM_GETTEXT, sizeof wide / sizeof wide[0], LPARAM(wide),
                             SMTO_ABORTIFHUNG, 5000, &length))
        return 0;
    int bytes = WideCharToMultiByte(1252, 0, wide, int(length), text, size - 1, NULL, NULL);
    text[bytes] = '\0';
    return bytes;
}

POINT toScreen(int x, int y) {
    POINT point = {x, y};
    ClientToScreen(mainWindow, &point);
    return point;
}

RECT rectInMainClient(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, mainWindow, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void postCommand(int id) {
    PostMessageA(mainWindow, WM_COMMAND, WPARAM(id), 0);
}

static bool mainWindowShown() {
    mainWindow = findEditorWindow("EDITCRATOVAN", NULL, NULL);
    return mainWindow != NULL;
}

static bool startBoardDrawn() {
    return captureScreen() && tileShown(0, 0) == T_SOL && tileShown(18, 18) == T_SOL &&
           framedSlot() == 0;
}

bool startEditor() {
    endEditor();
    char commandLine[MAX_PATH + 3];
    snprintf(commandLine, sizeof commandLine, "\"%s\"", editorPath);
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    if (!CreateProcessA(editorPath, commandLine, NULL, NULL, FALSE, 0, NULL, workFolder, &startup,
                        &editor)) {
        ZeroMemory(&editor, sizeof editor);
        return failed("%s could not be started (error %lu)", editorPath, GetLastError());
    }
    if (!waitFor(mainWindowShown, 30000))
        return failed("no window of class EDITCRATOVAN came up");
    WaitForInputIdle(editor.hProcess, 10000);
    if (!waitFor(startBoardDrawn, 15000))
        return failed("the start-up board (floor everywhere, SOL framed) was never drawn: "
                      "cell 0,0 shows %d, cell 18,18 %d, palette frames %d",
                      tileShown(0, 0), tileShown(18, 18), framedSlot());
    // A person's first press lands on a window that is already in front. A
    // press that both activated the window and brought up a message box
    // was seen to leave the box behind the main window.
    return bringEditorForward();
}

bool expectEditorExit(const char* how) {
    if (WaitForSingleObject(editor.hProcess, 15000) != WAIT_OBJECT_0)
        return failed("the editor did not end after %s", how);
    DWORD status = 1;
    GetExitCodeProcess(editor.hProcess, &status);
    if (status != 0)
        return failed("the editor ended with status %lu after %s", status, how);
    return true;
}

void endEditor() {
    if (!editor.hProcess)
        return;
    if (editorRunning()) {
        TerminateProcess(editor.hProcess, 99);
        WaitForSingleObject(editor.hProcess, 10000);
    }
    CloseHandle(editor.hThread);
    CloseHandle(editor.hProcess);
    ZeroMemory(&editor, sizeof editor);
    mainWindow = NULL;
}
