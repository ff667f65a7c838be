// The logic's platform operations and its board view, carried out with
// Win32 on the windows, menu and bitmaps that main.cpp made at start-up.
#include "win32.h"

#include <cstring>

#include "editor/board_view.h"
#include "editor/messages.h"
#include "editor/platform.h"
#include "handles.h"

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

// Through a buffer of our own, so that only the text and its zero reach the
// caller's buffer, whatever the control writes behind them.
void copyNameText(char* buffer, int maxCount) {
    char text[256];
    if (maxCount > int(sizeof text))
        maxCount = sizeof text;
    text[0] = '\0';
    GetWindowTextA(nameField, text, maxCount);
    text[maxCount - 1] = '\0';
    memcpy(buffer, text, strlen(text) + 1);
}

// The dialogs are given the structure as it was before Windows 2000, 76
// bytes, which every comdlg32 reads; the fields added since stay unused.
static_assert(sizeof(OPENFILENAME_NT4A) == 76, "the 32-bit OPENFILENAME before Windows 2000");

static const char WORLD_FILE_FILTER[] = "Fichier Monde Cratovan (*.ktv)\0*.ktv\0";
static const DWORD SAVE_DIALOG_FLAGS =
    OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLEHOOK;
static const DWORD OPEN_DIALOG_FLAGS = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLEHOOK;
static_assert(SAVE_DIALOG_FLAGS == 0x80826 && OPEN_DIALOG_FLAGS == 0x80824, "the dialog flags");

// Room left for the name typed in the dialog: the folder, a separator and the
// extension the dialog may add must still fit in MAX_PATH with the name.
static int nameRoom(HWND dialog) {
    char folder[2 * MAX_PATH];
    LRESULT length = SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
    if (length <= 0 || length > LRESULT(sizeof folder))
        length = MAX_PATH / 2;
    int room = MAX_PATH - 1 - int(length) - 1 - int(sizeof ".ktv" - 1);
    return room < 1 ? 1 : room;
}

// Wine's dialog overflows a buffer of its own once the whole path passes
// about 270 characters, whatever nMaxFile says, and ends the editor with it.
// So its name field never takes more than the chosen folder leaves room for;
// the limit follows the user from folder to folder.
static UINT_PTR CALLBACK fileDialogHook(HWND child, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_NOTIFY)
        return 0;
    UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
    if (code != CDN_INITDONE && code != CDN_FOLDERCHANGE)
        return 0;
    HWND dialog = GetParent(child);
    int room = nameRoom(dialog);
    HWND field = GetDlgItem(dialog, cmb13);
    if (field)
        SendMessageA(field, CB_LIMITTEXT, WPARAM(room), 0);
    else if ((field = GetDlgItem(dialog, edt1)))
        SendMessageA(field, EM_LIMITTEXT, WPARAM(room), 0);
    return 0;
}

// A dialog that returns without a path was either closed by the user or
// could not do its work; only the second is worth a word.
static DialogAnswer answerOf(BOOL confirmed) {
    if (confirmed == 1)
        return PATH_CHOSEN;
    return CommDlgExtendedError() == 0 ? DIALOG_CANCELLED : DIALOG_FAILED;
}

DialogAnswer askWorldPath(FileDialog dialog, char* path, int pathSize) {
    OPENFILENAME_NT4A parameters;
    ZeroMemory(&parameters, sizeof parameters);
    parameters.lStructSize = sizeof parameters;
    parameters.hwndOwner = mainWindow;
    parameters.lpstrFilter = WORLD_FILE_FILTER;
    parameters.lpstrFile = path;
    parameters.nMaxFile = DWORD(pathSize);
    parameters.lpstrDefExt = "ktv";
    parameters.lpfnHook = fileDialogHook;
    LPOPENFILENAMEA asked = reinterpret_cast<LPOPENFILENAMEA>(&parameters);
    if (dialog == SAVE_DIALOG) {
        parameters.lpstrTitle = "Sauver le Monde...";
        parameters.Flags = SAVE_DIALOG_FLAGS;
        return answerOf(GetSaveFileNameA(asked));
    }
    parameters.lpstrTitle = "Ouvrir le Monde...";
    parameters.Flags = OPEN_DIALOG_FLAGS;
    return answerOf(GetOpenFileNameA(asked));
}

// Returns at once; the loop ends when it reaches the quit message.
void requestQuit() {
    PostQuitMessage(0);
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
