// The editor's message boxes and its two file dialogs, handled from outside
// as a person would read and answer them. A box's text is compared as the
// Windows-1252 bytes the editor means to show, so a wrong accent or a
// missing trailing space is caught. Its icon is told by its picture on the
// screen, drawn beside the system's own icons, since the icon handle of
// another process says nothing that can be compared here.
#include "driver.h"

#include <cstdio>
#include <cstring>


// The dialog's file-name field: a combo box (cmb13) in the plain dialog, an
// edit field (edt1) in one that carries a hook, as the editor's do.
static const int FILE_NAME_COMBO = 1148, FILE_NAME_EDIT = 1152;

static HWND fileNameField(HWND dialog) {
    HWND field = GetDlgItem(dialog, FILE_NAME_COMBO);
    return field ? field : GetDlgItem(dialog, FILE_NAME_EDIT);
}

struct SystemIcon {
    unsigned flag;
    LPCSTR id;
    const char* name;
};

static const SystemIcon systemIcons[] = {
    {ICON_INFORMATION, IDI_INFORMATION, "information"},
    {ICON_WARNING, IDI_WARNING, "warning"},
    {ICON_QUESTION, IDI_QUESTION, "question"},
    {0x10, IDI_ERROR, "error"},
};
static const int SYSTEM_ICON_COUNT = sizeof systemIcons / sizeof systemIcons[0];

// Bytes as a C string literal would show them, for the failure lines.
static const char* escaped(const char* text) {
    static char out[8][2048];
    static int next;
    char* result = out[next++ % 8];
    size_t length = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text);
         *c && length + 8 < sizeof out[0]; ++c) {
        if (*c == '\n')
            length += snprintf(result + length, 8, "\\n");
        else if (*c < 0x20 || *c >= 0x7F)
            length += snprintf(result + length, 8, "\\x%02X", *c);
        else
            result[length++] = char(*c);
    }
    result[length] = '\0';
    return result;
}

static bool sameText(const char* seen, const char* expected, const char* what) {
    if (strcmp(seen, expected) == 0)
        return true;
    size_t at = 0;
    while (seen[at] && seen[at] == expected[at])
        ++at;
    return failed("%s differs from byte %zu on: \"%s\", expected \"%s\"", what, at, escaped(seen),
                  escaped(expected));
}

static HWND childStatic(HWND box, bool icon) {
    for (HWND child = FindWindowExA(box, NULL, "Static", NULL); child;
         child = FindWindowExA(box, child, "Static", NULL)) {
        bool isIcon = (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
        if (isIcon == icon && IsWindowVisible(child))
            return child;
    }
    return NULL;
}

static int visibleButtons(HWND box, int* lastId) {
    int count = 0;
    for (HWND child = FindWindowExA(box, NULL, "Button", NULL); child;
         child = FindWindowExA(box, child, "Button", NULL)) {
        if (IsWindowVisible(child)) {
            ++count;
            *lastId = GetDlgCtrlID(child);
        }
    }
    return count;
}

// How many pixels of the icon control, in the last capture, match the system
// icon drawn at the control's size on the background beside it, per mille.
static int iconLikeness(const RECT& control, const SystemIcon& candidate) {
    int width = control.right - control.left;
    int height = control.bottom - control.top;
    if (width <= 0 || height <= 0 || width > 256 || height > 256)
        return 0;
    DWORD* pixels = NULL;
    HDC dc = CreateCompatibleDC(NULL);
    HBITMAP picture = createPicture(dc, width, height, &pixels);
    HGDIOBJ old = SelectObject(dc, picture);
    COLORREF background = screenPixel(control.left - 1, control.top);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    DrawIconEx(dc, 0, 0, LoadIconA(NULL, candidate.id), width, height, 0, NULL, DI_NORMAL);
    GdiFlush();
    int same = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            DWORD drawn = pixels[y * width + x];
            COLORREF seen = screenPixel(control.left + x, control.top + y);
            int dr = int((drawn >> 16) & 0xFF) - GetRValue(seen);
            int dg = int((drawn >> 8) & 0xFF) - GetGValue(seen);
            int db = int(drawn & 0xFF) - GetBValue(seen);
            if (dr * dr + dg * dg + db * db <= 3 * 24 * 24)
                ++same;
        }
    }
    SelectObject(dc, old);
    DeleteObject(picture);
    DeleteDC(dc);
    return same * 1000 / (width * height);
}

// The system icon that the box shows, or -1 while it is not (yet) clear.
static int iconShown(HWND box) {
    HWND icon = childStatic(box, true);
    if (!icon || !captureScreen())
        return -1;
    RECT control;
    GetWindowRect(icon, &control);
    int best = -1, bestLikeness = 0, secondLikeness = 0;
    for (int i = 0; i < SYSTEM_ICON_COUNT; ++i) {
        int likeness = iconLikeness(control, systemIcons[i]);
        if (likeness > bestLikeness) {
            secondLikeness = bestLikeness;
            bestLikeness = likeness;
            best = i;
        } else if (likeness > secondLikeness) {
            secondLikeness = likeness;
        }
    }
    // The icons share much of their transparent background, so the one shown
    // must match almost every pixel and clearly more than any other.
    return (bestLikeness >= 990 && secondLikeness <= bestLikeness - 30) ? best : -1;
}

static const char* iconName(unsigned flag) {
    for (const SystemIcon& icon : systemIcons)
        if (icon.flag == flag)
            return icon.name;
    return "no";
}

static HWND shownBox;

static bool boxShown() {
    shownBox = findEditorWindow("#32770", EXPECTED_CAPTION, NULL);
    return shownBox != NULL;
}

static bool boxGone() {
    return !IsWindow(shownBox);
}

static bool closeBox(HWND box) {
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    shownBox = box;
    if (waitFor(boxGone, 5000))
        return true;
    // A box stays while a second one, brought up from within its own modal
    // loop, is still open.
    for (HWND other = findEditorWindow("#32770", EXPECTED_CAPTION, NULL); other;
         other = findEditorWindow("#32770", EXPECTED_CAPTION, other)) {
        HWND text = other != box ? childStatic(other, false) : NULL;
        if (text) {
            char seen[2048];
            windowText(text, seen, sizeof seen);
            PostMessageA(other, WM_COMMAND, IDOK, 0);
            return failed("a second message came up while the first was open: \"%s\"",
                          escaped(seen));
        }
    }
    return failed("the message box would not close");
}

bool takeMessage(char* text, size_t size, unsigned icon) {
    text[0] = '\0';
    if (!waitFor(boxShown, 10000))
        return failed("no message box came up");
    HWND box = shownBox;
    HWND textControl = childStatic(box, false);
    if (!textControl)
        return closeBox(box) && failed("the message box has no text");
    windowText(textControl, text, int(size));
    int buttonId = 0;
    int buttons = visibleButtons(box, &buttonId);
    if (buttons != 1 || buttonId != IDOK)
        return closeBox(box) && failed("the message box \"%s\" shows %d buttons, not one OK",
                                       escaped(text), buttons);
    // With no owner, the box goes behind the main window whenever that is
    // pressed while the box is up (the second press of a double click does
    // it), as a person would see; to read its icon it is brought forward.
    // That press may still be on its way when the box is found, so the box
    // is brought forward again before every look; it may also be drawn a
    // little after it exists.
    int shown = -1;
    DWORD start = now();
    while (now() - start < 5000) {
        SetForegroundWindow(box);
        SetWindowPos(box, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Sleep(50);
        if ((shown = iconShown(box)) >= 0)
            break;
    }
    if (shown < 0 || systemIcons[shown].flag != icon)
        return closeBox(box) &&
               failed("\"%s\" shows the %s icon, expected the %s icon", escaped(text),
                      shown < 0 ? "none of the system's" : systemIcons[shown].name, iconName(icon));
    return closeBox(box);
}

bool expectMessage(const char* text, unsigned icon) {
    char seen[2048];
    if (!takeMessage(seen, sizeof seen, icon))
        return failedAt("waiting for \"%s\"", escaped(text));
    return sameText(seen, text, "the message");
}

bool expectNoMessage(DWORD watchMs) {
    if (!waitFor(boxShown, watchMs))
        return true;
    char seen[2048] = "";
    HWND textControl = childStatic(shownBox, false);
    if (textControl)
        windowText(textControl, seen, sizeof seen);
    closeBox(shownBox);
    return failed("a message came up unasked: \"%s\"", escaped(seen));
}

static const char* wantedTitle;
static HWND fileDialog;

static bool fileDialogShown() {
    fileDialog = findEditorWindow("#32770", wantedTitle, NULL);
    return fileDialog != NULL;
}

static bool fileDialogGone() {
    return !IsWindow(fileDialog);
}

// Any other box of the editor's while a file dialog is up: the question
// about replacing a file, or a complaint of the dialog's own.
static HWND otherBox() {
    for (HWND box = findEditorWindow("#32770", NULL, NULL); box;
         box = findEditorWindow("#32770", NULL, box))
        if (box != fileDialog)
            return box;
    return NULL;
}

static bool replaceQuestionShown() {
    HWND box = otherBox();
    return box && GetDlgItem(box, IDYES) && IsWindowVisible(GetDlgItem(box, IDYES));
}

// Waits for the file dialog with this title and finds its name field.
static HWND fileDialogField(const char* title) {
    wantedTitle = title;
    if (!waitFor(fileDialogShown, 15000)) {
        failed("no dialog \"%s\" came up", title);
        return NULL;
    }
    HWND field = fileNameField(fileDialog);
    if (!field)
        failed("the dialog \"%s\" has no file-name field", title);
    return field;
}

bool fillFileDialog(const char* title, const char* path, bool replacing) {
    HWND field = fileDialogField(title);
    if (!field)
        return false;
    // Every dialog starts from an empty name, whatever the last one chose.
    char typed[MAX_PATH * 2];
    windowText(field, typed, sizeof typed);
    if (typed[0])
        return failed("the dialog \"%s\" opened with the file name \"%s\"", title, typed);
    wchar_t wide[MAX_PATH];
    MultiByteToWideChar(1252, 0, path, -1, wide, MAX_PATH);
    SendMessageW(field, WM_SETTEXT, 0, LPARAM(wide));
    windowText(field, typed, sizeof typed);
    if (strcmp(typed, path) != 0)
        return failed("the file-name field holds \"%s\" after typing \"%s\"", typed, path);
    PostMessageA(fileDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 LPARAM(GetDlgItem(fileDialog, IDOK)));
    HWND question = NULL;
    DWORD answered = 0;
    if (replacing) {
        if (!waitFor(replaceQuestionShown, 10000))
            return failed("the dialog did not ask before replacing %s", path);
        question = otherBox();
        PostMessageA(question, WM_COMMAND, IDYES, 0);
        answered = now();
    }
    DWORD start = now();
    while (!fileDialogGone()) {
        // Under Wine a Yes posted just as the question comes up was once seen
        // lost, the question staying up: it is answered again while it stays.
        if (question && IsWindow(question) && IsWindowVisible(question) && now() - answered > 2000) {
            PostMessageA(question, WM_COMMAND, IDYES, 0);
            answered = now();
        }
        if (!replacing && replaceQuestionShown()) {
            PostMessageA(otherBox(), WM_COMMAND, IDNO, 0);
            return failed("the dialog asked to replace %s, which should not exist", path);
        }
        if (now() - start > 10000) {
            char seen[1024] = "";
            HWND box = otherBox();
            if (box && FindWindowExA(box, NULL, "Static", NULL))
                windowText(FindWindowExA(box, NULL, "Static", NULL), seen, sizeof seen);
            return failed("the dialog \"%s\" stayed open after confirming %s %s", title, path,
                          seen);
        }
        Sleep(20);
    }
    return true;
}

bool typeIntoFileDialog(const char* title, const wchar_t* text, char* kept, size_t size) {
    HWND field = fileDialogField(title);
    if (!field)
        return false;
    // The dialog puts the keyboard on its name field when it opens.
    SetForegroundWindow(fileDialog);
    Sleep(300);
    typeText(text);
    Sleep(300);
    windowText(field, kept, int(size));
    PostMessageA(fileDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 LPARAM(GetDlgItem(fileDialog, IDOK)));
    return true;
}

bool takeDialogComplaint(const char* title, char* text, size_t size) {
    wantedTitle = title;
    fileDialogShown();
    for (HWND box = findEditorWindow("#32770", NULL, NULL); box;
         box = findEditorWindow("#32770", NULL, box)) {
        char caption[256];
        windowText(box, caption, sizeof caption);
        if (box == fileDialog || !strcmp(caption, EXPECTED_CAPTION) || !strcmp(caption, title))
            continue;
        HWND textControl = childStatic(box, false);
        text[0] = '\0';
        if (textControl)
            windowText(textControl, text, int(size));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        return true;
    }
    return false;
}

bool cancelFileDialog(const char* title) {
    wantedTitle = title;
    if (!waitFor(fileDialogShown, 15000))
        return failed("no dialog \"%s\" came up", title);
    PostMessageA(fileDialog, WM_COMMAND, IDCANCEL, 0);
    if (!waitFor(fileDialogGone, 10000))
        return failed("the dialog \"%s\" would not close", title);
    return true;
}

bool expectNoFileDialog(const char* title, DWORD watchMs) {
    wantedTitle = title;
    if (!waitFor(fileDialogShown, watchMs))
        return true;
    PostMessageA(fileDialog, WM_COMMAND, IDCANCEL, 0);
    waitFor(fileDialogGone, 10000);
    return failed("the dialog \"%s\" came up unasked", title);
}
