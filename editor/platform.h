// What the editor logic needs of the window system, in its own words. The
// logic calls nothing else of the platform: shell/ provides these over Win32,
// and the host tests provide them as a layer that records every call. The
// board and palette pictures have their own operations in board_view.h.
#pragma once

enum SizeList { WIDTH_LIST, HEIGHT_LIST };
const int SIZE_LIST_ENTRY_COUNT = 17;  // "03" .. "19"

enum FileDialog { SAVE_DIALOG, OPEN_DIALOG };

// A modal box with the caption MSG_CAPTION, one OK button and the icon the
// flags name; returns once the user has closed it. It has no owner window,
// so presses and commands can arrive while it is shown.
void showMessage(const char* text, unsigned flags);

// Enables or greys the menu entry of a command id.
void enableMenuEntry(int commandId, bool enabled);

// The index of the list's selected entry, or -1 when none is selected.
int selectedListEntry(SizeList list);

// Asks the list to select entry `index`; -1 leaves it with no selection.
void selectListEntry(SizeList list, int index);

// Replaces the text of the world-name field.
void setNameText(const char* text);

// Copies at most maxCount - 1 bytes of the world-name field's text and a zero
// byte to the start of buffer; the rest of buffer is not touched.
void copyNameText(char* buffer, int maxCount);

enum DialogAnswer {
    PATH_CHOSEN,       // the path stands in the buffer
    DIALOG_CANCELLED,  // the user closed the dialog
    DIALOG_FAILED,     // the dialog itself could not do its work
};

// Shows the save or open dialog with path as its file-name buffer (pathSize
// bytes, empty on entry).
DialogAnswer askWorldPath(FileDialog dialog, char* path, int pathSize);

// Asks the message loop to end with exit code 0 once the current message has
// been handled.
void requestQuit();
