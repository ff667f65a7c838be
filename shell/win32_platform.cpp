// The logic's platform operations and its board view, carried out with
// Win32 on the windows, menu and bitmaps that main.cpp made at start-up.
#include "win32.h"

#include "editor/board_view.h"
#include "editor/messages.h"
#include "editor/platform.h"
#include "handles.h"
#include "world/world_file.h"

static HWND sizeListWindow(SizeList list) {
    return list == WIDTH_LIST ? widthList : heightList;
}

// No owner window: the main window stays enabled while the box is up.
void showMessage(const char* text, unsigned flags) {
    MessageBoxA(NULL, text, MSG_CAPTION, flags);
}

void enableMenuEntry(int commandId, bool enabled) {
    EnableMenuItem(mainMenu, commandId, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

int selectedListEntry(SizeList list) {
    return int(SendMessageA(sizeListWindow(list), LB_GETCURSEL, 0, 0));
}

void selectListEntry(SizeList list, int index) {
    SendMessageA(sizeListWindow(list), LB_SETCURSEL, WPARAM(index), 0);
}

void setNameText(const char* text) {
    SetWindowTextA(nameField, text);
}

void copyNameText(char* buffer, int maxCount) {
    GetWindowTextA(nameField, buffer, maxCount);
}

// The dialogs are given the structure as it was before Windows 2000, 76
// bytes, which every comdlg32 reads; the fields added since stay unused.
static_assert(sizeof(OPENFILENAME_NT4A) == 76, "the 32-bit OPENFILENAME before Windows 2000");

static const char WORLD_FILE_FILTER[] = "Fichier Monde Cratovan (*.ktv)\0*.ktv\0";
static const DWORD SAVE_DIALOG_FLAGS = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
static const DWORD OPEN_DIALOG_FLAGS = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
static_assert(SAVE_DIALOG_FLAGS == 0x80806 && OPEN_DIALOG_FLAGS == 0x80804, "the dialog flags");

bool askWorldPath(FileDialog dialog, char* path, int pathSize) {
    OPENFILENAME_NT4A parameters;
    ZeroMemory(&parameters, sizeof parameters);
    parameters.lStructSize = sizeof parameters;
    parameters.hwndOwner = mainWindow;
    parameters.lpstrFilter = WORLD_FILE_FILTER;
    parameters.lpstrFile = path;
    parameters.nMaxFile = DWORD(pathSize);
    parameters.lpstrDefExt = "ktv";
    LPOPENFILENAMEA asked = reinterpret_cast<LPOPENFILENAMEA>(&parameters);
    if (dialog == SAVE_DIALOG) {
        parameters.lpstrTitle = "Sauver le Monde...";
        parameters.Flags = SAVE_DIALOG_FLAGS;
        return GetSaveFileNameA(asked) == 1;
    }
    parameters.lpstrTitle = "Ouvrir le Monde...";
    parameters.Flags = OPEN_DIALOG_FLAGS;
    return GetOpenFileNameA(asked) == 1;
}

// Returns at once; the loop ends when it reaches the quit message.
void requestQuit() {
    PostQuitMessage(0);
}

bool replaceFile(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}

// Switching a control's bitmap leaves the old one alone: the bitmaps are
// shared by many cells and live until the process ends.
void showCellImage(int column, int row, TileImage image) {
    SendMessageA(cellWindows[column][row], STM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(tileBitmaps[int(image)]));
}

void showPaletteImage(PaletteImage image) {
    SendMessageA(paletteWindow, STM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(paletteBitmaps[int(image)]));
}

void destroyCells() {
    for (int row = 0; row < BOARD_SIZE; ++row)
        for (int column = 0; column < BOARD_SIZE; ++column)
            DestroyWindow(cellWindows[column][row]);
}
